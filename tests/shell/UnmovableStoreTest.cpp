#include "ClientRun.h"
#include "LongPath.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
const QRegularExpression kListening(QStringLiteral("^client\\.platform\\.push: push payloads on "));
const QRegularExpression kNotJson(QStringLiteral("^client\\.shell: push payload dropped: not JSON$"));
const QRegularExpression kStoreLine(QStringLiteral("^client\\.store: the notification store "));

// Every name under a folder with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(folder + QLatin1Char('/') + name);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not a file)"));
    }
    return files;
}
} // namespace

class UnmovableStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The real client on a data folder whose path is 4,030 bytes long, holding a store of other
    // bytes: no set-aside name of the store can be looked at (each is longer than a path may
    // be), so the store cannot be moved aside. The client reads it by its bytes and says so
    // once, takes pushes, and quits on SIGTERM as always; the store's folder is as it was.
    void aStoreThatCannotBeMovedAsideLeavesTheClientFree()
    {
        TestEnvironment env;
        const QString dataDir = pathOfLength(env.root() + QStringLiteral("/long"), 4030);
        QCOMPARE(QFile::encodeName(dataDir).size(), 4030);
        const QString documents = dataDir + QStringLiteral("/Documents");
        QVERIFY(QDir().mkpath(documents));
        QFile store(documents + QStringLiteral("/RemotePushMessageV13.db"));
        QVERIFY(store.open(QIODevice::WriteOnly) && store.write(QByteArray(8192, 'x')) == 8192);
        store.close();
        const QMap<QString, QByteArray> before = filesUnder(documents);

        ClientRun client({dataDir, env.keychainDir(), QString(), RLIM_INFINITY, {}, {}});
        // The bounds only keep a stalled client from holding the test up.
        QVERIFY2(client.waitForLine(kListening, 60000), client.report().constData());
        QVERIFY(client.sendPushLines(
            R"({"theAssociatedType":8,"theAssociatedId":"long-1","body":{"sourceMemberId":"M1"}})" "\nnot json\n"));
        QVERIFY2(client.waitForLine(kNotJson, 60000), client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());
        QCOMPARE(client.linesMatching(kStoreLine),
                 QStringList{QStringLiteral("client.store: the notification store %1/RemotePushMessageV13.db is not a "
                                            "database and cannot be moved aside; the earlier notifications cannot be "
                                            "read and are not shown; notifications are kept for this run only")
                                 .arg(documents)});
        QVERIFY(filesUnder(documents) == before);
    }
};

REGISTER_TEST(UnmovableStoreTest);
#include "UnmovableStoreTest.moc"
