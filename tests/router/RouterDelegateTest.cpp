/*
 * Drives a full client, launched through AppDelegate, against a FakeService and a push socket.
 * init points the client at both through Settings overrides, with a socket name that is new for
 * each test. Each test launches logged in and may put a BaseTabBarController into the window. It
 * then writes newline-ended JSON payloads to the socket, or calls RemotePushManager directly, and
 * checks the tab badges, the store rows, the forced logout alert or the lock screen. cleanup
 * destroys the delegate and its windows, flushes deferred deletes and clears the session and
 * overrides, so each test and each data row starts empty.
 */
#include "RouterFixture.h"
#include "StoreFacts.h"

#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "home/HomeController.h"
#include "home/HomeToolButton.h"
#include "home/HomeToolView.h"
#include "shell/AppDelegate.h"
#include "shell/BaseTabBarController.h"
#include "shell/LockScreenView.h"

#include "network/AppConfig.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TabBarItem.h"
#include "session/Encrypt.h"
#include "store/BadgeLabel.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"
#include "ui/ProgressHUD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

using namespace RouterFixture;

namespace {

// Same id as orderPayload's default memberId and the memberId in the lock screen's success reply,
// so payloads built with defaults are addressed to the logged-in member.
const QString kRouterDelegateMember = QStringLiteral("M1");

// Returns the first showing alert named forcedLogoutAlert among the main screen's children, or
// nullptr; logoutPush reads a non-null result as the delegate having asked about the forced
// logout.
CustomAlertView *shownForcedLogoutAlert()
{
    for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>()) {
        if (alert->objectName() == QLatin1String("forcedLogoutAlert") && alert->isShowing())
            return alert;
    }
    return nullptr;
}

// A lock screen counts only while its container window exists and is not hidden, so one whose
// window has closed drops out of the list.
QList<LockScreenView *> shownLockScreens()
{
    QList<LockScreenView *> shown;
    for (LockScreenView *view : Screen::mainScreen()->findChildren<LockScreenView *>()) {
        if (view->containerWindow() && !view->containerWindow()->isHidden())
            shown << view;
    }
    return shown;
}

// Badge text of the tab at index 1, the account tab in these tests; an empty string means no badge
// is shown.
QString accountBadge(BaseTabBarController *tabs)
{
    return tabs->viewControllers().value(1)->tabBarItem()->badgeValue();
}

} // namespace

// The router inside a running client: payloads from the push socket, the forced logout
// through the application delegate, and the lock screen after an hour away.
class RouterDelegateTest : public QObject
{
    Q_OBJECT
private:
    // Owns the test clock; advanceSeconds on it is how awayFor makes time pass.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<AppDelegate> m_delegate;
    // Unique per test, set in init, and the name both the client's push server and sendToSocket
    // use.
    QString m_socketName;

    // The push client is awaited before logging in, and the token is set last so tests can check
    // whether a logout or an unlock kept it.
    void launchLoggedIn()
    {
        m_delegate = std::make_unique<AppDelegate>();
        QVERIFY(m_delegate->didFinishLaunchingWithOptions());
        QVERIFY(TestEnvironment::waitForPushClient());
        logIn(member(kRouterDelegateMember, QStringLiteral("A10086")));
        MemberManager::shareInstance()->setToken(QStringLiteral("session-token"));
    }

    // The tab frame as the login puts it into the window.
    BaseTabBarController *showTabFrame()
    {
        auto *tabs = new BaseTabBarController;
        m_delegate->window()->setRootViewController(tabs);
        return tabs;
    }

    // Every line gets its own trailing newline, so each list entry is one payload; all go over one
    // connection. Routing happens after this returns, which is why callers poll with QTRY_.
    void sendToSocket(const QList<QByteArray> &lines)
    {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        QVERIFY(socket.waitForConnected(3000));
        for (const QByteArray &line : lines)
            socket.write(line + '\n');
        QVERIFY(socket.waitForBytesWritten(3000));
        socket.disconnectFromServer();
    }

    // Only the clock moves between the two lifecycle calls, so the foreground handler sees exactly
    // the given seconds as time spent away.
    void awayFor(int seconds)
    {
        m_delegate->applicationDidEnterBackground();
        m_env->advanceSeconds(seconds);
        m_delegate->applicationWillEnterForeground();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Screen::mainScreen()->show();
        // Muted once for the whole run, so routed pushes play no sound during tests.
        SoundPlayer::sharedPlayer()->setMuted(true);
    }

    void init()
    {
        // A fresh environment and service for every test; nothing on the clock or in the replies
        // carries over.
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        // For example "member-client-router-" followed by the first 12 characters of a new UUID,
        // so consecutive tests never reuse a server name.
        m_socketName = QStringLiteral("member-client-router-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), m_socketName);
        // The client may ask this endpoint during launch; a plain success reply keeps that request
        // from failing.
        m_service->setJsonReply(QStringLiteral("tConstantList.thtml"), R"({"result":"success","info":""})");
        resetSession();
    }

    void cleanup()
    {
        // Order matters: the delegate goes before its windows, and posted deferred deletes run
        // before the session is reset, so no object left over from the test outlives the member.
        m_delegate.reset();
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetSession();
        MemberManager::shareInstance()->setToken(QString());
        m_service.reset();
        // An empty QVariant removes the override rather than setting an empty name.
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), QVariant());
        m_env.reset();
    }

    // Each row names how the notification store is prepared before launch, and the warning
    // expected about it; an empty warning means none is expected.
    void payloadOnTheSocketMovesTheAccountBadge_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("said"); // the one line the store's state is worth
        QTest::newRow("store as left") << "as left" << QString();
        QTest::newRow("store file damaged") << "damaged" << "is not a database; it is kept as";
        QTest::newRow("store read-only") << "read-only" << "is read-only; notifications are kept for this run only";
        QTest::newRow("a folder in the store's place")
            << "folder" << "cannot be opened .*; notifications are kept for this run only";
    }
    // A payload written to the client's push socket is routed and shows on the account tab,
    // also when the client starts over a notification store that is no database or that
    // cannot be written: the badge then outlives the lists' synchronisations of the run.
    void payloadOnTheSocketMovesTheAccountBadge()
    {
        QFETCH(QString, store);
        QFETCH(QString, said);
        // The store file sits in the documents folder, and every row except "as left" replaces or
        // protects it before the client opens it.
        const QString path = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db");
        std::unique_ptr<UnwritableFile> readOnly;
        if (store == QLatin1String("damaged")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 1500 bytes of text: the file exists, but it does not hold a database.
            file.write(QByteArray("not a database\n").repeated(100));
        } else if (store == QLatin1String("read-only")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly)); // an empty file is an empty database
            file.close();
            // The file stays read-only while readOnly lives; the row is skipped where the platform
            // still allows writes.
            readOnly = std::make_unique<UnwritableFile>(path);
            if (!readOnly->isReadOnly())
                QSKIP("this machine lets every file be written");
        } else if (store == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
        // The expected warning is consumed here; any other warning about the store, readonly or a
        // failed statement fails the row.
        if (!said.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(said));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("notification store|readonly|statement failed")));
        launchLoggedIn();
        BaseTabBarController *tabs = showTabFrame();
        // No badge before the first payload; this makes the later counts of "1" and "2" come only
        // from the socket.
        QCOMPARE(accountBadge(tabs), QString());

        // Type 8 with an empty father and child 5001 becomes the fact "takeover row 8 5001" and
        // counts one on the account tab.
        sendToSocket({orderPayload(8, 0, kRouterDelegateMember, QString(), QStringLiteral("5001")).toUtf8()});
        QTRY_COMPARE(accountBadge(tabs), QStringLiteral("1"));
        QCOMPARE(TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue(), 1);

        // A broken line is dropped; the chat message after it still counts.
        sendToSocket({QByteArray("{\"theAssociatedType\":"), orderPayload(3, 1).toUtf8()});
        QTRY_COMPARE(accountBadge(tabs), QStringLiteral("2"));
        QCOMPARE(StoreFacts::collect(kRouterDelegateMember),
                 StoreFacts::sorted({QStringLiteral("takeover row 8 5001"), QStringLiteral("takeover total 1"),
                                     QStringLiteral("pay row 3 301 9001"), QStringLiteral("pay total 1"),
                                     QStringLiteral("pay chat 1")}));

        // The account lists synchronise with the orders they show, and the tab recounts.
        TakeOverOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray({QStringLiteral("5001")});
        PayOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray({QStringLiteral("301")});
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RefreshAccountTabbarAndHeaderBadge"));
        QCOMPARE(accountBadge(tabs), QStringLiteral("2"));
        // The client must leave the folder in place rather than delete or replace it.
        if (store == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir());
    }

    // A payload for another member leaves no badge on the logged-in member's tabs, while
    // its row is kept for that member; the member's own payload still shows.
    void aPayloadForAnotherMemberShowsNoBadge()
    {
        launchLoggedIn();
        BaseTabBarController *tabs = showTabFrame();
        // Walks from the first tab's navigation stack to the home controller, whose tool view
        // holds the news button's badge.
        auto *homeStack = qobject_cast<NavigationController *>(tabs->viewControllers().value(0));
        QVERIFY(homeStack);
        auto *home = qobject_cast<HomeController *>(homeStack->viewControllers().value(0));
        QVERIFY(home);
        BadgeLabel *news = home->homeToolView()->theNewsButton()->theBadgeLabel();
        // Text counts only while the badge is visible within its parent, so a hidden label with
        // stale text reads as no badge.
        const auto newsShown = [news] { return news->isVisibleTo(news->parentWidget()) ? news->text() : QString(); };
        QCOMPARE(newsShown(), QString());

        const QString other = QStringLiteral("M2");
        // A type 12 payload carries nothing but the source member, and is stored as "home row 12
        // -".
        const QByteArray newsForOther =
            payload(QJsonObject{{QStringLiteral("theAssociatedType"), 12},
                                {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), other}}}})
                .toUtf8();
        // Three payloads of three kinds, all for M2: a pay order, a takeover and a home message.
        sendToSocket({orderPayload(1, 1, other, QStringLiteral("WP1003"), QStringLiteral("OD5001")).toUtf8(),
                      orderPayload(8, 0, other, QString(), QStringLiteral("OD7001")).toUtf8(), newsForOther});
        const QStringList otherRows = StoreFacts::sorted({QStringLiteral("pay row 1 WP1003 OD5001"),
                                                          QStringLiteral("takeover row 8 OD7001"),
                                                          QStringLiteral("home row 12 -")});
        // The other member's rows, beside the logged-in member's counts (none).
        QTRY_COMPARE(StoreFacts::collect(other), otherRows);
        // Rows stored for M2 must not touch the badges of the member who is logged in.
        QCOMPARE(accountBadge(tabs), QString());
        QCOMPARE(newsShown(), QString());

        const QByteArray newsForMember =
            payload(QJsonObject{{QStringLiteral("theAssociatedType"), 12},
                                {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kRouterDelegateMember}}}})
                .toUtf8();
        // Child defaults to 9001 here, giving "pay row 1 WP1003 9001"; the account badge and the
        // news badge each reach 1.
        sendToSocket({orderPayload(1, 1, kRouterDelegateMember, QStringLiteral("WP1003")).toUtf8(), newsForMember});
        QTRY_COMPARE(accountBadge(tabs), QStringLiteral("1"));
        QTRY_COMPARE(newsShown(), QStringLiteral("1"));
        QCOMPARE(StoreFacts::collect(kRouterDelegateMember),
                 StoreFacts::sorted({QStringLiteral("pay row 1 WP1003 9001"), QStringLiteral("pay total 1"),
                                     QStringLiteral("home row 12 -"), QStringLiteral("home news 1")}));
    }

    // A logout push through the router ends the session only through the delegate's
    // alert, and only while a member is logged in and no lock screen shows.
    void logoutPush_data()
    {
        // loggedIn and lockOpen set the state before the push, and alert is whether the forced
        // logout alert should then show.
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("lockOpen");
        QTest::addColumn<bool>("alert");
        QTest::newRow("logged in") << true << false << true;
        QTest::newRow("logged out") << false << false << false;
        QTest::newRow("lock screen showing") << true << true << false;
    }

    void logoutPush()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, lockOpen);
        QFETCH(bool, alert);
        launchLoggedIn();
        if (!loggedIn)
            MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
        if (lockOpen)
            (new LockScreenView)->showAnimation();
        // Created after the setup, so it records only what this one push posts.
        PostedRecorder recorder;

        RemotePushManager::shareInstance()->handleRemotePushMessage(orderPayload(2, 0), false);
        // In every row the router posts exactly the logout notification; only the delegate's
        // response differs.
        QCOMPARE(recorder.posted, QStringList{QLatin1String(RemotePushManager::kLogout)});

        CustomAlertView *shown = shownForcedLogoutAlert();
        QCOMPARE(bool(shown), alert);
        QCOMPARE(bool(MemberManager::shareInstance()->member()), loggedIn);
        if (shown) {
            // Button 1 confirms the logout: member and token must both be cleared by that click
            // alone.
            QTest::mouseClick(shown->buttonAtIndex(1), Qt::LeftButton);
            QVERIFY(!MemberManager::shareInstance()->member());
            QVERIFY(MemberManager::shareInstance()->token().isNull());
        } else {
            // Without an alert nothing ends the session, so the token set at launch survives.
            QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("session-token"));
        }
    }

    void lockAfterAnHourAway_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("locks");
        // The boundary: exactly 3600 seconds keeps the app open, and one second more locks it.
        QTest::newRow("3600 s") << 3600 << false;
        QTest::newRow("3601 s") << 3601 << true;
    }

    // After more than an hour away the lock screen covers the tab frame; it opens with
    // the login code's ciphertext after a failed try, and the frame is as it was.
    void lockAfterAnHourAway()
    {
        QFETCH(int, seconds);
        QFETCH(bool, locks);
        launchLoggedIn();
        BaseTabBarController *tabs = showTabFrame();
        awayFor(seconds);
        QCOMPARE(shownLockScreens().size(), locks ? 1 : 0);
        QCOMPARE(MemberManager::shareInstance()->openLockScreen(), locks);
        if (!locks)
            return;

        LockScreenView *lock = shownLockScreens().constFirst();
        // A QPointer turns null once the lock window is deleted, which is how the unlock is
        // detected later.
        QPointer<Window> lockWindow = lock->containerWindow();
        QCOMPARE(Screen::mainScreen()->keyWindow(), lockWindow.data());
        // Back again after another hour while it shows: still one lock screen.
        awayFor(7200);
        QCOMPARE(shownLockScreens().size(), 1);

        const QString endpoint = QStringLiteral("tuScreenOpen.tuhtml");
        // Replies are queued per endpoint and used in order: the first try fails with a message,
        // and the second succeeds and renames the member to "again".
        m_service->enqueueReply(endpoint, ScriptedReply{200, R"({"result":"fail","info":"密码错误"})"});
        m_service->enqueueReply(endpoint, ScriptedReply{200, R"({"result":"success","info":"","member":{"memberId":"M1","loginCode":"A10086","theName":"again"}})"});

        QTest::keyClicks(lock->thePasswordTextField(), QStringLiteral("wrong"));
        QTest::mouseClick(lock->theConfirmButton(), Qt::LeftButton);
        // Title and detail are joined, so the check passes whichever field carries the message.
        QTRY_COMPARE(HUD::progressHUD(lockWindow.data())->titleText() + HUD::progressHUD(lockWindow.data())->detailText(),
                     QStringLiteral("密码错误"));
        QVERIFY(MemberManager::shareInstance()->openLockScreen());

        // The error message goes after its three seconds; the member tries again.
        HUD::hideHud(lockWindow.data());
        lock->thePasswordTextField()->setText(QStringLiteral("right"));
        QTest::mouseClick(lock->theConfirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!lockWindow);
        QVERIFY(!MemberManager::shareInstance()->openLockScreen());
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("again"));
        QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("session-token"));
        // The same tab frame object is still the root: unlocking must not rebuild the frame.
        QCOMPARE(m_delegate->window()->rootViewController(), tabs);
        QVERIFY(m_delegate->window()->isKeyWindow());

        // Both tries carried the ciphertext of the member's login code and what was typed.
        const QList<RecordedRequest> tries = m_service->requestsTo(endpoint);
        QCOMPARE(tries.size(), 2);
        const QStringList typed{QStringLiteral("wrong"), QStringLiteral("right")};
        for (int i = 0; i < 2; ++i) {
            // p1 decodes to three comma-separated parts: the login code, a middle value, and md5
            // of "A10086," plus md5 of what was typed, a comma and that middle value.
            const QStringList parts = QString::fromUtf8(QByteArray::fromBase64(tries.at(i).field(QStringLiteral("p1")).toUtf8()))
                                          .split(QLatin1Char(','));
            QCOMPARE(parts.size(), 3);
            QCOMPARE(parts.at(0), QStringLiteral("A10086"));
            QCOMPARE(parts.at(2), Encrypt::md5Encrypt(QStringLiteral("A10086,") + Encrypt::md5Encrypt(typed.at(i)) +
                                                      QLatin1Char(',') + parts.at(1)));
        }
    }
};

REGISTER_TEST(RouterDelegateTest);
#include "RouterDelegateTest.moc"
