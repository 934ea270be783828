#include "network/AppConfig.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {
// For the launch benchmark: once the login form has painted, say so on stdout and quit.
class FirstPaintWatcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint
            && watched->objectName() == QLatin1String("loginContentView")) {
            m_seen = true;
            // Reported as the login form's first paint begins, with the processor time spent so
            // far (a figure that other load on the machine hardly moves); the program then ends.
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("first-paint cpu-ms=%.3f\n", double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return false;
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    Application::failWritesPastFileSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("member-client"));
    QApplication::setOrganizationName(QStringLiteral("member-client"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Member client of the payment-order platform"));
    parser.addHelpOption();
    const QCommandLineOption baseUrl(QStringLiteral("base-url"), QStringLiteral("Service base address."),
                                     QStringLiteral("url"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Data folder (Documents, Caches, settings.ini)."),
                                     QStringLiteral("dir"));
    const QCommandLineOption keychainDir(QStringLiteral("keychain-dir"),
                                         QStringLiteral("Folder of the keychain file."), QStringLiteral("dir"));
    const QCommandLineOption pushSocket(QStringLiteral("push-socket"),
                                       QStringLiteral("Local socket name on which push payloads arrive."),
                                       QStringLiteral("name"));
    const QCommandLineOption quitAfterFirstPaint(
        QStringLiteral("quit-after-first-paint"),
        QStringLiteral("Print \"first-paint\" and the processor time so far once the login screen has painted, "
                       "then quit (benchmarks)."));
    parser.addOptions({baseUrl, dataDir, keychainDir, pushSocket, quitAfterFirstPaint});
    parser.process(app);

    if (parser.isSet(dataDir))
        Paths::setDataDir(parser.value(dataDir));
    if (parser.isSet(keychainDir))
        Paths::setKeychainDir(parser.value(keychainDir));
    AppConfig::registerDefaults();
    Settings::load();
    if (parser.isSet(baseUrl))
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), parser.value(baseUrl));
    if (parser.isSet(pushSocket))
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), parser.value(pushSocket));

    if (parser.isSet(quitAfterFirstPaint) || qEnvironmentVariableIsSet("MEMBER_CLIENT_QUIT_AFTER_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintWatcher(&app));

    Screen *screen = Screen::mainScreen();
    screen->setScreenSize(QSize(Screen::kDefaultWidth, Screen::kDefaultHeight));
    screen->setWindowTitle(QStringLiteral("member-client"));

    AppDelegate delegate;
    Application &application = Application::sharedApplication();
    application.quitOnTerminationSignals();
    QObject::connect(&application, &Application::didFinishLaunching, &delegate,
                     [&delegate] { delegate.didFinishLaunchingWithOptions(); });
    screen->show();
    application.finishLaunching();
    return app.exec();
}
