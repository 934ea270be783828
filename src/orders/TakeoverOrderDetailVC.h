#pragma once

#include "platform/ViewController.h"

#include <functional>

// The detail of one order the member has taken over. Leaving it by its back button runs
// the block given at creation once (the list that opened it clears the order's badge and
// reloads), then pops.
class TakeoverOrderDetailVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TakeoverOrderDetailVC)
public:
    explicit TakeoverOrderDetailVC(std::function<void()> block, QObject *parent = nullptr);

    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    QString orderId() const { return m_orderId; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

private:
    std::function<void()> m_block;
    QString m_orderId;
};
