/*
 * Runs the takeover detail screen. It builds the banner, receiver block, order block, action row
 * and a hairline, either straight on the view or, on screens 480 points high or less, inside a
 * scroll view's content widget. Every viewWillAppear starts a fresh detail request, and a
 * generation counter lets only the newest reply or failure reach the screen. A good reply stores
 * the order, fills the blocks and sets the row's state. The screen is the delegate of the banner,
 * the receiver block, the row and the pushed confirm, report and appeal screens, and its tap
 * handlers read the last loaded order. The back button runs the creation block at most once before
 * popping.
 */
#include "TakeoverOrderDetailVC.h"

#include "InteractiveButtonView.h"
#include "OrderConformVC.h"
#include "OrderDivisionForTakingOverDetailAPI.h"
#include "OrderDivisionForTakingOverDetailModel.h"
#include "OrderPayDetailController.h"
#include "TakeoverDetailHeaderView.h"
#include "TakeoverDetailStyle.h"
#include "TakeoverHarvestDetialView.h"
#include "TakeoverOrderDetailView.h"

#include "disputes/AppealVC.h"
#include "disputes/ConversationController.h"
#include "disputes/ReportVC.h"
#include "extensions/NavigationCategories.h"
#include "platform/Dialer.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/HUD.h"

#include <QScrollBar>
#include <QWidget>

#include <cmath>

namespace {

// Screens higher than this show everything at once; lower ones scroll.
constexpr int kTallScreenHeight = 480;

} // namespace

TakeoverOrderDetailVC::TakeoverOrderDetailVC(std::function<void()> block, QObject *parent)
    : ViewController(parent)
    , m_theBlock(std::move(block))
{
    setHidesBottomBarWhenPushed(true);
}

void TakeoverOrderDetailVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TakeoverOrderDetailVC"));
    setCustomTitle(this, QStringLiteral("接管详情"));
    setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back")));
    initialViews();
    // Read once per screen: later appearances keep what the row shows.
    int conversations = 0;
    // Keyed by m_orderId, so setOrderId must come before the view loads; no entry shows zero.
    if (const auto entry = TakeOverOrderMessageManager::shareInstance()->badgeValueModelFromTheTakeOverSet(m_orderId))
        conversations = entry->theConversationBadgeValue();
    m_buttonView->setTheConversationBadgeNumber(conversations);
}

void TakeoverOrderDetailVC::initialViews()
{
    TakeoverDetailStyle::setBackgroundColor(view(), TakeoverDetailStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);

    QWidget *holder = view();
    // On short screens every block goes into the scroll content instead of the view.
    if (Screen::mainScreen()->height() <= kTallScreenHeight) {
        m_scrollView = new ScrollView(view());
        m_scrollView->setObjectName(QStringLiteral("scrollView"));
        m_scrollView->setFrameShape(QFrame::NoFrame);
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Not resizable, so the content keeps the size layoutViews gives it and its height sets
        // the scroll range.
        m_scrollView->setWidgetResizable(false);
        TakeoverDetailStyle::setBackgroundColor(m_scrollView->viewport(), TakeoverDetailStyle::kPageBackground);
        // No parent here; setWidget hands it to the scroll area.
        m_contentView = new QWidget;
        m_contentView->setObjectName(QStringLiteral("contentView"));
        TakeoverDetailStyle::setBackgroundColor(m_contentView, TakeoverDetailStyle::kPageBackground);
        m_scrollView->setWidget(m_contentView);
        holder = m_contentView;
    }

    m_headerView = new TakeoverDetailHeaderView(holder);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setDelegate(this);
    m_harvestInfoView = new TakeoverHarvestDetialView(holder);
    m_harvestInfoView->setObjectName(QStringLiteral("harvestInfoView"));
    m_harvestInfoView->setDelegate(this);
    m_orderInfoView = new TakeoverOrderDetailView(holder);
    m_orderInfoView->setObjectName(QStringLiteral("orderInfoView"));
    m_buttonView = new InteractiveButtonView(true, holder);
    m_buttonView->setObjectName(QStringLiteral("buttonView"));
    m_buttonView->setPayoutdelegate(this);
    // No buttons until the first load says what the order allows.
    m_buttonView->setState(4);
    m_lineView = new TakeoverDetailStyle::HairlineView(holder);
    m_lineView->setObjectName(QStringLiteral("lineView"));
    // Laid out once right away, before the first viewDidLayoutSubviews.
    layoutViews();
}

void TakeoverOrderDetailVC::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    layoutViews();
}

void TakeoverOrderDetailVC::layoutViews()
{
    // Returns until initialViews has built the blocks.
    if (!m_headerView)
        return;
    const QRect bounds = view()->rect();
    const int banner = TakeoverDetailStyle::kBannerHeight;
    const int row = TakeoverDetailStyle::kActionRowHeight;
    // Tall screens stack the blocks from the top and pin the row to the bottom edge, whatever the
    // blocks' height.
    if (!m_scrollView) {
        const int width = bounds.width();
        m_headerView->setGeometry(0, 0, width, banner);
        m_harvestInfoView->setGeometry(0, banner, width, TakeoverHarvestDetialView::kHeight);
        m_orderInfoView->setGeometry(0, banner + TakeoverHarvestDetialView::kHeight, width, TakeoverOrderDetailView::kHeight);
        // The row rests on the bottom edge, the hairline on the row.
        m_buttonView->setGeometry(0, bounds.height() - row, width, row);
        m_lineView->setGeometry(0, m_buttonView->y() - 1, width, 1);
        return;
    }
    m_scrollView->setGeometry(bounds);
    // Inside the scroll content the width comes from the screen, not from the view's bounds.
    const int width = Screen::mainScreen()->width();
    m_headerView->setGeometry(0, 0, width, banner);
    m_harvestInfoView->setGeometry(0, banner, width, TakeoverHarvestDetialView::kHeight);
    const int orderTop = banner + TakeoverHarvestDetialView::kHeight;
    m_orderInfoView->setGeometry(0, orderTop, width, TakeoverOrderDetailView::kHeight);
    // The row follows the order block, 41.5 points below it (a hairline of 0.5 between).
    const double orderBottom = orderTop + TakeoverOrderDetailView::kHeight;
    // lineTop truncates and rowTop rounds; with an orderBottom of 600, a gap of 41 and a hairline
    // of 0.5, the line starts at 641 and the row at lround(641.5) = 642, so the line is one point
    // high.
    const int lineTop = int(orderBottom + TakeoverDetailStyle::kRowGapWhenScrolling);
    const int rowTop = int(std::lround(orderBottom + TakeoverDetailStyle::kRowGapWhenScrolling
                                       + TakeoverDetailStyle::kHairlineHeight));
    m_lineView->setGeometry(0, lineTop, width, rowTop - lineTop);
    m_buttonView->setGeometry(0, rowTop, width, row);
    // The content ends at the row's bottom, which sets how far it scrolls.
    m_contentView->resize(width, rowTop + row);
}

void TakeoverOrderDetailVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Runs on every appearance, including returns from the screens this one pushes.
    requestTakeoverOrderDetail();
}

void TakeoverOrderDetailVC::requestTakeoverOrderDetail()
{
    // The progress HUD is hidden only on success; a failure shows the error message instead.
    HUD::showProgress(this);
    // Each request gets the next number; with two appearances, a late reply for request 1 after
    // request 2 has started is dropped.
    const quint64 generation = ++m_lastStarted;
    auto *api = new OrderDivisionForTakingOverDetailAPI(m_orderId);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, generation](KXBaseRequest *, const QJsonObject &reply) { loadSucceeded(generation, reply); },
        [this, generation](KXBaseRequest *, const QString &message) { loadFailed(generation, message); }, this);
}

void TakeoverOrderDetailVC::loadSucceeded(quint64 generation, const QJsonObject &reply)
{
    // Only the newest load speaks: an older reply would bring back an older state.
    if (generation != m_lastStarted)
        return;
    // A reply without an order goes down the failure path with a fixed message.
    const OrderDivisionForTakingOverDetailModel model(reply);
    if (!model.orderDivision) {
        // No order to show: what the screen shows stays.
        loadFailed(generation, QStringLiteral("数据错误"));
        return;
    }
    handleTakeoverOrderDetailInfo(*model.orderDivision);
    HUD::hideHud(this);
}

void TakeoverOrderDetailVC::loadFailed(quint64 generation, const QString &message)
{
    if (generation != m_lastStarted)
        return;
    HUD::showErrorMessage(this, message);
}

void TakeoverOrderDetailVC::handleTakeoverOrderDetailInfo(const OrderDivisionForTakingOverDetail &model)
{
    // Stored first; the copy, dial and row handlers read it.
    m_orderDetailModel = model;
    // One state drives both the banner and the row, and the evaluation button is hidden after
    // every setState.
    const quint64 state = model.payState();
    m_headerView->changeTheState(state);
    m_harvestInfoView->showHarvestDetailValue(model);
    m_orderInfoView->showOrderDetailValue(model);
    m_buttonView->setState(state);
    m_buttonView->hiddenEvaluateButton();
}

void TakeoverOrderDetailVC::leftbarButtonItemOnclick(QObject *)
{
    // Once only: the block is dropped before the pop.
    if (auto block = std::exchange(m_theBlock, nullptr))
        block();
    NavigationController *stack = navigationController();
    // Pops only when this screen is on top; the block has run either way.
    if (stack && stack->topViewController() == this)
        stack->popViewControllerAnimated(true);
}

void TakeoverOrderDetailVC::push(ViewController *screen)
{
    // With no navigation controller, the new screen is deleted instead of being left without an
    // owner.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(screen, true);
    else
        delete screen;
}

void TakeoverOrderDetailVC::checkOrderDetail()
{
    // The id the list gave, which the banner can use before any order has loaded.
    auto *detail = new OrderPayDetailController;
    // The banner's detail screen gets the list's id, since no order may have loaded yet.
    detail->setTheOrderId(m_orderId);
    push(detail);
}

void TakeoverOrderDetailVC::dialTelephone(const QString &number)
{
    // Digits and one leading "+" only; nothing at all without a number.
    if (!number.isEmpty())
        Dialer::dialTelephone(number);
}

void TakeoverOrderDetailVC::dialParentTelephone(const QString &number)
{
    // The referrer's number takes the same path as the member's own.
    dialTelephone(number);
}

void TakeoverOrderDetailVC::copyToPasteboard(const QString &text)
{
    // Nothing to copy (no order loaded yet): nothing changes and no success is claimed.
    if (Pasteboard::setString(text))
        HUD::showSuccessMessage(this, QStringLiteral("复制成功"));
}

void TakeoverOrderDetailVC::copyAlipayNumber(const QString &account)
{
    copyToPasteboard(account);
}

void TakeoverOrderDetailVC::copyBankNumber(const QString &cardNumber)
{
    copyToPasteboard(cardNumber);
}

void TakeoverOrderDetailVC::payTheConfirmButtonDidonclick(qint64)
{
    // Before the first successful load the row's taps do nothing; the same holds for report and
    // appeal.
    if (!m_orderDetailModel)
        return;
    auto *conform = new OrderConformVC;
    // The confirmation uses the loaded order's tableId, not the id from the list.
    conform->setOrderId(m_orderDetailModel->tableId);
    conform->setDelegate(this);
    push(conform);
}

void TakeoverOrderDetailVC::payTheConversationButtonDidonclick(qint64)
{
    if (!m_orderDetailModel)
        return;
    // The row's count only; the stored notifications go when the back button's block runs.
    m_buttonView->setTheConversationBadgeNumber(0);
    const OrderDivisionForTakingOverDetail &order = *m_orderDetailModel;
    // Falls back to the list's id when the loaded order has no tableId.
    const QString orderId = order.tableId.isEmpty() ? m_orderId : order.tableId;
    auto *chat = new ConversationController(orderId, order.memberId, order.realName, 0);
    // Same push-or-delete as push(), written out.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(chat, true);
    else
        delete chat;
}

void TakeoverOrderDetailVC::payTheReportButtonDidonclick(qint64)
{
    if (!m_orderDetailModel)
        return;
    auto *report = new ReportVC;
    report->setOrderId(m_orderDetailModel->tableId);
    report->setMemberId(m_orderDetailModel->memberId);
    // Report and appeal both go out with type "payoutMember" and this screen as delegate.
    report->setReportType(QStringLiteral("payoutMember"));
    report->setDelegate(this);
    push(report);
}

void TakeoverOrderDetailVC::payTheAppealButtonDidonclick(qint64)
{
    if (!m_orderDetailModel)
        return;
    auto *appeal = new AppealVC;
    appeal->setOrderId(m_orderDetailModel->tableId);
    appeal->setOrderDetailModel(*m_orderDetailModel);
    appeal->setReportType(QStringLiteral("payoutMember"));
    appeal->setDelegate(this);
    push(appeal);
}

void TakeoverOrderDetailVC::RefreshPayDetailList()
{
}
