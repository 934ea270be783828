/*
 * Builds the four tabs from a constant table, each root screen wrapped in its own
 * BaseNavigationController, then keeps two badges current. The account item shows the summed
 * unread counts of three order message managers, and the archive item shows a dot. The constructor
 * sets both once from the stored state. From viewDidLoad on, five notification-centre names
 * trigger either the recount or the dot, and the destructor removes every observer this object
 * registered.
 */
#include "BaseTabBarController.h"

#include "ArchiveControllerHelper.h"
#include "BaseNavigationController.h"
#include "TabBarBadge.h"

#include "archive/ArchiveController.h"
#include "home/HomeController.h"
#include "orders/AccountController.h"
#include "platform/Diagnostics.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"
#include "platform/TabBar.h"
#include "platform/TabBarItem.h"
#include "store/GainOrderMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"
#include "wallet/FinanceController.h"

namespace {
// One tab's row: a UTF-16 title, the image names for the normal and selected states, and a factory
// that makes the tab's root screen.
struct Tab
{
    const char16_t *title;
    const char *image;
    const char *selectedImage;
    ViewController *(*make)();
};

// The order of this table fixes the item indices, so kAccountIndex and kArchiveIndex below must
// follow it.
const Tab kTabs[] = {
    {u"首页", "ico_home", "ico_home_selected", []() -> ViewController * { return new HomeController; }},
    {u"账户管理", "ico_account", "ico_account_selected", []() -> ViewController * { return new AccountController; }},
    {u"财务管理", "ico_finance", "ico_finance_selected", []() -> ViewController * { return new FinanceController; }},
    {u"档案管理", "ico_myrecord", "ico_myrecord_selected", []() -> ViewController * { return new ArchiveController; }},
};

constexpr int kAccountIndex = 1;
constexpr int kArchiveIndex = 3;
} // namespace

BaseTabBarController::BaseTabBarController(QObject *parent)
    : TabBarController(parent)
{
    initialization();
    // This runs before any observer exists, so the badge starts from the counts the managers
    // already hold.
    didReceiveLocalNotification();
    // The dot is only ever added, never removed here, so a flag that is clear at construction
    // simply leaves no dot.
    if (ArchiveControllerHelper::isHaveTabbarMessageTag())
        didReceiveLocalArchiveNotification();
}

BaseTabBarController::~BaseTabBarController()
{
    qCDebug(lcDiagnostics) << "BaseTabBarController dealloc";
    removeLocalNotificationObserver();
}

void BaseTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    // Observers are added only once the view has loaded. Anything posted earlier is reflected only
    // through the constructor's initial recount and flag check.
    registerLocalNotificationObserver();
}

void BaseTabBarController::initialization()
{
    TabBar *bar = tabBar();
    bar->setTintColor(Qt::red);
    bar->setBackgroundColor(Qt::white);
    bar->setTranslucent(false);

    QList<ViewController *> stacks;
    for (const Tab &tab : kTabs) {
        auto *navigation = new BaseNavigationController(tab.make());
        TabBarItem *item = navigation->tabBarItem();
        item->setTitle(QString::fromUtf16(tab.title));
        item->setImage(Images::named(QLatin1String(tab.image)));
        item->setSelectedImage(Images::named(QLatin1String(tab.selectedImage)));
        stacks.append(navigation);
    }
    setViewControllers(stacks);
}

void BaseTabBarController::registerLocalNotificationObserver()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto recount = [this](const Notification &) { didReceiveLocalNotification(); };
    const auto dot = [this](const Notification &) { didReceiveLocalArchiveNotification(); };
    // The pay/gain, take-over and account-refresh names all recount the badge, while the archive
    // and evaluation names only show the dot.
    center.addObserver(this, QStringLiteral("RemoteNotification_PayAndGain"), recount);
    center.addObserver(this, QStringLiteral("RemoteNotification_TakeOver"), recount);
    center.addObserver(this, QStringLiteral("RemoteNotification_Archive"), dot);
    center.addObserver(this, QStringLiteral("RemoteNotification_Evaluation"), dot);
    center.addObserver(this, QStringLiteral("RefreshAccountTabbarAndHeaderBadge"), recount);
}

void BaseTabBarController::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BaseTabBarController::didReceiveLocalNotification()
{
    // Each total is widened to qint64 before adding, so three counts near the int limit still sum
    // without overflow.
    const qint64 total = qint64(PayOrderMessageManager::shareInstance()->theTotalMessageValue())
        + qint64(GainOrderMessageManager::shareInstance()->theTotalMessageValue())
        + qint64(TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue());
    const QList<ViewController *> stacks = viewControllers();
    // With the four-entry table, index 1 always exists; the check only matters if the list is
    // shorter.
    if (kAccountIndex < stacks.size())
        stacks.at(kAccountIndex)->tabBarItem()->setBadgeValue(accountBadgeValue(total));
}

void BaseTabBarController::didReceiveLocalArchiveNotification()
{
    TabBarBadge::showBadgeOnItemIndex(tabBar(), kArchiveIndex);
}

QString BaseTabBarController::accountBadgeValue(qint64 total)
{
    // For example, 0 or a negative total gives the empty string and no badge, 57 gives "57", and
    // 100 gives "99+".
    if (total <= 0)
        return QString();
    if (total > 99)
        return QStringLiteral("99+");
    return QString::number(total);
}
