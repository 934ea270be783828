#include "KillSteps.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include <QTemporaryDir>

#ifndef CHAIN_DAMAGE
#error "CHAIN_DAMAGE names the damage of the second store that this program's chains end in"
#endif

using namespace Recovery;

namespace {
// Where a chain of failures stands once the first launch was killed and the store that replaced
// the damaged one was damaged in turn: a data folder to start each row from, and what the
// stores held.
struct ChainStart
{
    QString dataDir;
    QStringList expected;               // every readable row of both stores, "table|columns", sorted
    QMap<QString, QByteArray> firstFiles; // the first damaged store and its log
    QMap<QString, QByteArray> secondFiles; // the second, as it was damaged
};
} // namespace

// Chains of failures that end in the second store's leaf ("leaf") or its header ("header")
// overwritten: one program each.
class ChainedFailureTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_chains;
    QMap<QString, ChainStart> m_chainStarts;

    // The first failure of a chain, made once and kept for the rows that start from it: a
    // launch killed at `step` over a damaged store; then another program (an older client)
    // writes notifications of its own into the store that replaced it, and the store is damaged
    // in turn (a leaf of those notifications overwritten, or its header).
    const ChainStart *chainStart(const QString &step, const Kill &kill, bool header)
    {
        const QString key = step + (header ? QStringLiteral(", header") : QStringLiteral(", leaf"));
        if (m_chainStarts.contains(key))
            return &m_chainStarts[key];
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        ChainStart start;
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, kRows);
        if (QTest::currentTestFailed())
            return nullptr;
        const QString store = StoreFixture::storePath();
        start.firstFiles = {{QStringLiteral("db"), fileBytes(store)}, {QStringLiteral("db-wal"), fileBytes(store + QStringLiteral("-wal"))}};
        start.expected = contentsOf(readable);
        QStringList removed;
        if (kill.point.isEmpty() ? !launch(env.dataDir()) : !killAt(env.dataDir(), kill)) {
            QTest::qFail("the first launch did not stop there", __FILE__, __LINE__);
            return nullptr;
        }
        {
            RawDatabase raw;
            for (const QByteArray &definition : NotificationTable::databaseTables())
                raw.run(QString::fromLatin1(definition));
            if (raw.rows(QStringLiteral("pragma journal_mode=wal")) != QStringList{"wal"}) {
                QTest::qFail("the new store takes no log", __FILE__, __LINE__);
                return nullptr;
            }
            raw.run(QStringLiteral("begin"));
            for (int i = 1; i <= 1500; ++i)
                raw.run(QStringLiteral("insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, "
                                       "theChildOrderId) values ('B', 3, ?, 'second')"),
                        {QStringLiteral("second-%1").arg(i)});
            raw.run(QStringLiteral("commit"));
            // The member has read some of the notifications carried into it: they are removed.
            removed = raw.rows(QStringLiteral("select 'HomeRemotePushMessage|' || memberId || '|' || theMessageType || "
                                              "'|' || theOrderId from HomeRemotePushMessage where memberId = 'A' and "
                                              "userid <= 40"));
            raw.run(QStringLiteral("delete from HomeRemotePushMessage where memberId = 'A' and userid <= 40"));
            raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)"));
            const QStringList leaves = raw.rows(QStringLiteral("select pageno from dbstat where name = "
                                                               "'PayOrderDBHelperTable' and pagetype = 'leaf' order by path"));
            // Its last notifications in its log.
            for (int i = 1501; i <= 1520; ++i)
                raw.run(QStringLiteral("insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, "
                                       "theChildOrderId) values ('B', 3, ?, 'second')"),
                        {QStringLiteral("second-%1").arg(i)});
            raw.keepLogOnClose();
            const qint64 size = pageSize(raw);
            // A leaf of the second store's own notifications, after any carried ones.
            const qint64 damaged = header ? 0 : leaves.value(leaves.size() - 3).toLongLong();
            if (!header && leaves.size() < 6) {
                QTest::qFail(qPrintable(QStringLiteral("the second store has too few leaves: %1").arg(leaves.join(QLatin1Char(',')))), __FILE__, __LINE__);
                return nullptr;
            }
            const QString second = env.root() + QStringLiteral("/second.db");
            QFile::remove(second);
            if (header ? !overwriteWithRandomBytes(store, 0, 100)
                       : !overwriteWithRandomBytes(store, (damaged - 1) * size, size)) {
                QTest::qFail("the second store could not be damaged", __FILE__, __LINE__);
                return nullptr;
            }
        }
        // The first store's rows come again from it where the second store's header went.
        if (!header) {
            for (const QString &row : std::as_const(removed))
                start.expected.removeOne(row);
            for (const QString &row : withoutRowIds(readableRowByRow(store, env.root() + QStringLiteral("/second.db"), 4000)))
                start.expected << row;
            start.expected.removeDuplicates();
            start.expected.sort();
        }
        start.secondFiles = {{QStringLiteral("db"), fileBytes(store)}, {QStringLiteral("db-wal"), fileBytes(store + QStringLiteral("-wal"))}};
        start.dataDir = m_chains.path() + QLatin1Char('/') + QString::number(m_chainStarts.size());
        if (!copyFolder(env.dataDir(), start.dataDir)) {
            QTest::qFail("the data folder could not be kept", __FILE__, __LINE__);
            return nullptr;
        }
        return &(m_chainStarts[key] = start);
    }

private Q_SLOTS:
    void aChainOfKillsAndDamagesCarriesEveryRowOnce_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<Kill>("firstKill");
        QTest::addColumn<bool>("header");
        QTest::addColumn<Kill>("secondKill");
        const QList<std::pair<QString, Kill>> secondKills{
            {QStringLiteral("no second kill"), {}},
            {QStringLiteral("the second launch killed after its store's log goes aside"), {QStringLiteral("after rename"), kStoreLog}},
            {QStringLiteral("the second launch killed after its store goes aside"), {QStringLiteral("after rename"), kStore}},
            {QStringLiteral("the second launch killed inside a carry"), {QStringLiteral("inside the carry"), {}, 100}},
            {QStringLiteral("the second launch killed after a carry's commit"), {QStringLiteral("after the carry's commit")}},
            {QStringLiteral("the second launch killed after a set-aside log takes its last name"),
             {QStringLiteral("after rename"), kUncarriedLog}}};
        const bool header = QByteArray(CHAIN_DAMAGE) == "header";
        // The first store's set-aside stopped at each of its steps, or after its last (the file
        // under its set-aside name, never read again unless the second store loses its rows), or
        // not at all.
        QList<std::pair<QString, Kill>> firstKills = setAsideSteps();
        firstKills << std::pair{QStringLiteral("after the store takes its set-aside name"),
                                Kill{QStringLiteral("after rename"), kUncarried}}
                   << std::pair{QStringLiteral("nowhere"), Kill{}};
        for (const auto &[step, kill] : std::as_const(firstKills)) {
            for (const auto &[second, secondKill] : secondKills) {
                QTest::addRow("killed %s, the new store's %s overwritten, %s", qPrintable(step), CHAIN_DAMAGE,
                              qPrintable(second))
                    << step << kill << header << secondKill;
            }
        }
    }
    // A launch killed at a step of its set-aside (or after it, or not at all), then the store
    // that replaced the damaged one, holding notifications of its own by then (and, where it had
    // carried the first store's, without those the member has read meanwhile), damaged in turn
    // (a leaf of its own, or its header), then a launch killed at a step of its own (or none),
    // then two launches: they hold every row that a read of each row of either store finds,
    // once, and no notification removed meanwhile (where the second store's header went, the
    // first store's rows come again from the first, all of them, whatever name it has by then),
    // leave nothing to carry, keep each store and its log together as they were under a
    // set-aside name, and the second of them says and changes nothing. No line says that a file
    // set aside is gone, nor that a carry is left for later, nor that rows are lost but of a
    // store whose header went.
    void aChainOfKillsAndDamagesCarriesEveryRowOnce()
    {
        QFETCH(QString, first);
        QFETCH(Kill, firstKill);
        QFETCH(bool, header);
        QFETCH(Kill, secondKill);
        const ChainStart *start = chainStart(first, firstKill, header);
        if (!start)
            return;
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString dataDir = env.root() + QStringLiteral("/chain");
        QVERIFY(copyFolder(start->dataDir, dataDir));
        if (!secondKill.point.isEmpty())
            QVERIFY2(killAt(dataDir, secondKill), "the second launch did not stop there");
        const std::optional<QString> output = launch(dataDir);
        QVERIFY2(output, "the launch did not end within a minute");
        // Only the second store's rows are lost, where its header went; its record of the files
        // it held went with them, which may be said.
        static const QRegularExpression kCannotTell(QStringLiteral(
            "^the notification store RemotePushMessageV13\\.db cannot tell which files set aside beside it were held "
            "by .*/RemotePushMessageV13\\.db\\.uncarried-[0-9-]+ \\(its record of them cannot be read\\)"));
        for (const QString &line : storeLines(*output)) {
            QVERIFY2(!line.contains(QLatin1String("is gone")) &&
                         (!line.contains(QLatin1String("cannot")) || (header && kCannotTell.match(line).hasMatch())) &&
                         (header || !line.contains(QLatin1String("lost"))),
                     qPrintable(line));
        }
        const QString documents = dataDir + QStringLiteral("/Documents");
        const QString store = documents + QStringLiteral("/RemotePushMessageV13.db");
        QStringList held;
        {
            RawDatabase raw(store);
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            held = carriedContents(raw);
        }
        QCOMPARE(held.size(), start->expected.size());
        QCOMPARE(held, start->expected);
        QCOMPARE(leftToCarry(dataDir), QStringList());
        // Each store and its log, under one set-aside name, as they were.
        const QStringList aside = QDir(documents).entryList({QStringLiteral("RemotePushMessageV13.db.*")},
                                                            QDir::AllEntries | QDir::System, QDir::Name);
        const QStringList files = aside.filter(QRegularExpression(QStringLiteral("^RemotePushMessageV13\\.db\\.damaged-[0-9-]+$")));
        QCOMPARE(files.size(), 2);
        QStringList wanted{files.at(0), files.at(0) + QStringLiteral("-wal"), files.at(1), files.at(1) + QStringLiteral("-wal")};
        wanted.sort();
        QStringList found = aside;
        found.sort();
        QCOMPARE(found, wanted);
        QMap<QString, QByteArray> firstFiles;
        QMap<QString, QByteArray> secondFiles;
        for (const QString &file : files) {
            const QMap<QString, QByteArray> kept{{QStringLiteral("db"), fileBytes(documents + QLatin1Char('/') + file)},
                                                 {QStringLiteral("db-wal"), fileBytes(documents + QLatin1Char('/') + file + QStringLiteral("-wal"))}};
            (kept == start->firstFiles ? firstFiles : secondFiles) = kept;
        }
        QVERIFY2(firstFiles == start->firstFiles, "the first store and its log are not kept as they were");
        QVERIFY2(secondFiles == start->secondFiles, "the second store and its log are not kept as they were");

        const std::optional<QString> again = launch(dataDir);
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*again), QStringList());
        QCOMPARE(carriedContents(RawDatabase(store)), start->expected);
    }
};

REGISTER_TEST(ChainedFailureTest);
#include "ChainedFailureTest.moc"
