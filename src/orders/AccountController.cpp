/*
 * Runs the account tab's root screen. On load it builds the header bar and a container, creates
 * the three child lists once and shows the first, then keeps the header badges in step with three
 * message managers whenever one of three local notifications arrives. Header taps come back
 * through the delegate call as an index that picks a child. Switching between two children runs an
 * animated slide whose completion block detaches the old child and re-enables the header bar. The
 * countdown timer exists only between viewDidAppear and viewDidDisappear.
 */
#include "AccountController.h"

#include "AccountAnimator.h"
#include "AccountGainChildVC.h"
#include "AccountManagerHeaderBar.h"
#include "AccountPayChildVC.h"
#include "AccountStyle.h"
#include "AccountTakeOverChildVC.h"
#include "AccountTransitionContext.h"

#include "extensions/NavigationCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "store/GainOrderMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QWidget>

#include <memory>

AccountController::AccountController(QObject *parent)
    : ViewController(parent)
{
}

AccountController::~AccountController()
{
    // The observer blocks capture this without a guard, so they must be removed before the object
    // goes away or a later notification would call into a destroyed controller.
    removeLocalNotificationObserver();
}

void AccountController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initializeViews();
    registerLocalNotificationObserver();
    updateTheHeaderBarBadgeValue();
}

void AccountController::initializeViews()
{
    view()->setObjectName(QStringLiteral("accountView"));
    setCustomTitle(this, QStringLiteral("账户管理"), Qt::black);
    AccountStyle::setBackgroundColor(view(), AccountStyle::kPageBackground);
    theHeaderBar();
    theContainerView();
    // With no child attached yet, this first selection is placed without animation.
    setTheSelectedViewController(theChildViewControllerArray().value(0));
}

AccountManagerHeaderBar *AccountController::theHeaderBar()
{
    if (!m_theHeaderBar) {
        m_theHeaderBar = new AccountManagerHeaderBar(view());
        m_theHeaderBar->setDelegate(this);
        // The width comes from the view as it is now; viewDidLayoutSubviews keeps it pinned later.
        m_theHeaderBar->setGeometry(0, 0, view()->width(), AccountStyle::kHeaderBarHeight);
        m_theHeaderBar->show();
    }
    return m_theHeaderBar;
}

QWidget *AccountController::theContainerView()
{
    if (!m_theContainerView) {
        const QRect screen = Screen::mainScreen()->bounds();
        m_theContainerView = new QWidget(view());
        m_theContainerView->setObjectName(QStringLiteral("theContainerView"));
        m_theContainerView->setGeometry(0, AccountStyle::kContainerTop, screen.width(),
                                        screen.height() - AccountStyle::kContainerHeightInset);
        m_theContainerView->show();
    }
    return m_theContainerView;
}

QList<ViewController *> AccountController::theChildViewControllerArray()
{
    // The list is filled on the first call only; each child is parented to this controller, so Qt
    // deletes them with it.
    if (m_theChildViewControllerArray.isEmpty()) {
        // Owned by this screen for its whole life, attached or not.
        m_theChildViewControllerArray = {new AccountPayChildVC(this), new AccountGainChildVC(this),
                                         new AccountTakeOverChildVC(this)};
    }
    QList<ViewController *> children;
    // A child that has already been destroyed comes back as a null entry, which
    // setTheSelectedViewController ignores.
    for (const QPointer<ViewController> &child : m_theChildViewControllerArray)
        children.append(child.data());
    return children;
}

// The header bar is pinned to the left, top and right edges; the container keeps its frame.
void AccountController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (m_theHeaderBar)
        m_theHeaderBar->setGeometry(0, 0, view()->width(), AccountStyle::kHeaderBarHeight);
}

void AccountController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void AccountController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    startCutDown();
}

void AccountController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Clearing the pointer lets startCutDown build a fresh timer on the next appearance.
    if (m_theCuntDownTimer) {
        m_theCuntDownTimer->invalidate();
        m_theCuntDownTimer->deleteLater();
        m_theCuntDownTimer = nullptr;
    }
}

void AccountController::startCutDown()
{
    // A second timer would post the tick twice a second.
    if (m_theCuntDownTimer)
        return;
    m_theCuntDownTimer = Timer::scheduledTimer(1000, this, [this] { theCuntDownTimerEvent(); });
}

void AccountController::theCuntDownTimerEvent()
{
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NOTIFICATION_TIME_CELL"));
}

void AccountController::registerLocalNotificationObserver()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (const char *name :
         {"RemoteNotification_PayAndGain", "RemoteNotification_TakeOver", "RefreshAccountTabbarAndHeaderBadge"})
        center.addObserver(this, QLatin1String(name), [this](const Notification &) { updateTheHeaderBarBadgeValue(); });
}

void AccountController::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void AccountController::updateTheHeaderBarBadgeValue()
{
    const int pay = PayOrderMessageManager::shareInstance()->theTotalMessageValue();
    const int gain = GainOrderMessageManager::shareInstance()->theTotalMessageValue();
    const int takeOver = TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue();
    // Types 0, 1 and 2 match the header bar's buttons and the order of
    // theChildViewControllerArray.
    theHeaderBar()->updateHeaderBarBadgeValue(pay, 0);
    theHeaderBar()->updateHeaderBarBadgeValue(gain, 1);
    theHeaderBar()->updateHeaderBarBadgeValue(takeOver, 2);
}

void AccountController::accountManagerHeaderBarDinOnclick(int index)
{
    // QList::value gives null for an index outside 0..2, so an unknown index changes nothing.
    setTheSelectedViewController(theChildViewControllerArray().value(index));
}

void AccountController::setTheSelectedViewController(ViewController *controller)
{
    if (!controller)
        return;
    m_theSelectedViewController = controller;
    transitionToChildViewController(controller);
}

void AccountController::transitionToChildViewController(ViewController *controller)
{
    // Outside a slide only one child is attached; during a slide both are, but the header bar
    // stays disabled until the completion block runs.
    ViewController *current = childViewControllers().value(0);
    if (controller == current)
        return;
    QWidget *toView = controller->view();
    toView->setGeometry(theContainerView()->rect());
    if (current)
        current->willMoveToParentViewController(nullptr);
    addChildViewController(controller);

    if (!current) {
        toView->setParent(theContainerView());
        toView->show();
        controller->didMoveToParentViewController(this);
        return;
    }

    const QList<ViewController *> children = theChildViewControllerArray();
    // The positions in the fixed child order pick the direction: from pay (0) to takeover (2)
    // gives true, and from takeover (2) to gain (1) gives false.
    const bool right = children.indexOf(current) < children.indexOf(controller);
    // Capturing the animator in the completion block keeps it alive for as long as the block is
    // held.
    auto animator = std::make_shared<AccountAnimator>();
    auto context = std::make_shared<AccountTransitionContext>(current, controller, right);
    context->setAnimated(true);
    context->setInteractive(false);
    QPointer<AccountController> self(this);
    QPointer<ViewController> fromGuard(current), toGuard(controller);
    // The member may log out during the slide: then this screen and its children are gone.
    context->setCompletionBlock([self, fromGuard, toGuard, animator](bool) {
        if (!self)
            return;
        if (fromGuard) {
            if (QWidget *fromView = fromGuard->viewIfLoaded()) {
                fromView->hide();
                // The view is hidden before it is unparented, so the detached widget does not show
                // as a window of its own.
                fromView->setParent(nullptr);
            }
            fromGuard->removeFromParentViewController();
        }
        if (toGuard)
            toGuard->didMoveToParentViewController(self);
        // This is the only place the header bar is re-enabled after a switch.
        self->theHeaderBar()->setUserInteractionEnabled(true);
    });
    theHeaderBar()->setUserInteractionEnabled(false);
    animator->animateTransition(context);
}
