#pragma once

#include "FreeMarketCellDelegate.h"

#include "network/OrderDivisionList.h"
#include "platform/InterfacePointer.h"
#include "platform/TableViewCell.h"

#include <memory>

class MarketCardView;
class QLabel;
class QPushButton;

// The 145-point row of the free market: the order's member with a call button, the
// amount, the time left on the market's tick and the blue "接管" button.
class FreeMarketCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeMarketCell)
public:
    explicit FreeMarketCell(const QString &reuseIdentifier);
    ~FreeMarketCell() override;

    // Held weakly when the delegate is a QObject.
    void setDelegate(FreeMarketCellDelegate *delegate) { m_delegate = delegate; }
    FreeMarketCellDelegate *delegate() const { return m_delegate.get(); }

    // Fills every text of the row from the order; a null order leaves it as it is.
    void showContentValueWithModel(const std::shared_ptr<OrderDivisionList> &order);
    std::shared_ptr<OrderDivisionList> orderModel() const { return _orderModel; }

    double theEndTimeInterval() const { return m_theEndTimeInterval; }
    void updateCountdownValue(double endTimeInterval);
    void notificationCutDwonEvent();

    void dialTelephoneClick();
    void takeoverDidOnlick();

    QLabel *headerImageView() const { return _headerImageView; }
    QLabel *nameLabel() const { return _nameLabel; }
    QLabel *phoneLabel() const { return _phoneLabel; }
    QLabel *payAcountLabel() const { return _payAcountLabel; }
    QLabel *restTimeLabel() const { return _restTimeLabel; }
    QPushButton *dialButton() const { return m_dialButton; }
    QPushButton *takeoverButton() const { return m_takeoverButton; }
    MarketCardView *backView() const { return m_backView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void registerNotificationCenter();
    void removeNotificationCenter();
    void layoutCard();
    void placeRestTime();

    InterfacePointer<FreeMarketCellDelegate> m_delegate;
    MarketCardView *m_backView = nullptr;
    QWidget *m_topBand = nullptr;
    QLabel *_headerImageView = nullptr;
    QLabel *_nameLabel = nullptr;
    QLabel *_phoneLabel = nullptr;
    QPushButton *m_dialButton = nullptr;
    QWidget *m_line = nullptr;
    QLabel *m_amountCaption = nullptr;
    QLabel *_payAcountLabel = nullptr;
    QLabel *m_timeCaption = nullptr;
    QLabel *_restTimeLabel = nullptr;
    QPushButton *m_takeoverButton = nullptr;
    std::shared_ptr<OrderDivisionList> _orderModel;
    double m_theEndTimeInterval = 0;
};
