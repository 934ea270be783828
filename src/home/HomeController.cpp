/*
 * Builds and drives the home tab. Four views are created lazily, stacked inside a non-resizing
 * scroll view, and sized by layoutContent from the main screen's width. Local notifications and
 * appearance refresh the header from the current member and update the tool badges. Header taps
 * switch tabs or confirm logout. Operation taps run a pay or gain handler, and tool taps push a
 * screen from kToolScreens. A tip line is fetched once at load.
 */
#include "HomeController.h"

#include "ContactCustomServiceVC.h"
#include "HomeFinancialView.h"
#include "HomeHeadView.h"
#include "HomeLogging.h"
#include "HomeNewsController.h"
#include "HomeOperationView.h"
#include "HomeStyle.h"
#include "HomeToolView.h"
#include "HonorListController.h"
#include "LuckyController.h"
#include "ParamterGetApi.h"
#include "ParamterGetModel.h"
#include "SignInVC.h"

#include "orders/FreeMarketVC.h"

#include "platform/Diagnostics.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "platform/ScrollView.h"
#include "session/MemberManager.h"
#include "shell/AppDelegate.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"
#include "wallet/HomeGainHandler.h"
#include "wallet/HomePayHandler.h"

#include <QWidget>


namespace {
// Either notification triggers the same refresh in didReceiveLocalNotification.
const QString kHomeNotification = QStringLiteral("RemoteNotification_Home");
const QString kValueChangedNotification = QStringLiteral("RemoteNotification_ValueChanged");

// The operation strip and tool grid scale with the width: at 375 they are qRound(70.125) = 70 and
// 250 tall.
constexpr double kOperationShare = 0.187;
constexpr double kToolShare = 2.0 / 3.0;

// A tool's title and a factory for its screen; the generic make ignores the title it is given.
struct ToolScreen
{
    const char16_t *title;
    ViewController *(*make)(const QString &title);
};

template <class Screen>
ViewController *make(const QString &)
{
    return new Screen;
}

// By tool type (the grid's tags).
const ToolScreen kToolScreens[] = {
    {u"荣誉榜", make<HonorListController>},
    {u"新闻公告", make<HomeNewsController>},
    {u"抽奖专区", make<LuckyController>},
    {u"自由市场", make<FreeMarketVC>},
    {u"联系客服", make<ContactCustomServiceVC>},
    {u"签到", make<SignInVC>},
};

int operationHeight(int width)
{
    return qRound(kOperationShare * width);
}

int toolHeight(int width)
{
    return qRound(kToolShare * width);
}
} // namespace

HomeController::HomeController(QObject *parent)
    : ViewController(parent)
{
}

HomeController::~HomeController()
{
    // The observer lambdas capture this, so they must be removed before the controller goes away.
    removeLocalNotificationObserver();
    qCDebug(lcDiagnostics) << "HomeController dealloc";
}

void HomeController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The views must exist before observers can call into them; the final refresh, made with no
    // notification, fills the header and badges straight away.
    initializeViews();
    registerLocalNotificationObserver();
    startUpdateTipRequest();
    didReceiveLocalNotification();
}

void HomeController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::LightContent, true);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, true);
    // Runs on every appearance, so changes made on other tabs show when returning.
    homeHeadView()->updateMemberInfo(MemberManager::shareInstance()->member().get());
}

// Views

ScrollView *HomeController::homeContentScrollView()
{
    // Created on first use and left without a parent until initializeViews places it; the other
    // view getters follow the same pattern.
    if (!m_homeContentScrollView) {
        m_homeContentScrollView = new ScrollView;
        m_homeContentScrollView->setObjectName(QStringLiteral("homeContentScrollView"));
        m_homeContentScrollView->setFrameShape(QFrame::NoFrame);
        m_homeContentScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_homeContentScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The content keeps the size set in layoutContent, so it scrolls instead of being squeezed
        // into the viewport.
        m_homeContentScrollView->setWidgetResizable(false);
        HomeStyle::setBackgroundColor(m_homeContentScrollView->viewport(), HomeStyle::kPageBackground);
    }
    return m_homeContentScrollView;
}

QWidget *HomeController::homeContentView()
{
    if (!m_homeContentView) {
        m_homeContentView = new QWidget;
        m_homeContentView->setObjectName(QStringLiteral("homeContentView"));
        HomeStyle::setBackgroundColor(m_homeContentView, HomeStyle::kPageBackground);
    }
    return m_homeContentView;
}

HomeHeadView *HomeController::homeHeadView()
{
    if (!m_homeHeadView) {
        m_homeHeadView = new HomeHeadView;
        m_homeHeadView->setObjectName(QStringLiteral("homeHeadView"));
        m_homeHeadView->setDelegate(this);
    }
    return m_homeHeadView;
}

HomeOperationView *HomeController::homeOperationView()
{
    if (!m_homeOperationView) {
        m_homeOperationView = new HomeOperationView;
        m_homeOperationView->setObjectName(QStringLiteral("homeOperationView"));
        m_homeOperationView->setDelegate(this);
    }
    return m_homeOperationView;
}

HomeFinancialView *HomeController::homeFinancialView()
{
    if (!m_homeFinancialView) {
        m_homeFinancialView = new HomeFinancialView;
        m_homeFinancialView->setObjectName(QStringLiteral("homeFinancialView"));
    }
    return m_homeFinancialView;
}

HomeToolView *HomeController::homeToolView()
{
    if (!m_homeToolView) {
        m_homeToolView = new HomeToolView;
        m_homeToolView->setObjectName(QStringLiteral("homeToolView"));
        m_homeToolView->setDelegate(this);
    }
    return m_homeToolView;
}

int HomeController::contentHeightForWidth(int width)
{
    // Sum of the stacked heights; there is no gap between the header and the operation strip, and
    // a trailing gap follows the tool grid.
    return HomeHeadView::kHeight + operationHeight(width) + kSectionGap + HomeFinancialView::kHeight + kSectionGap +
           toolHeight(width) + kSectionGap;
}

void HomeController::initializeViews()
{
    view()->setObjectName(QStringLiteral("homeView"));
    HomeStyle::setBackgroundColor(view(), HomeStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);

    ScrollView *scrollView = homeContentScrollView();
    scrollView->setParent(view());
    QWidget *contentView = homeContentView();
    homeHeadView()->setParent(contentView);
    homeOperationView()->setParent(contentView);
    homeFinancialView()->setParent(contentView);
    homeToolView()->setParent(contentView);
    // The children are parented before the content view goes into the scroll view, and
    // layoutContent then sizes them.
    scrollView->setWidget(contentView);
    layoutContent();
}

void HomeController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    layoutContent();
}

void HomeController::layoutContent()
{
    // Layout passes that arrive before initializeViews are ignored; after it, all five views exist
    // together.
    if (!m_homeContentScrollView)
        return;
    m_homeContentScrollView->setGeometry(view()->rect());
    // The content is as wide as the main screen, whatever the scroll view's width.
    const int w = Screen::mainScreen()->bounds().width();
    m_homeContentView->resize(w, contentHeightForWidth(w));
    int top = 0;
    m_homeHeadView->setGeometry(0, top, w, HomeHeadView::kHeight);
    top += HomeHeadView::kHeight;
    m_homeOperationView->setGeometry(0, top, w, operationHeight(w));
    // The operation height is recomputed here and must stay equal to the one used in
    // contentHeightForWidth, or the content size and frames drift apart.
    top += operationHeight(w) + kSectionGap;
    m_homeFinancialView->setGeometry(0, top, w, HomeFinancialView::kHeight);
    top += HomeFinancialView::kHeight + kSectionGap;
    m_homeToolView->setGeometry(0, top, w, toolHeight(w));
}

// Observers

void HomeController::registerLocalNotificationObserver()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (const QString &name : {kHomeNotification, kValueChangedNotification})
        center.addObserver(this, name, [this](const Notification &notification) {
            didReceiveLocalNotification(&notification);
        });
}

void HomeController::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void HomeController::didReceiveLocalNotification(const Notification *notification)
{
    // The notification's contents do not matter; any of them triggers the same full refresh.
    Q_UNUSED(notification);
    homeHeadView()->updateMemberInfo(MemberManager::shareInstance()->member().get());
    homeToolView()->updateHomeToolViewBadgeValue();
}

// Header

void HomeController::headerViewDidOnclick(HomeHeadView *headView, int operation)
{
    Q_UNUSED(headView);
    // Operation 0 selects the last tab when there is one, operation 1 asks before logging out, and
    // other values do nothing.
    if (operation == 0) {
        if (TabBarController *tabs = tabBarController()) {
            const int count = int(tabs->tabBar()->items().size());
            if (count > 0)
                tabs->setSelectedIndex(count - 1);
        }
    } else if (operation == 1) {
        showLogoutConfirmation();
    }
}

void HomeController::showLogoutConfirmation()
{
    auto *alert = new CustomAlertView(QStringLiteral("提示"), QStringLiteral("确定要退出登录吗？"), nullptr,
                                      QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->showWithBlock([](qint64 index) {
        // Only button index 1 logs out; any other index closes the alert without action.
        if (index != 1)
            return;
        if (AppDelegate *delegate = AppDelegate::sharedDelegate())
            delegate->logout();
    });
}

void HomeController::wallectToolDidOnclick(HomeHeadView *headView, int operation)
{
    Q_UNUSED(headView);
    // Wallet taps are only logged.
    qCDebug(lcDiagnostics, "wallectToolDidOnclick = %d", operation);
}

// Share and harvest

void HomeController::homeOperationButtonDidOnclick(int operation)
{
    // Any operation other than 0 counts as a gain.
    if (operation == 0)
        handlePayOperation();
    else
        handleGainOperation();
}

void HomeController::handlePayOperation()
{
    // Only one pay handler exists at a time; a new tap discards the previous one along with its
    // pending callbacks.
    delete m_thePayHandler;
    m_thePayHandler = new HomePayHandler(this);
    // The callbacks hold a guarded pointer, so they do nothing once the controller has been
    // destroyed.
    QPointer<HomeController> screen(this);
    m_thePayHandler->startPayOperationWithBlock(
        [screen] {
            if (screen)
                HUD::showProgress(screen.data());
        },
        [screen](const QString &info) {
            if (screen)
                screen->applicationDidSucceed(info);
        },
        [screen](const QString &message) {
            if (screen)
                HUD::showErrorMessage(screen.data(), message);
        });
}

void HomeController::handleGainOperation()
{
    // Same single-handler rule and guarded callbacks as the pay path.
    delete m_theGainHandler;
    m_theGainHandler = new HomeGainHandler(this);
    QPointer<HomeController> screen(this);
    m_theGainHandler->startGainOperationBegin(
        [screen] {
            if (screen)
                HUD::showProgress(screen.data());
        },
        [screen](const QString &info) {
            if (screen)
                screen->applicationDidSucceed(info);
        },
        [screen](const QString &message) {
            if (screen)
                HUD::showErrorMessage(screen.data(), message);
        });
}

// The handler has written the new count or balance into the member already.
void HomeController::applicationDidSucceed(const QString &info)
{
    // Hides the progress shown at the start, refreshes the header, then shows the handler's
    // message.
    HUD::hideHud(this);
    homeHeadView()->updateMemberInfo(MemberManager::shareInstance()->member().get());
    showAlertViewWithInfo(info);
}

void HomeController::showAlertViewWithInfo(const QString &info)
{
    auto *alert = new CustomAlertView(QString(), info, nullptr, QStringLiteral("知道了"), {});
    // The alert has a single acknowledge button, so its choice needs no handling.
    alert->showWithBlock([](qint64) {});
}

// Tools

void HomeController::theHomeToolViewDidOnclickWithType(int type)
{
    // Types outside the table's six entries, or a missing navigation controller, leave the screen
    // unchanged.
    if (type < 0 || type >= int(std::size(kToolScreens)))
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const ToolScreen &tool = kToolScreens[type];
    // For example, type 4 pushes the contact screen built from the fifth entry, animated.
    navigation->pushViewController(tool.make(QString::fromUtf16(tool.title)), true);
}

// Tip line

void HomeController::startUpdateTipRequest()
{
    auto *api = new ParamterGetApi;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            // On success, the reply is parsed and its tip shown in the financial view; a failure
            // is only logged.
            const ParamterGetModel model(responseObject);
            homeFinancialView()->updateTipString(model.tip);
        },
        [](KXBaseRequest *, const QString &message) { qCDebug(lcHome) << "tip request failed:" << message; },
        this);
}

// May be null before the first pay tap.
HomePayHandler *HomeController::thePayHandler() const
{
    return m_thePayHandler;
}

HomeGainHandler *HomeController::theGainHandler() const
{
    return m_theGainHandler;
}
