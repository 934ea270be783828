/*
 * Tests the application's life cycle. Screen state and direct calls move it between active and
 * background, and each move is checked against the notifications and signals that must follow in
 * order. A termination-signal test starts this same program again as a child, with environment
 * variables that send it down a child path. The child sets up a window, a socket and an unsaved
 * default, reports its progress on stdout, and is then signalled by the parent. A badge number
 * test checks that the change signal fires only when the value really changes.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Application.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// When set, the test run is the child; it names the folder for the socket and the defaults file.
const char kSignalChildFolder[] = "APPLICATION_TEST_SIGNAL_CHILD_FOLDER";
// A nonzero value makes the child's quit block until a second signal arrives.
const char kSignalChildHolds[] = "APPLICATION_TEST_SIGNAL_CHILD_HOLDS";

void tellParent(const char *line)
{
    // The flush matters: stdout is a pipe here, so without it the parent's read could wait for
    // lines still sitting in the buffer.
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The child run: a window, a local server's socket file, a change to the user defaults not yet
// written, then the event loop until a signal ends it. What happens on the way out is told on
// stdout; holding, the quit waits (on stdin, which the parent never closes) for a second signal.
void runSignalChild(const QString &folder, bool holds)
{
    for (const int signal : {SIGTERM, SIGINT})
        std::signal(signal, SIG_DFL); // as a program started in a terminal's foreground
    Application &app = Application::sharedApplication();
    app.quitOnTerminationSignals();
    Screen *screen = Screen::mainScreen();
    screen->showNormal();
    app.finishLaunching();
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, QLatin1String(Application::DidEnterBackgroundNotification),
        [](const Notification &) { tellParent("background"); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &observer, [holds] {
        tellParent("quitting");
        char byte = 0;
        // Reads until end of input, which never comes because the parent keeps stdin open; a read
        // that fails with -1 also keeps looping, so the quit hangs until a second signal ends the
        // process.
        while (holds && ::read(STDIN_FILENO, &byte, 1) != 0) {
        }
    });
    QLocalServer server;
    if (!server.listen(folder + QStringLiteral("/socket")))
        return;
    UserDefaults defaults(folder + QStringLiteral("/UserDefaults.ini"));
    // Set but never saved here; the parent later looks for it in the file to prove the quit wrote
    // it.
    defaults.setObject(QStringLiteral("kept"), QStringLiteral("accepted"));
    // Sent only after everything is set up, so the parent's signal always finds all of it in
    // place.
    tellParent("ready");
    QCoreApplication::exec();
}
} // namespace

// Logs every life-cycle notification by name; starts from an active application on a
// shown screen.
struct LifeCycleFixture
{
    // Owns the observer registrations; it is destroyed with the fixture.
    QObject observer;
    QStringList names;
    Application &app = Application::sharedApplication();
    Screen *screen = Screen::mainScreen();

    // The application is made active before the observers are added, so names holds only
    // notifications caused by the test itself.
    LifeCycleFixture()
    {
        screen->showNormal();
        app.finishLaunching();
        app.enterForeground();
        for (const char *name : {Application::WillResignActiveNotification, Application::DidEnterBackgroundNotification,
                                 Application::WillEnterForegroundNotification, Application::DidBecomeActiveNotification}) {
            NotificationCenter::defaultCenter().addObserver(&observer, QLatin1String(name),
                                                            [this](const Notification &n) { names << n.name; });
        }
    }

    // Brings the screen and application back to shown and foreground, so the next test starts from
    // the same state.
    ~LifeCycleFixture()
    {
        screen->showNormal();
        app.enterForeground();
    }
};

class ApplicationTest final : public QObject
{
    Q_OBJECT
private slots:
    // Minimising and hiding send the application to the background; a bare focus loss sends no
    // notification.
    void screenStateDrivesBackgroundAndForeground_data()
    {
        QTest::addColumn<QString>("away");
        QTest::addColumn<QStringList>("leaving");
        const QStringList toBackground{Application::WillResignActiveNotification,
                                       Application::DidEnterBackgroundNotification};
        QTest::newRow("minimised") << "minimise" << toBackground;
        QTest::newRow("hidden") << "hide" << toBackground;
        QTest::newRow("focus lost only") << "deactivate" << QStringList{};
    }

    void screenStateDrivesBackgroundAndForeground()
    {
        QFETCH(QString, away);
        QFETCH(QStringList, leaving);
        TestEnvironment env;
        LifeCycleFixture f;
        QCOMPARE(f.app.applicationState(), Application::State::Active);

        if (away == QLatin1String("minimise")) {
            f.screen->showMinimized();
        } else if (away == QLatin1String("hide")) {
            f.screen->hide();
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            // Sent synchronously, so the names can be checked right after the call.
            QCoreApplication::sendEvent(f.screen, &deactivate);
        }
        QCOMPARE(f.names, leaving);
        // The expected notification list being non-empty is what marks the rows that should reach
        // the background.
        const bool background = !leaving.isEmpty();
        QCOMPARE(f.app.applicationState() == Application::State::Background, background);

        f.names.clear();
        if (away == QLatin1String("deactivate")) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(f.screen, &activate);
        } else {
            f.screen->showNormal();
        }
        const QStringList back{Application::WillEnterForegroundNotification,
                               Application::DidBecomeActiveNotification};
        // Coming back produces notifications only from the background; after a focus loss alone,
        // the list stays empty, yet the state must be active.
        QCOMPARE(f.names, background ? back : QStringList{});
        QCOMPARE(f.app.applicationState(), Application::State::Active);
    }

    void raisedEventsFollowTheState()
    {
        TestEnvironment env;
        LifeCycleFixture f;
        QSignalSpy background(&f.app, &Application::didEnterBackground);
        QSignalSpy foreground(&f.app, &Application::willEnterForeground);
        QSignalSpy active(&f.app, &Application::didBecomeActive);

        // Still active here, so this emits nothing and adds no names.
        f.app.enterForeground(); // not in the background: nothing
        QCOMPARE(foreground.size(), 0);
        f.app.enterBackground();
        f.app.enterBackground(); // already there: nothing more
        // Two calls, one signal: entering the background again while already there is ignored.
        QCOMPARE(background.size(), 1);
        f.app.enterForeground();
        QCOMPARE(foreground.size(), 1);
        QCOMPARE(active.size(), 1);
        // Only the one real round trip is recorded, in this order.
        QCOMPARE(f.names, (QStringList{Application::WillResignActiveNotification,
                                       Application::DidEnterBackgroundNotification,
                                       Application::WillEnterForegroundNotification,
                                       Application::DidBecomeActiveNotification}));
    }

    // SIGTERM and Ctrl+C end a real process as closing its window does: the window goes (the
    // background event), the event loop ends (the application's quit, where the stores write what
    // they still hold) and the process's objects go with their files (a local server's socket).
    // The same signal again while it quits ends it at once. Checked in a child run of this test.
    void terminationSignalsQuitAsClosingTheWindowDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("twice");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGTERM again while quitting") << int(SIGTERM) << true;
        QTest::newRow("SIGINT again while quitting") << int(SIGINT) << true;
    }
    void terminationSignalsQuitAsClosingTheWindowDoes()
    {
        const QString childFolder = qEnvironmentVariable(kSignalChildFolder);
        // In the child, only the child run happens; the data and checks below belong to the
        // parent.
        if (!childFolder.isEmpty()) {
            runSignalChild(childFolder, qEnvironmentVariableIntValue(kSignalChildHolds) != 0);
            return;
        }
        QFETCH(int, signal);
        QFETCH(bool, twice);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess child;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        childEnv.insert(QLatin1String(kSignalChildFolder), folder.path());
        // A double-signal row makes the child hold in its quit handler.
        childEnv.insert(QLatin1String(kSignalChildHolds), twice ? QStringLiteral("1") : QStringLiteral("0"));
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Restarts this program with arguments that name this test and the current data row, so
        // the child takes the environment branch above.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QStringLiteral("ApplicationTest"),
                     QStringLiteral("terminationSignalsQuitAsClosingTheWindowDoes:") +
                         QLatin1String(QTest::currentDataTag())});
        QByteArray told;
        // Gathers output until the line appears as a whole line; the leading newline lets the
        // first line match too, so "ready\n" becomes "\nready\n". It returns false after 60 s
        // without new output.
        const auto waitFor = [&child, &told](const QByteArray &line) {
            while (!('\n' + told).contains('\n' + line + '\n')) {
                if (!child.waitForReadyRead(60000))
                    return false;
                told += child.readAllStandardOutput();
            }
            return true;
        };
        QVERIFY(waitFor("ready"));
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        if (twice) {
            QVERIFY(waitFor("quitting"));
            // The second signal arrives while the child is stuck in its quit handler, and it must
            // end the process at once.
            QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        }
        QVERIFY(child.waitForFinished(60000));
        if (twice) {
            // The process dies from the signal, so there is no exit code or output to check.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            return;
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Picks up whatever the child printed after the last wait.
        told += child.readAllStandardOutput();
        const QByteArrayList events{"ready", "background", "quitting"};
        QByteArrayList lines = told.split('\n');
        // Any other output is dropped; the three known lines must remain, in this order.
        lines.removeIf([&events](const QByteArray &line) { return !events.contains(line); });
        QCOMPARE(lines, events);
        // The socket file being gone shows that the server's objects were destroyed on the way
        // out.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("socket"))));
        QFile defaults(folder.filePath(QStringLiteral("UserDefaults.ini")));
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        // The defaults file must contain the change the child made before exec, written out during
        // the quit.
        QVERIFY(defaults.readAll().split('\n').contains("accepted=kept"));
    }

    void badgeNumber()
    {
        TestEnvironment env;
        Application &app = Application::sharedApplication();
        // Reset before the spy exists, so the spy counts only the changes below.
        app.setApplicationIconBadgeNumber(0);
        QSignalSpy changed(&app, &Application::applicationIconBadgeNumberChanged);
        app.setApplicationIconBadgeNumber(5);
        app.setApplicationIconBadgeNumber(5);
        QCOMPARE(app.applicationIconBadgeNumber(), 5);
        app.setApplicationIconBadgeNumber(0);
        // Setting 5 twice counts once; with the return to 0, that makes two changes in all.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(app.applicationIconBadgeNumber(), 0);
    }
};

REGISTER_TEST(ApplicationTest);
#include "ApplicationTest.moc"
