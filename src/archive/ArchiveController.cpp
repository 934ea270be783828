/*
 * Root screen of the archive tab. The constructor subscribes to two push names, and each push is
 * moved onto the controller's thread before it sets the message icon or the evaluation dot.
 * viewDidLoad builds the navigation bar, header, branch bar and page container, creates the three
 * child pages, then restores both badges from the flags stored by ArchiveControllerHelper. The
 * branch bar's index selects a child, and transitionToChildViewController swaps its view into the
 * container. Every switch after the first is animated, and the root ignores input until the
 * animation completes. Each badge change rewrites its stored flag and recomputes the dot on tab 3.
 */
#include "ArchiveController.h"

#include "ArchiveStyle.h"
#include "MyMessageListVC.h"
#include "PersonalInfoEditVC.h"
#include "PersonalInformationVC.h"
#include "PrivateAnimatedTransition.h"
#include "PrivateTransitionContext.h"

#include "disputes/HistoricalEvaluationVC.h"
#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TabBarController.h"
#include "security/SecurityCenterVC.h"
#include "shell/ArchiveControllerHelper.h"
#include "shell/TabBarBadge.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

namespace {

// Pushes may be posted on the push client's thread; badges change on the main thread only.
void onMainThread(QObject *context, std::function<void()> work)
{
    // On the context's own thread the work runs at once. Otherwise it is queued to that thread's
    // event loop and runs later.
    if (QThread::currentThread() == context->thread())
        work();
    else
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

} // namespace

ArchiveController::ArchiveController(QObject *parent)
    : ViewController(parent)
{
    // The subscription starts at construction, so pushes that arrive before the view loads still
    // update the stored flags.
    registerLocalNotificationObserver();
}

ArchiveController::~ArchiveController()
{
    // Unsubscribing here stops the captured this from being called after destruction.
    removeLocalNotificationObserver();
}

void ArchiveController::registerLocalNotificationObserver()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The notification's contents are not read; its arrival alone sets the badge.
    center.addObserver(this, QStringLiteral("RemoteNotification_Archive"), [this](const Notification &) {
        onMainThread(this, [this] { didReceiveLocalNotification(); });
    });
    center.addObserver(this, QStringLiteral("RemoteNotification_Evaluation"), [this](const Notification &) {
        onMainThread(this, [this] { didReceiveLocalEvaluationNotification(); });
    });
}

void ArchiveController::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Building the screen

void ArchiveController::viewDidLoad()
{
    // The order matters: the children need the container, and the evaluation dot needs the branch
    // bar, so the badges come last.
    ViewController::viewDidLoad();
    initialNavigationItem();
    initializeViews();
    initialViewControllers();
    // The stored flags carry both badges across a fresh load of this screen.
    updateRightBarButtonStateWithMessage(ArchiveControllerHelper::isHaveArchiveMessageTag());
    updateEvaluationBadge(ArchiveControllerHelper::isHaveEvaluationMessageTag());
}

void ArchiveController::initialNavigationItem()
{
    if (NavigationController *navigation = navigationController())
        configureNavigationBarBackgroundColor(navigation->navigationBar(), Qt::white);
    setCustomTitle(this, QStringLiteral("档案管理"), Qt::black);
}

void ArchiveController::initializeViews()
{
    QWidget *root = view();
    root->setObjectName(QStringLiteral("archiveView"));
    ArchiveStyle::setBackgroundColor(root, ArchiveStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    const QRect screen = Screen::mainScreen()->bounds();

    m_accountHeaderView = new AccountInfoHeaderView(root);
    m_accountHeaderView->setDelegate(this);
    m_accountHeaderView->setGeometry(0, 0, screen.width(), ArchiveStyle::kHeaderHeight);

    m_branchView = new BranchNavigationView(root);
    m_branchView->setDelegate(this);
    m_branchView->setBorder(0.5, ArchiveStyle::kHairline);
    // The bar starts at -1 and is 2 wider than the screen, so its side borders fall off screen and
    // only the top and bottom hairlines show.
    m_branchView->setGeometry(-1, ArchiveStyle::kHeaderHeight, screen.width() + 2, ArchiveStyle::kBranchBarHeight);

    m_containerView = new QWidget(root);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    ArchiveStyle::setBackgroundColor(m_containerView, ArchiveStyle::kPageBackground);
    // The container starts at kPageTop (71 + 45 = 116) and takes the rest of the screen height.
    m_containerView->setGeometry(0, ArchiveStyle::kPageTop, screen.width(),
                                 screen.height() - ArchiveStyle::kPageTop);
}

void ArchiveController::initialViewControllers()
{
    auto *personal = new PersonalInformationVC;
    auto *security = new SecurityCenterVC;
    auto *history = new HistoricalEvaluationVC;
    history->setDelegate(this);
    // The list order must match the branch bar's button indices: 0 personal, 1 security, 2
    // history.
    m_childControllers = {personal, security, history};
    // The pages belong to the container even while they are not shown.
    for (const auto &child : std::as_const(m_childControllers))
        child->setParent(this);
    // The first selection has no current child, so it is shown without animation.
    if (!m_selectedViewController)
        setSelectedViewController(personal);
}

void ArchiveController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The header is refreshed on every appearance, so changes made in the pushed edit screen show
    // on return.
    if (m_accountHeaderView)
        m_accountHeaderView->updateAccountInformation();
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

QList<ViewController *> ArchiveController::childControllers() const
{
    QList<ViewController *> list;
    // A child that has been deleted comes out of its QPointer as a null entry in the list.
    for (const auto &child : m_childControllers)
        list.append(child);
    return list;
}

// Badges

void ArchiveController::didReceiveLocalNotification()
{
    // A push only sets the badge; it is cleared by the icon tap or by the evaluation load.
    updateRightBarButtonStateWithMessage(true);
}

void ArchiveController::didReceiveLocalEvaluationNotification()
{
    updateEvaluationBadge(true);
}

void ArchiveController::updateRightBarButtonStateWithMessage(bool message)
{
    // Every archive push lands here: the bar button is rebuilt only when its image changes.
    if (m_rightButtonShowsMessage != message || !navigationItem()->rightBarButtonItem()) {
        // m_rightButtonShowsMessage starts empty, so the first call always builds the button.
        setRightBackButtonImage(this, Images::named(message ? QStringLiteral("profile_message")
                                                            : QStringLiteral("profile_nomessage.png")));
        m_rightButtonShowsMessage = message;
    }
    // The flag is stored so that viewDidLoad and the tab dot can read it later.
    if (message)
        ArchiveControllerHelper::saveArchiveMessageTag();
    else
        ArchiveControllerHelper::deleteArchiveMessageTag();
    // The tab dot depends on both flags, so it is recomputed after each change.
    updateTabbarValue();
}

void ArchiveController::updateEvaluationBadge(bool badge)
{
    // Before the view loads there is no bar; it takes the stored flag when it is built.
    if (m_branchView)
        m_branchView->showEvaluationBadge(badge);
    if (badge)
        ArchiveControllerHelper::saveEvaluationMessageTag();
    else
        ArchiveControllerHelper::deleteEvaluationMessageTag();
    updateTabbarValue();
}

void ArchiveController::updateTabbarValue()
{
    // Without a tab bar the flags stay stored, and the dot is set on the next call that finds one.
    TabBarController *tabs = tabBarController();
    if (!tabs)
        return;
    if (ArchiveControllerHelper::isHaveTabbarMessageTag())
        TabBarBadge::showBadgeOnItemIndex(tabs->tabBar(), 3);
    else
        TabBarBadge::hideBadgeOnItemIndex(tabs->tabBar(), 3);
}

// Actions

void ArchiveController::rightbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    // The badge and its flag are cleared before the messages screen opens.
    updateRightBarButtonStateWithMessage(false);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new MyMessageListVC, true);
}

void ArchiveController::accountInfoHeaderViewEditButtonDidOnclick(AccountInfoHeaderView *view)
{
    Q_UNUSED(view);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new PersonalInfoEditVC, true);
}

void ArchiveController::didFinishLoadEvaluationFromServer()
{
    ArchiveControllerHelper::deleteEvaluationMessageTag();
    // The evaluation flag and the branch-bar dot are both cleared once the history has loaded.
    updateEvaluationBadge(false);
}

void ArchiveController::transitionViewControllerWithSelectIndex(qint64 index)
{
    // Out-of-range indices from the bar are ignored, leaving the current page as it is.
    if (index < 0 || index >= m_childControllers.size())
        return;
    setSelectedViewController(m_childControllers.at(index));
}

// The child switch

void ArchiveController::setSelectedViewController(ViewController *controller)
{
    transitionToChildViewController(controller);
    // The selection is recorded even when the transition returned early, for example before the
    // view loaded.
    m_selectedViewController = controller;
}

void ArchiveController::transitionToChildViewController(ViewController *toViewController)
{
    const QList<ViewController *> children = childViewControllers();
    // The first attached child is treated as the one now shown.
    ViewController *fromViewController = children.isEmpty() ? nullptr : children.first();
    // There is no switch to a null or already shown child, before the view loads, or after the
    // container is gone.
    if (!toViewController || toViewController == fromViewController || !isViewLoaded() || !m_containerView)
        return;

    QWidget *toView = toViewController->view();
    // The incoming view is sized to the container before it is attached.
    toView->setGeometry(m_containerView->rect());

    if (fromViewController)
        fromViewController->willMoveToParentViewController(nullptr);
    addChildViewController(toViewController);

    if (!fromViewController) {
        toView->setParent(m_containerView);
        toView->show();
        toViewController->didMoveToParentViewController(this);
        return;
    }

    auto animator = std::make_shared<PrivateAnimatedTransition>();
    // The direction flag is true when the target comes later in the list, e.g. personal (0) to
    // history (2).
    auto context = std::make_shared<PrivateTransitionContext>(
        fromViewController, toViewController,
        m_childControllers.indexOf(toViewController) > m_childControllers.indexOf(fromViewController));
    context->setAnimated(true);
    // QPointers let the completion block skip a controller or child deleted before the animation
    // ends.
    QPointer<ArchiveController> self(this);
    QPointer<ViewController> from(fromViewController);
    QPointer<ViewController> to(toViewController);
    // The block holds the animator, keeping it alive until the animation reports its end.
    context->setCompletionBlock([self, from, to, animator](bool didComplete) {
        if (from) {
            if (QWidget *fromView = from->viewIfLoaded())
                fromView->setParent(nullptr);
            // Off the page it stays the container's QObject child, kept for the next switch.
            from->removeFromParentViewController();
        }
        if (to && self)
            to->didMoveToParentViewController(self);
        animator->animationEnded(didComplete);
        if (self)
            self->setRootViewInteractionEnabled(true);
    });
    // Input is switched back on only from the completion block above.
    setRootViewInteractionEnabled(false);
    animator->animateTransition(context);
}

void ArchiveController::setRootViewInteractionEnabled(bool enabled)
{
    if (QWidget *root = viewIfLoaded())
        root->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}
