/*
 * Runs the free-market list screen. Each appearance starts a one-second timer that posts the tick
 * the rows listen to, and requests page 1 through the refresh header; disappearing stops the
 * timer. Page loads go through m_pages, which issues a ticket per load and wraps each reply
 * callback. showPage turns a reply into shared order objects, replaces or extends _dataSource and
 * reloads the table. The strip pushes the rules screen, a row's call button dials, and a row's
 * takeover opens the password sheet, whose confirmation sends the takeover and on success removes
 * that row.
 */
#include "FreeMarketVC.h"

#include "FreeMarketCell.h"
#include "FreeMarketHeaderView.h"
#include "FreeMarketIntroduceVC.h"
#include "MarketStyle.h"
#include "OrderDivisionInFreeMarketListAPI.h"
#include "OrderDivisionTakingOverAPI.h"
#include "OrderDivisionTakingOverModel.h"

#include "extensions/NavigationCategories.h"
#include "platform/Dialer.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "session/Encrypt.h"
#include "ui/BottomPassManager.h"
#include "ui/CustomRefreshFooter.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

namespace {
const QString kCell = QStringLiteral("cell");
// Must equal the name FreeMarketCell observes, or the rows' countdowns stop changing.
const QString kFreeMarketVCTick = QStringLiteral("FREEMARKET_TIME_CELL");
constexpr double kFreeMarketVCRowHeight = 145;
constexpr int kHeaderHeight = 46;
} // namespace

FreeMarketVC::FreeMarketVC(QObject *parent)
    : ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

FreeMarketVC::~FreeMarketVC()
{
    stopCutDown();
    // Deleted before the base destructor runs; when the sheet is already gone the guarded pointer
    // is null and the delete does nothing.
    delete _thePassManager.data();
}

void FreeMarketVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("FreeMarketVC"));
    MarketStyle::setBackgroundColor(view(), MarketStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    initialNavigationItems();
    initialViews();
}

void FreeMarketVC::initialNavigationItems()
{
    setCustomTitle(this, QStringLiteral("自由市场"));
}

void FreeMarketVC::initialViews()
{
    m_headerView = new FreeMarketHeaderView(view());
    m_headerView->setDelegate(this);
    m_headerView->show();
    _dataSource.clear();
    orderListTableView()->setParent(view());
    orderListTableView()->show();
    // Lays out the strip and the table at once rather than waiting for the first layout pass.
    viewDidLayoutSubviews();
}

void FreeMarketVC::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (m_headerView)
        m_headerView->setGeometry(0, 0, view()->width(), kHeaderHeight);
    // The table fills the rest of the view below the 46-point strip, never with a negative height.
    if (m_orderListTableView)
        m_orderListTableView->setGeometry(0, kHeaderHeight, view()->width(), qMax(0, view()->height() - kHeaderHeight));
}

TableView *FreeMarketVC::orderListTableView()
{
    // Built lazily, so every caller, including m_pages' table accessor, gets the same table.
    if (!m_orderListTableView) {
        auto *table = new TableView(TableView::Style::Plain, view());
        table->setObjectName(QStringLiteral("orderListTableView"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setBackgroundColor(MarketStyle::kPageBackground);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        table->setRowHeight(kFreeMarketVCRowHeight);
        table->registerClass<FreeMarketCell>(kCell);
        // Pulling down asks for page 1, pulling up for the next page.
        table->setRefreshHeader(new CustomRefreshHeader(this, &FreeMarketVC::theHeaderBeginToRefresh));
        table->setLoadMoreFooter(new CustomRefreshFooter(this, &FreeMarketVC::theFooterBeginToRefresh));
        table->setEmptyPlaceholder(Images::named(QStringLiteral("profile_evaluate_logo")), QStringLiteral("您的自由市场还空着"));
        table->emptyPlaceholder()->setTitleFont(MarketStyle::systemFont(15));
        table->setEmptyPlaceholderAllowsScroll(true);
        m_orderListTableView = table;
    }
    return m_orderListTableView;
}

// Appearance

void FreeMarketVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void FreeMarketVC::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The timer starts before page 1 is requested, so rows already on screen keep counting while
    // the load runs.
    startCutDown();
    RefreshHeader *header = orderListTableView()->refreshHeader();
    // A header still refreshing would ignore the begin; page 1 must still be asked for.
    if (header->isRefreshing())
        theHeaderBeginToRefresh();
    else
        header->beginRefreshing();
}

void FreeMarketVC::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    stopCutDown();
}

void FreeMarketVC::startCutDown()
{
    // A second start while the timer runs does nothing, so repeated appearances never double the
    // tick.
    if (m_theCuntDownTimer)
        return;
    m_theCuntDownTimer = Timer::scheduledTimer(1000, this, [this] { theCuntDownTimerEvent(); });
}

void FreeMarketVC::stopCutDown()
{
    if (!m_theCuntDownTimer)
        return;
    m_theCuntDownTimer->invalidate();
    m_theCuntDownTimer->deleteLater();
    // Cleared so the next appearance creates a new timer.
    m_theCuntDownTimer = nullptr;
}

void FreeMarketVC::theCuntDownTimerEvent()
{
    NotificationCenter::defaultCenter().postNotificationName(kFreeMarketVCTick);
}

// Pages

void FreeMarketVC::theHeaderBeginToRefresh()
{
    requestOrderListWithPageNumber(1, kCountPerPage);
}

void FreeMarketVC::theFooterBeginToRefresh()
{
    // Before any page has arrived, both numbers are 0.
    const qint64 pageNumber = _resultModel ? _resultModel->pageNumber : 0;
    const qint64 totalPage = _resultModel ? _resultModel->totalPage : 0;
    // When m_pages gives no next page, "没有更多数据" is shown and no request is sent.
    if (const std::optional<qint64> next = m_pages.nextPage(pageNumber, totalPage)) {
        requestOrderListWithPageNumber(*next, kCountPerPage);
        return;
    }
    HUD::showToastMessage(this, QStringLiteral("没有更多数据"));
}

void FreeMarketVC::requestOrderListWithPageNumber(qint64 pageNumber, qint64 countPerPage)
{
    // Without a ticket from m_pages, no request is sent.
    const std::optional<PagedListLoads::Ticket> ticket = m_pages.beginPage(pageNumber);
    if (!ticket)
        return;
    auto *api = new OrderDivisionInFreeMarketListAPI(pageNumber, countPerPage);
    // Both callbacks are wrapped with the ticket, so m_pages decides whether a reply still belongs
    // to the current load.
    api->startRequestWithCompletionBlockWithSuccess(
        m_pages.reply(*ticket, [this](KXBaseRequest *, const QJsonObject &reply) { showPage(reply); }),
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }),
        this);
}

void FreeMarketVC::showPage(const QJsonObject &reply)
{
    OrderDivisionInFreeMarketListModel model(reply);
    // An invalid reply leaves the rows, the page state and _resultModel unchanged.
    if (!model.isValid()) {
        HUD::showErrorMessage(this, QStringLiteral("数据错误"));
        return;
    }
    QList<Order> orders;
    orders.reserve(model.orderDivisionList.size());
    for (const OrderDivisionList &item : std::as_const(model.orderDivisionList))
        orders.append(std::make_shared<OrderDivisionList>(item));
    // The page the reply reports decides, not the page asked for; duplicates stay.
    if (model.pageNumber > 1)
        _dataSource.append(orders);
    else
        _dataSource = orders;
    // m_pages takes the page number and total from the reply, not from the request.
    m_pages.pageShown(model.pageNumber, model.totalPage);
    // The orders are already copied into _dataSource, so only the page numbers are kept in the
    // stored model.
    model.orderDivisionList.clear();
    _resultModel = std::move(model);
    orderListTableView()->reloadData();
}

// Table

qint64 FreeMarketVC::numberOfRowsInSection(TableView *, qint64)
{
    // The row count is the number of orders held, whatever section is asked for.
    return _dataSource.size();
}

TableViewCell *FreeMarketVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<FreeMarketCell>(kCell, indexPath);
    if (!cell)
        return nullptr;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setDelegate(this);
    // value() gives a null order for a row past the end, which showContentValueWithModel ignores.
    cell->showContentValueWithModel(_dataSource.value(indexPath.row));
    return cell;
}

double FreeMarketVC::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    // Same 145 as the table's row height, so both sizing paths agree.
    return kFreeMarketVCRowHeight;
}

// Actions

void FreeMarketVC::checkInstructionMannual()
{
    // Without a navigation controller, the tap does nothing.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(new FreeMarketIntroduceVC, true);
}

void FreeMarketVC::dialTelephone(const QString &phoneNumber)
{
    // An empty number is not dialled.
    if (phoneNumber.isEmpty())
        return;
    Dialer::dialTelephone(phoneNumber);
}

void FreeMarketVC::takeoverOrderWithOrderModel(const Order &order)
{
    if (!order)
        return;
    // A sheet still up for an earlier row is deleted first, so _thePassManager always points at
    // the only sheet.
    delete _thePassManager.data();
    _thePassManager = new BottomPassManager(this);
    // The sheet may fire after the screen is destroyed; the guarded pointer skips the request
    // then.
    QPointer<FreeMarketVC> self(this);
    _thePassManager->showPassToolView([self, order](const QString &text) {
        if (self)
            self->requestTakeoverOrderWithSafePassword(text, order);
    });
}

void FreeMarketVC::requestTakeoverOrderWithSafePassword(const QString &text, const Order &order)
{
    HUD::showProgress(this);
    // The request carries the order's tableId and the digest from Encrypt::md5Encrypt, not the
    // typed text.
    auto *api = new OrderDivisionTakingOverAPI(order->tableId, Encrypt::md5Encrypt(text));
    // On failure the row stays and the returned message is shown.
    api->startRequestWithCompletionBlockWithSuccess(
        [this, order](KXBaseRequest *, const QJsonObject &reply) {
            const OrderDivisionTakingOverModel model(reply);
            HUD::showSuccessMessage(this, model.info);
            // Only that very row: after a reload the list holds other objects.
            if (_dataSource.removeOne(order))
                orderListTableView()->reloadData();
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}
