#include "AnimationClock.h"
#include "FontFaceFiles.h"
#include "PushSenders.h"
#include "ScreenTestHelpers.h"
#include "ShellFixture.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "login/LoginController.h"
#include "network/AppConfig.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/KeyboardManager.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneFont.h"
#include "platform/PushClient.h"
#include "platform/Screen.h"
#include "platform/TabBarItem.h"
#include "platform/Timer.h"
#include "platform/SoundPlayer.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifications.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/AppDelegate.h"
#include "shell/ArchiveControllerHelper.h"
#include "shell/BaseNavigationController.h"
#include "shell/BaseTabBarController.h"
#include "store/GainOrderMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"
#include "ui/ProgressHUD.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
// A wait for the client to go on ends after this long only when it has stopped.
constexpr int kStalledMs = 60000;

// Set in the child run of the font cache test: the cached face damaged for it.
constexpr char kFontCacheChildFace[] = "MEMBER_CLIENT_TEST_DAMAGED_FACE";

Member activatedMember()
{
    Member member;
    member.memberId = QStringLiteral("4711");
    member.loginCode = QStringLiteral("A10086");
    member.theState = 1;
    return member;
}

CustomAlertView *shownForcedLogoutAlert()
{
    for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>()) {
        if (alert->objectName() == QLatin1String("forcedLogoutAlert") && alert->isShowing())
            return alert;
    }
    return nullptr;
}

bool showsLoginStack(Window *window)
{
    auto *navigation = qobject_cast<NavigationController *>(window->rootViewController());
    return navigation && !qobject_cast<BaseNavigationController *>(navigation)
        && navigation->viewControllers().size() == 1
        && qobject_cast<LoginController *>(navigation->topViewController());
}
} // namespace

class AppDelegateTest : public QObject, private ShellFixture
{
    Q_OBJECT
private:
    void launch() { QVERIFY(launchClient()); }

private Q_SLOTS:
    void initTestCase()
    {
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
        m_folders = TestEnvironment::Folders::InMemory; // the flood's case times the main thread
    }
    void init()
    {
        QVERIFY(setUpClient(R"({"result":"success","info":"","feedbackTypeList":["功能建议","其他"],)"
                            R"("orderReportTypeList":["未付款","假凭证"]})"));
    }
    void cleanup() { tearDownClient(); }

    void launchShowsTheLoginScreen()
    {
        UserDefaults::standardUserDefaults().setObject(1000.0, QStringLiteral("lockTime"));
        Application::sharedApplication().setApplicationIconBadgeNumber(5);
        MemberManager::shareInstance()->setToken(QStringLiteral("token-of-an-earlier-run"));
        launch();

        Window *window = m_delegate->window();
        QVERIFY(window);
        QVERIFY(window->isKeyWindow());
        QVERIFY(window->isVisible());
        // No session is restored: the login screen in a plain navigation stack.
        QVERIFY(showsLoginStack(window));
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("lockTime")));
        QCOMPARE(Application::sharedApplication().applicationIconBadgeNumber(), 0);

        QVERIFY(PushClient::sharedClient()->isListening());
        QCOMPARE(PushClient::sharedClient()->socketName(), m_socketName);
        QCOMPARE(PushClient::sharedClient()->appId(), AppConfig::pushAppId());
        const KeyboardManager &keyboard = KeyboardManager::sharedManager();
        QVERIFY(keyboard.enable());
        QVERIFY(keyboard.shouldResignOnTouchOutside());
        QVERIFY(!keyboard.enableAutoToolbar());
        QCOMPARE(UserNotifications::sharedInstance()->types(),
                 UserNotifications::Badge | UserNotifications::Sound | UserNotifications::Alert);
    }

    void pushAndConstantListsWaitForTheFirstFrame()
    {
        m_delegate = std::make_unique<AppDelegate>();
        QVERIFY(m_delegate->didFinishLaunchingWithOptions());
        // Neither is needed to show the login screen.
        QVERIFY(!PushClient::sharedClient()->isListening());
        QCOMPARE(m_service->requestCount(), 0);
        QVERIFY(TestEnvironment::waitForPushClient());
        QVERIFY(m_service->waitForRequests(1));
        QCOMPARE(m_service->requestCount(QStringLiteral("tConstantList.thtml")), 1);
    }

    void launchKeepsTheConstantLists()
    {
        launch();
        QVERIFY(m_service->waitForRequests(1));
        const RecordedRequest request = m_service->requestsTo(QStringLiteral("tConstantList.thtml")).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160302"));
        // The session gives the built-in parameters from the very first request.
        QCOMPARE(request.field(QStringLiteral("skey")), AppConfig::clientKey());
        MemberManager *session = MemberManager::shareInstance();
        QVERIFY(QTest::qWaitFor([&] { return !session->orderReportTypeList().isEmpty(); }, 5000));
        QCOMPARE(session->feedbackTypeList(), (QStringList{QStringLiteral("功能建议"), QStringLiteral("其他")}));
        QCOMPARE(session->orderReportTypeList(), (QStringList{QStringLiteral("未付款"), QStringLiteral("假凭证")}));
    }

    void failedConstantListsLeaveNoChoices()
    {
        m_service->setJsonReply(QStringLiteral("tConstantList.thtml"), R"({"result":"fail","info":"维护中"})");
        launch();
        QVERIFY(m_service->waitForRequests(1));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QVERIFY(MemberManager::shareInstance()->feedbackTypeList().isEmpty());
        QVERIFY(MemberManager::shareInstance()->orderReportTypeList().isEmpty());
    }

    void pushRegistrationAndDeviceToken()
    {
        launch();
        // The push client's id reaches the session; no device token exists on this machine.
        QVERIFY(QTest::qWaitFor([] { return !MemberManager::shareInstance()->clientId().isEmpty(); }, 2000));
        QCOMPARE(MemberManager::shareInstance()->clientId(), PushClient::sharedClient()->clientId());
        QVERIFY(QTest::qWaitFor([] { return !PushClient::sharedClient()->deviceToken().isNull(); }, 2000));
        QCOMPARE(PushClient::sharedClient()->deviceToken(), QStringLiteral(""));

        const QByteArray token = QByteArray::fromHex("0123abcd4567ef0189abcdef0123456789abcdef0123456789abcdef01234567");
        m_delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
        QCOMPARE(PushClient::sharedClient()->deviceToken(), QString::fromLatin1(token.toHex()));
    }

    void deviceTokenText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("token");
        QTest::newRow("bracketed groups of eight")
            << QStringLiteral("<0123abcd 4567ef01 89abcdef 01234567 89abcdef 01234567 89abcdef 01234567>")
            << QStringLiteral("0123abcd4567ef0189abcdef0123456789abcdef0123456789abcdef01234567");
        QTest::newRow("no brackets") << QStringLiteral("ab cd") << QStringLiteral("abcd");
        QTest::newRow("brackets only at the ends") << QStringLiteral("<<a<b>>") << QStringLiteral("a<b");
        QTest::newRow("empty") << QStringLiteral("<>") << QString();
    }
    void deviceTokenText()
    {
        QFETCH(QString, description);
        QFETCH(QString, token);
        QCOMPARE(AppDelegate::deviceTokenString(description), token);
    }

    void timeAway_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("lockOpen");
        QTest::addColumn<bool>("wentAway");
        QTest::addColumn<bool>("locks");
        QTest::newRow("3600 s") << 3600 << true << false << true << false;
        QTest::newRow("3601 s") << 3601 << true << false << true << true;
        QTest::newRow("two hours, logged out") << 7200 << false << false << true << false;
        QTest::newRow("two hours, lock already open") << 7200 << true << true << true << false;
        QTest::newRow("never in the background") << 7200 << true << false << false << false;
    }
    void timeAway()
    {
        QFETCH(int, seconds);
        QFETCH(bool, loggedIn);
        QFETCH(bool, lockOpen);
        QFETCH(bool, wentAway);
        QFETCH(bool, locks);
        launch();
        if (loggedIn)
            MemberManager::shareInstance()->setMember(activatedMember());
        MemberManager::shareInstance()->setOpenLockScreen(lockOpen);
        QSignalSpy lockRequests(m_delegate.get(), &AppDelegate::lockScreenRequested);
        if (wentAway)
            m_delegate->applicationDidEnterBackground();
        m_env->advanceSeconds(seconds);
        m_delegate->applicationWillEnterForeground();
        QCOMPARE(lockRequests.count(), locks ? 1 : 0);
        QCOMPARE(MemberManager::shareInstance()->openLockScreen(), locks || lockOpen);
        // A shown lock screen covers the tab frame from its own key window.
        QCOMPARE(m_delegate->window()->isKeyWindow(), !locks);
        // The stamp stays until the next move to the background.
        QCOMPARE(UserDefaults::standardUserDefaults().hasKey(QStringLiteral("lockTime")), wentAway);
    }

    void backgroundFollowsTheApplication()
    {
        launch();
        MemberManager::shareInstance()->setMember(activatedMember());
        Application &application = Application::sharedApplication();
        application.finishLaunching(); // once per process; later calls change nothing
        QSignalSpy lockRequests(m_delegate.get(), &AppDelegate::lockScreenRequested);
        application.enterBackground();
        QCOMPARE(UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("lockTime")),
                 double(TestEnvironment::defaultNow().toSecsSinceEpoch()));
        m_env->advanceSeconds(3700);
        application.setApplicationIconBadgeNumber(3);
        application.enterForeground();
        QCOMPARE(lockRequests.count(), 1);
        QCOMPARE(application.applicationIconBadgeNumber(), 0);
    }

    void forcedLogoutEndsTheSession()
    {
        launch();
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));
        session->setLoginCode(QStringLiteral("13812345678"));
        ViewController *oldRoot = m_delegate->window()->rootViewController();

        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_Logout"));
        CustomAlertView *alert = shownForcedLogoutAlert();
        QVERIFY(alert);
        QCOMPARE(alert->detailText(), QStringLiteral("您的账号已在别处登录！"));
        QVERIFY(!alert->cancelButton());
        QCOMPARE(alert->otherButtonTitles(), QStringList{QStringLiteral("知道了")});
        // Nothing changes until the member has read it.
        QVERIFY(session->member());

        QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        QVERIFY(!session->member());
        QVERIFY(session->token().isNull());
        QCOMPARE(session->loginCode(), QStringLiteral("13812345678"));
        QVERIFY(m_delegate->window()->isKeyWindow());
        QVERIFY(showsLoginStack(m_delegate->window()));
        QVERIFY(m_delegate->window()->rootViewController() != oldRoot);
    }

    void forcedLogoutWaitsForTheAlertToClose()
    {
        launch();
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));
        Animation::setInstant(false); // the alert fades as it does for the member
        // The fades move only as the test moves them, however busy the machine.
        AnimationClock clock;
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_Logout"));
        QPointer<CustomAlertView> alert = shownForcedLogoutAlert();
        QVERIFY(alert);
        clock.advanceMs(400); // shown in full
        QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        // Still fading: the member is logged in until it has gone.
        QVERIFY(alert && alert->isVisible());
        QVERIFY(session->member());
        QVERIFY(clock.advanceUntil([&] { return !alert || !alert->isVisible(); }, 3000));
        QVERIFY(!session->member());
        QVERIFY(session->token().isNull());
        QVERIFY(showsLoginStack(m_delegate->window()));
        Animation::setInstant(true);
    }

    void manyLogoutPushesShowOneAlert()
    {
        launch();
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));

        // Fifty logout pushes in a row raise one alert, with one dimming under it.
        QSignalSpy delivered(PushClient::sharedClient(), &PushClient::payloadReceived);
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        QVERIFY(socket.waitForConnected(2000));
        for (int i = 0; i < 50; ++i)
            socket.write("{\"theAssociatedType\":2}\n");
        socket.flush();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 50, 5000);
        const QList<CustomAlertView *> alerts = Screen::mainScreen()->findChildren<CustomAlertView *>();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first(), shownForcedLogoutAlert());

        QTest::mouseClick(alerts.first()->buttonAtIndex(1), Qt::LeftButton);
        QVERIFY(!session->member());
        QVERIFY(showsLoginStack(m_delegate->window()));
        QVERIFY(m_delegate->window()->isKeyWindow());
        QTRY_VERIFY(Screen::mainScreen()->findChildren<CustomAlertView *>().isEmpty());

        // Once the session has ended, a further push finds no member.
        socket.write("{\"theAssociatedType\":2}\n");
        socket.flush();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 51, 3000);
        QVERIFY(!shownForcedLogoutAlert());
    }

    void logoutPushChangesNothing_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("lockOpen");
        QTest::newRow("logged out") << false << false;
        QTest::newRow("lock screen showing") << true << true;
    }
    void logoutPushChangesNothing()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, lockOpen);
        launch();
        MemberManager *session = MemberManager::shareInstance();
        if (loggedIn)
            session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));
        session->setOpenLockScreen(lockOpen);
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_Logout"));
        QVERIFY(!shownForcedLogoutAlert());
        QCOMPARE(bool(session->member()), loggedIn);
        QCOMPARE(session->token(), QStringLiteral("session-token"));
    }

    void memberLogout()
    {
        m_service->setJsonReply(QStringLiteral("tLogout.thtml"), R"({"result":"success","info":""})");
        launch();
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));
        m_delegate->logout();
        QVERIFY(HUD::progressHUD(m_delegate->window())->isShown());
        QVERIFY(QTest::qWaitFor([&] { return !session->member(); }, 5000));
        const RecordedRequest request = m_service->requestsTo(QStringLiteral("tLogout.thtml")).value(0);
        QCOMPARE(request.field(QStringLiteral("token")), QStringLiteral("session-token"));
        QCOMPARE(request.field(QStringLiteral("memberId")), QStringLiteral("4711"));
        QVERIFY(session->token().isNull());
        QVERIFY(showsLoginStack(m_delegate->window()));
    }

    // A logout that answers after its session has ended already ends no later one.
    void aLateLogoutEndsOnlyTheAskersSession()
    {
        m_service->setReply(QStringLiteral("tLogout.thtml"),
                            ScriptedReply(200, R"({"result":"success","info":""})", "application/json", 300));
        ScreenTest::AnswerWatch answer(QStringLiteral("tLogout.thtml"));
        launch();
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));
        m_delegate->logout();
        QTRY_COMPARE(m_service->requestCount(QStringLiteral("tLogout.thtml")), 1);
        // Meanwhile the session ended (a forced logout) and another member logged in.
        MemberManager::logout();
        Member other = activatedMember();
        other.memberId = QStringLiteral("20002");
        session->setMember(other);
        session->setToken(QStringLiteral("session-token-2"));
        auto *shown = new NavigationController(new ViewController);
        m_delegate->window()->setRootViewController(shown);

        QVERIFY(answer.wait());
        QVERIFY(session->member());
        QCOMPARE(session->member()->memberId, QStringLiteral("20002"));
        QCOMPARE(session->token(), QStringLiteral("session-token-2"));
        QCOMPARE(m_delegate->window()->rootViewController(), shown);
    }

    void failedMemberLogoutKeepsTheSession()
    {
        m_service->setJsonReply(QStringLiteral("tLogout.thtml"), R"({"result":"fail","info":"稍后再试"})");
        launch();
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));
        ViewController *root = m_delegate->window()->rootViewController();
        m_delegate->logout();
        Window *window = m_delegate->window();
        QVERIFY(QTest::qWaitFor([&] { return HUD::progressHUD(window)->detailText() == QStringLiteral("稍后再试"); },
                                5000));
        ProgressHUD *hud = HUD::progressHUD(window);
        QVERIFY(hud->pendingHide());
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        QVERIFY(session->member());
        QCOMPARE(session->token(), QStringLiteral("session-token"));
        QCOMPARE(m_delegate->window()->rootViewController(), root);
    }

    // A logout whose token the keychain can neither rewrite nor remove (a folder without write
    // access) does not end the session: the member stays on the screen they were on, is told
    // that the logout failed, and is never shown the login.
    void aLogoutThatCannotRemoveTheTokenKeepsTheSession_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("the member's own") << false;
        QTest::newRow("after the forced-logout alert") << true;
    }
    void aLogoutThatCannotRemoveTheTokenKeepsTheSession()
    {
        QFETCH(bool, forced);
        m_service->setJsonReply(QStringLiteral("tLogout.thtml"), R"({"result":"success","info":""})");
        launch();
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(activatedMember());
        session->setToken(QStringLiteral("session-token"));
        Window *window = m_delegate->window();
        auto *shown = new NavigationController(new ViewController);
        window->setRootViewController(shown);
        UnwritableFile unwritable(m_env->keychainDir());
        if (!unwritable.isReadOnly())
            QSKIP("this machine cannot make a folder read-only to this process");

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^keychain file .*; the item stays in it$")));
        if (forced) {
            NotificationCenter::defaultCenter().postNotificationName(
                QStringLiteral("RemoteNotification_Logout"));
            CustomAlertView *alert = shownForcedLogoutAlert();
            QVERIFY(alert);
            QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        } else {
            m_delegate->logout();
        }
        QVERIFY(QTest::qWaitFor(
            [&] { return HUD::progressHUD(window)->detailText() == QStringLiteral("退出登录失败"); }, 5000));
        QVERIFY(HUD::progressHUD(window)->isShown());
        QVERIFY(session->member());
        QCOMPARE(session->member()->memberId, QStringLiteral("4711"));
        QCOMPARE(session->token(), QStringLiteral("session-token"));
        QCOMPARE(window->rootViewController(), shown);
        QCOMPARE(m_service->requestCount(QStringLiteral("tLogout.thtml")), forced ? 0 : 1);
    }

    void payloadOnTheSocketReachesTheRouter()
    {
        launch();
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        QVERIFY(socket.waitForConnected(2000));
        // Broken bytes first: dropped without effect; then a new evaluation.
        socket.write("\xff\xfe{\"theAssociatedType\":21}\n");
        socket.write("{\"theAssociatedType\":21}\n");
        socket.flush();
        QVERIFY(QTest::qWaitFor([] { return ArchiveControllerHelper::isHaveEvaluationMessageTag(); }, 3000));
    }

    // One byte-order mark before a payload is skipped; a second one makes it malformed: it
    // is dropped with a log line, and the next payload on the connection still arrives.
    void byteOrderMarksBeforeAPayload_data()
    {
        QTest::addColumn<int>("marks");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("one") << 1 << true;
        QTest::newRow("two") << 2 << false;
    }
    void byteOrderMarksBeforeAPayload()
    {
        QFETCH(int, marks);
        QFETCH(bool, accepted);
        launch();
        if (!accepted)
            QTest::ignoreMessage(QtInfoMsg, "push payload dropped: not JSON");
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(QByteArray("\xEF\xBB\xBF").repeated(marks) + R"({"theAssociatedType":21})" + '\n');
        socket.write(QByteArray(R"({"theAssociatedType":4,"body":{"isInArchivesManage":true}})") + '\n');
        socket.flush();
        QVERIFY(QTest::qWaitFor([] { return ArchiveControllerHelper::isHaveArchiveMessageTag(); }, 3000));
        QCOMPARE(ArchiveControllerHelper::isHaveEvaluationMessageTag(), accepted);
    }

    void payloadOnANinthConnectionShowsItsBadge()
    {
        launch();
        MemberManager::shareInstance()->setMember(activatedMember());
        PayOrderMessageManager::shareInstance()->start();
        auto *tabs = new BaseTabBarController;
        m_delegate->window()->setRootViewController(tabs);
        TabBarItem *accountItem = tabs->viewControllers().value(1)->tabBarItem();
        QCOMPARE(accountItem->badgeValue(), QString());

        // Eight connections that stay open and say nothing hold every slot, long enough to
        // count as silent; none idles out during the test, however long a busy machine takes.
        PushClient::Limits limits = PushClient::sharedClient()->limits();
        limits.maxConnections = 8;
        limits.silentMs = 100;
        limits.idleMs = kStalledMs;
        limits.unfinishedLineIdleMs = kStalledMs;
        PushClient::sharedClient()->setLimits(limits);
        const auto defaults =
            qScopeGuard([] { PushClient::sharedClient()->setLimits(PushClient::Limits()); });
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        for (int i = 0; i < 8; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(m_socketName);
            QVERIFY(silent.back()->waitForConnected(2000));
        }
        QVERIFY(QTest::qWaitFor([] { return PushClient::sharedClient()->connectionCount() == 8; }, 2000));
        QTest::qWait(limits.silentMs + 50);

        // A ninth brings an order event of the member's: it is read, one silent one making room
        // for it, not after they idle out.
        QLocalSocket sender;
        sender.connectToServer(m_socketName);
        QVERIFY(sender.waitForConnected(2000));
        sender.write(R"({"theAssociatedType":1,"theAssociatedId":"C1",)"
                     R"("body":{"sourceMemberId":"4711","orderType":1,"orderTableId":"R1"}})"
                     "\n");
        sender.flush();
        (void)QTest::qWaitFor([&] {
            return accountItem->badgeValue() == QLatin1String("1") || sender.state() != QLocalSocket::ConnectedState;
        }, kStalledMs);
        QCOMPARE(accountItem->badgeValue(), QStringLiteral("1"));
        const auto stillOpen = [&] {
            return int(std::count_if(silent.begin(), silent.end(),
                                     [](const auto &s) { return s->state() == QLocalSocket::ConnectedState; }));
        };
        (void)QTest::qWaitFor([&] { return stillOpen() <= 7 || sender.state() != QLocalSocket::ConnectedState; },
                              kStalledMs);
        QCOMPARE(sender.state(), QLocalSocket::ConnectedState);
        QCOMPARE(stillOpen(), 7);
    }

    // One sender writes valid order events of the member's as fast as it can while forty
    // others send one event each. The event loop keeps turning: between two of its turns the
    // client takes at most one turn's lines of the flood, so a tab click waits for one turn at
    // most. Every other sender's event is stored while the flood goes on, and the flood goes
    // on after them. All of it is counted in lines and turns, never in milliseconds, so that
    // a busy machine changes nothing of it.
    void aFloodLeavesTheEventLoopFreeAndOtherSendersHeard()
    {
        constexpr int kOthers = 40;
        launch();
        MemberManager::shareInstance()->setMember(activatedMember());
        PayOrderMessageManager *pay = PayOrderMessageManager::shareInstance();
        GainOrderMessageManager *gain = GainOrderMessageManager::shareInstance();
        pay->start();
        gain->start();
        m_delegate->window()->setRootViewController(new BaseTabBarController);
        const QByteArray path = PushClient::sharedClient()->serverName().toLocal8Bit();
        const int linesPerTurn = PushClient::sharedClient()->limits().linesPerTurn;

        PushFlooder flood(path, R"({"theAssociatedType":1,"theAssociatedId":"OD5001",)"
                                R"("body":{"sourceMemberId":"4711","orderType":1,"orderTableId":"WP1003"}})");
        QVERIFY(flood.isConnected());
        QVERIFY(QTest::qWaitFor([&] { return pay->theTotalMessageValue() >= 200; }, kStalledMs));

        // A timer of no interval runs once in every turn of the event loop: what the flood
        // gave between two of its runs was taken without the event loop turning.
        int lastFlood = pay->theTotalMessageValue();
        int mostFloodInATurn = 0;
        QTimer everyTurn;
        connect(&everyTurn, &QTimer::timeout, this, [&] {
            mostFloodInATurn = std::max(mostFloodInATurn, pay->theTotalMessageValue() - lastFlood);
            lastFlood = pay->theTotalMessageValue();
        });
        everyTurn.start(0);

        HeldPushSenders others(path, [](int i) {
            return R"({"theAssociatedType":1,"theAssociatedId":"G)" + QByteArray::number(i)
                + R"(","body":{"sourceMemberId":"4711","orderType":0,"orderTableId":"WG)" + QByteArray::number(i)
                + R"("}})";
        });
        // The forty write while this thread is busy (as between two turns of its event
        // loop), so that their lines come as one crowd beside the flood.
        others.allowWrites();
        others.add(kOthers);
        (void)PushSenders::waitOutsideTheEventLoop([&] { return others.written() + others.failed() >= kOthers; },
                                                   kStalledMs);
        // A turn serves every connection waiting before the flood's, and at least one newcomer
        // comes in each turn of the event loop: however slow the machine, the others are heard
        // before the flood has given a turn's lines for each of them, and two turns more. A
        // client that lets the flood shut them out fails as soon as the flood has given those.
        const int floodWhenSent = pay->theTotalMessageValue();
        const int floodAhead = linesPerTurn * (kOthers + 2);
        QVERIFY(QTest::qWaitFor([&] {
            return gain->theTotalMessageValue() >= kOthers || pay->theTotalMessageValue() - floodWhenSent > floodAhead;
        }, kStalledMs));
        const int floodWhileHeard = pay->theTotalMessageValue() - floodWhenSent;
        const int floodBefore = pay->theTotalMessageValue();
        // The flooder is slowed, not shut out.
        const bool floodGoesOn = QTest::qWaitFor([&] { return pay->theTotalMessageValue() > floodBefore; }, kStalledMs);
        everyTurn.stop();

        QCOMPARE(others.written(), kOthers);
        QCOMPARE(gain->theTotalMessageValue(), kOthers);
        QVERIFY2(floodWhileHeard <= floodAhead,
                 qPrintable(QStringLiteral("the flood gave %1 lines before the last of %2 events was stored")
                                .arg(floodWhileHeard)
                                .arg(kOthers)));
        QVERIFY2(mostFloodInATurn <= linesPerTurn,
                 qPrintable(QStringLiteral("the flood gave %1 lines in one turn of the event loop").arg(mostFloodInATurn)));
        QVERIFY(floodGoesOn);
        flood.stop();
    }

    // A cached face with random bytes inside its glyph table is found before the first frame,
    // which draws from a face made in memory; the face is written again while the login
    // shows, so the next launch draws the login's texts whole from the cache. The launch runs
    // in a child of this test whose cache folder is a temporary one.
    void aFontCacheDamagedInPlaceIsMadeAgain()
    {
        const QString childFace = qEnvironmentVariable(kFontCacheChildFace);
        if (!childFace.isEmpty()) {
            m_delegate = std::make_unique<AppDelegate>();
            QVERIFY(m_delegate->didFinishLaunchingWithOptions());
            QVERIFY(TestEnvironment::waitForPushClient()); // the first frame has painted
            std::optional<QStringList> written;
            PhoneFont::afterFacesWritten([&written](const QStringList &faces) { written = faces; });
            QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), 30000);
            QVERIFY(written->contains(childFace)); // with the bold face, which this cache lacks
            QVERIFY(PhoneFont::hasIntactTables(childFace));
            return;
        }
        const QString source = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFileInfo::exists(source))
            QSKIP("the CJK font package is not installed");
        QTemporaryDir cacheHome;
        const QString face = PhoneFont::cachedFace(source, QStringLiteral("Regular"), cacheHome.filePath(QStringLiteral("phone-font")));
        QVERIFY(!face.isEmpty());
        QFile file(face);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        QVERIFY(FontFaceFiles::damageTable(face, "CFF ", 0.5, 4096));
        QVERIFY(PhoneFont::isWholeFace(face));

        QProcess child;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        childEnv.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome.path());
        childEnv.insert(QLatin1String(kFontCacheChildFace), face);
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QStringLiteral("AppDelegateTest"),
                     QStringLiteral("aFontCacheDamagedInPlaceIsMadeAgain")});
        QVERIFY(child.waitForFinished(240000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == whole);
        const QRawFont next(face, 16);
        QVERIFY(FontFaceFiles::drawsEveryCharacter(next, QStringLiteral("请输入密码")));
        QVERIFY(FontFaceFiles::drawsEveryCharacter(next, QStringLiteral("登录")));
    }
};

REGISTER_TEST(AppDelegateTest);
#include "AppDelegateTest.moc"
