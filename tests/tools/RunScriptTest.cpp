#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#ifndef RUN_SCRIPT
#error "RUN_SCRIPT names scripts/run, RUN_BUILD_DIR the build folder of its programs"
#endif

namespace {
bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && file.setPermissions(permissions);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint64 inodeOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

// The programs a process started that run now: their process ids by the program each runs.
QHash<QString, qint64> childrenOf(qint64 parent)
{
    QHash<QString, qint64> children;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after.at(1).toLongLong() == parent)
            children.insert(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process)), process.toLongLong());
    }
    return children;
}

// The descriptors of a process that lead to a file (the device and inode a stat of the file gives).
QStringList descriptorsOf(qint64 process, const QString &file)
{
    struct stat wanted;
    if (::stat(QFile::encodeName(file).constData(), &wanted) != 0)
        return {QStringLiteral("no ") + file};
    QStringList found;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(process);
    for (const QString &fd : QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat status;
        if (::stat(QFile::encodeName(folder + QLatin1Char('/') + fd).constData(), &status) == 0
            && status.st_dev == wanted.st_dev && status.st_ino == wanted.st_ino)
            found << fd;
    }
    return found;
}

// A copy of the source tree's scripts folder under `dir`, its scripts/setup and scripts/build
// only noting in `calls` that they were called, and a runtime folder of mode 0700 beside it.
bool makeScriptTree(const QTemporaryDir &dir, const QString &calls)
{
    const QString tree = dir.filePath(QStringLiteral("tree"));
    const QString runtimeDir = dir.filePath(QStringLiteral("runtime"));
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    bool made = dir.isValid() && QDir().mkpath(tree + QStringLiteral("/scripts")) && QDir().mkpath(runtimeDir)
                && QFile::setPermissions(runtimeDir, executable)
                && writeFile(tree + QStringLiteral("/scripts/run"), readFile(QStringLiteral(RUN_SCRIPT)), executable);
    for (const QString &name : {QStringLiteral("setup"), QStringLiteral("build")})
        made = made
               && writeFile(tree + QStringLiteral("/scripts/") + name,
                            "#!/bin/sh\necho " + name.toUtf8() + " >>'" + QFile::encodeName(calls) + "'\n", executable);
    return made;
}

// scripts/run as a member starts it, from a copy of the source tree's scripts folder in which
// scripts/setup and scripts/build only note that they were called (nothing is installed or
// built): its BUILD_DIR is the build folder of these tests, whose member-client and
// sample-service it starts, the client on the offscreen platform.
class ScriptRun final
{
public:
    ScriptRun(const QString &tree, const QString &runDir, const QString &runtimeDir, const QString &pushSocket)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":offscreen")); // checked, never opened
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.*=false"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        environment.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(RUN_BUILD_DIR));
        environment.insert(QStringLiteral("RUN_DIR"), runDir);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(tree + QStringLiteral("/scripts/run"), {QStringLiteral("--push-socket"), pushSocket});
    }
    ~ScriptRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // A hang-up ends the client and the service with the script.
            ::kill(pid_t(m_process.processId()), SIGHUP);
            if (!m_process.waitForFinished(60000))
                m_process.kill();
        }
    }
    ScriptRun(const ScriptRun &) = delete;
    ScriptRun &operator=(const ScriptRun &) = delete;

    bool waitForOutput(const QByteArray &text)
    {
        const bool ended = QTest::qWaitFor(
            [&] { return output().contains(text) || m_process.state() == QProcess::NotRunning; }, 120000);
        return ended && output().contains(text);
    }
    // True once the script has ended by itself with that status.
    bool waitForEnd(int status)
    {
        static_cast<void>(m_process.waitForFinished(120000));
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == status;
    }
    bool hangUp() { return ::kill(pid_t(m_process.processId()), SIGHUP) == 0; }
    QByteArray output() { return m_output += m_process.readAll(); }
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_output;
};
} // namespace

class RunScriptTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // scripts/run started again on a run folder in use finds the first there before it installs,
    // builds or writes anything: it says so in one line and ends with status 1. The first's
    // settings are as it wrote them, its service's log only ever grew (no bytes cut, none
    // zeroed), and the first runs on until it is hung up.
    void aSecondRunLeavesTheFirstAlone()
    {
        QTemporaryDir dir;
        const QString tree = dir.filePath(QStringLiteral("tree"));
        const QString runDir = dir.filePath(QStringLiteral("run"));
        const QString runtimeDir = dir.filePath(QStringLiteral("runtime"));
        const QString calls = dir.filePath(QStringLiteral("calls"));
        QVERIFY(makeScriptTree(dir, calls));
        const QString pushSocket = QStringLiteral("member-client-run-") + QUuid::createUuid().toString(QUuid::Id128).left(12);

        ScriptRun first(tree, runDir, runtimeDir, pushSocket);
        QVERIFY2(first.waitForOutput("client.platform.push: push payloads on"), first.output().constData());
        const QString settings = runDir + QStringLiteral("/run-data/settings.ini");
        const QString log = runDir + QStringLiteral("/run-data/sample-service.log");
        const QByteArray settingsBefore = readFile(settings);
        const quint64 settingsInode = inodeOf(settings);
        const QByteArray logBefore = readFile(log);
        QVERIFY(settingsBefore.contains("baseUrl=http://127.0.0.1:"));
        QCOMPARE(readFile(calls), QByteArray("setup\nbuild\n"));

        ScriptRun second(tree, runDir, runtimeDir, pushSocket);
        QVERIFY2(second.waitForEnd(1), second.output().constData());
        QCOMPARE(second.output(), "run: " + QFile::encodeName(runDir) + " is in use by another scripts/run; this one ends\n");
        QCOMPARE(readFile(calls), QByteArray("setup\nbuild\n"));
        QCOMPARE(inodeOf(settings), settingsInode);
        QCOMPARE(readFile(settings), settingsBefore);
        const QByteArray logAfter = readFile(log);
        QVERIFY2(logAfter.startsWith(logBefore) && !logAfter.contains('\0'), logAfter.constData());

        // The first's client still takes pushes; hung up, the script ends as it always did.
        QLocalSocket push;
        push.connectToServer(pushSocket);
        QVERIFY(push.waitForConnected(10000));
        QCOMPARE(push.write("not json\n"), 9);
        while (push.bytesToWrite() > 0)
            QVERIFY(push.waitForBytesWritten(10000));
        push.disconnectFromServer();
        QVERIFY2(first.waitForOutput("client.shell: push payload dropped: not JSON"), first.output().constData());
        QVERIFY(first.hangUp());
        QVERIFY2(first.waitForEnd(129), first.output().constData());
        QVERIFY(!readFile(log).contains('\0'));
    }

    // The sample service and the client that scripts/run starts hold no descriptor of run.lock:
    // one that outlived the script would keep its run folder locked against the next.
    void theProgramsItStartsHoldNoRunLock()
    {
        QTemporaryDir dir;
        const QString runDir = dir.filePath(QStringLiteral("run"));
        QVERIFY(makeScriptTree(dir, dir.filePath(QStringLiteral("calls"))));
        const QString pushSocket = QStringLiteral("member-client-run-") + QUuid::createUuid().toString(QUuid::Id128).left(12);

        ScriptRun run(dir.filePath(QStringLiteral("tree")), runDir, dir.filePath(QStringLiteral("runtime")), pushSocket);
        QVERIFY2(run.waitForOutput("client.platform.push: push payloads on"), run.output().constData());
        const QHash<QString, qint64> started = childrenOf(run.processId());
        const QString client = QStringLiteral(RUN_BUILD_DIR "/src/member-client");
        const QString service = QStringLiteral(RUN_BUILD_DIR "/tools/sample-service/sample-service");
        QVERIFY2(started.contains(client) && started.contains(service), qPrintable(started.keys().join(QLatin1Char(' '))));
        const QString runLock = runDir + QStringLiteral("/run.lock");
        QCOMPARE(descriptorsOf(run.processId(), runLock).size(), 1); // the script's own, which it holds
        QCOMPARE(descriptorsOf(started.value(client), runLock), QStringList());
        QCOMPARE(descriptorsOf(started.value(service), runLock), QStringList());
    }
};

REGISTER_TEST(RunScriptTest);
#include "RunScriptTest.moc"
