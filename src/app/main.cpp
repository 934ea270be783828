#include "network/AppConfig.h"
#include "platform/AlreadyRunningNotice.h"
#include "platform/Application.h"
#include "platform/DataFolderLock.h"
#include "platform/ForegroundRequests.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sys/stat.h>

namespace {
// For the launch benchmark: once the login form (or a second launch's notice) has painted, say
// so on stdout and quit.
class FirstPaintWatcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint
            && (watched->objectName() == QLatin1String("loginContentView")
                || watched->objectName() == QLatin1String("alreadyRunningNotice"))) {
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

// The arguments that are the client's own options, with their values, in their order: what can
// be read before the application object exists (making it needs a display). The rest is left
// to Qt, which takes its own options out of argv as that object is made; compacted short
// options ("-stylesheet" holds an "h") are never taken for the client's. A help option is the
// answer whatever else the line holds: where there is one, the help options alone are kept.
QStringList clientOwnArguments(const QStringList &arguments, const QList<QCommandLineOption> &own)
{
    QHash<QString, bool> takesValue;
    for (const QCommandLineOption &option : own) {
        for (const QString &name : option.names()) {
            if (name.size() > 1)
                takesValue.insert(name, !option.valueName().isEmpty());
        }
    }
    QStringList kept = arguments.mid(0, 1);
    QStringList help = kept;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // After "--" every argument is a positional one, as QCommandLineParser reads it.
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help") ||
            argument == QLatin1String("--help-all")) {
            help.append(argument);
            continue;
        }
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        const auto found = takesValue.constFind(argument.mid(2).section(QLatin1Char('='), 0, 0));
        if (found == takesValue.cend())
            continue;
        kept.append(argument);
        // The value follows as the next argument, whatever it looks like, as the parser takes it.
        if (*found && !argument.contains(QLatin1Char('=')) && i + 1 < arguments.size())
            kept.append(arguments.at(++i));
    }
    return help.size() > 1 ? help : kept;
}

// A path at which no folder can be: a file (or anything else) stands there or above it.
bool holdsNoFolder(const QByteArray &path)
{
    struct stat status;
    if (::stat(path.constData(), &status) == 0)
        return !S_ISDIR(status.st_mode);
    return errno == ENOTDIR;
}

// A second launch on a data folder in use: the running client comes to the front, or, where it
// cannot be asked or does not come, a notice says on screen that it runs. This one then ends,
// having changed nothing in the folder.
int endSecondLaunch(const DataFolderLock &folderLock)
{
    const ForegroundRequests::Answer answer = ForegroundRequests::askHolder(folderLock);
    folderLock.sayInUse(answer.said);
    if (!answer.front) {
        AlreadyRunningNotice notice;
        notice.show();
        QApplication::exec(); // until the notice closes
    }
    return EXIT_FAILURE;
}

void sayWrongOption(const QString &error)
{
    std::fputs(qPrintable(QApplication::applicationName() + QLatin1String(": ") + error + QLatin1Char('\n')), stderr);
}

// Says nothing: the application object made only to list Qt's options has nothing to report.
void quietMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
}
} // namespace

int main(int argc, char **argv)
{
    // Made first, so that it goes last: every static made after it (the user defaults, the
    // store) is gone, its files written and closed, before the folder is let go.
    static std::optional<DataFolderLock> heldFolder;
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

    // Help and a wrong value of the client's own options are answered before the application
    // object exists (making it needs a display), as QCommandLineParser::process answers them
    // once it does; every other command line is Qt's to read first. Read by their bytes (Latin-1:
    // a character each), so a folder keeps the name it was given, UTF-8 or not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLatin1(argv[i]));
    QByteArray dataDirName;
    if (!arguments.isEmpty()) {
        const QList<QCommandLineOption> own = {help, QCommandLineOption(QStringLiteral("help-all"), QString()),
                                               baseUrl, dataDir, keychainDir, pushSocket, quitAfterFirstPaint};
        if (!parser.parse(clientOwnArguments(arguments, own))) {
            sayWrongOption(parser.errorText());
            return EXIT_FAILURE;
        }
        // A folder or name left empty (a script's unset variable) would quietly mean the default.
        for (const QCommandLineOption &option : {baseUrl, dataDir, keychainDir, pushSocket}) {
            if (parser.values(option).contains(QString())) {
                sayWrongOption(QStringLiteral("Empty value after '--%1'.").arg(option.names().constFirst()));
                return EXIT_FAILURE;
            }
        }
        if (parser.isSet(help)) {
            QString text = parser.helpText();
            // Without the application object the parser does not know the program's path.
            const QLatin1String unknownProgram("<executable_name>");
            const qsizetype at = text.indexOf(unknownProgram);
            if (at >= 0)
                text.replace(at, unknownProgram.size(), QString::fromLocal8Bit(argv[0]));
            std::fputs(qPrintable(text), stdout);
            return EXIT_SUCCESS;
        }
        if (parser.isSet(QStringLiteral("help-all"))) {
            // Qt's own options are listed by its application object, as they are on the platform
            // the program would run on (X11's too in an X11 session): made here on the platform
            // that needs no display, only to print them.
            char platformOption[] = "-platform";
            char offscreen[] = "offscreen";
            char helpAllOption[] = "--help-all";
            char *helpArgv[] = {argv[0], platformOption, offscreen, helpAllOption, nullptr};
            int helpArgc = 4;
            qInstallMessageHandler(quietMessage);
            QApplication helpApplication(helpArgc, helpArgv);
            parser.process(helpApplication); // prints the help and ends the program
            return EXIT_SUCCESS;
        }
        // A data folder that cannot be one is as wrong a value as an empty one: the run would
        // keep everything in memory.
        dataDirName = parser.value(dataDir).toLatin1();
        if (parser.isSet(dataDir) && holdsNoFolder(dataDirName)) {
            sayWrongOption(
                QStringLiteral("Not a folder after '--data-dir': '%1'.").arg(QFile::decodeName(dataDirName)));
            return EXIT_FAILURE;
        }
    }

    QApplication app(argc, argv);
    // Read again as Qt left argv: the options it took on this platform are gone, and the rest
    // is read as it always was.
    parser.process(app);

    if (parser.isSet(dataDir))
        Paths::setDataDir(dataDirName); // as read above, by its bytes
    if (parser.isSet(keychainDir))
        Paths::setKeychainDir(parser.value(keychainDir));
    // The data folder is this run's alone from before anything in it is read or made. Held until
    // the process ends: the store closes its file as static objects go, after main() returns.
    const DataFolderLock &folderLock = heldFolder.emplace(Paths::dataDirName());
    if (parser.isSet(quitAfterFirstPaint) || qEnvironmentVariableIsSet("MEMBER_CLIENT_QUIT_AFTER_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintWatcher(&app));
    if (folderLock.state() == DataFolderLock::State::InUse)
        return endSecondLaunch(folderLock);
    if (!folderLock.beginRun())
        return EXIT_FAILURE;
    // From here a second launch on the folder brings this one to the front (once the event loop runs).
    const ForegroundRequests foregroundRequests(folderLock);
    AppConfig::registerDefaults();
    Settings::load();
    if (parser.isSet(baseUrl))
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), parser.value(baseUrl));
    if (parser.isSet(pushSocket))
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), parser.value(pushSocket));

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
