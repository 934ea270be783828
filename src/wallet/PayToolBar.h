#pragma once

#include "AmountToolBar.h"

class QLabel;

// The bar of the share sheet: "请输入1000的倍数", the button "分享", and over the keyboard
// the hint "每分享1000需要1张分享券".
class PayToolBar final : public AmountToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayToolBar)
public:
    explicit PayToolBar(QWidget *parent = nullptr);
    explicit PayToolBar(const QRect &frame, QWidget *parent = nullptr);
    ~PayToolBar() override;

    QLabel *theHintLabel() const { return m_theHintLabel; }

private:
    QLabel *getInputAccessoryView();

    QLabel *m_theHintLabel = nullptr;
};
