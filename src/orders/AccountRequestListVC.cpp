/*
 * Drives one side's request list. viewDidLoad builds the table, observes two notifications, shows
 * progress and starts a load. Each load is numbered as it starts; a reply older than the newest
 * applied one is dropped, and a good reply replaces the rows, prunes the side's stored
 * notifications to the shown ids, posts the badge refresh and reloads the table. Rows pick their
 * card by state; a tap pushes the detail screen, whose back block clears that request's
 * notifications. Subclasses supply the request, parsing, cells and screens through the pure
 * virtual hooks.
 */
#include "AccountRequestListVC.h"

#include "AccountRequestCell.h"

#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "store/OrderRequestMessageManager.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include "extensions/KXString.h"

#include <QPointer>

namespace {
// Used for both setRowHeight and heightForRowAtIndexPath, so every row is 90 tall.
constexpr double kRowHeight = 90;
// Posted after every prune or delete of stored notifications so the tab bar and header badges
// recount.
const QString kRefreshBadges = QStringLiteral("RefreshAccountTabbarAndHeaderBadge");
} // namespace

AccountRequestListVC::AccountRequestListVC(const AccountRequestSide &side, QObject *parent)
    : ViewController(parent)
    , m_side(side)
{
}

AccountRequestListVC::~AccountRequestListVC()
{
    // Drops every observation of this object, so the blocks capturing this never run after
    // destruction.
    removeLocalNotificationObserver();
}

void AccountRequestListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initializeViews();
    registerLocalNotificationObserver();
    // loadSucceeded hides this progress; loadFailed shows an error message through the same HUD.
    HUD::showProgress(this);
    startRequest();
}

void AccountRequestListVC::initializeViews()
{
    theTabelView()->setParent(view());
    theTabelView()->setGeometry(view()->rect());
    theTabelView()->show();
}

void AccountRequestListVC::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    // Tests the pointer rather than calling theTabelView(), so a layout pass never creates the
    // table.
    if (m_theTabelView)
        m_theTabelView->setGeometry(view()->rect());
}

// Creates and configures the table on the first call and returns the same one afterwards; every
// other use goes through here.
TableView *AccountRequestListVC::theTabelView()
{
    if (!m_theTabelView) {
        m_theTabelView = new TableView(TableView::Style::Plain, view());
        m_theTabelView->setObjectName(QStringLiteral("theTabelView"));
        m_theTabelView->setDataSource(this);
        m_theTabelView->setDelegate(this);
        m_theTabelView->setSeparatorStyle(TableView::SeparatorStyle::None);
        m_theTabelView->setBackgroundColor(Qt::transparent);
        m_theTabelView->setRowHeight(kRowHeight);
        registerCells(m_theTabelView);
        m_theTabelView->setRefreshHeader(new CustomRefreshHeader(this, &AccountRequestListVC::theHeaderBeginToRefresh));
        m_theTabelView->setEmptyPlaceholder(Images::named(QStringLiteral("profile_evaluate_logo")), emptyTitle());
        m_theTabelView->emptyPlaceholder()->setTitleFont(KXString::systemFontOfSize(15));
        // The empty placeholder still scrolls, so a pull-down refresh works on an empty list.
        m_theTabelView->setEmptyPlaceholderAllowsScroll(true);
    }
    return m_theTabelView;
}

void AccountRequestListVC::registerLocalNotificationObserver()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Only redraws from the rows in hand, with no load, so the cells reread their badge counts.
    center.addObserver(this, QStringLiteral("RemoteNotification_PayAndGain"),
                       [this](const Notification &) { didReceiveLocalNotification(); });
    // A pairing changes the list itself, so it leads to a fresh load.
    center.addObserver(this, pairedNotificationName(),
                       [this](const Notification &) { didReceiveLocalPairSuccessNotification(); });
}

void AccountRequestListVC::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void AccountRequestListVC::didReceiveLocalNotification()
{
    theTabelView()->reloadData();
}

void AccountRequestListVC::didReceiveLocalPairSuccessNotification()
{
    RefreshHeader *header = theTabelView()->refreshHeader();
    // A header already refreshing ignores a begin; the newer load must still go out.
    if (header->isRefreshing())
        startRequest();
    else
        header->beginRefreshing();
}

void AccountRequestListVC::theHeaderBeginToRefresh()
{
    startRequest();
}

void AccountRequestListVC::startRequest()
{
    // Pre-increment makes the first load 1, above the initial m_lastApplied of 0.
    const quint64 generation = ++m_lastStarted;
    // The blocks may run after the controller is gone; the QPointer turns null then and the reply
    // is ignored.
    QPointer<AccountRequestListVC> self(this);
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

void AccountRequestListVC::loadSucceeded(quint64 generation, const QJsonObject &reply)
{
    // A reply older than one already applied would bring back old rows and prune the
    // notifications of requests it does not know.
    if (generation < m_lastApplied)
        return;
    // Example: loads 1 and 2 start, 2 applies and sets m_lastApplied to 2, then the late reply of
    // 1 returns here. A reply equal to m_lastApplied still passes.
    const std::optional<QList<WalletListRecord>> records = recordsFromReply(reply);
    if (!records) {
        // Goes through loadFailed with the same number, so the rows and stored notifications stay
        // as they were.
        loadFailed(generation, QStringLiteral("数据错误"));
        return;
    }
    m_lastApplied = generation;
    HUD::hideHud(this);
    theTabelView()->refreshHeader()->endRefreshing();
    m_theDatasource = *records;
    // Runs after the rows are replaced and before the reload, so the cells draw badge counts
    // already pruned.
    synchronousMessageData();
    theTabelView()->reloadData();
}

void AccountRequestListVC::loadFailed(quint64 generation, const QString &message)
{
    if (generation < m_lastApplied)
        return;
    // The rows shown stay as they were; a failure never moves m_lastApplied.
    HUD::showErrorMessage(this, message);
    theTabelView()->refreshHeader()->endRefreshing();
}

void AccountRequestListVC::synchronousMessageData()
{
    QStringList ids;
    for (const WalletListRecord &record : std::as_const(m_theDatasource)) {
        // A request without an id keys no notifications.
        if (!record.tableId.isEmpty())
            ids.append(record.tableId);
    }
    // The manager receives only the ids now shown; with no rows it gets an empty list.
    m_side.messageManager()->synchronousMessageDataWithFatherIdArray(ids);
    NotificationCenter::defaultCenter().postNotificationName(kRefreshBadges);
}

qint64 AccountRequestListVC::numberOfRowsInSection(TableView *, qint64)
{
    return m_theDatasource.size();
}

// Example: state 4 gives identifiers[2], 3 gives [1], and 0, 1 or any other value gives [0];
// value() returns an empty string when the list is shorter.
QString AccountRequestListVC::identifierForState(int theState) const
{
    const QStringList identifiers = cellIdentifiers();
    if (theState == 4)
        return identifiers.value(2);
    if (theState == 3)
        return identifiers.value(1);
    return identifiers.value(0);
}

TableViewCell *AccountRequestListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const WalletListRecord &record = m_theDatasource.at(indexPath.row);
    // The cell is null when the dequeue gives none of this type, and is then returned unfilled.
    auto *cell = tableView->dequeueReusableCell<AccountRequestCell>(identifierForState(record.theState), indexPath);
    if (cell)
        cell->updateContentValueWithModel(&record);
    return cell;
}

double AccountRequestListVC::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void AccountRequestListVC::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Rows outside the current list are ignored.
    if (indexPath.row < 0 || indexPath.row >= m_theDatasource.size())
        return;
    // Copied, as the block runs later, when a new load may have replaced m_theDatasource.
    const WalletListRecord record = m_theDatasource.at(indexPath.row);
    QPointer<AccountRequestListVC> self(this);
    const AccountRequestSide side = m_side;
    // The block outlives this screen only with the detail screen; it guards the list.
    ViewController *detail = detailScreen(record, [self, side, record] {
        side.messageManager()->deleteMessageWithFatherOrderId(record.tableId);
        NotificationCenter::defaultCenter().postNotificationName(kRefreshBadges);
        if (self)
            self->theTabelView()->reloadData();
    });
    // Without a navigation stack the detail screen is deleted at once and its block never runs.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(detail, true);
    else
        delete detail;
}
