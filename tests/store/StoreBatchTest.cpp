#include "RawDatabase.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "store/DatabaseQueue.h"
#include "store/GainOrderDBHelper.h"
#include "store/HomeMessageDBHelper.h"
#include "store/PayOrderDBHelper.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QRegularExpression>
#include <QTest>
#include <sqlite3.h>

using StoreFixture::notification;

namespace {
// What another connection sees of the store: each table's ids, in row order.
QStringList batchStoreView(const RawDatabase &raw)
{
    QStringList view;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        const QStringList ids = raw.rows(QStringLiteral("select %1 from %2 order by userid").arg(t.idColumn, t.name));
        view << QStringLiteral("%1: %2").arg(t.name, ids.join(QLatin1Char(' ')));
    }
    return view;
}
} // namespace

class StoreBatchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // A failed check leaves no batch open for the next test.
        DatabaseQueue::endBatch();
        DatabaseQueue::endBatch();
    }

    // The writes of every table inside a batch (nested batches included) are one transaction,
    // committed when the outermost batch ends: reads inside it see them, another connection
    // does not until then. A write that fails is undone alone.
    void aBatchIsOneTransactionThatLosesNoWriteToAFailedOne()
    {
        TestEnvironment env;
        PayOrderDBHelper *pay = PayOrderDBHelper::shareInstance();
        GainOrderDBHelper *gain = GainOrderDBHelper::shareInstance();
        TakeOverOrderDBHelper *takeOver = TakeOverOrderDBHelper::shareInstance();
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
        pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("before"), QStringLiteral("o")));
        takeOver->insertMessage(notification(QStringLiteral("A"), 8, {}, QStringLiteral("gone")));
        RawDatabase raw;
        // A payout row the store refuses, as a failing write.
        QVERIFY(raw.run(QStringLiteral("create trigger refuseBad before insert on PayOrderDBHelperTable when "
                                       "new.theFatherOrderId = 'refused' begin select raise(abort, 'refused'); end")));
        const QStringList before = batchStoreView(raw);
        QCOMPARE(before, (QStringList{"PayOrderDBHelperTable: before", "GainOrderDBHelperTable: ",
                                      "TakeOverOrderDBHelperTable: gone", "HomeRemotePushMessage: "}));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^statement failed: refused$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        DatabaseQueue::beginBatch();
        pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("p1"), QStringLiteral("o")));
        home->insertMessage(notification(QStringLiteral("A"), 13, {}, QStringLiteral("h1")));
        pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("refused"), QStringLiteral("o")));
        DatabaseQueue::beginBatch();
        gain->insertMessage(notification(QStringLiteral("A"), 3, QStringLiteral("g1"), QStringLiteral("o")));
        takeOver->deleteMessageWithFatherOrderId(QStringLiteral("gone"), QStringLiteral("A"));
        DatabaseQueue::endBatch();
        pay->insertMessage(notification(QStringLiteral("A"), 3, QStringLiteral("p2"), QStringLiteral("o")));
        QCOMPARE(pay->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 3);
        QCOMPARE(gain->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
        QVERIFY(takeOver->queryAllMessagesWithMemberId(QStringLiteral("A")).isEmpty());
        QCOMPARE(batchStoreView(raw), before);
        DatabaseQueue::endBatch();

        QCOMPARE(batchStoreView(raw), (QStringList{"PayOrderDBHelperTable: before p1 p2", "GainOrderDBHelperTable: g1",
                                                   "TakeOverOrderDBHelperTable: ", "HomeRemotePushMessage: h1"}));
        // An end without a beginning changes nothing; the next write commits at once.
        DatabaseQueue::endBatch();
        home->insertMessage(notification(QStringLiteral("A"), 14, {}, QStringLiteral("h2")));
        QCOMPARE(batchStoreView(raw).value(3), QStringLiteral("HomeRemotePushMessage: h1 h2"));
    }

    void aWriteFailingAfterItChangedARowIsUndoneAlone_data()
    {
        QTest::addColumn<QString>("change"); // the failing write's first statement, which succeeds
        QTest::newRow("an insert") << "insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId) "
                                      "values ('A', 1, 'undone')";
        QTest::newRow("an update") << "update PayOrderDBHelperTable set theFatherOrderId = 'undone' where "
                                      "theFatherOrderId = 'kept'";
        QTest::newRow("a delete") << "delete from PayOrderDBHelperTable where theFatherOrderId = 'kept'";
    }
    // A write of a batch whose first statement changed a row and whose next one failed leaves
    // nothing of itself; the batch's writes before and after it, in other tables too, stay.
    void aWriteFailingAfterItChangedARowIsUndoneAlone()
    {
        QFETCH(QString, change);
        TestEnvironment env;
        PayOrderDBHelper *pay = PayOrderDBHelper::shareInstance();
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
        pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("kept"), QStringLiteral("o")));
        RawDatabase raw;
        DatabaseQueue *queue = pay->theDataBaseQueue();
        int changed = -1;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^statement failed: UNIQUE constraint")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        DatabaseQueue::beginBatch();
        pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("p1"), QStringLiteral("o")));
        home->insertMessage(notification(QStringLiteral("A"), 13, {}, QStringLiteral("h1")));
        queue->inTransaction([&changed, change, queue](sqlite3 *db) {
            if (sqlite3_exec(db, change.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                changed = sqlite3_changes(db);
            // A second statement that fails: a row id taken already.
            if (sqlite3_exec(db, "insert into PayOrderDBHelperTable (userid) select min(userid) from "
                                 "PayOrderDBHelperTable",
                             nullptr, nullptr, nullptr) != SQLITE_OK)
                queue->reportFailure(db, "statement failed");
        });
        pay->insertMessage(notification(QStringLiteral("A"), 3, QStringLiteral("p2"), QStringLiteral("o")));
        DatabaseQueue::endBatch();
        QCOMPARE(changed, 1);
        QCOMPARE(batchStoreView(raw), (QStringList{"PayOrderDBHelperTable: kept p1 p2", "GainOrderDBHelperTable: ",
                                                   "TakeOverOrderDBHelperTable: ", "HomeRemotePushMessage: h1"}));
    }
};

REGISTER_TEST(StoreBatchTest);
#include "StoreBatchTest.moc"
