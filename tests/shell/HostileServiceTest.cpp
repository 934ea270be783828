/*
 * Runs the client against a fake service through ShellFixture and checks two hostile cases: a
 * login reply that redirects to a second fake service on another port, and the file modes left on
 * disk after a successful login and a push. Before each test function, init sets up and launches a
 * fresh client, and cleanup tears it down afterwards. Each test drives the real login screen
 * through logIn, then polls the HUD, MemberManager or the file system with qWaitFor until the
 * expected state appears or five seconds pass.
 */
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "login/LoginController.h"
#include "login/LoginInputView.h"
#include "login/LoginView.h"
#include "login/PillButton.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/SoundPlayer.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/AppDelegate.h"
#include "ui/ProgressHUD.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>

namespace {
const QString kLogin = QStringLiteral("tMemberLogin.thtml");

// Builds a successful login body for member 4711 with the given token substituted by arg.
QByteArray loginReply(const QString &token)
{
    return QStringLiteral(R"({"result":"success","info":"","memberId":4711,"token":"%1",)"
                          R"("member":{"memberId":"4711","loginCode":"A10086","theState":1}})")
        .arg(token)
        .toUtf8();
}

// True if any ProgressHUD under the main screen is shown and has the text as its title or detail.
bool hudShows(const QString &text)
{
    for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>()) {
        if (hud->isShown() && (hud->titleText() == text || hud->detailText() == text))
            return true;
    }
    return false;
}

// The user, group and other bits as "700", "644"...
QString modeOf(const QString &path)
{
    // The mask keeps Qt's user, group and other permission bits, whose hex digits line up with
    // octal modes: rwx------ is 0x0700 and prints as "700".
    return QString::number(int(QFileInfo(path).permissions() & 0x0777), 16);
}
} // namespace

// The client against a service that misbehaves: a login sent elsewhere, and what it leaves
// on disk for other users of the machine to read.
class HostileServiceTest : public QObject, private ShellFixture
{
    Q_OBJECT
private:
    LoginController *loginScreen() const
    {
        // Null if the root is not a navigation stack or its top is not the login screen.
        auto *stack = qobject_cast<NavigationController *>(m_delegate->window()->rootViewController());
        return stack ? qobject_cast<LoginController *>(stack->topViewController()) : nullptr;
    }

    void logIn()
    {
        LoginController *login = loginScreen();
        QVERIFY(login);
        QTest::keyClicks(login->loginView()->numberInputTextField()->inputTextFiled(), QStringLiteral("A10086"));
        QTest::keyClicks(login->loginView()->passwordInputTextField()->inputTextFiled(), QStringLiteral("secret1"));
        QTest::mouseClick(login->loginView()->loginButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    void init()
    {
        // init runs before every test function, so each one starts from a newly set up and
        // launched client.
        QVERIFY(setUpClient(R"({"result":"success"})"));
        QVERIFY(launchClient());
    }
    void cleanup() { tearDownClient(); }

    void loginRedirectedToAnotherPortStoresNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("302") << 302;
        QTest::newRow("307") << 307;
    }
    void loginRedirectedToAnotherPortStoresNothing()
    {
        QFETCH(int, status);
        FakeService other;
        QVERIFY(other.start());
        other.setJsonReply(kLogin, loginReply(QStringLiteral("stolen-token")));
        // The real service answers the login with a redirect to the second service, which would
        // hand out a token if reached.
        m_service->setReply(kLogin, ScriptedReply::redirect(status, other.baseUrl() + kLogin));

        logIn();
        QVERIFY(QTest::qWaitFor([] { return hudShows(QStringLiteral("网络错误")); }, 5000));
        // Exactly one login request: the client neither retried nor followed the redirect back to
        // the same path.
        QCOMPARE(m_service->requestCount(kLogin), 1);
        QCOMPARE(other.requestCount(), 0); // the login form never reached it
        QVERIFY(!MemberManager::shareInstance()->member());
        QVERIFY(MemberManager::shareInstance()->token().isEmpty());
        // The session entry in the keychain must stay empty after the failed login.
        QVERIFY(Keychain::passwordData(QStringLiteral("KXRequestSession_Session"), QStringLiteral("KXRequestSession_Session")).isEmpty());
        QVERIFY(loginScreen()); // still at the login screen
    }

    void dataFolderIsPrivateAfterALogin()
    {
        m_service->setJsonReply(kLogin, loginReply(QStringLiteral("fresh-token")));
        logIn();
        // Waits for the login to finish before pushing, so the push lands in a logged-in session.
        QVERIFY(QTest::qWaitFor([] { return MemberManager::shareInstance()->member() != nullptr; }, 5000));
        // A push writes a notification row: the database with its -wal and -shm.
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        QVERIFY(socket.waitForConnected(2000));
        // The push is one JSON object terminated by a newline on the local socket.
        socket.write(R"({"theAssociatedType":"8","theAssociatedId":"5","body":{"sourceMemberId":"M1"}})"
                     "\n");
        socket.flush();
        const QString documents = Paths::documents();
        // A -wal file in documents shows that the push reached the database.
        QVERIFY(QTest::qWaitFor(
            [&] { return !QDir(documents).entryList({QStringLiteral("*-wal")}, QDir::Files).isEmpty(); }, 5000));

        QStringList checked;
        // Both roots must be 700, and every entry beneath them, hidden ones included, recursively:
        // 700 for directories and 600 for files.
        for (const QString &root : {Paths::dataDir(), Paths::keychainDir()}) {
            QCOMPARE(modeOf(root), QStringLiteral("700"));
            QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo info(it.next());
                QCOMPARE(modeOf(info.filePath()), info.isDir() ? QStringLiteral("700") : QStringLiteral("600"));
                checked << info.fileName();
            }
        }
        // The files that hold the member's traces are among them.
        QVERIFY2(checked.contains(QStringLiteral("UserDefaults.ini")), qPrintable(checked.join(u',')));
        QVERIFY2(checked.contains(QStringLiteral("keychain.json")), qPrintable(checked.join(u',')));
        // Exactly one -wal and one -shm file across both trees.
        QCOMPARE(checked.filter(QStringLiteral("-wal")).size(), 1);
        QCOMPARE(checked.filter(QStringLiteral("-shm")).size(), 1);
    }
};

// Adds the suite to the test registry.
REGISTER_TEST(HostileServiceTest);
#include "HostileServiceTest.moc"
