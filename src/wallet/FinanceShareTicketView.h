#pragma once

#include <QAbstractButton>

class QLabel;

// The share-ticket bar at the top of the finance header: icon, "分享券x<count>" and
// "转让与记录 >". The whole bar is one control (clicked on release inside).
class FinanceShareTicketView final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceShareTicketView)
public:
    explicit FinanceShareTicketView(QWidget *parent = nullptr);

    QLabel *theImageView() const { return m_theImageView; }
    QLabel *theTicketLabel() const { return m_theTicketLabel; }
    QLabel *theRecordLabel() const { return m_theRecordLabel; }

    void updateTickets(int tickets);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialize();

    QLabel *m_theImageView = nullptr;
    QLabel *m_theTicketLabel = nullptr;
    QLabel *m_theRecordLabel = nullptr;
};
