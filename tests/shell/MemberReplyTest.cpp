/*
 * Logs the client in as member 10086 through the real login form against a fake service, then
 * sends push lines over a local socket. The check is that a member-detail reply naming member
 * 99999 changes neither who is logged in nor the header name, shows an error HUD, and that the
 * other member's later events raise no badge. init answers every request with a generic success
 * body except the login request, which gets a 10086 record; it types the credentials, waits for
 * the home screen, and only then connects m_push. cleanup aborts the socket before tearing the
 * client down.
 */
#include "ScreenTestHelpers.h"
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "home/HomeController.h"
#include "home/HomeHeadView.h"
#include "home/HomeToolButton.h"
#include "home/HomeToolView.h"
#include "login/LoginController.h"
#include "login/LoginInputView.h"
#include "login/LoginView.h"
#include "login/PillButton.h"
#include "platform/NavigationController.h"
#include "platform/SoundPlayer.h"
#include "platform/TabBarItem.h"
#include "shell/BaseTabBarController.h"
#include "store/BadgeLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>

namespace {
// Request name under which the fake service answers the member refresh and counts its requests.
const QString kMemberReplyDetail = QStringLiteral("tuMemberDetailGet.tuhtml");

// For ("10086", "小明", 1): top-level memberId 10086 and token "token-10086", and a member with
// loginCode "A10086" and pWallet 1; the first arg fills %1 and %2, the second fills %3.
QByteArray memberRecordReply(const QString &memberId, const QString &name, double pWallet)
{
    return QStringLiteral(R"({"result":"success","info":"","memberId":%1,"token":"token-%1",)"
                          R"("member":{"memberId":"%1","loginCode":"A%1","theName":"%2","theState":1,"pWallet":%3}})")
        .arg(memberId, name)
        .arg(pWallet)
        .toUtf8();
}
} // namespace

// The whole client, logged in, when the member refresh of a type-16 push answers with
// another member's record: nothing changes, neither who is logged in nor what counts.
class MemberReplyTest : public QObject, private ShellFixture
{
    Q_OBJECT
private:
    // Writes newline-ended JSON lines to the client's push listener named m_socketName.
    QLocalSocket m_push;

    BaseTabBarController *tabs() const
    {
        return qobject_cast<BaseTabBarController *>(m_delegate->window()->rootViewController());
    }
    HomeController *home() const
    {
        // Tab 0 is a navigation stack whose root is the HomeController; null at any missing step.
        auto *stack = tabs() ? qobject_cast<NavigationController *>(tabs()->viewControllers().value(0)) : nullptr;
        return stack ? qobject_cast<HomeController *>(stack->viewControllers().value(0)) : nullptr;
    }
    // Badge of the second tab; an empty string means no badge.
    QString accountBadge() const { return tabs()->viewControllers().value(1)->tabBarItem()->badgeValue(); }
    bool newsBadgeShown() const
    {
        const QLabel *badge = home()->homeToolView()->theNewsButton()->theBadgeLabel();
        // Checked relative to its parent, so the answer does not depend on whether the home screen
        // itself is shown.
        return badge->isVisibleTo(badge->parentWidget());
    }

    void push(const QByteArray &payload)
    {
        m_push.write(payload + '\n');
        m_push.flush();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    void init()
    {
        QVERIFY(setUpClient(R"({"result":"success"})"));
        QVERIFY(launchClient());
        // Set before the login click, so the login reply carries the 10086 record and token.
        m_service->setJsonReply(QStringLiteral("tMemberLogin.thtml"), memberRecordReply(QStringLiteral("10086"), QStringLiteral("小明"), 1));
        auto *stack = qobject_cast<NavigationController *>(m_delegate->window()->rootViewController());
        auto *login = stack ? qobject_cast<LoginController *>(stack->topViewController()) : nullptr;
        QVERIFY(login);
        QTest::keyClicks(login->loginView()->numberInputTextField()->inputTextFiled(), QStringLiteral("A10086"));
        QTest::keyClicks(login->loginView()->passwordInputTextField()->inputTextFiled(), QStringLiteral("secret1"));
        QTest::mouseClick(login->loginView()->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(home() && home()->isAppeared());
        QCOMPARE(home()->homeHeadView()->theNameLabel()->text(), QStringLiteral("小明"));
        m_push.connectToServer(m_socketName);
        QVERIFY(m_push.waitForConnected(2000));
    }
    void cleanup()
    {
        m_push.abort();
        tearDownClient();
    }

    void refreshNamingAnotherMemberChangesNothing()
    {
        m_service->setJsonReply(kMemberReplyDetail, memberRecordReply(QStringLiteral("99999"), QStringLiteral("别人"), 500));
        push(R"({"theAssociatedType":16})");
        // Waits for exactly one refresh request, made by the type-16 push.
        QVERIFY(QTest::qWaitFor([this] { return m_service->requestCount(kMemberReplyDetail) == 1; }, 5000));
        // The refresh reply must be handled before the state is checked, or the checks could pass
        // before anything was applied.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(MemberManager::shareInstance()->member()->memberId, QStringLiteral("10086"));
        QCOMPARE(home()->homeHeadView()->theNameLabel()->text(), QStringLiteral("小明"));
        QVERIFY(ScreenTest::shownHudWithText(QStringLiteral("数据错误")));

        // The other member's events raise no badge: they are not the logged-in member's.
        push(R"({"theAssociatedType":1,"theAssociatedId":"OD1","body":{"sourceMemberId":"99999","orderType":1,"orderTableId":"WP1"}})");
        push(R"({"theAssociatedType":12,"body":{"sourceMemberId":"99999"}})");
        // The next refresh (sent after both events were routed) still asks for this member.
        m_service->setJsonReply(kMemberReplyDetail, memberRecordReply(QStringLiteral("10086"), QStringLiteral("小明"), 1));
        push(R"({"theAssociatedType":16})");
        QVERIFY(QTest::qWaitFor([this] { return m_service->requestCount(kMemberReplyDetail) == 2; }, 5000));
        // The second recorded refresh must still carry 10086's id and token, so the foreign reply
        // did not replace the stored credentials.
        const RecordedRequest next = m_service->requestsTo(kMemberReplyDetail).value(1);
        QCOMPARE(next.field(QStringLiteral("memberId")), QStringLiteral("10086"));
        QCOMPARE(next.field(QStringLiteral("token")), QStringLiteral("token-10086"));
        QCOMPARE(accountBadge(), QString());
        QVERIFY(!newsBadgeShown());
        // Waits for the second reply to be applied before the final identity checks.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(MemberManager::shareInstance()->member()->memberId, QStringLiteral("10086"));
        QCOMPARE(home()->homeHeadView()->theNameLabel()->text(), QStringLiteral("小明"));
    }
};

REGISTER_TEST(MemberReplyTest);
#include "MemberReplyTest.moc"
