#pragma once

#include <QColor>
#include <QWidget>

class OrderDetailColumnView;
class OrderDivision;

// The seven rows over an order detail screen: state, order number, application and creation
// dates, remaining time, amount and the other party. The two screens differ in the title of
// row 7 and the colour of the disputed states.
class OrderDetailHeaderView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDetailHeaderView)
public:
    // A null order leaves every value empty.
    void updateHeaderContentInfo(const OrderDivision *order);

    double itemHeight() const { return m_itemHeight; }
    OrderDetailColumnView *theStateView() const { return m_rows.at(0); }
    OrderDetailColumnView *theOrderNumberView() const { return m_rows.at(1); }
    OrderDetailColumnView *theApplyTimeView() const { return m_rows.at(2); }
    OrderDetailColumnView *theCreateTimeView() const { return m_rows.at(3); }
    OrderDetailColumnView *theResidualTimeView() const { return m_rows.at(4); }
    OrderDetailColumnView *theMoneyView() const { return m_rows.at(5); }
    OrderDetailColumnView *otherPartyView() const { return m_rows.at(6); }

    // "yyyy.M.d HH:mm" of a millisecond text, whole seconds truncated.
    static QString dateText(const QString &milliseconds);
    // The hours and minutes left until a millisecond deadline by the app's clock.
    static QString residualText(const QString &milliseconds);

protected:
    OrderDetailHeaderView(const QRect &frame, const QString &otherPartyTitle, const QColor &disputeColor,
                          QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_itemHeight;
    QColor m_disputeColor;
    QList<OrderDetailColumnView *> m_rows;
    QList<QWidget *> m_lines;
};
