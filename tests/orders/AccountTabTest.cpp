/*
 * Drives the account tab of the logged-in tab frame through its public accessors and checks the
 * layout, the three header buttons and their underline, switching between the three child lists,
 * the badge counts fed by the message managers and the one-second countdown timer. Each test gets
 * a fresh TestEnvironment and member in init, then calls showAccountTab to build the window and
 * select tab 1. Cleanup tears the window down, clears the member and restarts the managers, so no
 * rows or timers carry over. The helpers index buttons and children 0 to 2 in pay, gain, take-over
 * order, so a tap index and a child index name the same list.
 */
#include "AnimationClock.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/KXString.h"
#include "orders/AccountController.h"
#include "orders/AccountGainChildVC.h"
#include "orders/AccountHeaderBarButton.h"
#include "orders/AccountManagerHeaderBar.h"
#include "orders/AccountPayChildVC.h"
#include "orders/AccountTakeOverChildVC.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "shell/RemotePushManager.h"
#include "store/BadgeLabel.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/MessageModel.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QtMath>

namespace {
// Member id shared by the logged-in member, every stored row and every push payload, so all of
// them belong to the current member.
const QString kMember = QStringLiteral("4711");

// Starts all four message managers. Init calls it after the member is set, cleanup after the
// member is cleared, and badgesFromTheStore again after storing rows directly, before the tab is
// shown.
void startManagers()
{
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
}

// Builds a stored message row for kMember with the given type and father and child order ids, for
// the managers' insert methods.
MessageModel row(int type, const QString &father, const QString &child)
{
    MessageModel message;
    message.setTheMemberId(kMember);
    message.setTheMessageType(type);
    message.setTheFatherOrderId(father);
    message.setTheChildOrderId(child);
    return message;
}

// An order payload as the push service sends it (orderType 1: the payer's side).
QString orderPayload(int type, int orderType, const QString &father, const QString &child)
{
    // orderTableId carries the father order id and theAssociatedId the child id, the same pair
    // that row() sets.
    const QJsonObject body{{"sourceMemberId", kMember}, {"ticketCount", 0}, {"orderType", orderType},
                           {"orderTableId", father},    {"isInArchivesManage", false}};
    const QJsonObject payload{{"noticeSendId", "1"}, {"theAssociatedType", type}, {"theAssociatedId", child},
                              {"title", "订单通知"},   {"content", "您有新的订单消息"}, {"body", body}};
    // Compact JSON text, the form handed to handleRemotePushMessage in
    // onePushUpdatesAllThreeBadges.
    return QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

// A screen to push over the account tab.
class PlainScreen final : public ViewController
{
public:
    using ViewController::ViewController;
};
} // namespace

class AccountTabTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    // Guarded pointers, so a test can check with !m_account that the screen was destroyed, as the
    // logout test does.
    QPointer<Window> m_window;
    QPointer<BaseTabBarController> m_tabs;
    QPointer<AccountController> m_account;
    // Counts NOTIFICATION_TIME_CELL posts; init resets it, and ticksOnlyWhileVisible resets it
    // before each count.
    int m_ticks = 0;
    // Serves only as the observer key, so cleanup removes exactly the block that init added.
    QObject m_tickObserver;

    // The tab frame as the login makes it, on the account tab.
    void showAccountTab()
    {
        // Selecting index 1 after the window is shown makes the account screen appear; tab 1 must
        // hold a navigation stack whose root is the AccountController.
        m_tabs = new BaseTabBarController;
        m_window = new Window;
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        m_tabs->setSelectedIndex(1);
        auto *stack = qobject_cast<NavigationController *>(m_tabs->viewControllers().value(1));
        QVERIFY(stack);
        m_account = qobject_cast<AccountController *>(stack->viewControllers().value(0));
        QVERIFY(m_account);
        QVERIFY(m_account->isAppeared());
    }
    AccountManagerHeaderBar *bar() { return m_account->theHeaderBar(); }
    AccountHeaderBarButton *button(int index)
    {
        // Order 0 pay, 1 gain, 2 take-over matches theChildViewControllerArray; an index outside
        // 0..2 gives null from value().
        const QList<AccountHeaderBarButton *> buttons = {bar()->thePayButton(), bar()->theGainButton(),
                                                         bar()->theTakeOverButton()};
        return buttons.value(index);
    }
    ViewController *child(int index) { return m_account->theChildViewControllerArray().value(index); }
    // Outside a slide the account screen keeps only the shown list as a child, so index 0 is the
    // visible list; during a slide there are two.
    ViewController *shownChild() { return m_account->childViewControllers().value(0); }
    void tap(int index) { QTest::mouseClick(button(index), Qt::LeftButton); }
    QRect underlineUnder(int index, int height)
    {
        const QRect b = button(index)->geometry();
        // Expected underline: 91 wide, centred under the button, bottom edge at 43. For button 0
        // at x 0 and 125 wide with height 3 this gives QRect(17, 40, 91, 3).
        return {b.x() + (b.width() - 91) / 2, 43 - height, 91, height};
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        // A fresh environment per test; cleanup resets it last, after the window is gone.
        m_env = std::make_unique<TestEnvironment>();
        Member member;
        member.memberId = kMember;
        member.loginCode = QStringLiteral("A10086");
        MemberManager::shareInstance()->setMember(member);
        startManagers();
        m_ticks = 0;
        // The countdown is observed through this notification, which each timer fire is expected
        // to post once.
        NotificationCenter::defaultCenter().addObserver(&m_tickObserver, QStringLiteral("NOTIFICATION_TIME_CELL"),
                                                        [this](const Notification &) { ++m_ticks; });
    }
    void cleanup()
    {
        NotificationCenter::defaultCenter().removeObserver(&m_tickObserver);
        // Restores instant animations, which the slide tests switch off, before the window is
        // deleted.
        Animation::setInstant(true);
        delete m_window.data();
        // Clearing the member and restarting the managers empties their counts, so badge tests
        // start from no rows.
        MemberManager::shareInstance()->setMember(nullptr);
        startManagers();
        m_env.reset();
    }

    void barAndContainerAreLaidOutBelowTheNavigationBar()
    {
        showAccountTab();
        auto *title = qobject_cast<QLabel *>(m_account->navigationItem()->titleView());
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("账户管理"));
        QCOMPARE(bar()->geometry(), QRect(0, 0, 375, 43));
        // The container starts at 50, leaving a gap of 7 under the 43-high bar.
        QCOMPARE(m_account->theContainerView()->geometry(), QRect(0, 50, 375, 667 - 158));
        QCOMPARE(button(0)->theTitle(), QStringLiteral("我的分享"));
        QCOMPARE(button(1)->theTitle(), QStringLiteral("我的收获"));
        QCOMPARE(button(2)->theTitle(), QStringLiteral("接管信息"));
        int x = 0;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(button(i)->geometry().x(), x);
            // 375 split three ways is 125; the tolerance allows for rounding, while the x check
            // and the total of 375 require the buttons to touch with no gap.
            QVERIFY(qAbs(button(i)->width() - 125) <= 1);
            QCOMPARE(button(i)->height(), 43);
            x += button(i)->width();
        }
        QCOMPARE(x, 375);
        // Height 3 before any tap; anotherButtonMovesTheUnderlineAndSwitches expects 4 after one.
        QCOMPARE(bar()->theLineView()->geometry(), underlineUnder(0, 3));
        QVERIFY(button(0)->buttonSelected());
        QCOMPARE(button(0)->theTitleLabel()->palette().color(QPalette::WindowText), QColor(255, 110, 82));
        QCOMPARE(button(1)->theTitleLabel()->palette().color(QPalette::WindowText), QColor(131, 131, 131));
        // The payout list is shown, filling the container; the other two are not loaded yet.
        QCOMPARE(shownChild(), child(0));
        QVERIFY(qobject_cast<AccountPayChildVC *>(child(0)));
        QVERIFY(qobject_cast<AccountGainChildVC *>(child(1)));
        QVERIFY(qobject_cast<AccountTakeOverChildVC *>(child(2)));
        QCOMPARE(child(0)->view()->parentWidget(), m_account->theContainerView());
        QCOMPARE(child(0)->view()->geometry(), m_account->theContainerView()->rect());
        // Only the first list is built at start; the gain and take-over lists wait until chosen.
        QVERIFY(!child(1)->isViewLoaded());
        QVERIFY(child(0)->isAppeared());
    }

    void theSelectedButtonIgnoresTaps()
    {
        showAccountTab();
        // Tapping the button already selected must change neither the underline height nor the
        // shown child.
        tap(0);
        QCOMPARE(bar()->theLineView()->geometry(), underlineUnder(0, 3));
        QCOMPARE(shownChild(), child(0));
        QVERIFY(button(0)->buttonSelected());
    }

    void anotherButtonMovesTheUnderlineAndSwitches()
    {
        showAccountTab();
        tap(1);
        QCOMPARE(bar()->theLineView()->geometry(), underlineUnder(1, 4));
        QVERIFY(!button(0)->buttonSelected());
        QVERIFY(button(1)->buttonSelected());
        QVERIFY(!button(2)->buttonSelected());
        QCOMPARE(button(1)->theTitleLabel()->palette().color(QPalette::WindowText), QColor(255, 110, 82));
        QCOMPARE(button(0)->theTitleLabel()->palette().color(QPalette::WindowText), QColor(131, 131, 131));
        QCOMPARE(m_account->theSelectedViewController(), child(1));
        QCOMPARE(shownChild(), child(1));
        // With instant animation the switch is finished on return, so only the new list is left as
        // a child.
        QCOMPARE(m_account->childViewControllers().size(), 1);
        QVERIFY(child(1)->isAppeared());
        QVERIFY(!child(0)->isAppeared());
        // The leaving child is detached, transparent and back at its place.
        QWidget *left = child(0)->view();
        QVERIFY(!left->parentWidget());
        QVERIFY(left->isHidden());
        QCOMPARE(Animation::opacity(left), 0.0);
        QCOMPARE(left->pos(), QPoint(0, 0));
        QCOMPARE(Animation::opacity(child(1)->view()), 1.0);
        QCOMPARE(child(1)->view()->geometry(), m_account->theContainerView()->rect());

        // Chosen again, it comes back from transparent to opaque.
        tap(0);
        QCOMPARE(shownChild(), child(0));
        QCOMPARE(Animation::opacity(child(0)->view()), 1.0);
        QCOMPARE(bar()->theLineView()->geometry(), underlineUnder(0, 4));
    }

    void slidesInTheDirectionOfTheButtons_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("right");
        QTest::newRow("0 to 1") << 0 << 1 << true;
        QTest::newRow("0 to 2") << 0 << 2 << true;
        QTest::newRow("1 to 2") << 1 << 2 << true;
        QTest::newRow("1 to 0") << 1 << 0 << false;
        QTest::newRow("2 to 0") << 2 << 0 << false;
        QTest::newRow("2 to 1") << 2 << 1 << false;
    }
    void slidesInTheDirectionOfTheButtons()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, right);
        showAccountTab();
        // Reach the starting list first while animation is still instant, so only the tap to "to"
        // is animated.
        if (from != 0)
            tap(from);
        QCOMPARE(shownChild(), child(from));

        Animation::setInstant(false);
        // The slide moves only when the test moves it, so the taps below land during it
        // however long a busy machine takes to deliver them.
        AnimationClock clock;
        tap(to);
        // The arriving list waits W + 5 off the side it comes from, transparent.
        QWidget *arriving = child(to)->view();
        QCOMPARE(arriving->parentWidget(), m_account->theContainerView());
        // 375 + 5 is the container width plus 5: to the right when moving to a higher index, to
        // the left when moving to a lower one.
        QCOMPARE(arriving->pos(), QPoint(right ? 375 + 5 : -(375 + 5), 0));
        QCOMPARE(Animation::opacity(arriving), 0.0);
        QCOMPARE(m_account->childViewControllers().size(), 2);

        // Taps during the slide do nothing; the next one afterwards is honoured.
        const int other = 3 - from - to;
        // other is the remaining index, since the three indices add up to 3; from 0 to 2 gives 1.
        tap(other);
        tap(from);
        // Neither tap during the slide changed the selection or the button state.
        QCOMPARE(m_account->theSelectedViewController(), child(to));
        QVERIFY(button(to)->buttonSelected());

        // Under way the leaving list moves towards the far side.
        QVERIFY2(clock.advanceUntil([&] {
                     // Steps the clock until the leaving list has moved past 0 in the direction
                     // away from the arriving one; on failure the message shows its x.
                     return right ? child(from)->view()->pos().x() < 0 : child(from)->view()->pos().x() > 0;
                 }),
                 qPrintable(QString::number(child(from)->view()->pos().x())));

        // The slide is over once only one child remains.
        QVERIFY(clock.advanceUntil([&] { return m_account->childViewControllers().size() == 1; }));
        QCOMPARE(shownChild(), child(to));
        QCOMPARE(arriving->pos(), QPoint(0, 0));
        QCOMPARE(Animation::opacity(arriving), 1.0);
        QWidget *left = child(from)->view();
        QVERIFY(!left->parentWidget());
        QCOMPARE(left->pos(), QPoint(0, 0));
        QCOMPARE(Animation::opacity(left), 0.0);

        // After the slide, the first tap is taken again.
        tap(other);
        QCOMPARE(m_account->theSelectedViewController(), child(other));
    }

    // Logging out mid-slide takes the account screen down before the slide ends.
    void aLogoutDuringTheSlideEndsQuietly()
    {
        showAccountTab();
        // Animation stays live, so the window's root is replaced while the slide to index 2 is
        // under way.
        Animation::setInstant(false);
        tap(2);
        QPointer<ViewController> pay(child(0)), takeOver(child(2));
        m_window->setRootViewController(new PlainScreen);
        // QTRY waits for the deferred deletion of the account screen and of both lists in the
        // slide.
        QTRY_VERIFY(!m_account);
        QTRY_VERIFY(!pay && !takeOver);
        // Keeps the event loop running past the slide's end, so its remaining steps run after the
        // screen is gone; the test passes if nothing fails meanwhile.
        QTest::qWait(1000);
    }

    void badgesFromTheStore()
    {
        // 150 payout rows, none of the other kinds.
        for (int i = 0; i < 150; ++i)
            PayOrderMessageManager::shareInstance()->insertCacheMessage(
                row(1, QStringLiteral("R%1").arg(i % 3), QStringLiteral("C%1").arg(i)));
        // Restarted after the rows are stored and before the tab is built. The 150 rows share
        // three father ids, and the expected 99+ shows more than 99 are counted, so rows are
        // counted rather than fathers.
        startManagers();
        showAccountTab();
        BadgeLabel *pay = button(0)->theBadageLabel();
        QVERIFY(pay->isVisible());
        QCOMPARE(pay->text(), QStringLiteral("99+"));
        // Width of "99+" at font size 13, rounded up. The badge is that width plus 6 and starts at
        // 65, right after the 65-wide caption.
        const int textWidth = qCeil(KXString::widthWithFontSize(QStringLiteral("99+"), 13, 100));
        QCOMPARE(button(0)->theContentView()->width(), 65 + 6 + textWidth);
        QCOMPARE(pay->geometry(), QRect(65, 14, 6 + textWidth, 15));
        QCOMPARE(pay->palette().color(QPalette::Window), QColor(255, 0, 0));
        for (int i : {1, 2}) {
            QVERIFY(button(i)->theBadageLabel()->isHidden());
            // 71 is 65 + 6 + 0, the width formula above with no badge text.
            QCOMPARE(button(i)->theContentView()->width(), 71);
            // Centred 71 wide, so the 65-wide caption sits 3 points left of the button's centre.
            QCOMPARE(2 * button(i)->theContentView()->x() + 71, button(i)->width());
            QCOMPARE(button(i)->theTitleLabel()->geometry(), QRect(0, 0, 65, 43));
        }
    }

    void onePushUpdatesAllThreeBadges()
    {
        showAccountTab();
        for (int i = 0; i < 3; ++i)
            QVERIFY(button(i)->theBadageLabel()->isHidden());
        // Rows stored behind the screen's back show only on the next observed notification.
        GainOrderMessageManager::shareInstance()->insertCacheMessage(row(6, "G1", "C1"));
        TakeOverOrderMessageManager::shareInstance()->insertMessage(row(8, "T1", "C2"));
        // The two rows stored above stay invisible until a notification arrives.
        QVERIFY(button(1)->theBadageLabel()->isHidden());

        // One push for the payer's side of order WP1003. Afterwards every badge shows one row,
        // including the two stored above.
        RemotePushManager::shareInstance()->handleRemotePushMessage(orderPayload(1, 1, "WP1003", "OD1"), false);
        QCOMPARE(PayOrderMessageManager::shareInstance()->theTotalMessageValue(), 1);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(button(i)->theBadageLabel()->isVisible());
            QCOMPARE(button(i)->theBadageLabel()->text(), QStringLiteral("1"));
        }
        // The gain badge is expected grey, unlike the red pay badge in badgesFromTheStore.
        QCOMPARE(button(1)->theBadageLabel()->palette().color(QPalette::Window), QColor(163, 163, 163));

        // Pruning elsewhere recounts on its notification.
        PayOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray({});
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RefreshAccountTabbarAndHeaderBadge"));
        QVERIFY(button(0)->theBadageLabel()->isHidden());
        QCOMPARE(button(0)->theContentView()->width(), 71);
    }

    void ticksOnlyWhileVisible()
    {
        showAccountTab();
        // The timer exists only while the screen is visible; QPointer lets the test see it deleted
        // after a push.
        QPointer<Timer> timer = m_account->theCuntDownTimer();
        QVERIFY(timer && timer->isValid());
        QCOMPARE(timer->interval(), 1000);
        // fire() runs the tick at once, without waiting the second.
        timer->fire();
        QCOMPARE(m_ticks, 1);
        // Asking again keeps the one timer.
        m_account->startCutDown();
        QCOMPARE(m_account->theCuntDownTimer(), timer.data());

        // A pushed screen stops it; coming back starts a new one.
        auto *stack = m_account->navigationController();
        stack->pushViewController(new PlainScreen, false);
        QVERIFY(!m_account->theCuntDownTimer());
        // The old timer is destroyed later, so QTRY waits for it.
        QTRY_VERIFY(!timer);
        stack->popViewControllerAnimated(false);
        QPointer<Timer> second = m_account->theCuntDownTimer();
        QVERIFY(second && second != timer);

        // Another tab stops it too, and the way back gives exactly one timer.
        m_tabs->setSelectedIndex(0);
        QVERIFY(!m_account->theCuntDownTimer());
        // Switching 0, 1, 2, 1 shows and hides the screen twice; exactly one Timer child must be
        // left, with none from the earlier visit.
        m_tabs->setSelectedIndex(1);
        m_tabs->setSelectedIndex(2);
        m_tabs->setSelectedIndex(1);
        QTRY_COMPARE(m_account->findChildren<Timer *>().size(), 1);
        m_ticks = 0;
        m_account->theCuntDownTimer()->fire();
        QCOMPARE(m_ticks, 1);

        // In real time: one tick a second, again and again.
        QCOMPARE(m_account->theCuntDownTimer()->interval(), 1000);
        m_ticks = 0;
        // Waits up to ten seconds of real time for two ticks.
        QTRY_VERIFY_WITH_TIMEOUT(m_ticks >= 2, 10000);
    }
};

REGISTER_TEST(AccountTabTest);
#include "AccountTabTest.moc"
