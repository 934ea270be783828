#include "ClientRun.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/PhoneFont.h"
#include "platform/Screen.h"
#include "store/MessageModel.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

namespace {

// Set in a child run of this program: it prints Qt's own --help-all (see initTestCase).
const char kQtHelpAllChild[] = "MEMBER_CLIENT_TEST_QT_HELP_ALL";

struct EndedRun
{
    bool ended = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    QByteArray report() const
    {
        const QString end = !ended ? QStringLiteral("still running")
                            : exitStatus == QProcess::CrashExit ? QStringLiteral("killed by signal %1").arg(exitCode)
                                                                : QStringLiteral("exited with %1").arg(exitCode);
        return (end + QStringLiteral("; stdout:\n") + QString::fromUtf8(output) + QStringLiteral("stderr:\n")
                + QString::fromUtf8(errors))
            .toUtf8();
    }
};

enum class RunDisplay {
    None,      // none named, and the X11 platform asked for, which then cannot start (its plugin aborts)
    Offscreen, // Qt's offscreen platform
};

// A program started and left to end by itself, within 2 minutes, in a home folder of its own
// (where the client's default data and keychain folders lie, and its working folder), with the
// environment given set beside the suite's (a null value unsets a variable).
EndedRun runToEnd(const QString &program, const QStringList &arguments, RunDisplay display, const QString &home,
                  const QHash<QString, QString> &variables = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       display == RunDisplay::None ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    for (auto variable = variables.cbegin(); variable != variables.cend(); ++variable) {
        if (variable.value().isNull())
            environment.remove(variable.key());
        else
            environment.insert(variable.key(), variable.value());
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(program, arguments);
    EndedRun run;
    run.ended = process.waitForFinished(120000);
    if (!run.ended)
        process.kill();
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// The home folder and the runtime folder (XDG_RUNTIME_DIR, which Qt's application object asks
// for) of one run, in the test's environment; both empty.
struct RunFolders
{
    explicit RunFolders(const TestEnvironment &env)
        : home(env.root() + QStringLiteral("/home"))
        , runtime(env.root() + QStringLiteral("/runtime"))
    {
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
    }
    QHash<QString, QString> environment() const { return {{QStringLiteral("XDG_RUNTIME_DIR"), runtime}}; }
    bool homeIsEmpty() const
    {
        return QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
    }

    QString home;
    QString runtime;
};

EndedRun runWithoutDisplay(const QStringList &arguments, const RunFolders &folders,
                           QHash<QString, QString> variables = {})
{
    variables.insert(folders.environment());
    return runToEnd(QStringLiteral(MEMBER_CLIENT_BINARY), arguments, RunDisplay::None, folders.home, variables);
}

// The options a help text lists, as written in its first column ("--data-dir <dir>").
QStringList listedOptions(const QStringList &lines)
{
    static const QRegularExpression option(QStringLiteral("^  (-\\S+(?: \\S+)*)(?:  |$)"));
    QStringList listed;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = option.match(line);
        if (match.hasMatch())
            listed.append(match.captured(1));
    }
    return listed;
}

int folderModeOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

class ClientProcessTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A child run of this program: Qt's own --help-all, as an application object of Qt's
        // lists its options, for the test that compares the client's with it.
        if (qEnvironmentVariableIsSet(kQtHelpAllChild)) {
            QCommandLineParser parser;
            parser.addHelpOption();
            parser.process(QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--help-all")});
        }
    }

    void aFileSizeLimitFailsWritesNotTheClient_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("1 MiB: the phone font's faces do not fit, the store does") << qint64(1024 * 1024);
        QTest::newRow("nothing fits") << qint64(0);
    }
    // Under a file-size limit (ulimit -f) a write past it fails as one on a full disk does,
    // and each store goes on as it does there: the client listens, takes a push, stores it
    // where the store fits, quits when asked, and says in one line per face that the phone
    // font's cache (some 16 MB a face, made anew in an empty cache folder) cannot be written.
    void aFileSizeLimitFailsWritesNotTheClient()
    {
        QFETCH(qint64, limit);
        TestEnvironment env;
        const QString cacheHome = env.root() + QStringLiteral("/cache");
        QVERIFY(QDir().mkpath(cacheHome));
        ClientRun client({env.dataDir(), env.keychainDir(), cacheHome, rlim_t(limit), {}, {}});
        QVERIFY2(client.waitForLine(QRegularExpression(QStringLiteral("^client\\.platform\\.push: push payloads on "))),
                 client.report().constData());

        QVERIFY(client.sendPushLines(R"({"theAssociatedType":8,"theAssociatedId":"5","body":{"sourceMemberId":"M1"}})"
                                     "\nnot json\n"));
        QVERIFY2(client.waitForLine(QRegularExpression(QStringLiteral("^client\\.shell: push payload dropped: not JSON$"))),
                 client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());

        const QRegularExpression face(QStringLiteral(
            "^client\\.platform\\.font: the face .+ cannot be written \\((.+)\\); this launch draws it from memory$"));
        const QStringList faceLines = client.linesMatching(face);
        // Faces are made only from the installed CJK family, as this program's own screen shows.
        Screen::mainScreen();
        const bool facesMade = PhoneFont::family() == QLatin1String(PhoneFont::kFamily);
        QVERIFY2(!facesMade || !faceLines.isEmpty(), client.report().constData());
        for (const QString &line : faceLines)
            QCOMPARE(face.match(line).captured(1), QStringLiteral("File too large"));
        if (limit > 0) {
            const QList<MessageModel> rows = TakeOverOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(
                QStringLiteral("M1"));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().theChildOrderId(), QStringLiteral("5"));
        }
    }

    void foldersGivenToTheClientKeepTheirModes_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("given folders of 0775 and 1777") << true;
        QTest::newRow("missing, below a missing folder") << false;
    }
    // The folders named by --data-dir and --keychain-dir keep the mode they had (one may be
    // shared: a group's folder, or /tmp); those the client makes, with any missing folder above
    // them, are 0700, and its files 0600, whatever the mask the client was started with.
    void foldersGivenToTheClientKeepTheirModes()
    {
        QFETCH(bool, given);
        TestEnvironment env;
        const QString above = env.root() + QStringLiteral("/run");
        const QString data = above + QStringLiteral("/data");
        const QString keychain = above + QStringLiteral("/keychain");
        if (given) {
            QVERIFY(QDir().mkpath(data) && QDir().mkpath(keychain));
            QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0775), 0);
            QCOMPARE(::chmod(QFile::encodeName(keychain).constData(), 01777), 0);
        }
        ClientRun client({data, keychain, QString(), RLIM_INFINITY, {QStringLiteral("--quit-after-first-paint")}, {}});
        QVERIFY2(client.waitForEnd(), client.report().constData());

        QCOMPARE(folderModeOf(data), given ? 0775 : 0700);
        QCOMPARE(folderModeOf(keychain), given ? 01777 : 0700);
        if (!given)
            QCOMPARE(folderModeOf(above), 0700);
        QCOMPARE(folderModeOf(data + QStringLiteral("/Caches")), 0700);
        QCOMPARE(folderModeOf(data + QStringLiteral("/UserDefaults.ini")), 0600);
    }

    void helpNeedsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("qtOptionsListed");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << false;
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << true;
        QTest::newRow("after Qt's own options and a folder")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--reverse"),
                           QStringLiteral("-qwindowgeometry"), QStringLiteral("100x100"),
                           QStringLiteral("--data-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--help")}
            << false;
        // Whether an option the client does not know is Qt's only Qt can tell, on a display.
        QTest::newRow("beside an option the client does not know")
            << QStringList{QStringLiteral("--help"), QStringLiteral("-x")} << false;
        QTest::newRow("-h after Qt's -stylesheet, which holds an h")
            << QStringList{QStringLiteral("-stylesheet"), QStringLiteral("x"), QStringLiteral("-h")} << false;
        // The help is the answer whatever else the line holds, a wrong value of the client's own too.
        QTest::newRow("--help beside an empty folder")
            << QStringList{QStringLiteral("--help"), QStringLiteral("--keychain-dir=")} << false;
        QTest::newRow("--help before an empty folder")
            << QStringList{QStringLiteral("--help"), QStringLiteral("--data-dir=")} << false;
        QTest::newRow("-h after a value where none is taken")
            << QStringList{QStringLiteral("--quit-after-first-paint=yes"), QStringLiteral("-h")} << false;
        QTest::newRow("-h after a folder missing its value")
            << QStringList{QStringLiteral("-h"), QStringLiteral("--data-dir")} << false;
        QTest::newRow("--help after a device as the data folder")
            << QStringList{QStringLiteral("--data-dir=/dev/null"), QStringLiteral("--help")} << false;
        QTest::newRow("--help-all beside an empty name")
            << QStringList{QStringLiteral("--push-socket="), QStringLiteral("--help-all")} << true;
    }
    // Without any display the usage is printed and the program ends with 0: the command line
    // is read before anything needs one. --help-all lists Qt's options after the program's own.
    void helpNeedsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, qtOptionsListed);
        TestEnvironment env;
        const RunFolders folders(env);
        const EndedRun run = runWithoutDisplay(arguments, folders);
        QVERIFY2(run.ended && run.exitStatus == QProcess::NormalExit && run.exitCode == 0, run.report().constData());
        QVERIFY2(run.errors.isEmpty(), run.report().constData());

        const QStringList lines = QString::fromLocal8Bit(run.output).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("Usage: " MEMBER_CLIENT_BINARY " [options]"));
        const QStringList listed = listedOptions(lines);
        for (const char *option : {"-h, --help", "--help-all", "--base-url <url>", "--data-dir <dir>",
                                   "--keychain-dir <dir>", "--push-socket <name>", "--quit-after-first-paint"})
            QVERIFY2(listed.contains(QLatin1String(option)), run.report().constData());
        QCOMPARE(listed.contains(QStringLiteral("--platform <platformName[:options]>")), qtOptionsListed);
        QCOMPARE(listed.contains(QStringLiteral("--reverse")), qtOptionsListed);
        QVERIFY(folders.homeIsEmpty());
    }

    void helpAllListsQtsOptionsAsQtDoes_data()
    {
        QTest::addColumn<QString>("session");
        QTest::newRow("an X11 session") << QStringLiteral("x11");
        QTest::newRow("a Wayland session") << QStringLiteral("wayland");
        QTest::newRow("no session named") << QString();
    }
    // --help-all, without a display, lists after the client's own options exactly what Qt's own
    // application object lists, in its words: xcb's -display, -geometry and -title too in an
    // X11 session, where an X11 program takes them.
    void helpAllListsQtsOptionsAsQtDoes()
    {
        QFETCH(QString, session);
        TestEnvironment env;
        const RunFolders folders(env);
        QHash<QString, QString> variables = folders.environment();
        variables.insert(QStringLiteral("XDG_SESSION_TYPE"), session);
        const EndedRun client = runWithoutDisplay({QStringLiteral("--help-all")}, folders, variables);
        QVERIFY2(client.ended && client.exitStatus == QProcess::NormalExit && client.exitCode == 0,
                 client.report().constData());
        QVERIFY2(client.errors.isEmpty(), client.report().constData());

        variables.insert(QString::fromLatin1(kQtHelpAllChild), QStringLiteral("1"));
        const EndedRun qt = runToEnd(QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("-class"), QStringLiteral("ClientProcessTest")}, RunDisplay::Offscreen,
                                     folders.home, variables);
        QVERIFY2(qt.ended && qt.exitStatus == QProcess::NormalExit && qt.exitCode == 0, qt.report().constData());

        // Qt's part of its list: what follows its help options (lines are matched whole).
        const QStringList qtLines = QString::fromLocal8Bit(qt.output).split(QLatin1Char('\n'));
        const qsizetype helpAll = qtLines.indexOf(QRegularExpression(QStringLiteral("  --help-all .*")));
        QVERIFY2(helpAll > 0, qt.report().constData());
        const qsizetype first = qtLines.indexOf(QRegularExpression(QStringLiteral("  -.*")), helpAll + 1);
        QVERIFY2(first > helpAll, qt.report().constData());
        const QStringList qtsOwn = qtLines.mid(first);
        const QStringList clientLines = QString::fromLocal8Bit(client.output).split(QLatin1Char('\n'));
        QCOMPARE(clientLines.mid(clientLines.size() - qtsOwn.size()), qtsOwn);
        const QStringList listed = listedOptions(clientLines);
        QCOMPARE(listed.indexOf(QStringLiteral("--quit-after-first-paint")),
                 listed.size() - listedOptions(qtsOwn).size() - 1);

        for (const char *option : {"--platform <platformName[:options]>", "--reverse", "--qmljsdebugger <value>"})
            QVERIFY2(listed.contains(QLatin1String(option)), client.report().constData());
        for (const char *option : {"--display <display>", "--geometry <geometry>", "--title <title>"})
            QCOMPARE(listed.contains(QLatin1String(option)), session == QLatin1String("x11"));
    }

    void aWrongOptionNeedsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("a folder missing") << QStringList{QStringLiteral("--data-dir")}
                                          << QStringLiteral("Missing value after '--data-dir'.");
        QTest::newRow("a keychain folder missing, after Qt's options")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--keychain-dir")}
            << QStringLiteral("Missing value after '--keychain-dir'.");
        QTest::newRow("--data-dir=") << QStringList{QStringLiteral("--data-dir=")}
                                     << QStringLiteral("Empty value after '--data-dir'.");
        QTest::newRow("--data-dir \"\"") << QStringList{QStringLiteral("--data-dir"), QString()}
                                         << QStringLiteral("Empty value after '--data-dir'.");
        QTest::newRow("--keychain-dir=") << QStringList{QStringLiteral("--keychain-dir=")}
                                         << QStringLiteral("Empty value after '--keychain-dir'.");
        QTest::newRow("--push-socket=") << QStringList{QStringLiteral("--push-socket=")}
                                        << QStringLiteral("Empty value after '--push-socket'.");
        QTest::newRow("--base-url=") << QStringList{QStringLiteral("--base-url=")}
                                     << QStringLiteral("Empty value after '--base-url'.");
        QTest::newRow("an empty name after a folder that would be made")
            << QStringList{QStringLiteral("--data-dir"), QStringLiteral("data"), QStringLiteral("--keychain-dir"),
                           QStringLiteral("keychain"), QStringLiteral("--push-socket"), QString()}
            << QStringLiteral("Empty value after '--push-socket'.");
        QTest::newRow("--help as the value of a folder")
            << QStringList{QStringLiteral("--data-dir"), QStringLiteral("--help"),
                           QStringLiteral("--keychain-dir=")}
            << QStringLiteral("Empty value after '--keychain-dir'.");
        QTest::newRow("a value where none is taken") << QStringList{QStringLiteral("--quit-after-first-paint=yes")}
                                                     << QStringLiteral("Unexpected value after '--quit-after-first-paint'.");
        QTest::newRow("--help with a value") << QStringList{QStringLiteral("--help=me")}
                                             << QStringLiteral("Unexpected value after '--help'.");
    }
    // Without any display a wrong value of one of the client's own options is named on stderr
    // and the program ends with 1, having made and read nothing: no data or keychain folder,
    // the default ones under the home folder included.
    void aWrongOptionNeedsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        TestEnvironment env;
        const RunFolders folders(env);
        const EndedRun run = runWithoutDisplay(arguments, folders);
        QVERIFY2(run.ended && run.exitStatus == QProcess::NormalExit && run.exitCode == 1, run.report().constData());
        QVERIFY2(run.output.isEmpty(), run.report().constData());
        QCOMPARE(QString::fromLocal8Bit(run.errors), QStringLiteral("member-client: ") + error + QLatin1Char('\n'));
        QVERIFY(folders.homeIsEmpty());
    }

    void aDataFolderThatCannotBeOneIsAWrongValue_data()
    {
        QTest::addColumn<QString>("given"); // below the test's folder
        QTest::newRow("a regular file") << QStringLiteral("/notes.txt");
        QTest::newRow("a folder below a regular file") << QStringLiteral("/notes.txt/data");
        QTest::newRow("a FIFO") << QStringLiteral("/fifo");
    }
    // A data folder that cannot be one (a file stands at it or above it) is a wrong value, as an
    // empty one is: named on stderr, status 1, without any display, nothing made or changed.
    void aDataFolderThatCannotBeOneIsAWrongValue()
    {
        QFETCH(QString, given);
        TestEnvironment env;
        const RunFolders folders(env);
        QFile notes(env.root() + QStringLiteral("/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes\n") == 6);
        notes.close();
        QCOMPARE(::mkfifo(QFile::encodeName(env.root() + QStringLiteral("/fifo")).constData(), 0600), 0);
        const QStringList before = QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const EndedRun run = runWithoutDisplay({QStringLiteral("--data-dir"), env.root() + given}, folders);
        QVERIFY2(run.ended && run.exitStatus == QProcess::NormalExit && run.exitCode == 1,
                 run.report().constData());
        QVERIFY2(run.output.isEmpty(), run.report().constData());
        QCOMPARE(QString::fromLocal8Bit(run.errors),
                 QStringLiteral("member-client: Not a folder after '--data-dir': '%1'.\n")
                     .arg(env.root() + given));
        QVERIFY(folders.homeIsEmpty());
        QCOMPARE(QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QCOMPARE(notes.readAll(), QByteArray("notes\n"));
    }

    void whatFollowsTwoDashesIsNoOptionOfTheClients_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("an empty folder") << QStringList{QStringLiteral("--"), QStringLiteral("--data-dir=")};
        QTest::newRow("-h") << QStringList{QStringLiteral("--"), QStringLiteral("-h")};
    }
    // After "--" nothing is read as one of the client's options, early or late: the client runs,
    // prints no help and names no wrong value, and quits when asked.
    void whatFollowsTwoDashesIsNoOptionOfTheClients()
    {
        QFETCH(QStringList, arguments);
        TestEnvironment env;
        ClientRun client({env.dataDir(), env.keychainDir(), QString(), RLIM_INFINITY, arguments, {}});
        QVERIFY2(client.waitForLine(
                     QRegularExpression(QStringLiteral("^client\\.platform\\.push: push payloads on "))),
                 client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());
        QVERIFY2(
            client.linesMatching(QRegularExpression(QStringLiteral("^Usage:|^member-client: "))).isEmpty(),
            client.report().constData());
    }

    void anOptionNoneTakesIsNamedOnceQtHasTakenItsOwn_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << QStringList{QStringLiteral("--bogus")} << QStringLiteral("Unknown option 'bogus'.");
        QTest::newRow("no --version") << QStringList{QStringLiteral("--version")}
                                      << QStringLiteral("Unknown option 'version'.");
        QTest::newRow("-help, which is no --help") << QStringList{QStringLiteral("-x"), QStringLiteral("-help")}
                                       << QStringLiteral("Unknown options: x, e, l, p.");
        QTest::newRow("-? (Qt's help only on Windows)") << QStringList{QStringLiteral("-?")}
                                                        << QStringLiteral("Unknown option '?'.");
        QTest::newRow("after Qt's own options") << QStringList{QStringLiteral("-reverse"), QStringLiteral("-qdebug"),
                                                               QStringLiteral("--data-dir"), QStringLiteral("data"),
                                                               QStringLiteral("--bogus")}
                                                << QStringLiteral("Unknown option 'bogus'.");
    }
    // An option that neither Qt nor the client takes is named on stderr once Qt has taken its
    // own (which needs a display: here Qt's offscreen platform), and the program ends with 1,
    // having made nothing.
    void anOptionNoneTakesIsNamedOnceQtHasTakenItsOwn()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        TestEnvironment env;
        const RunFolders folders(env);
        const EndedRun run = runToEnd(QStringLiteral(MEMBER_CLIENT_BINARY), arguments, RunDisplay::Offscreen,
                                      folders.home, folders.environment());
        QVERIFY2(run.ended && run.exitStatus == QProcess::NormalExit && run.exitCode == 1, run.report().constData());
        QVERIFY2(run.output.isEmpty(), run.report().constData());
        QCOMPARE(QString::fromLocal8Bit(run.errors), QStringLiteral("member-client: ") + error + QLatin1Char('\n'));
        QVERIFY(folders.homeIsEmpty());
    }

    void qtsOwnOptionsAreQts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-qdebug, obsolete, which Qt still takes") << QStringList{QStringLiteral("-qdebug")};
        QTest::newRow("-stylesheet, which holds an h") << QStringList{QStringLiteral("-stylesheet"), QStringLiteral("x")};
        QTest::newRow("-reverse and -qwindowtitle")
            << QStringList{QStringLiteral("-reverse"), QStringLiteral("-qwindowtitle"), QStringLiteral("t")};
    }
    // Qt's own options (those it reads on this platform) are Qt's: the client runs with them,
    // prints no help, and quits when asked.
    void qtsOwnOptionsAreQts()
    {
        QFETCH(QStringList, arguments);
        TestEnvironment env;
        ClientRun client({env.dataDir(), env.keychainDir(), QString(), RLIM_INFINITY, arguments, {}});
        QVERIFY2(client.waitForLine(QRegularExpression(QStringLiteral("^client\\.platform\\.push: push payloads on "))),
                 client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());
        QVERIFY2(client.linesMatching(QRegularExpression(QStringLiteral("^Usage:|: Unknown option"))).isEmpty(),
                 client.report().constData());
    }
};

REGISTER_TEST(ClientProcessTest);
#include "ClientProcessTest.moc"
