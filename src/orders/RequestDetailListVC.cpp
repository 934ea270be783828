/*
 * Runs the request detail list that the payout and harvest subclasses share. The table and its
 * summary header are built lazily on first use. Each appearance starts the one-second tick and a
 * load, and each disappearance or the destructor stops the tick. A load goes out through the
 * subclass's sendRequest and comes back through loadSucceeded or loadFailed. Both compare the
 * generation taken when the load started with the last one applied, and drop anything older. The
 * subclass supplies the rows, state codes, order ids, cells and detail screen; badge counts are
 * looked up through the message manager on each call, not kept here.
 */
#include "RequestDetailListVC.h"

#include "AccountStyle.h"
#include "OrderDetailStyle.h"
#include "PayHarvestHeadView.h"
#include "WalletListRecord.h"

#include "extensions/NavigationCategories.h"
#include "platform/Dialer.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "store/FatherBadgeModel.h"
#include "store/OrderRequestMessageManager.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

namespace {
// Duration passed to the HUD with each load error message.
constexpr int kLoadFailureSeconds = 1;
} // namespace

// The block runs at most once, on the first back tap; look carries the subclass's title, header
// colour and the two row heights.
RequestDetailListVC::RequestDetailListVC(std::function<void()> block, const Look &look, QObject *parent)
    : ViewController(parent)
    , m_theBackBlock(std::move(block))
    , m_look(look)
{
    setHidesBottomBarWhenPushed(true);
}

RequestDetailListVC::~RequestDetailListVC()
{
    // The tick's lambda captures this, so the timer is stopped before the screen is gone.
    stopCutDown();
}

void RequestDetailListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Places the table, and through listTableView the header view that updateHeader fills next.
    initialViews();
    // The figures the opener had show at once.
    updateHeader(requestRecord());
}

// Moves the lazily built table onto the screen's view, sized to fill it.
void RequestDetailListVC::initialViews()
{
    setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back")));
    AccountStyle::setBackgroundColor(view(), OrderDetailStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, m_look.title, Qt::black);
    TableView *table = listTableView();
    table->setParent(view());
    table->setGeometry(view()->rect());
    table->show();
}

TableView *RequestDetailListVC::listTableView()
{
    // Built on the first call and reused after; every row or header access goes through here, so
    // whichever method runs first still finds the table and m_headView.
    if (!m_listTableView) {
        auto *table = new TableView(TableView::Style::Plain, view());
        m_listTableView = table;
        table->setDataSource(this);
        table->setDelegate(this);
        table->setShowsVerticalScrollIndicator(false);
        const int width = Screen::mainScreen()->size().width();
        auto *footer = new QWidget;
        footer->resize(width, 1);
        table->setTableFooterView(footer);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setBackgroundColor(OrderDetailStyle::kPageBackground);
        // A pull on the header calls theHeaderBeginToRefresh, which starts a load.
        table->setRefreshHeader(new CustomRefreshHeader(this, &RequestDetailListVC::theHeaderBeginToRefresh));
        // The subclass registers its cell types before any row is asked for.
        registerCells(table);
        // The header view fills a container of the style's header height, which becomes the table
        // header.
        auto *container = new QWidget;
        container->resize(width, OrderDetailStyle::kHeaderHeight);
        m_headView = new PayHarvestHeadView(m_look.headerColor, container);
        m_headView->setObjectName(QStringLiteral("headView"));
        m_headView->setGeometry(container->rect());
        table->setTableHeaderView(container);
    }
    return m_listTableView;
}

void RequestDetailListVC::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Refits the table to the view's current rect on each appearance.
    if (m_listTableView)
        m_listTableView->setGeometry(view()->rect());
    // The tick runs only while the screen is visible; a second start keeps the running timer.
    startCutDown();
    RefreshHeader *header = listTableView()->refreshHeader();
    // A header still refreshing ignores a begin; this appearance still loads.
    if (header->isRefreshing())
        requestOrderDetailList();
    else
        header->beginRefreshing();
}

void RequestDetailListVC::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    stopCutDown();
}

void RequestDetailListVC::leftbarButtonItemOnclick(QObject *)
{
    // Once only: the block is dropped before the pop.
    if (auto block = std::exchange(m_theBackBlock, nullptr))
        block();
    // Pops only when this screen is on top, so a tap from a screen already covered leaves the
    // stack alone.
    NavigationController *stack = navigationController();
    if (stack && stack->topViewController() == this)
        stack->popViewControllerAnimated(true);
}

void RequestDetailListVC::startCutDown()
{
    // One timer at a time.
    if (m_theCuntDownTimer)
        return;
    // Fires every 1000 ms until stopCutDown.
    m_theCuntDownTimer = Timer::scheduledTimer(1000, this, [this] { theCuntDownTimerEvent(); });
}

void RequestDetailListVC::stopCutDown()
{
    // The QPointer is already null if the timer was deleted elsewhere; clearing it lets the next
    // start create a fresh one.
    if (m_theCuntDownTimer) {
        m_theCuntDownTimer->invalidate();
        m_theCuntDownTimer->deleteLater();
    }
    m_theCuntDownTimer = nullptr;
}

void RequestDetailListVC::theCuntDownTimerEvent()
{
    // Each tick only posts a notification by name; this screen keeps no count itself.
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NOTIFICATION_TIME_DETAIL_HEAD"));
}

void RequestDetailListVC::theHeaderBeginToRefresh()
{
    requestOrderDetailList();
}

void RequestDetailListVC::reloadFromTop()
{
    listTableView()->setContentOffset(QPointF(0, 0), true);
    requestOrderDetailList();
}

void RequestDetailListVC::requestOrderDetailList()
{
    // Each load takes a higher number: with loads 3 and 4 in flight, if 4 answers first it is
    // applied, then 3's reply is dropped because 3 < 4.
    const quint64 generation = ++m_lastStarted;
    // The blocks may run after the screen is gone; the QPointer turns them into no-ops then.
    QPointer<RequestDetailListVC> self(this);
    sendRequest(
        [self, generation](const QJsonObject &reply) {
            if (self)
                self->loadSucceeded(generation, reply);
        },
        [self, generation](const QString &message) {
            if (self)
                self->loadFailed(generation, message);
        });
}

void RequestDetailListVC::loadSucceeded(quint64 generation, const QJsonObject &reply)
{
    // A reply older than one already applied would bring back old rows.
    if (generation < m_lastApplied)
        return;
    // A malformed reply is reported as a load error and leaves the rows and m_lastApplied as they
    // were.
    if (!applyReply(reply)) {
        loadFailed(generation, QStringLiteral("数据错误"));
        return;
    }
    m_lastApplied = generation;
    listTableView()->reloadData();
    // Ends the pull spinner; loadFailed does the same on error.
    listTableView()->refreshHeader()->endRefreshing();
}

void RequestDetailListVC::loadFailed(quint64 generation, const QString &message)
{
    // The same staleness test as on success, so an older failure shows no error over newer rows.
    if (generation < m_lastApplied)
        return;
    HUD::showErrorMessage(this, message, kLoadFailureSeconds);
    listTableView()->refreshHeader()->endRefreshing();
}

void RequestDetailListVC::updateHeader(const WalletListRecord *record)
{
    // Called only so that m_headView exists.
    listTableView();
    m_headView->updateContentWithWalletHarvest(record);
}

QSharedPointer<FatherBadgeModel> RequestDetailListVC::theFatherModel() const
{
    const WalletListRecord *record = requestRecord();
    // Without a record or with an empty table id there is no entry to look up.
    if (!record || record->tableId.isEmpty())
        return {};
    return messageManager()->badgeValueModelWithFatherOrderId(record->tableId);
}

int RequestDetailListVC::conversationBadgeValue(const QString &orderId) const
{
    const QSharedPointer<FatherBadgeModel> father = theFatherModel();
    if (!father || orderId.isEmpty())
        return 0;
    const QSharedPointer<ChildBadgeModel> child = father->badgeValueModelWithChildOrderId(orderId);
    return child ? child->theConversationBadgeValue() : 0;
}

void RequestDetailListVC::clearConversationBadge(const QString &orderId)
{
    const QSharedPointer<FatherBadgeModel> father = theFatherModel();
    if (!father || orderId.isEmpty())
        return;
    if (const QSharedPointer<ChildBadgeModel> child = father->badgeValueModelWithChildOrderId(orderId)) {
        child->setTheConversationBadgeValue(0);
        // Redraws so the zeroed count leaves the card.
        listTableView()->reloadData();
    }
}

void RequestDetailListVC::dial(const QString &number)
{
    // An empty number dials nothing.
    if (number.isEmpty())
        return;
    Dialer::dialTelephone(number);
}

qint64 RequestDetailListVC::numberOfRowsInSection(TableView *, qint64)
{
    return rowCount();
}

double RequestDetailListVC::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // An out-of-range row takes the normal height without asking the subclass for its state.
    if (!hasRow(indexPath.row))
        return m_look.rowHeight;
    // State 4 is the cancelled state, the same code the selection test uses.
    return theStateAt(indexPath.row) == 4 ? m_look.cancelledRowHeight : m_look.rowHeight;
}

void RequestDetailListVC::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // A cancelled order opens nothing.
    if (!hasRow(indexPath.row) || theStateAt(indexPath.row) == 4)
        return;
    ViewController *detail = orderDetailScreen(orderIdAt(indexPath.row));
    // Without a navigation stack, the screen just built for this tap is deleted, as nothing else
    // would own it.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(detail, true);
    else
        delete detail;
}
