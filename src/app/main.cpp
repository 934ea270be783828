#include "network/AppConfig.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The arguments without the options that Qt's application object takes out of argv as it is
// made (its own, its widgets' and the X11 platform's, after "-" or "--", as Qt reads them), so
// that the command line can be read before that object, whose making needs a display, exists.
QStringList withoutQtOptions(const QStringList &arguments)
{
    // Taken with the argument after them, if any.
    static const QSet<QString> withValue = {
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),          QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("geometry"),           QStringLiteral("icon"),
        QStringLiteral("title")};
    // Taken only when an argument follows, with it.
    static const QSet<QString> withValueAfter = {
        QStringLiteral("qmljsdebugger"),   QStringLiteral("session"),            QStringLiteral("style"),
        QStringLiteral("stylesheet"),      QStringLiteral("display"),            QStringLiteral("name"),
        QStringLiteral("visual")};
    // Options without a value.
    static const QSet<QString> alone = {
        QStringLiteral("reverse"),         QStringLiteral("testability"),        QStringLiteral("widgetcount"),
        QStringLiteral("qdevel"),          QStringLiteral("nograb"),             QStringLiteral("dograb")};
    static const QStringList withJoinedValue = {QStringLiteral("qmljsdebugger="), QStringLiteral("style="),
                                                QStringLiteral("stylesheet=")};
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                             : argument.startsWith(QLatin1Char('-')) ? argument.mid(1)
                                                                     : QString();
        if (withValue.contains(name) || (withValueAfter.contains(name) && i + 1 < arguments.size()))
            ++i;
        else if (!alone.contains(name)
                 && std::none_of(withJoinedValue.cbegin(), withJoinedValue.cend(),
                                 [&name](const QString &prefix) { return name.startsWith(prefix); }))
            kept.append(argument);
    }
    return kept;
}

// The options of Qt's that --help-all lists after the program's own, in Qt's words.
QList<QCommandLineOption> qtOptionsOfHelpAll()
{
    return {
        {QStringLiteral("qmljsdebugger"),
         QStringLiteral("Activates the QML/JS debugger with a specified port. The value must be of format "
                        "port:1234[,block]. \"block\" makes the application wait for a connection."),
         QStringLiteral("value")},
        {QStringLiteral("platform"),
         QStringLiteral("QPA plugin. See QGuiApplication documentation for available options for each plugin."),
         QStringLiteral("platformName[:options]")},
        {QStringLiteral("platformpluginpath"), QStringLiteral("Path to the platform plugins."),
         QStringLiteral("path")},
        {QStringLiteral("platformtheme"), QStringLiteral("Platform theme."), QStringLiteral("theme")},
        {QStringLiteral("plugin"), QStringLiteral("Additional plugins to load, can be specified multiple times."),
         QStringLiteral("plugin")},
        {QStringLiteral("qwindowgeometry"),
         QStringLiteral("Window geometry for the main window, using the X11-syntax, like 100x100+50+50."),
         QStringLiteral("geometry")},
        {QStringLiteral("qwindowicon"), QStringLiteral("Default window icon."), QStringLiteral("icon")},
        {QStringLiteral("qwindowtitle"), QStringLiteral("Title of the first window."), QStringLiteral("title")},
        {QStringLiteral("reverse"),
         QStringLiteral("Sets the application's layout direction to Qt::RightToLeft (debugging helper).")},
        {QStringLiteral("session"), QStringLiteral("Restores the application from an earlier session."),
         QStringLiteral("session")},
    };
}
} // namespace

int main(int argc, char **argv)
{
    Application::failWritesPastFileSizeLimit();
    QApplication::setApplicationName(QStringLiteral("member-client"));
    QApplication::setOrganizationName(QStringLiteral("member-client"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Member client of the payment-order platform"));
    const QCommandLineOption help = parser.addHelpOption();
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

    // Help and a wrong option are answered before the application object exists (making it
    // needs a display), as QCommandLineParser::process answers them once it does.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!arguments.isEmpty()) {
        if (!parser.parse(withoutQtOptions(arguments))) {
            std::fputs(qPrintable(QApplication::applicationName() + QLatin1String(": ") + parser.errorText()
                                  + QLatin1Char('\n')),
                       stderr);
            return EXIT_FAILURE;
        }
        const bool helpAll = parser.isSet(QStringLiteral("help-all"));
        if (parser.isSet(help) || helpAll) {
            if (helpAll)
                parser.addOptions(qtOptionsOfHelpAll());
            QString text = parser.helpText();
            // Without the application object the parser does not know the program's path.
            const QLatin1String unknownProgram("<executable_name>");
            const qsizetype at = text.indexOf(unknownProgram);
            if (at >= 0)
                text.replace(at, unknownProgram.size(), arguments.constFirst());
            std::fputs(qPrintable(text), stdout);
            return EXIT_SUCCESS;
        }
    }

    QApplication app(argc, argv);
    // Read again as Qt left argv: the options it took on this platform are gone, and the rest
    // is read as it always was.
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
