#pragma once

#include "DetailPayoutProtocol.h"
#include "RefreshPayHarvestListDelegate.h"
#include "TakeoverDetailHeaderViewDelegate.h"
#include "TakeoverHarvestDetialViewDelegate.h"

#include "network/OrderDivisionForTakingOverDetail.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <functional>
#include <optional>

class InteractiveButtonView;
class QJsonObject;
class TakeoverDetailHeaderView;
class TakeoverHarvestDetialView;
class TakeoverOrderDetailView;

// "接管详情": one order whose paying side the member has taken over. A state banner that
// opens the order's detail, the receiver to pay with dial and copy buttons, the order's
// facts and the payer's action row (never evaluation). The order is fetched anew each time
// the screen is about to appear. Leaving it by its back button runs the block given at
// creation once (the list that opened it clears the order's badge and reloads), then pops.
class TakeoverOrderDetailVC final : public ViewController,
                                    public TakeoverDetailHeaderViewDelegate,
                                    public TakeoverHarvestDetialViewDelegate,
                                    public DetailPayoutProtocol,
                                    public RefreshPayHarvestListDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TakeoverOrderDetailVC)
public:
    explicit TakeoverOrderDetailVC(std::function<void()> block, QObject *parent = nullptr);

    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    QString orderId() const { return m_orderId; }
    // The order of the last successful load; empty before it.
    const std::optional<OrderDivisionForTakingOverDetail> &orderDetailModel() const { return m_orderDetailModel; }

    TakeoverDetailHeaderView *headerView() const { return m_headerView; }
    TakeoverHarvestDetialView *harvestInfoView() const { return m_harvestInfoView; }
    TakeoverOrderDetailView *orderInfoView() const { return m_orderInfoView; }
    InteractiveButtonView *buttonView() const { return m_buttonView; }
    QWidget *lineView() const { return m_lineView; }
    // Only on screens of 480 points or less, where the content scrolls.
    ScrollView *scrollView() const { return m_scrollView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    void requestTakeoverOrderDetail();
    void handleTakeoverOrderDetailInfo(const OrderDivisionForTakingOverDetail &model);

    // The banner.
    void checkOrderDetail() override;
    // The receiver's block.
    void dialTelephone(const QString &number) override;
    void dialParentTelephone(const QString &number) override;
    void copyAlipayNumber(const QString &account) override;
    void copyBankNumber(const QString &cardNumber) override;
    // The action row; its row index means nothing here.
    void payTheConfirmButtonDidonclick(qint64 index) override;
    void payTheConversationButtonDidonclick(qint64 index) override;
    void payTheReportButtonDidonclick(qint64 index) override;
    void payTheAppealButtonDidonclick(qint64 index) override;
    // The confirmation's, report's and appeal's success: nothing, the next appearance reloads.
    void RefreshPayDetailList() override;

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialViews();
    void layoutViews();
    void loadSucceeded(quint64 generation, const QJsonObject &reply);
    void loadFailed(quint64 generation, const QString &message);
    void copyToPasteboard(const QString &text);
    void push(ViewController *screen);

    std::function<void()> m_theBlock;
    QString m_orderId;
    std::optional<OrderDivisionForTakingOverDetail> m_orderDetailModel;
    TakeoverDetailHeaderView *m_headerView = nullptr;
    TakeoverHarvestDetialView *m_harvestInfoView = nullptr;
    TakeoverOrderDetailView *m_orderInfoView = nullptr;
    InteractiveButtonView *m_buttonView = nullptr;
    QWidget *m_lineView = nullptr;
    ScrollView *m_scrollView = nullptr;
    QWidget *m_contentView = nullptr;
    quint64 m_lastStarted = 0;
};
