/*
 * Drives the pay, gain, takeover and home badge managers and their database helpers through
 * StoreFixture logins against a TestEnvironment store. Most tests compare the live in-memory
 * counts with what a rebuild from the stored rows produces. The helpers in the anonymous namespace
 * map a manager name onto its shared manager, table and entry list, and print counts as sorted
 * text lines, so a whole count tree can be compared with one QCOMPARE. A total that differs from
 * the sum of the entries shows up as an extra line. The managers are process-wide instances, so
 * each test logs in and starts them, and cleanup logs out. The last test checks that an unwritable
 * store file gives a store kept for the run only, and that the file on disk is left unchanged.
 */
#include "RawDatabase.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "store/DatabaseQueue.h"
#include "store/GainOrderDBHelper.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageDBHelper.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderDBHelper.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderDBHelper.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <random>

using StoreFixture::notification;

namespace {
// The member every test logs in as unless it says otherwise; "M2" and "M9" stand for other
// members.
const QString kMember = QStringLiteral("M1");

// Any name other than "pay" selects the gain manager; the takeover manager is handled through its
// own helpers and never reaches this function.
OrderRequestMessageManager *requestManager(const QString &name)
{
    if (name == QLatin1String("pay"))
        return PayOrderMessageManager::shareInstance();
    return GainOrderMessageManager::shareInstance();
}

OrderNotificationTable *requestTable(const QString &name)
{
    if (name == QLatin1String("pay"))
        return PayOrderDBHelper::shareInstance();
    return GainOrderDBHelper::shareInstance();
}

// The per-request entries of the named manager, each holding its child order entries.
QList<QSharedPointer<FatherBadgeModel>> requestEntries(const QString &name)
{
    if (name == QLatin1String("pay"))
        return PayOrderMessageManager::shareInstance()->thePayBadgeFatherOrderSet();
    return GainOrderMessageManager::shareInstance()->theGainBadgeFatherOrderSet();
}

QString shown(const QString &id)
{
    return id.isNull() ? QStringLiteral("<none>") : QLatin1Char('"') + id + QLatin1Char('"');
}

// The counts of a request manager as comparable text; also checks the total is the sum.
QStringList requestCounts(const QString &name)
{
    QStringList lines;
    int sum = 0;
    // Each request prints as, for example, `"R1" = 4 ["O1" chat 2 total 0, "O2" chat 1 total 0]`:
    // its own value followed by each child's chat and total counts.
    for (const auto &entry : requestEntries(name)) {
        QStringList children;
        for (const auto &child : entry->theChildrenSet()) {
            children << QStringLiteral("%1 chat %2 total %3")
                            .arg(shown(child->theOrderId()))
                            .arg(child->theConversationBadgeValue())
                            .arg(child->theTotalBadgeValue());
        }
        // Children and then lines are sorted, so the order the manager keeps its sets in never
        // affects the comparison.
        children.sort();
        lines << QStringLiteral("%1 = %2 [%3]")
                     .arg(shown(entry->theFatherOrderId()))
                     .arg(entry->theFatherOrderBadgeValue())
                     .arg(children.join(QStringLiteral(", ")));
        sum += entry->theFatherOrderBadgeValue();
    }
    lines.sort();
    // The total line is appended after sorting, so it is always last.
    lines << QStringLiteral("total %1").arg(requestManager(name)->theTotalMessageValue());
    // This extra line makes any comparison fail whenever the manager's total drifts from the sum
    // of its request values.
    if (sum != requestManager(name)->theTotalMessageValue())
        lines << QStringLiteral("total is not the sum %1").arg(sum);
    return lines;
}

// Same as requestCounts for the takeover manager, whose entries are flat and keyed by order id;
// each prints as `"T1" = total chat n`.
QStringList takeOverCounts()
{
    TakeOverOrderMessageManager *manager = TakeOverOrderMessageManager::shareInstance();
    QStringList lines;
    int sum = 0;
    for (const auto &entry : manager->theTakeOverOrderSet()) {
        lines << QStringLiteral("%1 = %2 chat %3")
                     .arg(shown(entry->theOrderId()))
                     .arg(entry->theTotalBadgeValue())
                     .arg(entry->theConversationBadgeValue());
        sum += entry->theTotalBadgeValue();
    }
    lines.sort();
    lines << QStringLiteral("total %1").arg(manager->theTotalMessageValue());
    if (sum != manager->theTotalMessageValue())
        lines << QStringLiteral("total is not the sum %1").arg(sum);
    return lines;
}

// Ids a notification may carry: ordinary, empty, missing and hostile.
const QStringList kIdPool{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral(""),  QString(),           QStringLiteral("1) or 1=1 --"),
                          QStringLiteral("x'y")};
} // namespace

// Each test creates a TestEnvironment, so it starts from a store of its own.
class BadgeManagersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Logging out after every test keeps one test's member from leaking into the next test through
    // the shared managers.
    void cleanup() { StoreFixture::logOut(); }

    // Reused by the _data slots of the tests that run once for the pay manager and once for the
    // gain manager.
    void requestManagers_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::newRow("pay") << "pay";
        QTest::newRow("gain") << "gain";
    }

    void requestManagersCountChatOnTheOrderAndEverythingOnTheRequest_data() { requestManagers_data(); }
    void requestManagersCountChatOnTheOrderAndEverythingOnTheRequest()
    {
        QFETCH(QString, manager);
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        OrderRequestMessageManager *m = requestManager(manager);
        m->start();

        // A type-3 notification counts 1 on request R1 and creates child O1 with chat 1 and total
        // 0.
        m->insertCacheMessage(notification(kMember, 3, QStringLiteral("R1"), QStringLiteral("O1")));
        QCOMPARE(requestCounts(manager), (QStringList{R"("R1" = 1 ["O1" chat 1 total 0])", "total 1"}));

        m->insertCacheMessage(notification(kMember, 3, QStringLiteral("R1"), QStringLiteral("O1")));
        m->insertCacheMessage(notification(kMember, 3, QStringLiteral("R1"), QStringLiteral("O2")));
        // Tracing the inserts: R1 gains one more type 3 on O1, one type 3 on O2 and one type 6,
        // reaching 1+3 = 4, with O1 at chat 2 and O2 at chat 1. R2's types 9 and 1 give 2 but
        // create no child, so only type 3 adds children here. The total is 4+2 = 6.
        m->insertCacheMessage(notification(kMember, 6, QStringLiteral("R1"), QStringLiteral("O1")));
        m->insertCacheMessage(notification(kMember, 9, QStringLiteral("R2"), QStringLiteral("O3")));
        m->insertCacheMessage(notification(kMember, 1, QStringLiteral("R2"), QStringLiteral("O3")));
        const QStringList live{R"("R1" = 4 ["O1" chat 2 total 0, "O2" chat 1 total 0])", R"("R2" = 2 [])", "total 6"};
        QCOMPARE(requestCounts(manager), live);

        const auto entry = m->badgeValueModelWithFatherOrderId(QStringLiteral("R1"));
        QVERIFY(entry);
        QCOMPARE(entry->badgeValueModelWithChildOrderId(QStringLiteral("O2"))->theConversationBadgeValue(), 1);
        QVERIFY(!entry->badgeValueModelWithChildOrderId(QStringLiteral("O9")));
        // Lookups of unknown request or child ids return null.
        QVERIFY(!m->badgeValueModelWithFatherOrderId(QStringLiteral("R9")));

        // Reading a chat clears only its count in memory; the rows bring it back.
        entry->badgeValueModelWithChildOrderId(QStringLiteral("O1"))->setTheConversationBadgeValue(0);
        // Zeroing a child's chat leaves the request value and the manager total as they were, and
        // all six stored rows remain.
        QCOMPARE(entry->theFatherOrderBadgeValue(), 4);
        QCOMPARE(m->theTotalMessageValue(), 6);
        QCOMPARE(requestTable(manager)->queryAllMessagesWithMemberId(kMember).size(), 6);
        // Rebuilding from the rows restores O1's chat count to 2, so the live tree matches again.
        m->reloadData();
        QCOMPARE(requestCounts(manager), live);
    }

    void takeOverManagerCountsChatOfType9()
    {
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        TakeOverOrderMessageManager *m = TakeOverOrderMessageManager::shareInstance();
        m->start();

        // Takeover entries are keyed by the order id; the father id is left null.
        m->insertMessage(notification(kMember, 9, QString(), QStringLiteral("T1")));
        QCOMPARE(takeOverCounts(), (QStringList{R"("T1" = 1 chat 1)", "total 1"}));
        m->insertMessage(notification(kMember, 8, QString(), QStringLiteral("T1")));
        m->insertMessage(notification(kMember, 3, QString(), QStringLiteral("T2")));
        // Type 9 adds to both the total and the chat count of T1, type 8 adds to the total only,
        // and T2's type 3 gives total 1 with chat 0, so the total is 2+1 = 3.
        const QStringList live{R"("T1" = 2 chat 1)", R"("T2" = 1 chat 0)", "total 3"};
        QCOMPARE(takeOverCounts(), live);
        QCOMPARE(m->badgeValueModelFromTheTakeOverSet(QStringLiteral("T1"))->theTotalBadgeValue(), 2);
        QVERIFY(!m->badgeValueModelFromTheTakeOverSet(QStringLiteral("T9")));
        m->reloadData();
        QCOMPARE(takeOverCounts(), live);
    }

    void deletingARequestLowersTheTotalByItsValue_data() { requestManagers_data(); }
    void deletingARequestLowersTheTotalByItsValue()
    {
        QFETCH(QString, manager);
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        OrderRequestMessageManager *m = requestManager(manager);
        m->start();
        m->insertCacheMessage(notification(kMember, 1, QStringLiteral("R1"), QStringLiteral("O1")));
        // R1 reaches 2 and R2 reaches 1, so the total starts at 3.
        m->insertCacheMessage(notification(kMember, 3, QStringLiteral("R1"), QStringLiteral("O1")));
        m->insertCacheMessage(notification(kMember, 1, QStringLiteral("R2"), QStringLiteral("O2")));
        // Rows of a request the manager has not counted since its last rebuild.
        requestTable(manager)->insertMessage(notification(kMember, 1, QStringLiteral("R3"), QStringLiteral("O3")));

        // Deleting R3, which is stored but has no live entry, leaves the total at 3: the live
        // total drops only by the value of an entry held in memory.
        m->deleteMessageWithFatherOrderId(QStringLiteral("R3"));
        QCOMPARE(m->theTotalMessageValue(), 3);
        m->deleteMessageWithFatherOrderId(QStringLiteral("R1"));
        QCOMPARE(requestCounts(manager), (QStringList{R"("R2" = 1 [])", "total 1"}));
        // The rebuild does not bring back R1 or R3, so their rows were removed from the store as
        // well as from memory.
        m->reloadData();
        QCOMPARE(requestCounts(manager), (QStringList{R"("R2" = 1 [])", "total 1"}));

        // The empty id: its entry goes from memory, its rows stay (the store ignores empty ids).
        m->insertCacheMessage(notification(kMember, 1, QStringLiteral(""), QStringLiteral("O4")));
        m->deleteMessageWithFatherOrderId(QStringLiteral(""));
        QCOMPARE(m->theTotalMessageValue(), 1);
        // Two rows remain: R2's row and the row with the empty request id, which the delete left
        // in place.
        QCOMPARE(requestTable(manager)->queryAllMessagesWithMemberId(kMember).size(), 2);
    }

    void takeOverDeleteIgnoresAnEmptyId()
    {
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        TakeOverOrderMessageManager *m = TakeOverOrderMessageManager::shareInstance();
        m->start();
        m->insertMessage(notification(kMember, 8, QString(), QStringLiteral("")));
        m->insertMessage(notification(kMember, 8, QString(), QStringLiteral("T1")));
        m->insertMessage(notification(kMember, 9, QString(), QStringLiteral("T1")));

        // Deleting with an empty or a null id is ignored by the takeover manager; the total stays
        // 1 for the empty-id entry plus 2 for T1.
        m->deleteMessageWithFatherOrderId(QStringLiteral(""));
        m->deleteMessageWithFatherOrderId(QString());
        QCOMPARE(m->theTotalMessageValue(), 3);
        m->deleteMessageWithFatherOrderId(QStringLiteral("T1"));
        // Deleting T1 leaves only the entry with the empty id, and exactly its one row is still
        // stored.
        QCOMPARE(takeOverCounts(), (QStringList{R"("" = 1 chat 0)", "total 1"}));
        QCOMPARE(TakeOverOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(kMember).size(), 1);
    }

    void synchronisingPrunesTheStoreAndRebuilds()
    {
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        PayOrderMessageManager *pay = PayOrderMessageManager::shareInstance();
        TakeOverOrderMessageManager *takeOver = TakeOverOrderMessageManager::shareInstance();
        pay->start();
        takeOver->start();
        for (const char *id : {"12", "15", "18", "21"}) {
            pay->insertCacheMessage(notification(kMember, 1, QString::fromLatin1(id), QStringLiteral("O")));
            // The takeover manager gets the same ids as order ids, so each manager's prune can be
            // checked on its own store.
            takeOver->insertMessage(notification(kMember, 8, QString(), QString::fromLatin1(id)));
        }
        // Synchronising keeps only the listed ids: pay keeps 12 and 18, and takeover then keeps
        // 21, independently of pay.
        pay->synchronousMessageDataWithFatherIdArray({QStringLiteral("12"), QStringLiteral("18")});
        QCOMPARE(requestCounts(QStringLiteral("pay")), (QStringList{R"("12" = 1 [])", R"("18" = 1 [])", "total 2"}));
        takeOver->synchronousMessageDataWithFatherIdArray({QStringLiteral("21")});
        QCOMPARE(takeOverCounts(), (QStringList{R"("21" = 1 chat 0)", "total 1"}));

        // An empty list drops every entry and every stored row of the member.
        pay->synchronousMessageDataWithFatherIdArray({});
        takeOver->synchronousMessageDataWithFatherIdArray({});
        QCOMPARE(requestCounts(QStringLiteral("pay")), QStringList{"total 0"});
        QCOMPARE(takeOverCounts(), QStringList{"total 0"});
        QVERIFY(PayOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(kMember).isEmpty());
        QVERIFY(TakeOverOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(kMember).isEmpty());
    }

    void notificationsWithoutAnIdEachMakeTheirOwnEntry()
    {
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        GainOrderMessageManager *gain = GainOrderMessageManager::shareInstance();
        gain->start();
        gain->insertCacheMessage(notification(kMember, 1, QString(), QStringLiteral("O1")));
        gain->insertCacheMessage(notification(kMember, 3, QString(), QString()));
        gain->insertCacheMessage(notification(kMember, 3, QStringLiteral("R1"), QString()));
        gain->insertCacheMessage(notification(kMember, 3, QStringLiteral("R1"), QString()));
        const QStringList live{R"("R1" = 2 [<none> chat 1 total 0, <none> chat 1 total 0])",
                               "<none> = 1 [<none> chat 1 total 0]", "<none> = 1 []", "total 4"};
        QCOMPARE(requestCounts(QStringLiteral("gain")), live);
        QVERIFY(!gain->badgeValueModelWithFatherOrderId(QString()));
        gain->reloadData();
        QCOMPARE(requestCounts(QStringLiteral("gain")), live);
    }

    void otherMembersAreKeptApart()
    {
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        PayOrderMessageManager *pay = PayOrderMessageManager::shareInstance();
        pay->start();
        pay->insertCacheMessage(notification(kMember, 1, QStringLiteral("R1"), QStringLiteral("O1")));
        // Another member's notification is never counted here; its row is kept for its owner.
        pay->insertCacheMessage(notification(QStringLiteral("M2"), 1, QStringLiteral("R1"), QStringLiteral("O1")));
        pay->insertCacheMessage(notification(QStringLiteral("M2"), 1, QStringLiteral("R2"), QStringLiteral("O2")));
        // Nobody's notification is not counted either, and has no row.
        pay->insertCacheMessage(notification(QString(), 1, QStringLiteral("R3"), QStringLiteral("O3")));
        QCOMPARE(requestCounts(QStringLiteral("pay")), (QStringList{R"("R1" = 1 [])", "total 1"}));
        TakeOverOrderMessageManager::shareInstance()->start();
        TakeOverOrderMessageManager::shareInstance()->insertMessage(notification(QStringLiteral("M2"), 8, {}, "T1"));
        HomeMessageManager::shareInstance()->start();
        HomeMessageManager::shareInstance()->insertMessage(notification(QStringLiteral("M2"), 12, {}, "1"));
        QCOMPARE(takeOverCounts(), QStringList{"total 0"});
        QCOMPARE(HomeMessageManager::shareInstance()->theNewsBadge(), 0);
        QCOMPARE(TakeOverOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("M2")).size(), 1);
        QCOMPARE(HomeMessageDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("M2")).size(), 1);

        // Pruning with an empty list clears only the logged-in member's rows; M2's two pay rows
        // survive.
        pay->synchronousMessageDataWithFatherIdArray({});
        QCOMPARE(requestCounts(QStringLiteral("pay")), QStringList{"total 0"});
        QCOMPARE(PayOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("M2")).size(), 2);

        StoreFixture::logIn(QStringLiteral("M2"));
        // Logging in as M2 and starting again rebuilds the counts from M2's rows, which gives R1
        // and R2.
        pay->start();
        QCOMPARE(requestCounts(QStringLiteral("pay")), (QStringList{R"("R1" = 1 [])", R"("R2" = 1 [])", "total 2"}));
        pay->deleteMessageWithFatherOrderId(QStringLiteral("R1"));
        StoreFixture::logIn(kMember);
        pay->start();
        // kMember's own rows were already pruned, so its restarted manager counts nothing after
        // M2's delete of R1.
        QCOMPARE(pay->theTotalMessageValue(), 0);
    }

    void nobodyLoggedInLeavesTheManagersEmpty()
    {
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        // Rows are written straight into the tables while a member is logged in, and then the
        // member logs out.
        PayOrderDBHelper::shareInstance()->insertMessage(notification(kMember, 1, QStringLiteral("R1"), {}));
        TakeOverOrderDBHelper::shareInstance()->insertMessage(notification(kMember, 8, {}, QStringLiteral("T1")));
        HomeMessageDBHelper::shareInstance()->insertMessage(notification(kMember, 5, {}, QStringLiteral("H1")));
        StoreFixture::logOut();

        PayOrderMessageManager::shareInstance()->reloadData();
        TakeOverOrderMessageManager::shareInstance()->reloadData();
        HomeMessageManager::shareInstance()->start();
        // With nobody logged in, each rebuild yields zero counts.
        QCOMPARE(PayOrderMessageManager::shareInstance()->theTotalMessageValue(), 0);
        QCOMPARE(TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue(), 0);
        QCOMPARE(HomeMessageManager::shareInstance()->theHonorBadge(), 0);

        // Deletes and prunes without a member touch no row.
        PayOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray({});
        TakeOverOrderMessageManager::shareInstance()->deleteMessageWithFatherOrderId(QStringLiteral("T1"));
        HomeMessageManager::shareInstance()->deleteMessageWithHomeMessageType(HomeMessageTypeHonor);
        RawDatabase raw;
        // One row is still in each table, so the delete, the prune and the clear done without a
        // member removed nothing.
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PayOrderDBHelperTable")), QStringList{"1"});
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from TakeOverOrderDBHelperTable")), QStringList{"1"});
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from HomeRemotePushMessage")), QStringList{"1"});
    }

    // After any sequence of records, deletes and synchronisations, the live counts equal
    // the counts a rebuild makes from the store.
    void liveCountsEqualTheRebuiltCounts_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::newRow("pay") << "pay";
        QTest::newRow("gain") << "gain";
        QTest::newRow("takeover") << "takeover";
    }
    void liveCountsEqualTheRebuiltCounts()
    {
        QFETCH(QString, manager);
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        const bool takeOver = manager == QLatin1String("takeover");
        // Each list mixes types with known effects and types with none; repeated entries make
        // those types more likely to be picked.
        const QList<int> types = takeOver ? QList<int>{8, 9, 9, 10, 24, 3} : QList<int>{1, 3, 3, 6, 18, 9};
        const QStringList children{QStringLiteral("c1"), QStringLiteral("c2"), QString()};
        // The request managers drop the empty id from memory only (the store ignores it).
        QStringList deletable = kIdPool;
        if (!takeOver)
            deletable.removeIf([](const QString &id) { return !id.isNull() && id.isEmpty(); });

        auto counts = [&] { return takeOver ? takeOverCounts() : requestCounts(manager); };
        auto rebuild = [&] {
            if (takeOver)
                TakeOverOrderMessageManager::shareInstance()->reloadData();
            else
                requestManager(manager)->reloadData();
        };
        // Starting with a rebuild makes the shared manager begin from this test's empty store
        // rather than from an earlier test's memory.
        rebuild();

        // A fixed seed makes the 400-step sequence repeat the same way on every run.
        std::mt19937 random(20261214);
        auto pick = [&random](const auto &list) {
            return list.at(std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random));
        };
        for (int step = 0; step < 400; ++step) {
            // Over 100 equally likely values, 60% of steps insert, 15% delete, 7% synchronise, and
            // the remaining 18% compare the live counts with a rebuild.
            const int action = std::uniform_int_distribution<int>(0, 99)(random);
            if (action < 60) {
                // The picked father id serves as the takeover order id, so both kinds of manager
                // see the same id pool.
                const MessageModel m = notification(kMember, pick(types), pick(kIdPool), pick(children));
                if (takeOver)
                    TakeOverOrderMessageManager::shareInstance()->insertMessage(
                        notification(kMember, m.theMessageType(), QString(), m.theFatherOrderId()));
                else
                    requestManager(manager)->insertCacheMessage(m);
            } else if (action < 75) {
                const QString id = pick(deletable);
                if (takeOver)
                    TakeOverOrderMessageManager::shareInstance()->deleteMessageWithFatherOrderId(id);
                else
                    requestManager(manager)->deleteMessageWithFatherOrderId(id);
            } else if (action < 82) {
                QStringList kept;
                for (const QString &id : kIdPool) {
                    // The null id is never kept, and each other id is kept with a one-in-three
                    // chance.
                    if (!id.isNull() && std::uniform_int_distribution<int>(0, 2)(random) == 0)
                        kept << id;
                }
                if (takeOver)
                    TakeOverOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray(kept);
                else
                    requestManager(manager)->synchronousMessageDataWithFatherIdArray(kept);
            } else {
                const QStringList live = counts();
                rebuild();
                QCOMPARE(counts(), live);
            }
        }
        const QStringList live = counts();
        rebuild();
        // A final check catches any drift introduced after the last random comparison.
        QCOMPARE(counts(), live);
    }

    void homeManagerCountsTheFiveKinds_data()
    {
        QTest::addColumn<int>("pushType");
        // Push types 5, 12, 13, 14 and 15 each raise exactly one counter, while types 1 and 0
        // raise none.
        QTest::addColumn<QList<int>>("badges"); // honour, news, luck, market, service
        QTest::newRow("honour roll") << 5 << QList<int>{1, 0, 0, 0, 0};
        QTest::newRow("news") << 12 << QList<int>{0, 1, 0, 0, 0};
        QTest::newRow("service") << 13 << QList<int>{0, 0, 0, 0, 1};
        QTest::newRow("lucky draw") << 14 << QList<int>{0, 0, 1, 0, 0};
        QTest::newRow("free market") << 15 << QList<int>{0, 0, 0, 1, 0};
        QTest::newRow("order event") << 1 << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("type 0") << 0 << QList<int>{0, 0, 0, 0, 0};
    }
    void homeManagerCountsTheFiveKinds()
    {
        QFETCH(int, pushType);
        QFETCH(QList<int>, badges);
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        HomeMessageManager *home = HomeMessageManager::shareInstance();
        home->start();
        auto counters = [home] {
            return QList<int>{home->theHonorBadge(), home->theNewsBadge(), home->theLuckBadge(),
                              home->theMarketBadge(), home->theServiceBadge()};
        };
        home->insertMessage(notification(kMember, pushType, QString(), QStringLiteral("7")));
        QCOMPARE(counters(), badges);
        // Even a type that raises no counter is stored as a row.
        QCOMPARE(HomeMessageDBHelper::shareInstance()->queryAllMessagesWithMemberId(kMember).size(), 1);
        // Starting the manager again rebuilds the counters from the stored row and must give the
        // same values.
        home->start();
        QCOMPARE(counters(), badges);
    }

    void homeManagerClearsOneKind_data()
    {
        QTest::addColumn<int>("homeMessageType");
        QTest::addColumn<QList<int>>("badges");    // honour, news, luck, market, service afterwards
        QTest::addColumn<QStringList>("rowTypes"); // the member's stored push types afterwards
        // The entries are ordered the way the query below sorts types as text, so "5" comes after
        // "15".
        const QStringList all{"0", "12", "13", "14", "14", "15", "5"};
        // The negative-lookahead filter drops every entry equal to the type, so without("14")
        // removes both "14" entries.
        auto without = [all](const QString &type) { return QStringList(all).filter(QRegularExpression("^(?!" + type + "$)")); };
        QTest::newRow("honour roll") << 0 << QList<int>{0, 1, 2, 1, 1} << without("5");
        QTest::newRow("news") << 1 << QList<int>{1, 0, 2, 1, 1} << without("12");
        QTest::newRow("lucky draw") << 2 << QList<int>{1, 1, 0, 1, 1} << without("14");
        QTest::newRow("free market") << 3 << QList<int>{1, 1, 2, 0, 1} << without("15");
        QTest::newRow("service") << 4 << QList<int>{1, 1, 2, 1, 0} << without("13");
        QTest::newRow("no kind") << 7 << QList<int>{1, 1, 2, 1, 1} << without("0");
        // A kind outside 0 to 4 leaves every counter as it was.
        QTest::newRow("negative") << -1 << QList<int>{1, 1, 2, 1, 1} << without("0");
    }
    void homeManagerClearsOneKind()
    {
        QFETCH(int, homeMessageType);
        QFETCH(QList<int>, badges);
        QFETCH(QStringList, rowTypes);
        TestEnvironment env;
        StoreFixture::logIn(kMember);
        HomeMessageManager *home = HomeMessageManager::shareInstance();
        home->start();
        for (const int type : {5, 12, 14, 14, 15, 13, 0})
            home->insertMessage(notification(kMember, type, QString(), QStringLiteral("1")));
        home->insertMessage(notification(QStringLiteral("M2"), 14, QString(), QStringLiteral("1")));
        // The start rebuilds from the stored rows before the delete, which is why the two type-14
        // rows count luck as 2.
        home->start();

        home->deleteMessageWithHomeMessageType(homeMessageType);
        QCOMPARE((QList<int>{home->theHonorBadge(), home->theNewsBadge(), home->theLuckBadge(),
                             home->theMarketBadge(), home->theServiceBadge()}),
                 badges);
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("select theMessageType from HomeRemotePushMessage where memberId = ? "
                                         "order by cast(theMessageType as text)"),
                          {kMember}),
                 rowTypes);
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from HomeRemotePushMessage where memberId = 'M2'")),
                 QStringList{"1"});
    }

    void anUnwritableStoreKeepsTheRunsBadges_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("said");
        // earlier is how many takeover counts come from rows of an earlier run that can still be
        // read.
        QTest::addColumn<int>("earlier"); // rows of an earlier run shown
        QTest::newRow("a folder in the file's place") << "folder" << "cannot be opened \\(.*\\)" << 0;
        QTest::newRow("a read-only store") << "read-only" << "is read-only" << 1;
        QTest::newRow("a read-only WAL store") << "read-only wal" << "is read-only" << 1;
        QTest::newRow("a WAL store in a folder that cannot be written")
            << "wal in unwritable folder" << "is in a folder that cannot be written and cannot be used \\(.*\\)" << 1;
        QTest::newRow("a WAL store whose rows are only in its log, in a folder that cannot be written")
            << "wal log only in unwritable folder" << "is in a folder that cannot be written and cannot be used \\(.*\\)" << 1;
        QTest::newRow("a read-only WAL store in a folder that cannot be written")
            << "read-only wal in unwritable folder" << "is read-only" << 1;
        QTest::newRow("a store in a folder that cannot be written")
            << "rollback in unwritable folder" << "is in a folder that cannot be written and cannot be used \\(.*\\)" << 1;
        // The rows of a store that another connection may be writing are not read behind its lock.
        QTest::newRow("a store another connection holds locked")
            << "locked" << "cannot be used \\(database is locked\\); the earlier notifications cannot be read and are not shown"
            << 0;
        QTest::newRow("a damaged WAL store in a folder that cannot be written")
            << "damaged wal in unwritable folder"
            << "is in a folder that cannot be written and cannot be used \\(.*\\); the earlier notifications cannot be read and "
               "are not shown"
            << 0;
    }
    // What the session received outlives every rebuild of the run, beside the rows of earlier
    // runs that can be read; the file and its folder stay as they were, and what follows is
    // said once, naming the file.
    void anUnwritableStoreKeepsTheRunsBadges()
    {
        QFETCH(QString, place);
        QFETCH(QString, said);
        QFETCH(int, earlier);
        TestEnvironment env;
        // The store file lives in the documents folder of the test environment.
        const QString documents = Paths::documents();
        const QString path = documents + QStringLiteral("/RemotePushMessageV13.db");
        const bool folder = place == QLatin1String("folder");
        if (folder) {
            // A directory created at the file's path leaves nothing that can be opened as the
            // store.
            QVERIFY(QDir().mkpath(path));
        } else {
            // A store of an earlier run, holding one takeover row of the member.
            RawDatabase raw;
            // Rows with "wal" in their name switch the earlier run's store to WAL journaling.
            if (place.contains(QLatin1String("wal")))
                QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode=wal")), QStringList{"wal"});
            QVERIFY(raw.run(QStringLiteral("create table TakeOverOrderDBHelperTable (userid integer primary key "
                                           "autoincrement, memberId text DEFAULT NULL,theMessageType integer "
                                           "DEFAULT 0, theOrderId text DEFAULT NULL)")));
            QVERIFY(raw.run(QStringLiteral("insert into TakeOverOrderDBHelperTable (memberId, theMessageType, "
                                           "theOrderId) values (?, 8, 'T0')"),
                            {kMember}));
            // A run that ended without closing its store: the rows are in the log alone.
            if (place.contains(QLatin1String("log only")))
                raw.keepLogOnClose();
            if (place.startsWith(QLatin1String("damaged"))) {
                // The 300 extra rows from M9 give the random overwrite a sizeable file to damage;
                // after that, no earlier row can be read.
                for (int i = 0; i < 300; ++i)
                    QVERIFY(raw.run(QStringLiteral("insert into TakeOverOrderDBHelperTable (memberId, "
                                                   "theMessageType, theOrderId) values (?, 8, ?)"),
                                    {QStringLiteral("M9"), QStringLiteral("old-order-%1").arg(i)}));
            }
        }
        if (place.startsWith(QLatin1String("damaged")))
            QVERIFY(overwriteWithRandomBytes(path));
        if (place.contains(QLatin1String("log only"))) {
            QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
            // Removing the -shm file leaves the rows reachable only through the log.
            QVERIFY(QFile::remove(path + QStringLiteral("-shm")));
        }
        QFile file(path);
        // A snapshot of the file's bytes, empty when the path is a folder or cannot be read, is
        // compared at the end to show the file was never changed.
        const QByteArray before = folder || !file.open(QIODevice::ReadOnly) ? QByteArray() : file.readAll();
        file.close();
        // A snapshot of the folder listing is compared at the end, when the folder is unwritable,
        // to show no file was added beside the store.
        const QStringList entries = QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        std::unique_ptr<RawDatabase> locker;
        if (place == QLatin1String("locked")) {
            locker = std::make_unique<RawDatabase>();
            // An exclusive transaction on a second connection keeps the managers from reading the
            // store, so earlier is 0.
            QVERIFY(locker->run(QStringLiteral("begin exclusive transaction")));
        }
        std::unique_ptr<UnwritableFile> readOnly;
        std::unique_ptr<UnwritableFile> readOnlyFolder;
        if (place.contains(QLatin1String("read-only"))) {
            readOnly = std::make_unique<UnwritableFile>(path);
            // The test is skipped where making the file read-only has no effect, since the case
            // could not be tested.
            if (!readOnly->isReadOnly())
                QSKIP("this machine lets every file be written");
        }
        if (place.contains(QLatin1String("unwritable folder"))) {
            readOnlyFolder = std::make_unique<UnwritableFile>(documents);
            if (!readOnlyFolder->isReadOnly())
                QSKIP("this machine lets every folder be written");
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^the notification store .*RemotePushMessageV13\\.db %1; "
                                                               "notifications are kept for this run only$")
                                                    .arg(said)));
        // The one expected warning is ignored and any other warning fails the test, so the message
        // must appear exactly once.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        StoreFixture::logIn(kMember);
        PayOrderMessageManager *pay = PayOrderMessageManager::shareInstance();
        TakeOverOrderMessageManager *takeOver = TakeOverOrderMessageManager::shareInstance();
        HomeMessageManager *home = HomeMessageManager::shareInstance();
        pay->start();
        GainOrderMessageManager::shareInstance()->start();
        takeOver->start();
        home->start();
        QCOMPARE(takeOver->theTotalMessageValue(), earlier);
        // The takeover helper's queue runs in memory, which is how this run's notifications are
        // kept without the file.
        QVERIFY(TakeOverOrderDBHelper::shareInstance()->theDataBaseQueue()->isInMemory());

        pay->insertCacheMessage(notification(kMember, 1, "R1", "O1"));
        pay->insertCacheMessage(notification(kMember, 3, "R2", "O2"));
        takeOver->insertMessage(notification(kMember, 9, {}, "T1"));
        home->insertMessage(notification(kMember, 13, {}, "1"));
        for (int i = 0; i < 3; ++i) {
            // The lists' synchronisations and the logins' rebuilds read the run's rows back.
            pay->synchronousMessageDataWithFatherIdArray({"R1", "R2"});
            takeOver->synchronousMessageDataWithFatherIdArray({"T0", "T1"});
            // Each of three rounds repeats the prunes and the rebuild, proving the run's rows are
            // neither lost nor counted twice.
            home->start();
            QCOMPARE(requestCounts(QStringLiteral("pay")),
                     (QStringList{R"("R1" = 1 [])", R"("R2" = 1 ["O2" chat 1 total 0])", "total 2"}));
            // earlier counts the readable T0 row of the earlier run, and the 1 is this run's T1.
            QCOMPARE(takeOver->theTotalMessageValue(), earlier + 1);
            QCOMPARE(home->theServiceBadge(), 1);
        }
        // Deleting and pruning work on the run's rows: what was cleared stays cleared.
        pay->deleteMessageWithFatherOrderId(QStringLiteral("R1"));
        // Keeping only T1 prunes the earlier T0 from the run's store as well.
        takeOver->synchronousMessageDataWithFatherIdArray({"T1"});
        home->deleteMessageWithHomeMessageType(HomeMessageTypeService);
        pay->reloadData();
        home->start();
        // After the delete, the prune and the clear, followed by rebuilds, R1, T0 and the service
        // badge do not come back.
        QCOMPARE(requestCounts(QStringLiteral("pay")), (QStringList{R"("R2" = 1 ["O2" chat 1 total 0])", "total 1"}));
        QCOMPARE(takeOverCounts(), (QStringList{R"("T1" = 1 chat 1)", "total 1"}));
        QCOMPARE(home->theServiceBadge(), 0);

        if (folder) {
            // A folder in the file's place is left as an empty folder.
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(QDir(path).isEmpty());
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
        if (readOnlyFolder)
            QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
    }
};

REGISTER_TEST(BadgeManagersTest);
#include "BadgeManagersTest.moc"
