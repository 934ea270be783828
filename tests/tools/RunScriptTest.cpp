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
        QVERIFY(dir.isValid());
        const QString tree = dir.filePath(QStringLiteral("tree"));
        const QString runDir = dir.filePath(QStringLiteral("run"));
        const QString runtimeDir = dir.filePath(QStringLiteral("runtime"));
        const QString calls = dir.filePath(QStringLiteral("calls"));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/scripts")) && QDir().mkpath(runtimeDir));
        QVERIFY(QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QVERIFY(writeFile(tree + QStringLiteral("/scripts/run"), readFile(QStringLiteral(RUN_SCRIPT)), executable));
        for (const QString &name : {QStringLiteral("setup"), QStringLiteral("build")})
            QVERIFY(writeFile(tree + QStringLiteral("/scripts/") + name,
                              "#!/bin/sh\necho " + name.toUtf8() + " >>'" + QFile::encodeName(calls) + "'\n",
                              executable));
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
};

REGISTER_TEST(RunScriptTest);
#include "RunScriptTest.moc"
