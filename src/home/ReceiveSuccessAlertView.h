#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The card over the whole window after the monthly reward was taken: "领取成功" and the
// tickets granted; "知道了" removes it at once. Taps on the dimmed area do nothing.
class ReceiveSuccessAlertView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceiveSuccessAlertView)
public:
    explicit ReceiveSuccessAlertView(QWidget *parent = nullptr);
    ~ReceiveSuccessAlertView() override;

    void showAlertViewWithTicketCount(int count);
    void closeViewOnClick();

    QWidget *theContentView() const { return m_theContentView; }
    QLabel *shareCouponsLabel() const { return m_shareCouponsLabel; }
    QPushButton *theCloseButton() const { return m_theCloseButton; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_theContentView = nullptr;
    QLabel *m_shareCouponsLabel = nullptr;
    QPushButton *m_theCloseButton = nullptr;
};
