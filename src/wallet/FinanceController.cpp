/*
 * Controller for the finance screen. viewDidLoad builds a scroll view holding the chart header and
 * the grid, subscribes to the value-changed notification and fills the chart from the member's
 * cached list. Each appearance updates the ticket count and asks the server for the daily earnings
 * when FinanceHelper reports that a refresh is due. A good reply updates the chart, the cache and
 * the saved time; a bad one leaves all three as they were. Taps from the header and the grid push
 * the matching screens.
 */
#include "FinanceController.h"

#include "BonusDailyEarningsListForMeApi.h"
#include "BonusDailyEarningsListForMeModel.h"
#include "FinanceChartView.h"
#include "FinanceHelper.h"
#include "FinanceStyle.h"
#include "FinanceToolView.h"
#include "HarvestDetailListVC.h"
#include "ShareDetailListVC.h"
#include "ShareTicketsVC.h"
#include "TakeoverDetailListVC.h"
#include "WalletFlowGListVC.h"
#include "WalletFlowMListVC.h"
#include "WalletFlowPListVC.h"

#include "extensions/NavigationCategories.h"
#include "platform/Diagnostics.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "session/MemberManager.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

namespace {
// The screens the grid opens, by tag.
ViewController *makeRecordScreen(int tag)
{
    // Tags 0 to 5 map to the six record screens; any other tag yields null, and the tap is
    // ignored.
    switch (tag) {
    case 0:
        return new WalletFlowPListVC;
    case 1:
        return new WalletFlowGListVC;
    case 2:
        return new WalletFlowMListVC;
    case 3:
        return new ShareDetailListVC;
    case 4:
        return new HarvestDetailListVC;
    case 5:
        return new TakeoverDetailListVC;
    default:
        return nullptr;
    }
}

QString memberId()
{
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    // An empty id when no member is logged in.
    return member ? member->memberId : QString();
}
} // namespace

FinanceController::FinanceController(QObject *parent)
    : ViewController(parent)
{
    FinanceHelper::clearFinanceSavedTime();
}

FinanceController::~FinanceController()
{
    qCDebug(lcDiagnostics) << "FinanceController dealloc";
    // The observer captures this, so it must be removed before the object goes.
    removeLocalNotificationObserver();
}

void FinanceController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initializeViews();
    registerLocalNotificationObserver();
    // Runs after initializeViews, because it writes into the chart header.
    start();
}

void FinanceController::initializeViews()
{
    view()->setObjectName(QStringLiteral("financeView"));
    setCustomTitle(this, QStringLiteral("财务管理"), Qt::black);
    FinanceStyle::setBackgroundColor(view(), FinanceStyle::kPageBackground);

    auto *scroll = new ScrollView;
    scroll->setObjectName(QStringLiteral("theContentScrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: the content keeps its fixed size, and the scroll view scrolls over it.
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_theContentScrollView = scroll;

    // The content: the header and the grid, as wide as the screen, 10 points of page
    // colour under the grid.
    const int width = Screen::mainScreen()->width();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("theContentView"));
    // Height: header, grid and bottom margin, stacked in that order.
    content->resize(width, FinanceStyle::kHeaderHeight + FinanceStyle::kToolHeight
                               + FinanceStyle::kContentBottomMargin);
    m_theChartHeaderView = new FinanceChartView(content);
    m_theChartHeaderView->setDelegate(this);
    m_theChartHeaderView->setGeometry(0, 0, width, FinanceStyle::kHeaderHeight);
    m_theToolView = new FinanceToolView(content);
    m_theToolView->setDelegate(this);
    m_theToolView->setGeometry(0, FinanceStyle::kHeaderHeight, width, FinanceStyle::kToolHeight);
    scroll->setWidget(content);

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
}

void FinanceController::registerLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("RemoteNotification_ValueChanged"),
                                                    [this](const Notification &) { didReceiveLocalNotification(); });
}

void FinanceController::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void FinanceController::start()
{
    // The cache is keyed by member id; the id is empty when no one is logged in.
    const std::optional<BonusDailyEarningsListForMeModel> cached =
        FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(memberId());
    if (cached)
        m_theChartHeaderView->updateDailyEarningsWithArray(cached->bonusDailyEarningList);
}

void FinanceController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
    // The tickets are updated on every appearance; the request runs only when a refresh is due.
    startDailyEarninOperation();
    updateTicketsFromMember();
}

void FinanceController::startDailyEarninOperation()
{
    if (FinanceHelper::isNeedRefresh())
        startDailyEarninRequest();
}

void FinanceController::startDailyEarninRequest()
{
    // On success the progress HUD is hidden before the reply is parsed; on failure it is replaced
    // by the error message.
    HUD::showProgress(this);
    auto *api = new BonusDailyEarningsListForMeApi;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            HUD::hideHud(this);
            dailyEarningsArrived(responseObject);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void FinanceController::dailyEarningsArrived(const QJsonObject &responseObject)
{
    const std::optional<BonusDailyEarningsListForMeModel> model =
        BonusDailyEarningsListForMeModel::fromObject(responseObject);
    if (!model) {
        // A list that is no list of days is a failure: the chart, the cache and the stamp
        // keep what they had, so the next appearance asks again.
        HUD::showErrorMessage(this, QStringLiteral("数据错误"));
        return;
    }
    // The saved time is written last, and only for a valid list, so a failed parse leaves the next
    // appearance free to ask again.
    m_theChartHeaderView->updateDailyEarningsWithArray(model->bonusDailyEarningList);
    FinanceHelper::saveBonusDailyEarningsListForMeModel(*model, memberId());
    FinanceHelper::saveCurrentLocalTime();
}

void FinanceController::didReceiveLocalNotification()
{
    updateTicketsFromMember();
}

void FinanceController::updateTicketsFromMember()
{
    // Without a member the ticket bar and the totals keep what they show.
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    // The header check guards calls made before viewDidLoad has built the views.
    if (member && m_theChartHeaderView)
        m_theChartHeaderView->updateTickets(member->tTicket);
}

void FinanceController::theFinanceChartViewDidOnTap(int tag)
{
    ViewController *screen = makeRecordScreen(tag);
    if (!screen)
        return;
    // Without a navigation controller the new screen is deleted again, so it does not leak.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void FinanceController::theFinanceChartShareTicketsButtonDidOnclick()
{
    // The tickets screen is created only when there is a navigation controller to push it.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new ShareTicketsVC, true);
}
