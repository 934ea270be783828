/*
 * Loads the takeover order list and splits it into orders still to take over and orders already
 * taken over, shown in one table of one or two sections. viewDidLoad builds the table, subscribes
 * to takeover notifications and starts the first load. Each load is numbered, so a reply older
 * than the last applied one is dropped. An applied reply rebuilds both lists, hands the taken-over
 * ids to the takeover message store and posts the badge refresh before the table reloads. Taking
 * over asks for a password through a bottom pass view; a success removes that row and reloads from
 * the server.
 */
#include "AccountTakeOverChildVC.h"

#include "CanTakeoverOrderCell.h"
#include "HasTakenoverOrderCell.h"
#include "MarketStyle.h"
#include "OrderDivisionListForTakingOverAPI.h"
#include "OrderDivisionTakingOverAPI.h"
#include "OrderDivisionTakingOverModel.h"
#include "TakeoverOrderDetailVC.h"

#include "network/ReplyRecords.h"
#include "platform/Dialer.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "session/Encrypt.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/BottomPassManager.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include <QLabel>

namespace {
const QString kCanCell = QStringLiteral("CanTakeoverOrderCell");
const QString kHasCell = QStringLiteral("HasTakenoverOrderCell");
const QString kAccountTakeOverChildVCRefreshBadges = QStringLiteral("RefreshAccountTabbarAndHeaderBadge");
constexpr double kSectionHeaderHeight = 25;
constexpr double kAccountTakeOverChildVCRowHeight = 145;
constexpr double kLastCanRowHeight = 135;
constexpr int kTableBottomOverhang = 7; // the table reaches below the child's bottom edge
constexpr int kTakeoverMessageSeconds = 2;
} // namespace

AccountTakeOverChildVC::AccountTakeOverChildVC(QObject *parent)
    : ViewController(parent)
{
}

AccountTakeOverChildVC::~AccountTakeOverChildVC()
{
    // Unregisters the handler added in registerLocalNotificationObserver, whose lambda captures
    // this.
    removeLocalNotificationObserver();
    // Deleting a null pointer does nothing, so this also holds when no takeover was ever started.
    delete _thePassManager.data();
}

void AccountTakeOverChildVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("AccountTakeOverChildVC"));
    MarketStyle::setBackgroundColor(view(), MarketStyle::kPageBackground);
    initialViews();
    registerLocalNotificationObserver();
    // The first load starts only after the table exists and the observer is registered.
    start();
}

void AccountTakeOverChildVC::initialViews()
{
    takeoverTableView()->setParent(view());
    takeoverTableView()->show();
    // Called directly so the table gets its geometry now rather than on the next layout pass.
    viewDidLayoutSubviews();
}

void AccountTakeOverChildVC::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (m_takeoverTableView)
        m_takeoverTableView->setGeometry(0, 0, view()->width(), view()->height() + kTableBottomOverhang);
}

TableView *AccountTakeOverChildVC::takeoverTableView()
{
    // Built on first call and cached in a QPointer; if the widget is destroyed the pointer turns
    // null and the next call builds a new table.
    if (!m_takeoverTableView) {
        auto *table = new TableView(TableView::Style::Plain, view());
        table->setObjectName(QStringLiteral("takeoverTableView"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setShowsVerticalScrollIndicator(false);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setBackgroundColor(MarketStyle::kPageBackground);
        // Pulling down calls theHeaderBeginToRefresh, which starts a new numbered load.
        table->setRefreshHeader(new CustomRefreshHeader(this, &AccountTakeOverChildVC::theHeaderBeginToRefresh));
        // These identifiers must match the ones dequeued in createCanTakeoverOrderCell and
        // createHasTakenoverOrderCell.
        table->registerClass<CanTakeoverOrderCell>(kCanCell);
        table->registerClass<HasTakenoverOrderCell>(kHasCell);
        table->setEmptyPlaceholder(Images::named(QStringLiteral("profile_evaluate_logo")), QStringLiteral("暂无可接管名单"));
        table->emptyPlaceholder()->setTitleFont(MarketStyle::systemFont(15));
        table->setEmptyPlaceholderAllowsScroll(true);
        m_takeoverTableView = table;
    }
    return m_takeoverTableView;
}

void AccountTakeOverChildVC::registerLocalNotificationObserver()
{
    // Each RemoteNotification_TakeOver posting only redraws the rows; it starts no server load.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("RemoteNotification_TakeOver"),
                                                    [this](const Notification &) { didReceiveLocalNotification(); });
}

void AccountTakeOverChildVC::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void AccountTakeOverChildVC::didReceiveLocalNotification()
{
    // The cells read their badges from the store again.
    takeoverTableView()->reloadData();
}

void AccountTakeOverChildVC::start()
{
    // Both lists are emptied first; the next applied reply fills them again.
    _canDataSource.clear();
    _hasDataSoruce.clear();
    HUD::showProgress(this);
    theHeaderBeginToRefresh();
}

void AccountTakeOverChildVC::theHeaderBeginToRefresh()
{
    requestTakeoverOrderList();
}

void AccountTakeOverChildVC::reloadFromServer()
{
    RefreshHeader *header = takeoverTableView()->refreshHeader();
    // While a refresh is running, a new load is requested directly; because the newer load either
    // is applied last or causes the older reply to be dropped, the newer list always wins.
    if (header->isRefreshing())
        requestTakeoverOrderList();
    else
        header->beginRefreshing();
}

void AccountTakeOverChildVC::requestTakeoverOrderList()
{
    // Each load takes the next number. E.g. loads 3 and 4 in flight: if 4 is applied first, 3's
    // reply is then dropped because 3 < 4; if 3 arrives first it is applied and 4 replaces it
    // later.
    const quint64 generation = ++m_lastStarted;
    auto *api = new OrderDivisionListForTakingOverAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [this, generation](KXBaseRequest *, const QJsonObject &reply) {
            // An older reply would bring back old rows and prune by ids it does not know.
            if (generation < m_lastApplied)
                return;
            // recordsOfKey yields no value when the list cannot be read; then an error shows and
            // m_lastApplied is left as it was, so the rows on screen stay.
            const std::optional<QList<OrderDivisionList>> orders =
                ReplyRecords::recordsOfKey<OrderDivisionList>(reply, QLatin1StringView("orderDivisionList"));
            if (!orders) {
                HUD::showErrorMessage(this, QStringLiteral("数据错误"));
                takeoverTableView()->refreshHeader()->endRefreshing();
                return;
            }
            // Raised only after the list parsed, so a malformed newer reply does not cause a
            // later-arriving older reply to be dropped.
            m_lastApplied = generation;
            HUD::hideHud(this);
            takeoverTableView()->refreshHeader()->endRefreshing();
            // The lists are rebuilt before the store is synchronised, since synchronousMessageData
            // reads _hasDataSoruce.
            handleOrderList(*orders);
            // The cells read their badges from the store: it is synchronised before they are drawn.
            synchronousMessageData();
            takeoverTableView()->reloadData();
        },
        [this, generation](KXBaseRequest *, const QString &message) {
            // A failed outdated load shows nothing, and no failure ever raises m_lastApplied.
            if (generation < m_lastApplied)
                return;
            HUD::showErrorMessage(this, message);
            takeoverTableView()->refreshHeader()->endRefreshing();
        },
        this);
}

void AccountTakeOverChildVC::handleOrderList(const QList<OrderDivisionList> &orders)
{
    // Rebuilt from scratch with a fresh shared copy per row, so removeOne, which compares
    // pointers, matches only objects from this load.
    _canDataSource.clear();
    _hasDataSoruce.clear();
    for (const OrderDivisionList &item : orders) {
        auto order = std::make_shared<OrderDivisionList>(item);
        // takingOverState 1 puts an order in the taken-over list; any other value puts it in the
        // can-take-over list.
        if (item.takingOverState == 1)
            _hasDataSoruce.append(order);
        else
            _canDataSource.append(order);
    }
}

void AccountTakeOverChildVC::synchronousMessageData()
{
    QStringList ids;
    for (const Order &order : std::as_const(_hasDataSoruce)) {
        // An order without an id keys no notifications.
        if (!order->tableId.isEmpty())
            ids.append(order->tableId);
    }
    // Only the ids of taken-over orders are passed, then the badge refresh is posted so other
    // observers recount.
    TakeOverOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray(ids);
    NotificationCenter::defaultCenter().postNotificationName(kAccountTakeOverChildVCRefreshBadges);
}

// Sections

AccountTakeOverChildVC::SectionKind AccountTakeOverChildVC::kindOfSection(qint64 section) const
{
    // Sections are packed so an empty list gets none. E.g. 0 can and 3 taken gives section 0 as
    // HasTakenOver; 2 and 3 gives CanTakeOver then HasTakenOver; both empty gives a single None
    // section with no rows.
    if (section == 0) {
        if (!_canDataSource.isEmpty())
            return SectionKind::CanTakeOver;
        if (!_hasDataSoruce.isEmpty())
            return SectionKind::HasTakenOver;
        return SectionKind::None;
    }
    if (section == 1 && !_canDataSource.isEmpty() && !_hasDataSoruce.isEmpty())
        return SectionKind::HasTakenOver;
    return SectionKind::None;
}

qint64 AccountTakeOverChildVC::numberOfSectionsInTableView(TableView *)
{
    // Never 0: with both lists empty there is one section whose kind is None and which has no
    // rows.
    return !_canDataSource.isEmpty() && !_hasDataSoruce.isEmpty() ? 2 : 1;
}

qint64 AccountTakeOverChildVC::numberOfRowsInSection(TableView *, qint64 section)
{
    switch (kindOfSection(section)) {
    case SectionKind::CanTakeOver:
        return _canDataSource.size();
    case SectionKind::HasTakenOver:
        return _hasDataSoruce.size();
    case SectionKind::None:
        break;
    }
    return 0;
}

double AccountTakeOverChildVC::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The last can-take-over row is 135 instead of 145; the 10 points match the cell's bottom
    // margin dropping from 10.5 to 0.5 in changeLastCellHeight.
    if (kindOfSection(indexPath.section) == SectionKind::CanTakeOver && indexPath.row == _canDataSource.size() - 1)
        return kLastCanRowHeight;
    return kAccountTakeOverChildVCRowHeight;
}

double AccountTakeOverChildVC::heightForHeaderInSection(TableView *, qint64)
{
    return kSectionHeaderHeight;
}

QWidget *AccountTakeOverChildVC::viewForHeaderInSection(TableView *, qint64 section)
{
    QString title;
    // A None section still gets a 25-high header, with an empty title.
    if (kindOfSection(section) == SectionKind::CanTakeOver)
        title = QStringLiteral("可接管名单");
    else if (kindOfSection(section) == SectionKind::HasTakenOver)
        title = QStringLiteral("已接管名单");
    // A new header widget is built on each call and given no parent here.
    auto *header = MarketStyle::createPlainView(MarketStyle::kPageBackground, nullptr);
    header->resize(Screen::mainScreen()->width(), int(kSectionHeaderHeight));
    QLabel *label = MarketStyle::createLabel(title, 0, MarketStyle::kSectionTitle, 12, header);
    label->setObjectName(QStringLiteral("sectionTitleLabel"));
    label->setFont(MarketStyle::boldSystemFont(12));
    label->setGeometry(8, 5, 160, 15);
    return header;
}

TableViewCell *AccountTakeOverChildVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Anything but CanTakeOver goes to the taken-over cell, including a None section, which has no
    // rows to ask for.
    if (kindOfSection(indexPath.section) == SectionKind::CanTakeOver)
        return createCanTakeoverOrderCell(tableView, indexPath);
    return createHasTakenoverOrderCell(tableView, indexPath);
}

TableViewCell *AccountTakeOverChildVC::createCanTakeoverOrderCell(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<CanTakeoverOrderCell>(kCanCell, indexPath);
    if (!cell)
        return nullptr;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setDelegate(this);
    // QList::value gives an empty Order for an out-of-range row instead of failing.
    cell->showContentValueWithModel(_canDataSource.value(indexPath.row));
    // Must agree with heightForRowAtIndexPath, which gives this same last row the shorter height.
    cell->changeLastCellHeight(indexPath.row == _canDataSource.size() - 1);
    return cell;
}

TableViewCell *AccountTakeOverChildVC::createHasTakenoverOrderCell(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HasTakenoverOrderCell>(kHasCell, indexPath);
    if (!cell)
        return nullptr;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setDelegate(this);
    cell->showContentValueWithModel(_hasDataSoruce.value(indexPath.row));
    return cell;
}

// Actions

void AccountTakeOverChildVC::dialTelephone(const QString &phoneNumber)
{
    // An empty number is ignored rather than dialled.
    if (phoneNumber.isEmpty())
        return;
    Dialer::dialTelephone(phoneNumber);
}

void AccountTakeOverChildVC::takeoverOrderWithOrderModel(const Order &order)
{
    // A row without a model starts no takeover.
    if (!order)
        return;
    // Only one pass view at a time: any earlier manager is deleted before a new one is made.
    delete _thePassManager.data();
    _thePassManager = new BottomPassManager(this);
    // The callback holds a QPointer, so a password entered after this controller is gone is
    // dropped.
    QPointer<AccountTakeOverChildVC> self(this);
    _thePassManager->showPassToolView([self, order](const QString &text) {
        if (self)
            self->requestTakeoverOrderWithSafePassword(text, order);
    });
}

void AccountTakeOverChildVC::requestTakeoverOrderWithSafePassword(const QString &text, const Order &order)
{
    HUD::showProgress(this);
    // The typed password is not sent as is: the result of Encrypt::md5Encrypt goes with the
    // order's tableId.
    auto *api = new OrderDivisionTakingOverAPI(order->tableId, Encrypt::md5Encrypt(text));
    api->startRequestWithCompletionBlockWithSuccess(
        [this, order](KXBaseRequest *, const QJsonObject &reply) {
            // The message comes from model.info and shows for kTakeoverMessageSeconds, even when
            // the row is no longer listed.
            const OrderDivisionTakingOverModel model(reply);
            HUD::hideHud(this);
            HUD::showSuccessMessageOnKeyWindow(model.info, kTakeoverMessageSeconds);
            // Only that very row: after a reload the list holds other objects.
            if (!_canDataSource.removeOne(order))
                return;
            // The row vanishes at once, then a full load brings the server's lists.
            takeoverTableView()->reloadData();
            reloadFromServer();
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, kTakeoverMessageSeconds); },
        this);
}

void AccountTakeOverChildVC::checkTakeoverDetailWithOrderModel(const Order &order)
{
    // A cancelled order has nothing to act on.
    if (!order || order->theState == 4)
        return;
    // The closure runs later from the detail screen; it clears the store's messages for the order
    // and posts the badge refresh even if this controller is gone, and touches the table only
    // while it lives.
    QPointer<AccountTakeOverChildVC> self(this);
    auto *detail = new TakeoverOrderDetailVC([self, order] {
        TakeOverOrderMessageManager::shareInstance()->deleteMessageWithFatherOrderId(order->tableId);
        NotificationCenter::defaultCenter().postNotificationName(kAccountTakeOverChildVCRefreshBadges);
        if (!self)
            return;
        self->takeoverTableView()->reloadData();
        self->reloadFromServer();
    });
    detail->setOrderId(order->tableId);
    // Without a navigation stack the detail is deleted and nothing is shown.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(detail, true);
    else
        delete detail;
}
