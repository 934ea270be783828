/*
 * Tests the account cancellation screen inside the launched shell. An AppDelegate is launched, a
 * session token and login code are set, a BaseTabBarController becomes the window root, and the
 * screen is pushed on the navigation stack at tab index 3. The tests cover the five-field enabling
 * rule, how the numbered request fields are filled, and a success that logs out to the login
 * stack. They also cover a success whose token cannot be removed from the keychain, a late success
 * after the session changed, and the refusal HUD's timing.
 */
#include "SecurityFixture.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "login/LoginController.h"
#include "platform/SoundPlayer.h"
#include "platform/Timer.h"
#include "security/CancelAccountVC.h"
#include "security/SubmitButton.h"
#include "shell/AppDelegate.h"
#include "shell/BaseTabBarController.h"
#include "ui/ProgressHUD.h"

#include <QLabel>
#include <QRegularExpression>
#include <QUuid>

using namespace SecurityFixture;

namespace {
const QString kCancelAccountEndpoint = QStringLiteral("tuMemberCancel.tuhtml");

// True only when the window root is a navigation controller holding exactly one controller and
// that one is a LoginController; a null window gives false.
bool showsLoginStack(Window *window)
{
    auto *navigation = window ? qobject_cast<NavigationController *>(window->rootViewController()) : nullptr;
    return navigation && navigation->viewControllers().size() == 1 &&
           qobject_cast<LoginController *>(navigation->topViewController());
}
} // namespace

// The cancellation inside the running shell: the tab frame after a login, the screen
// pushed on the archive tab's stack.
class CancelAccountTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    std::unique_ptr<AppDelegate> m_delegate;
    QPointer<BaseTabBarController> m_tabs;
    QPointer<NavigationController> m_archiveStack;
    QPointer<CancelAccountVC> m_screen;

    // Pushed without animation and loaded at once, so the field accessors are valid right after
    // the call.
    void open()
    {
        m_screen = new CancelAccountVC;
        m_archiveStack->pushViewController(m_screen, false);
        m_screen->loadViewIfNeeded();
    }
    QList<TextField *> fields() const
    {
        return {m_screen->theSecurityCodeTextField(), m_screen->theSecurityAnswerOneTextField(),
                m_screen->theSecurityAnswerTwoTextField(), m_screen->theSecurityAnswerThreeTextField(),
                m_screen->theIdentityNumberTextField()};
    }
    // The values keep a trailing space and a non-ASCII answer, so the request test can show that
    // answers are sent untrimmed and unconverted.
    void fillAll()
    {
        typeInto(m_screen->theSecurityCodeTextField(), QStringLiteral("pay 123"));
        typeInto(m_screen->theSecurityAnswerOneTextField(), QStringLiteral("wang "));
        typeInto(m_screen->theSecurityAnswerTwoTextField(), QStringLiteral("北京"));
        typeInto(m_screen->theSecurityAnswerThreeTextField(), QStringLiteral("li"));
        typeInto(m_screen->theIdentityNumberTextField(), QStringLiteral("12345X"));
    }
    void submit() { QTest::mouseClick(m_screen->theConfirmButton(), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase()
    {
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    // Each test gets its own push-socket name with a random 12-character suffix. The constants
    // endpoint is answered before launch, and launch must succeed. Token and login code are set
    // after launch, and tab 3 must hold a NavigationController or init fails.
    void init()
    {
        m_world = std::make_unique<World>();
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket),
                              QStringLiteral("member-client-test-") +
                                  QUuid::createUuid().toString(QUuid::Id128).left(12));
        m_world->service->setJsonReply(QStringLiteral("tConstantList.thtml"),
                                       R"({"result":"success","info":""})");
        m_delegate = std::make_unique<AppDelegate>();
        QVERIFY(m_delegate->didFinishLaunchingWithOptions());
        MemberManager *session = MemberManager::shareInstance();
        session->setToken(QStringLiteral("session-token"));
        session->setLoginCode(QStringLiteral("A10086"));
        m_tabs = new BaseTabBarController;
        m_delegate->window()->setRootViewController(m_tabs);
        m_tabs->setSelectedIndex(3);
        m_archiveStack = qobject_cast<NavigationController *>(m_tabs->viewControllers().value(3));
        QVERIFY(m_archiveStack);
    }
    // The delegate goes first so the shell is torn down while the session and World still exist;
    // clearing the override with a null QVariant removes the per-test socket name.
    void cleanup()
    {
        m_delegate.reset();
        MemberManager *session = MemberManager::shareInstance();
        session->setToken(QString());
        session->setLoginCode(QString());
        m_world.reset();
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), QVariant());
    }

    void theFormAndItsButton()
    {
        open();
        QVERIFY(m_screen->theSecurityCodeTextField()->isSecureTextEntry());
        QCOMPARE(m_screen->theSecurityQuestionOneLabel()->text(), QStringLiteral("您母亲的姓名是？"));
        QCOMPARE(m_screen->theSecurityQuestionThreeLabel()->text(), QStringLiteral("您小学班主任的名字是？"));
        QVERIFY(!m_screen->theConfirmButton()->isEnabled());
        // Each of the five fields is needed.
        fillAll();
        QVERIFY(m_screen->theConfirmButton()->isEnabled());
        // Each field is emptied on its own and must disable the button, then a single "x" must
        // re-enable it; the field's objectName names the failing field.
        for (TextField *field : fields()) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QVERIFY2(!m_screen->theConfirmButton()->isEnabled(), qPrintable(field->objectName()));
            typeInto(field, QStringLiteral("x"));
            QVERIFY(m_screen->theConfirmButton()->isEnabled());
        }
    }

    // A refusal is used so the screen stays put while the request is inspected.
    void theFormAsTheServiceReceivesIt()
    {
        m_world->reply(kCancelAccountEndpoint, failure(QStringLiteral("答案错误")));
        open();
        fillAll();
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kCancelAccountEndpoint), 1);
        const RecordedRequest request = m_world->service->requestsTo(kCancelAccountEndpoint).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160407"));
        // Answers and question ids interleave: p1 is the MD5 of the security code, and p2, p5 and
        // p7 are the sample member's question ids "1", "4" and "7". Each id is followed by its
        // answer in p3, p6 and p8, and p4 is the identity number.
        const QStringList expected{md5(QStringLiteral("pay 123")), "1", "wang ", "12345X", "4",
                                   QStringLiteral("北京"),         "7", "li"};
        QStringList keys;
        for (const auto &field : request.fields) {
            // Only keys shaped like p1..p9 are gathered, so other request fields do not disturb
            // the order check.
            if (field.first.startsWith(QLatin1Char('p')) && field.first.size() == 2)
                keys << field.first;
        }
        QCOMPARE(keys, (QStringList{"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"}));
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(request.field(QStringLiteral("p%1").arg(i + 1)), expected.at(i));
    }

    // With no saved questions the labels are empty, yet the button is enabled. The id fields p2,
    // p5 and p7 are left out entirely rather than sent empty, while the answers keep their
    // positions.
    void aMemberWithoutQuestionsSendsNoIds()
    {
        Member member = sampleMember();
        member.saveQuestion.reset();
        MemberManager::shareInstance()->setMember(member);
        m_world->reply(kCancelAccountEndpoint, failure(QStringLiteral("答案错误")));
        open();
        QVERIFY(m_screen->theSecurityQuestionOneLabel()->text().isEmpty());
        fillAll();
        // The labels play no part in the rule.
        QVERIFY(m_screen->theConfirmButton()->isEnabled());
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kCancelAccountEndpoint), 1);
        const RecordedRequest request = m_world->service->requestsTo(kCancelAccountEndpoint).value(0);
        for (const char *key : {"p2", "p5", "p7"})
            QVERIFY(!request.hasField(QLatin1String(key)));
        QCOMPARE(request.field(QStringLiteral("p3")), QStringLiteral("wang "));
    }

    void successEndsTheLogin_data()
    {
        QTest::addColumn<bool>("goBackFirst");
        QTest::newRow("on the screen") << false;
        QTest::newRow("after going back") << true;
    }
    // Either way the window ends on a fresh login stack and the tab frame and screen are deleted.
    // The member and token are cleared but the login code is kept, no logout request is sent, and
    // no HUD is shown.
    void successEndsTheLogin()
    {
        QFETCH(bool, goBackFirst);
        m_world->reply(kCancelAccountEndpoint, success(QStringLiteral("账号已注销")), goBackFirst ? 300 : 0);
        open();
        fillAll();
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kCancelAccountEndpoint), 1);
        // With the 300 ms delay the screen is popped and deleted before the reply arrives, so the
        // success must be handled without it.
        if (goBackFirst) {
            m_archiveStack->popViewControllerAnimated(false);
            QTRY_VERIFY(!m_screen);
        }
        Window *window = m_delegate->window();
        QTRY_VERIFY(showsLoginStack(window));
        QTRY_VERIFY(!m_tabs);
        QVERIFY(!m_screen);
        MemberManager *session = MemberManager::shareInstance();
        QVERIFY(!session->member());
        QVERIFY(session->token().isNull());
        QCOMPARE(session->loginCode(), QStringLiteral("A10086"));
        QCOMPARE(m_world->service->requestCount(QStringLiteral("tLogout.thtml")), 0);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(shownHudTexts(), QStringList());
    }

    // A consent whose token the keychain can neither rewrite nor remove (a folder without write
    // access) leaves the member logged in on the tab frame, told that the logout failed: on
    // the screen, or on the key window once the screen has gone.
    void aSuccessThatCannotRemoveTheTokenKeepsTheLogin_data()
    {
        QTest::addColumn<bool>("goBackFirst");
        QTest::newRow("on the screen") << false;
        QTest::newRow("after going back") << true;
    }
    // The folder is made read-only, and the test skips where this process cannot do that. The
    // expected keychain warning is registered before submitting so it does not fail the test.
    // AnswerWatch then waits for the reply itself, since nothing on screen changes before the HUD.
    void aSuccessThatCannotRemoveTheTokenKeepsTheLogin()
    {
        QFETCH(bool, goBackFirst);
        UnwritableFile unwritable(m_world->env->keychainDir());
        if (!unwritable.isReadOnly())
            QSKIP("this machine cannot make a folder read-only to this process");
        m_world->reply(kCancelAccountEndpoint, success(QStringLiteral("账号已注销")), goBackFirst ? 300 : 0);
        AnswerWatch cancellation(kCancelAccountEndpoint);
        open();
        fillAll();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^keychain file .*; the item stays in it$")));
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kCancelAccountEndpoint), 1);
        if (goBackFirst) {
            m_archiveStack->popViewControllerAnimated(false);
            QTRY_VERIFY(!m_screen);
        }
        QVERIFY(cancellation.wait());
        // The failure HUD appears on the screen when it still exists, otherwise on the key window.
        QTRY_VERIFY(goBackFirst ? ScreenTest::keyWindowHudWithText(QStringLiteral("退出登录失败"))
                                : shownHudWithText(QStringLiteral("退出登录失败")));
        MemberManager *session = MemberManager::shareInstance();
        QVERIFY(session->member());
        QCOMPARE(session->token(), QStringLiteral("session-token"));
        QVERIFY(m_tabs);
        QCOMPARE(m_delegate->window()->rootViewController(), m_tabs.data());
        QCOMPARE(!m_screen, goBackFirst);
    }

    // A consent that answers late ends only the session of the member who gave it.
    void aLateSuccessEndsOnlyTheAskersSession_data()
    {
        QTest::addColumn<bool>("otherLogsIn");
        QTest::newRow("logged out, typing at the login") << false;
        QTest::newRow("another member logged in") << true;
    }
    // The member logs out while the request is pending, and optionally another member logs in with
    // a new tab frame. When the delayed success arrives, the shown root must survive. The second
    // member's session must stay intact, or, with nobody logged in, the login screen stays.
    void aLateSuccessEndsOnlyTheAskersSession()
    {
        QFETCH(bool, otherLogsIn);
        AnswerWatch cancellation(kCancelAccountEndpoint);
        m_world->reply(kCancelAccountEndpoint, success(QStringLiteral("账号已注销")), 300);
        open();
        fillAll();
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kCancelAccountEndpoint), 1);

        MemberManager *session = MemberManager::shareInstance();
        MemberManager::logout();
        Window *window = m_delegate->window();
        QVERIFY(showsLoginStack(window));
        QPointer<ViewController> shownRoot = window->rootViewController();
        QPointer<LoginController> login =
            qobject_cast<LoginController *>(qobject_cast<NavigationController *>(shownRoot.data())->topViewController());
        QVERIFY(login);
        Member other = sampleMember();
        other.memberId = QStringLiteral("20002");
        if (otherLogsIn) {
            session->setMember(other);
            session->setToken(QStringLiteral("session-token-2"));
            auto *tabs = new BaseTabBarController;
            window->setRootViewController(tabs);
            shownRoot = tabs;
        }

        QVERIFY(cancellation.wait());
        // Flushing deferred deletes makes any deleteLater on the root or login controller take
        // effect now, so the QPointer checks below would catch it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shownRoot);
        QCOMPARE(window->rootViewController(), shownRoot.data());
        if (otherLogsIn) {
            QVERIFY(session->member());
            QCOMPARE(session->member()->memberId, QStringLiteral("20002"));
            QCOMPARE(session->token(), QStringLiteral("session-token-2"));
        } else {
            QVERIFY(login);
            QVERIFY(!session->member());
        }
    }

    // The refusal HUD is set to hide after 3000 ms. The screen stays on top with its answers, the
    // member stays logged in, and the button stays enabled for another try.
    void aRefusalStaysThreeSeconds()
    {
        m_world->reply(kCancelAccountEndpoint, failure(QStringLiteral("安全密码错误")));
        open();
        fillAll();
        submit();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("安全密码错误")));
        ProgressHUD *hud = shownHudWithText(QStringLiteral("安全密码错误"));
        QVERIFY(hud->pendingHide());
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        QCOMPARE(m_archiveStack->topViewController(), m_screen.data());
        QVERIFY(MemberManager::shareInstance()->member());
        QCOMPARE(m_screen->theIdentityNumberTextField()->text(), QStringLiteral("12345X"));
        QVERIFY(m_screen->theConfirmButton()->isEnabled());
    }
};

REGISTER_TEST(CancelAccountTest);
#include "CancelAccountTest.moc"
