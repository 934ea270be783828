#include "RawDatabase.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "store/DatabaseQueue.h"
#include "store/HomeMessageDBHelper.h"
#include "store/PayOrderDBHelper.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using StoreFixture::notification;

namespace {
QByteArray recoveryFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every table of the store, each holding `rows` rows of member A with row ids 1, 2, 3…
void fillRecoveryStore(const RawDatabase &raw, int rows)
{
    QVERIFY(raw.run(QStringLiteral("begin")));
    for (const QByteArray &definition : NotificationTable::databaseTables())
        QVERIFY(raw.run(QString::fromLatin1(definition)));
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        const bool twoIds = t.columns.contains(QLatin1String("theFatherOrderId"));
        const QString insert =
            twoIds ? QStringLiteral("insert into %1 (memberId, theMessageType, theFatherOrderId, theChildOrderId) "
                                    "values ('A', 1, ?, 'order')")
                   : QStringLiteral("insert into %1 (memberId, theMessageType, theOrderId) values ('A', 8, ?)");
        for (int i = 1; i <= rows; ++i)
            QVERIFY(raw.run(insert.arg(t.name), {QStringLiteral("%1-%2").arg(t.name).arg(i)}));
    }
    QVERIFY(raw.run(QStringLiteral("commit")));
}

QStringList recoveryRows(const RawDatabase &raw, const StoreFixture::StoreTable &t)
{
    return raw.rows(QStringLiteral("select %1 from %2 order by userid").arg(t.columns, t.name));
}

// The rows of a table whose row id lies in none of the ranges.
QStringList recoveryRowsOutside(const QStringList &rows, const QList<std::pair<qint64, qint64>> &ranges)
{
    QStringList kept;
    for (const QString &row : rows) {
        const qint64 id = row.section(QLatin1Char('|'), 0, 0).toLongLong();
        const bool inRange =
            std::any_of(ranges.begin(), ranges.end(),
                        [id](const auto &range) { return id >= range.first && id <= range.second; });
        if (!inRange)
            kept << row;
    }
    return kept;
}

struct RecoveryLeafPage
{
    QString table;
    qint64 page;
    std::pair<qint64, qint64> rowids;
};

// The leaf pages of the store's tables, with the row ids each holds (the rows were written
// with dense row ids and none was deleted, so a table's leaves hold them in order).
QList<RecoveryLeafPage> recoveryLeafPages(const RawDatabase &raw)
{
    QList<RecoveryLeafPage> pages;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        qint64 next = 1;
        for (const QString &leaf : raw.rows(QStringLiteral("select pageno, ncell from dbstat where name = ? and "
                                                           "pagetype = 'leaf' order by path"),
                                            {t.name})) {
            const qint64 cells = leaf.section(QLatin1Char('|'), 1, 1).toLongLong();
            pages.append({t.name, leaf.section(QLatin1Char('|'), 0, 0).toLongLong(), {next, next + cells - 1}});
            next += cells;
        }
    }
    std::sort(pages.begin(), pages.end(),
              [](const RecoveryLeafPage &a, const RecoveryLeafPage &b) { return a.page < b.page; });
    return pages;
}

const QString kRecoveryAsideLine = QStringLiteral("^the notification store RemotePushMessageV13\\.db is damaged; it is kept "
                                              "as .*RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a new store is "
                                              "started, holding the %1 notifications that could still be read from it$");
} // namespace

class StoreRecoveryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tables are made (and open their store) once, not inside a test's own transaction.
    void initTestCase()
    {
        TestEnvironment env;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
    }
    void cleanup()
    {
        // A failed check leaves no batch open for the next test.
        DatabaseQueue::endBatch();
        DatabaseQueue::endBatch();
    }

    void damagedPagesLoseOnlyTheirRows_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("pages overwritten while no client runs") << "at rest";
        QTest::newRow("pages overwritten during the run, rows written before the damage is found") << "during the run";
        QTest::newRow("pages overwritten during the run, found inside a batch") << "inside a batch";
    }
    // Two pages in the middle of a store of some 12,000 rows are overwritten: the store goes
    // aside untouched, and the new one holds every row of the other pages, those written after
    // the damage included; said once.
    void damagedPagesLoseOnlyTheirRows()
    {
        QFETCH(QString, when);
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        const bool running = when != QLatin1String("at rest");
        if (running) {
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                QVERIFY(t.table->theDataBaseQueue()->isUsable());
        }
        QHash<QString, QStringList> kept;
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode=wal")), QStringList{"wal"});
            fillRecoveryStore(raw, 3000);
            // The rows reach the file itself, where the pages are overwritten.
            QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")), QStringList{"0|0|0"});
            const QList<RecoveryLeafPage> leaves = recoveryLeafPages(raw);
            QVERIFY(leaves.size() > 100);
            const qint64 pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
            QHash<QString, QList<std::pair<qint64, qint64>>> lost;
            for (const RecoveryLeafPage &leaf : {leaves.at(leaves.size() / 2), leaves.at(leaves.size() / 2 + 7)}) {
                QVERIFY(overwriteWithRandomBytes(store, (leaf.page - 1) * pageSize, pageSize));
                lost[leaf.table].append(leaf.rowids);
            }
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                kept[t.name] = recoveryRowsOutside(recoveryRows(raw, t), lost.value(t.name));
        }
        const QByteArray damaged = recoveryFileBytes(store);

        int total = 0;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            total += kept.value(t.name).size();
        // Two pages of short rows hold a few hundred of them.
        QVERIFY2(total < 4 * 3000 && total > 4 * 3000 - 500, qPrintable(QString::number(total)));
        const QList<MessageModel> pushes{
            notification(QStringLiteral("A"), 1, QStringLiteral("push-1"), QStringLiteral("order")),
            notification(QStringLiteral("A"), 8, {}, QStringLiteral("push-2")),
            notification(QStringLiteral("A"), 13, {}, QStringLiteral("push-3"))};
        const QList<NotificationTable *> pushed{PayOrderDBHelper::shareInstance(), TakeOverOrderDBHelper::shareInstance(),
                                                HomeMessageDBHelper::shareInstance()};
        if (running) {
            // Written after the damage, before any statement reads a damaged page.
            if (when == QLatin1String("inside a batch"))
                DatabaseQueue::beginBatch();
            for (int i = 0; i < pushes.size(); ++i)
                pushed.at(i)->insertMessage(pushes.at(i));
            total += pushes.size();
        }
        // A batch's writes are not in the file set aside: they are made again in the new store.
        const int carried = when == QLatin1String("inside a batch") ? total - int(pushes.size()) : total;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRecoveryAsideLine.arg(carried)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        int read = 0;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            read += t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size();
        QCOMPARE(read, total);
        DatabaseQueue::endBatch();

        // With its log (which SQLite makes when it opens the store at rest).
        const QStringList aside = QDir(Paths::documents()).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                                     QDir::Files, QDir::Name);
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-wal")}));
        QCOMPARE(recoveryFileBytes(Paths::documents() + QLatin1Char('/') + aside.value(0)), damaged);
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma quick_check")), QStringList{"ok"});
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
            QStringList rows = recoveryRows(raw, t);
            const int index = pushed.indexOf(t.table);
            if (running && index >= 0) {
                QVERIFY(!rows.isEmpty());
                const QString last = rows.takeLast();
                QVERIFY2(last.contains(QStringLiteral("push-%1").arg(index + 1)), qPrintable(last));
            }
            QCOMPARE(rows.size(), kept.value(t.name).size());
            QCOMPARE(rows, kept.value(t.name));
        }
    }

    // A store damaged inside, found with a journal that SQLite would play back into it on the
    // first read: the store goes aside with that journal as it was; the rows that can still
    // be read (as the journal leaves them) go into the new store.
    void aDamagedStoreGoesAsideWithItsHotJournal()
    {
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        const QString scratch = env.root() + QStringLiteral("/scratch.db");
        const StoreFixture::StoreTable home = StoreFixture::storeTables().at(3);
        QStringList before;
        {
            // A store in the rollback mode, caught in the middle of a transaction that has
            // already written its journal and some pages: copied, that journal is hot.
            RawDatabase raw(scratch);
            fillRecoveryStore(raw, 2000);
            before = recoveryRows(raw, home);
            QVERIFY(raw.run(QStringLiteral("pragma cache_size=2")));
            QVERIFY(raw.run(QStringLiteral("begin")));
            QVERIFY(raw.run(QStringLiteral("update HomeRemotePushMessage set theOrderId = 'changed' where userid <= 600")));
            QVERIFY(QFileInfo(scratch + QStringLiteral("-journal")).size() > 0);
            QVERIFY(QFile::copy(scratch, store));
            QVERIFY(QFile::copy(scratch + QStringLiteral("-journal"), store + QStringLiteral("-journal")));
            QVERIFY(raw.run(QStringLiteral("rollback")));
        }
        QList<RecoveryLeafPage> leaves;
        qint64 pageSize = 0;
        {
            RawDatabase raw(scratch);
            leaves = recoveryLeafPages(raw);
            pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
        }
        // A page of rows the transaction did not change, so the journal cannot mend it.
        const auto damagedLeaf = std::find_if(leaves.begin(), leaves.end(), [&](const RecoveryLeafPage &leaf) {
            return leaf.table == home.name && leaf.rowids.first > 1000;
        });
        QVERIFY(damagedLeaf != leaves.end());
        QVERIFY(overwriteWithRandomBytes(store, (damagedLeaf->page - 1) * pageSize, pageSize));
        const QByteArray damaged = recoveryFileBytes(store);
        const QByteArray journal = recoveryFileBytes(store + QStringLiteral("-journal"));
        const QStringList kept = recoveryRowsOutside(before, {damagedLeaf->rowids});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRecoveryAsideLine.arg(2000 * 3 + kept.size())));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(home.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), kept.size());

        const QStringList aside = QDir(Paths::documents()).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                                     QDir::Files, QDir::Name);
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-journal")}));
        const QString kept0 = Paths::documents() + QLatin1Char('/') + aside.value(0);
        QCOMPARE(recoveryFileBytes(kept0), damaged);
        QCOMPARE(recoveryFileBytes(kept0 + QStringLiteral("-journal")), journal);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-journal")));
        RawDatabase raw;
        QCOMPARE(recoveryRows(raw, home), kept);
    }

    void aStoreThatStopsTakingWritesKeepsTheRunsRows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("batch");
        for (const bool batch : {false, true}) {
            const char *inside = batch ? ", inside a batch" : "";
            QTest::addRow("the store and its log made immutable%s", inside) << "immutable" << batch;
            QTest::addRow("the disk takes no more%s", inside) << "full" << batch;
        }
    }
    // Writes fail from some point of the run on: the store moves to memory with what it held,
    // said once; no notification of the run is lost, those of a batch open then included.
    void aStoreThatStopsTakingWritesKeepsTheRunsRows()
    {
        QFETCH(QString, how);
        QFETCH(bool, batch);
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        PayOrderDBHelper *pay = PayOrderDBHelper::shareInstance();
        TakeOverOrderDBHelper *takeOver = TakeOverOrderDBHelper::shareInstance();
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("R1"), QStringLiteral("O1")));
        takeOver->insertMessage(notification(QStringLiteral("A"), 8, {}, QStringLiteral("T1")));
        QVERIFY(home->theDataBaseQueue()->isUsable());

        std::unique_ptr<StoreFixture::ImmutableFile> lockedStore;
        std::unique_ptr<StoreFixture::ImmutableFile> lockedLog;
        if (how == QLatin1String("immutable")) {
            lockedStore = std::make_unique<StoreFixture::ImmutableFile>(store);
            lockedLog = std::make_unique<StoreFixture::ImmutableFile>(store + QStringLiteral("-wal"));
            if (!lockedStore->isImmutable() || !lockedLog->isImmutable())
                QSKIP("only root can make a file immutable here");
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^the notification store .*RemotePushMessageV13\\.db cannot be written "
                                               "any more \\(.+\\); notifications are kept for this run only$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        {
            std::unique_ptr<StoreFixture::FileSizeLimit> full;
            if (how == QLatin1String("full"))
                full = std::make_unique<StoreFixture::FileSizeLimit>(0);
            if (batch)
                DatabaseQueue::beginBatch();
            pay->insertMessage(notification(QStringLiteral("A"), 3, QStringLiteral("R2"), QStringLiteral("O2")));
            takeOver->insertMessage(notification(QStringLiteral("A"), 9, {}, QStringLiteral("T2")));
            home->insertMessage(notification(QStringLiteral("A"), 13, {}, QStringLiteral("1")));
            if (batch)
                DatabaseQueue::endBatch();
            if (full && !full->isLimited())
                QSKIP("no limit of the file size can be set here");
        }
        for (int round = 0; round < 2; ++round) {
            QVERIFY(pay->theDataBaseQueue()->isInMemory());
            QCOMPARE(pay->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 2 + round);
            QCOMPARE(takeOver->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 2);
            QCOMPARE(home->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
            pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("R3"), QStringLiteral("O3")));
        }
        takeOver->synchronousMessageWithFatherOrderIdArray({QStringLiteral("T2")}, QStringLiteral("A"));
        QCOMPARE(takeOver->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
    }
};

REGISTER_TEST(StoreRecoveryTest);
#include "StoreRecoveryTest.moc"
