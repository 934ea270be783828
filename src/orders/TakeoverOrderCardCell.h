#pragma once

#include "network/OrderDivisionList.h"
#include "platform/TableViewCell.h"

#include <memory>

class MarketCardView;
class QLabel;
class QPushButton;

// The card the two takeover rows share: the order's member with a call button, the
// signature, the amount and the countdown to the order's time-out on the account tab's
// tick. Subclasses add the controls right of the separator.
class TakeoverOrderCardCell : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TakeoverOrderCardCell)
public:
    ~TakeoverOrderCardCell() override;

    // Fills every text of the card from the order; a null order leaves the cell as it is.
    void showContentValueWithModel(const std::shared_ptr<OrderDivisionList> &order);
    std::shared_ptr<OrderDivisionList> orderModel() const { return _orderModel; }

    double theEndTimeInterval() const { return m_theEndTimeInterval; }
    void setTheEndTimeInterval(double seconds) { m_theEndTimeInterval = seconds; }
    // The time left until the end time (seconds since 1970) into the countdown.
    void updateCountdownValue(double endTimeInterval);
    void notificationCutDwonEvent();

    virtual void dialTelephoneClick() = 0;

    MarketCardView *backView() const { return _backView; }
    QLabel *headerImageView() const { return _headerImageView; }
    QLabel *nameLabel() const { return _nameLabel; }
    QLabel *phoneLabel() const { return _phoneLabel; }
    QLabel *signatureLabel() const { return _signatureLabel; }
    QLabel *payAcountLabel() const { return _payAcountLabel; }
    QLabel *restTimeLabel() const { return _restTimeLabel; }
    QPushButton *dialButton() const { return m_dialButton; }

protected:
    explicit TakeoverOrderCardCell(const QString &reuseIdentifier);

    // The subclass's own texts of an order.
    virtual void showExtraContent(const OrderDivisionList &order) { Q_UNUSED(order); }
    // Places the subclass's controls; the card's frame is set, the separator's bottom is given.
    virtual void layoutRightControls(double separatorBottom) = 0;
    // Where the subclass's controls begin in the card (the countdown stays left of it).
    virtual double rightControlsLeft() const = 0;

    // The card's distance from the cell's bottom.
    void setCardBottomMargin(double margin);
    double cardBottomMargin() const { return m_cardBottomMargin; }

    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void registerNotificationCenter();
    void removeNotificationCenter();
    void layoutCard();
    void placeRestTime();

    MarketCardView *_backView = nullptr;
    QWidget *m_topBand = nullptr;
    QLabel *_headerImageView = nullptr;
    QLabel *_nameLabel = nullptr;
    QLabel *_phoneLabel = nullptr;
    QPushButton *m_dialButton = nullptr;
    QLabel *m_signatureIcon = nullptr;
    QLabel *_signatureLabel = nullptr;
    QWidget *m_separator = nullptr;
    QLabel *m_amountCaption = nullptr;
    QLabel *_payAcountLabel = nullptr;
    QLabel *m_timeCaption = nullptr;
    QLabel *_restTimeLabel = nullptr;
    std::shared_ptr<OrderDivisionList> _orderModel;
    double m_theEndTimeInterval = 0;
    double m_cardBottomMargin = 10.5;
};
