#pragma once

#include "OrderEvaluationAddViewDelegate.h"

#include "network/Marlo.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <memory>

class OrderEvaluationAddVCDelegate;
class OrderEvaluationAddView;

// "发表评价": the member evaluates the other member of an order in at most 30 characters.
// A success tells the list (also when the member has left this screen meanwhile), then
// pops the screen while it is on top.
class OrderEvaluationAddVC final : public ViewController, public OrderEvaluationAddViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderEvaluationAddVC)
public:
    explicit OrderEvaluationAddVC(QObject *parent = nullptr);

    // Held weakly; the delegate must be a QObject.
    void setDelegate(OrderEvaluationAddVCDelegate *delegate);
    OrderEvaluationAddVCDelegate *delegate() const;
    void setOrderDetailModel(std::shared_ptr<const Marlo> model) { m_orderDetailModel = std::move(model); }
    std::shared_ptr<const Marlo> orderDetailModel() const { return m_orderDetailModel; }
    QString orderType() const { return m_orderType; }
    void setOrderType(const QString &orderType) { m_orderType = orderType; }

    OrderEvaluationAddView *evaluationView() const { return m_evaluationView; }

    void viewDidLoad() override;
    void sendEvaluationWithContent(const QString &content, const QString &orderId, const QString &memberId) override;

private:
    QPointer<QObject> m_delegateObject;
    OrderEvaluationAddVCDelegate *m_delegate = nullptr;
    std::shared_ptr<const Marlo> m_orderDetailModel;
    QString m_orderType;
    OrderEvaluationAddView *m_evaluationView = nullptr;
};
