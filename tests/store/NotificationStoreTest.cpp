/*
 * Tests four notification tables (pay, gain, takeover and home) that share one SQLite file,
 * RemotePushMessageV13.db, under the Documents folder of the data dir. Each test builds its own
 * TestEnvironment and reaches the tables through their shareInstance singletons. It then acts only
 * through the table API and checks the outcome with RawDatabase, which opens the same file apart
 * from the table classes. tableNamed turns a data-row name into the table, its SQL name and the
 * column its ids live in. The cases cover schema creation, insert and read, member-scoped delete
 * and prune, and the moving aside of a damaged file, with its journals, in favour of a new store.
 */
#include "RawDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "store/DatabaseQueue.h"
#include "store/GainOrderDBHelper.h"
#include "store/HomeMessageDBHelper.h"
#include "store/PayOrderDBHelper.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
// Binds a data-row name to the table object and the SQL used to check it; table is a singleton
// from shareInstance, and the test never deletes it.
struct TableUnderTest
{
    NotificationTable *table;
    QString name;
    QString idColumn; // the column a delete or prune matches
    // True for pay and gain, which keep father and child ids in two columns; false for takeover
    // and home, whose one theOrderId column gets the child id, as the insert expectations show.
    bool storesFatherOrderId;
};

// Any name other than pay, gain or takeover, "home" included, yields the home table.
TableUnderTest tableNamed(const QString &name)
{
    if (name == QLatin1String("pay"))
        return {PayOrderDBHelper::shareInstance(), QStringLiteral("PayOrderDBHelperTable"),
                QStringLiteral("theFatherOrderId"), true};
    if (name == QLatin1String("gain"))
        return {GainOrderDBHelper::shareInstance(), QStringLiteral("GainOrderDBHelperTable"),
                QStringLiteral("theFatherOrderId"), true};
    if (name == QLatin1String("takeover"))
        return {TakeOverOrderDBHelper::shareInstance(), QStringLiteral("TakeOverOrderDBHelperTable"),
                QStringLiteral("theOrderId"), false};
    return {HomeMessageDBHelper::shareInstance(), QStringLiteral("HomeRemotePushMessage"),
            QStringLiteral("theOrderId"), false};
}

// The cast assumes the table is an OrderNotificationTable; the delete and prune rows only ever
// name pay, gain or takeover.
OrderNotificationTable *orderTable(const TableUnderTest &t)
{
    return static_cast<OrderNotificationTable *>(t.table);
}

// A default-constructed QString passed here ({} at call sites) is a null string, which the
// expectations show stored as SQL NULL, while QString("") is stored as empty text.
MessageModel message(const QString &memberId, int type, const QString &father, const QString &child)
{
    MessageModel m;
    m.setTheMemberId(memberId);
    m.setTheMessageType(type);
    m.setTheFatherOrderId(father);
    m.setTheChildOrderId(child);
    return m;
}

// The expectations compare RawDatabase::rows output, columns joined by '|', where an SQL NULL
// reads as this text.
const QString kNull = QStringLiteral("NULL");
// Ids carrying SQL text and quotes; every case expects them stored and matched as literal text.
const QString kInjection = QStringLiteral("1) or 1=1 --");
const QString kQuoted = QStringLiteral("x' or '1'='1");

// The ids every member starts with in the delete and prune cases; kNull stands for SQL NULL.
QStringList fixtureIds()
{
    // Nine ids: kNull is written as SQL NULL, the rest as text, the empty and non-Latin ones
    // included. Both members get the same list, so member B's list shows whether an operation
    // reached past its member.
    return {QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("18"), QStringLiteral("21"), kNull,
            QString(""),          kInjection,           kQuoted,              QStringLiteral("订单7")};
}

// removeAll drops every copy of each id, and the list is taken by value, so the caller's list
// stays as it was; without(all, {"15"}) leaves eight ids.
QStringList without(QStringList ids, const QStringList &gone)
{
    for (const QString &id : gone)
        ids.removeAll(id);
    return ids;
}

// QStringList::sort is case-sensitive by code unit, so "14|NULL|NULL" comes before "3|f1|c1"
// because '1' < '3'; sorting lets a comparison ignore row order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class NotificationStoreTest : public QObject
{
    Q_OBJECT
private:
    // Two members' rows with the fixture ids, written behind the table class's back.
    static void writeFixture(const TableUnderTest &t, const RawDatabase &raw)
    {
        // QVERIFY in a helper returns only from the helper, so a failure here lets the caller go
        // on and fail later at its own comparisons.
        QVERIFY(t.table->theDataBaseQueue()->isUsable());
        for (const QString &member : {QStringLiteral("A"), QStringLiteral("B")}) {
            for (const QString &id : fixtureIds()) {
                // An empty QVariant, so the row holds SQL NULL rather than the text "NULL"; idsOf
                // reads it back as kNull.
                const QVariant idValue = id == kNull ? QVariant() : QVariant(id);
                // Table and column names are formatted into the statement, while member and id are
                // bound; every fixture row has message type 1.
                QVERIFY(raw.run(QStringLiteral("insert into %1 (memberId, theMessageType, %2) values (?, 1, ?)")
                                    .arg(t.name, t.idColumn),
                                {member, idValue}));
            }
        }
    }

    // One member's ids from the table's id column, sorted so row order does not matter.
    static QStringList idsOf(const TableUnderTest &t, const RawDatabase &raw, const QString &member)
    {
        return sorted(raw.rows(QStringLiteral("select %1 from %2 where memberId = ?").arg(t.idColumn, t.name),
                               {member}));
    }

private Q_SLOTS:
    // SQLite keeps a table's CREATE statement text as written, "CREATE TABLE" prefix normalised,
    // so these strings include the irregular spacing after commas, and any change to it in the
    // table classes fails here.
    void firstUseCreatesTheFileAndTablesAsDefined_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("definition");
        QTest::newRow("pay") << "pay"
                             << "PayOrderDBHelperTable (userid integer primary key autoincrement, memberId text "
                                "DEFAULT NULL,theMessageType integer DEFAULT 0,theFatherOrderId text DEFAULT NULL, "
                                "theChildOrderId text DEFAULT NULL)";
        QTest::newRow("gain") << "gain"
                              << "GainOrderDBHelperTable (userid integer primary key autoincrement, memberId text "
                                 "DEFAULT NULL,theMessageType integer DEFAULT 0,theFatherOrderId text DEFAULT NULL, "
                                 "theChildOrderId text DEFAULT NULL)";
        QTest::newRow("takeover") << "takeover"
                                  << "TakeOverOrderDBHelperTable (userid integer primary key autoincrement, memberId "
                                     "text DEFAULT NULL,theMessageType integer DEFAULT 0, theOrderId text DEFAULT "
                                     "NULL)";
        QTest::newRow("home") << "home"
                              << "HomeRemotePushMessage (userid integer primary key autoincrement, memberId text "
                                 "DEFAULT NULL,theMessageType integer DEFAULT 0, theOrderId text DEFAULT NULL)";
    }
    void firstUseCreatesTheFileAndTablesAsDefined()
    {
        QFETCH(QString, table);
        QFETCH(QString, definition);
        TestEnvironment env;
        const QString file = env.dataDir() + QStringLiteral("/Documents/RemotePushMessageV13.db");
        // The new environment must start without the store, so its creation can only come from the
        // first call below.
        QVERIFY(!QFile::exists(file));
        const TableUnderTest t = tableNamed(table);
        // A read on a table that was never written to must both return nothing and create the file
        // with its schema.
        QVERIFY(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).isEmpty());
        QVERIFY(QFile::exists(file));
        QCOMPARE(t.table->theDataBaseQueue()->path(), file);

        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("select sql from sqlite_master where name = ?"), {t.name}),
                 QStringList{QStringLiteral("CREATE TABLE ") + definition});
        // WAL mode is kept in the file itself, so a separate raw connection reports "wal" only if
        // the table class set it.
        QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode")), QStringList{QStringLiteral("wal")});
    }

    // The singletons follow a data-dir change, and rows stay on disk: a new folder gives an empty
    // store, and going back finds both rows.
    void rowsOutliveTheConnection()
    {
        TestEnvironment env;
        const QString firstDataDir = env.dataDir();
        PayOrderDBHelper::shareInstance()->insertMessage(message(QStringLiteral("A"), 1, QStringLiteral("12"), {}));
        HomeMessageDBHelper::shareInstance()->insertMessage(message(QStringLiteral("A"), 5, {}, QStringLiteral("9")));

        // Another folder means another file; coming back reopens the first one.
        env.replaceDataDir();
        // Empty here shows the table reads the new folder's file, not a connection still open on
        // the first one.
        QVERIFY(PayOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("A")).isEmpty());
        Paths::setDataDir(firstDataDir);
        QCOMPARE(PayOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
        QCOMPARE(HomeMessageDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
    }

    // Every insert uses message type 3; an expected empty list means the insert writes no row.
    void insertWritesOneRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("father");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QStringList>("stored");
        // A null QString, which is stored as NULL, unlike "" which is stored as empty text.
        const QString none;
        for (const char *table : {"pay", "gain"}) {
            QTest::addRow("%s all values", table) << table << "m1" << "f1" << "c1" << QStringList{"m1|3|f1|c1"};
            QTest::addRow("%s missing ids", table) << table << "m1" << none << none
                                                   << QStringList{"m1|3|NULL|NULL"};
            QTest::addRow("%s empty ids", table) << table << "m1" << "" << "" << QStringList{"m1|3||"};
            QTest::addRow("%s quotes kept as text", table)
                << table << "m'1" << kInjection << kQuoted
                << QStringList{QStringLiteral("m'1|3|%1|%2").arg(kInjection, kQuoted)};
            // An empty or null member makes the insert write nothing at all.
            QTest::addRow("%s empty member", table) << table << "" << "f1" << "c1" << QStringList{};
            QTest::addRow("%s missing member", table) << table << none << "f1" << "c1" << QStringList{};
        }
        for (const char *table : {"takeover", "home"}) {
            // Takeover and home drop the father id and keep only the child id in theOrderId.
            QTest::addRow("%s keeps the child id only", table) << table << "m1" << "f1" << "c1"
                                                               << QStringList{"m1|3|c1"};
            // A null child id is stored as NULL even though a father id was given.
            QTest::addRow("%s missing id", table) << table << "m1" << "f1" << none << QStringList{"m1|3|NULL"};
            QTest::addRow("%s unicode id", table) << table << "会员" << none << "订单-1"
                                                  << QStringList{"会员|3|订单-1"};
            QTest::addRow("%s empty member", table) << table << "" << none << "c1" << QStringList{};
        }
    }
    void insertWritesOneRow()
    {
        QFETCH(QString, table);
        QFETCH(QString, memberId);
        QFETCH(QString, father);
        QFETCH(QString, child);
        QFETCH(QStringList, stored);
        TestEnvironment env;
        const TableUnderTest t = tableNamed(table);
        // Fails early when the store cannot be opened, so a missing row is not mistaken for an
        // insert that was rejected.
        QVERIFY(t.table->theDataBaseQueue()->isUsable());
        t.table->insertMessage(message(memberId, 3, father, child));

        RawDatabase raw;
        const QString columns = t.storesFatherOrderId ? QStringLiteral("memberId, theMessageType, theFatherOrderId, "
                                                                       "theChildOrderId")
                                                      : QStringLiteral("memberId, theMessageType, theOrderId");
        // A fresh environment holds at most this one row, so the unordered select is enough.
        QCOMPARE(raw.rows(QStringLiteral("select %1 from %2").arg(columns, t.name)), stored);
    }

    // Nothing makes rows unique: the same message inserted twice gives two rows.
    void theSameNotificationTwiceMakesTwoRows()
    {
        TestEnvironment env;
        const MessageModel m = message(QStringLiteral("A"), 8, {}, QStringLiteral("7"));
        TakeOverOrderDBHelper::shareInstance()->insertMessage(m);
        TakeOverOrderDBHelper::shareInstance()->insertMessage(m);
        QCOMPARE(TakeOverOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 2);
    }

    void queryReadsTheMembersRowsBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("pay") << "pay";
        QTest::newRow("gain") << "gain";
        QTest::newRow("takeover") << "takeover";
        QTest::newRow("home") << "home";
    }
    void queryReadsTheMembersRowsBack()
    {
        QFETCH(QString, table);
        TestEnvironment env;
        const TableUnderTest t = tableNamed(table);
        // Two rows for A, the second with null ids, and one for B that the member filter must
        // leave out.
        t.table->insertMessage(message(QStringLiteral("A"), 3, QStringLiteral("f1"), QStringLiteral("c1")));
        t.table->insertMessage(message(QStringLiteral("A"), 14, QString(), QString()));
        t.table->insertMessage(message(QStringLiteral("B"), 6, QStringLiteral("f2"), QStringLiteral("c2")));

        QStringList read;
        for (const MessageModel &m : t.table->queryAllMessagesWithMemberId(QStringLiteral("A"))) {
            // Rows read back carry a null member id; the query fills in only type and ids.
            QVERIFY(m.theMemberId().isNull());
            // Null ids are shown as kNull so they line up with the expected strings.
            read << QStringLiteral("%1|%2|%3")
                        .arg(m.theMessageType())
                        .arg(m.theFatherOrderId().isNull() ? kNull : m.theFatherOrderId(),
                             m.theChildOrderId().isNull() ? kNull : m.theChildOrderId());
        }
        // For takeover and home the father id was never stored, so the first row reads back as
        // "3|NULL|c1"; the order is that of sorted.
        const QStringList expected = t.storesFatherOrderId ? QStringList{"14|NULL|NULL", "3|f1|c1"}
                                                           : QStringList{"14|NULL|NULL", "3|NULL|c1"};
        QCOMPARE(sorted(read), expected);

        // A null, empty or unknown member returns nothing, and so does a member holding quote
        // text, which is matched as a literal.
        QVERIFY(t.table->queryAllMessagesWithMemberId(QString()).isEmpty());
        QVERIFY(t.table->queryAllMessagesWithMemberId(QStringLiteral("")).isEmpty());
        QVERIFY(t.table->queryAllMessagesWithMemberId(QStringLiteral("C")).isEmpty());
        QVERIFY(t.table->queryAllMessagesWithMemberId(QStringLiteral("A' or '1'='1")).isEmpty());
    }

    // A text comes back as it was written, a leading U+FEFF included (another id than without it).
    void textsComeBackAsWritten()
    {
        TestEnvironment env;
        // QCOMPARE on QString is exact, so a value read back as "9001" would fail.
        const QString marked = QStringLiteral("\uFEFF9001");
        const TableUnderTest t = tableNamed(QStringLiteral("pay"));
        t.table->insertMessage(message(QStringLiteral("A"), 3, marked, marked));
        const QList<MessageModel> read = t.table->queryAllMessagesWithMemberId(QStringLiteral("A"));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().theFatherOrderId(), marked);
        QCOMPARE(read.first().theChildOrderId(), marked);
    }

    // Only pay, gain and takeover take part; each row gives member A's ids afterwards, while
    // member B must keep the whole fixture.
    void deleteAndPruneTouchOnlyTheirRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("remaining"); // member A's ids afterwards

        const QStringList all = fixtureIds();
        // 1200 ids, 1000 to 2199, none of them in the fixture, plus "15" and kQuoted, which are;
        // pruning to these 1202 ids must leave A with 15, kQuoted and the NULL row.
        QStringList many;
        for (int i = 0; i < 1200; ++i)
            many << QString::number(1000 + i);
        many << QStringLiteral("15") << kQuoted;

        for (const char *table : {"pay", "gain", "takeover"}) {
            // Names the row "table: case", fills the table column, and returns QTestData& so the
            // remaining columns chain on.
            auto row = [table](const char *name) -> QTestData & { return QTest::addRow("%s: %s", table, name) << QString(table); };
            row("delete an id") << "delete" << "A" << QStringList{"15"} << without(all, {"15"});
            row("delete an id nobody has") << "delete" << "A" << QStringList{"99"} << all;
            // Member A has an "" row, yet deleting the empty id removes nothing; a null id removes
            // neither that row nor the NULL one.
            row("delete the empty id does nothing") << "delete" << "A" << QStringList{""} << all;
            row("delete a missing id does nothing") << "delete" << "A" << QStringList{QString()} << all;
            row("delete an id with SQL in it") << "delete" << "A" << QStringList{kInjection}
                                               << without(all, {kInjection});
            row("delete an id with quotes") << "delete" << "A" << QStringList{kQuoted} << without(all, {kQuoted});
            // An empty member, or one with no rows, leaves A's ids untouched.
            row("delete without member") << "delete" << "" << QStringList{"15"} << all;
            row("delete for a member without rows") << "delete" << "C" << QStringList{"15"} << all;
            // With a non-empty list, A keeps the listed ids that exist plus its NULL row; only the
            // empty list in the next row removes the NULL row as well.
            row("prune to three ids") << "prune" << "A" << QStringList{"12", "15", "18"}
                                      << QStringList{"12", "15", "18", kNull};
            row("prune to nothing") << "prune" << "A" << QStringList{} << QStringList{};
            row("prune keeps an id with SQL in it") << "prune" << "A" << QStringList{kInjection}
                                                    << QStringList{kInjection, kNull};
            row("prune keeps quotes, empty and unicode ids")
                << "prune" << "A" << QStringList{"12", "", kQuoted, "订单7"}
                << QStringList{"12", "", kQuoted, "订单7", kNull};
            // Ids are compared as text, so "012", "15 " and "18.0" match nothing and only the NULL
            // row is left.
            row("prune compares ids as text") << "prune" << "A" << QStringList{"012", "15 ", "18.0"}
                                              << QStringList{kNull};
            // A null QString in the list keeps the "" row, so it is matched as empty text.
            row("prune with a missing id keeps the empty id") << "prune" << "A" << QStringList{QString()}
                                                              << QStringList{"", kNull};
            row("prune a long list") << "prune" << "A" << many << QStringList{"15", kQuoted, kNull};
            // Without a member nothing changes, even for the empty list that would clear all of
            // A's rows.
            row("prune without member") << "prune" << "" << QStringList{} << all;
            row("prune with a missing member") << "prune" << QString() << QStringList{"12"} << all;
        }
    }
    void deleteAndPruneTouchOnlyTheirRows()
    {
        QFETCH(QString, table);
        QFETCH(QString, operation);
        QFETCH(QString, memberId);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, remaining);
        TestEnvironment env;
        const TableUnderTest t = tableNamed(table);
        RawDatabase raw;
        writeFixture(t, raw);

        // Delete takes only the first id of the row.
        if (operation == QLatin1String("delete"))
            orderTable(t)->deleteMessageWithFatherOrderId(ids.value(0), memberId);
        else
            orderTable(t)->synchronousMessageWithFatherOrderIdArray(ids, memberId);

        // A's ids must equal the expected list, and B's must be the whole fixture, which shows
        // that each operation stays inside its member.
        QCOMPARE(idsOf(t, raw, QStringLiteral("A")), sorted(remaining));
        QCOMPARE(idsOf(t, raw, QStringLiteral("B")), sorted(fixtureIds()));
    }

    // A gets types 5, 12, 13, 13, 14 and 15, and B gets 13.
    void homeRowsAreDeletedByType()
    {
        TestEnvironment env;
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        for (const int type : {5, 12, 13, 13, 14, 15})
            home->insertMessage(message(QStringLiteral("A"), type, {}, QStringLiteral("1")));
        home->insertMessage(message(QStringLiteral("B"), 13, {}, QStringLiteral("1")));

        // Removes both of A's type-13 rows and leaves B's; the null and empty member calls after
        // it delete nothing, so A|5 and A|12 remain.
        home->deleteMessageWithAssociatedType(13, QStringLiteral("A"));
        home->deleteMessageWithAssociatedType(5, QString());
        home->deleteMessageWithAssociatedType(12, QStringLiteral(""));

        RawDatabase raw;
        // Ordering by userid gives insertion order.
        QCOMPARE(raw.rows(QStringLiteral("select memberId, theMessageType from HomeRemotePushMessage order by userid")),
                 (QStringList{"A|5", "A|12", "A|14", "A|15", "B|13"}));
    }

    void aFileThatIsNotADatabaseIsKeptAsideForANewStore_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("a text") << QByteArray("this is a note, not a database\n").repeated(200);
        // Built with an explicit length of 16 so the trailing NUL is kept; the second row thus
        // passes a header check and fails only after it.
        QByteArray header("SQLite format 3\0", 16);
        QTest::newRow("a database header over garbage") << header + QByteArray("\xff\xfe garbage ").repeated(400);
    }
    // The store file holds non-database bytes next to an unrelated file. First use renames it
    // aside with a damaged-date-time suffix, warns, and starts a new store that all four tables
    // use.
    void aFileThatIsNotADatabaseIsKeptAsideForANewStore()
    {
        QFETCH(QByteArray, damaged);
        TestEnvironment env;
        const QString documents = Paths::documents();
        const QString store = documents + QStringLiteral("/RemotePushMessageV13.db");
        const QByteArray note("another file of the folder");
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(store, damaged));
        QVERIFY(write(documents + QStringLiteral("/other.txt"), note));

        // Said once, with the name the damaged file now has.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "RemotePushMessageV13\\.db is not a database; it is kept as .*"
                                               "RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a new store is started")));
        const MessageModel m = message(QStringLiteral("A"), 1, QStringLiteral("12"), QStringLiteral("7"));
        // Each table must insert and read back exactly one row, so none of them is left on the
        // damaged file.
        for (const char *name : {"pay", "gain", "takeover", "home"}) {
            const TableUnderTest t = tableNamed(QString::fromLatin1(name));
            t.table->insertMessage(m);
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
            QCOMPARE(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
        }

        // Exactly one file is set aside; its bytes must equal the damaged content, so it was
        // moved, not rewritten, and other.txt stays as it was.
        const QStringList aside = QDir(documents).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                            QDir::Files, QDir::Name);
        QCOMPARE(aside.size(), 1);
        const auto read = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QCOMPARE(read(documents + QLatin1Char('/') + aside.first()), damaged);
        QCOMPARE(read(documents + QStringLiteral("/other.txt")), note);
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("select memberId from HomeRemotePushMessage")), QStringList{"A"});
    }

    // The journals belong to the damaged file: they go aside with it, untouched, and none
    // is left beside the new store to be replayed into it.
    void aStoreOfRandomBytesIsKeptAsideWithItsJournals()
    {
        TestEnvironment env;
        const QString documents = Paths::documents();
        const QString store = documents + QStringLiteral("/RemotePushMessageV13.db");
        // Every byte is set by the loop below, so Qt::Uninitialized leaves nothing unset.
        QByteArray damaged(8192, Qt::Uninitialized);
        for (qsizetype i = 0; i < damaged.size(); ++i)
            damaged[i] = char((i * 7919 + 13) % 251);
        const QByteArray wal = QByteArray("write-ahead log of the damaged store ").repeated(40);
        const QByteArray journal = QByteArray("rollback journal of the damaged store ").repeated(40);
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        const auto read = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY(write(store, damaged));
        QVERIFY(write(store + QStringLiteral("-wal"), wal));
        QVERIFY(write(store + QStringLiteral("-journal"), journal));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a database; it is kept as")));
        const TableUnderTest t = tableNamed(QStringLiteral("pay"));
        t.table->insertMessage(message(QStringLiteral("A"), 1, QStringLiteral("12"), QStringLiteral("7")));
        QCOMPARE(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
        // The new store must be a file on disk, not one held in memory.
        QVERIFY(!t.table->theDataBaseQueue()->isInMemory());

        const QStringList aside = QDir(documents).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                            QDir::Files, QDir::Name);
        // QDir::Name sorts the three names with -journal before -wal; both journals go aside
        // beside the damaged file.
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-journal"),
                                     aside.value(0) + QStringLiteral("-wal")}));
        const QString kept = documents + QLatin1Char('/') + aside.value(0);
        QCOMPARE(read(kept), damaged);
        QCOMPARE(read(kept + QStringLiteral("-wal")), wal);
        QCOMPARE(read(kept + QStringLiteral("-journal")), journal);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-journal")));
        // A -wal beside the new store may exist, but it must not hold the old log's text; read
        // gives an empty array when the file is missing.
        QVERIFY(!read(store + QStringLiteral("-wal")).contains("damaged store"));
    }

    // A store whose header is whole but whose pages are not goes aside at the launch, with
    // its write-ahead log, untouched; the new store takes every table's rows; said once.
    void aStoreDamagedInsideIsKeptAsideAtOpen()
    {
        TestEnvironment env;
        const QString documents = Paths::documents();
        const QString store = documents + QStringLiteral("/RemotePushMessageV13.db");
        {
            // An earlier run's store, its last rows still in the log.
            RawDatabase raw;
            // Puts the earlier store in WAL mode, so its later writes go to the -wal file.
            QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode=wal")), QStringList{"wal"});
            QVERIFY(raw.run(QStringLiteral("create table HomeRemotePushMessage (userid integer primary key "
                                           "autoincrement, memberId text DEFAULT NULL,theMessageType integer "
                                           "DEFAULT 0, theOrderId text DEFAULT NULL)")));
            // Many rows, so the file spans many pages.
            for (int i = 0; i < 1000; ++i)
                QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, "
                                               "theOrderId) values ('A', 13, ?)"),
                                {QStringLiteral("order-%1").arg(i)}));
            // A truncating checkpoint moves all rows into the main file and empties the log,
            // returning one result row; only the 'last' insert then sits in the log.
            QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")).size(), 1);
            QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, "
                                           "theOrderId) values ('A', 13, 'last')")));
            // Keeps the -wal file when the block ends and the connection closes; the non-empty wal
            // check below relies on it.
            raw.keepLogOnClose();
        }
        QVERIFY(overwriteWithRandomBytes(store));
        const auto read = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Read after the damage, so the aside copy is compared with the damaged bytes.
        const QByteArray damaged = read(store);
        const QByteArray wal = read(store + QStringLiteral("-wal"));
        QVERIFY(!wal.isEmpty());

        // Anchored with ^ and $, so the warning must match this text in full.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^the notification store RemotePushMessageV13\\.db is damaged; it is "
                                               "kept as .*RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a "
                                               "new store is started; its notifications could not be read and are "
                                               "lost$")));
        // Any warning other than the one ignored above fails the test, so the damage is reported
        // once across all twelve inserts.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const MessageModel m = message(QStringLiteral("A"), 5, QStringLiteral("12"), QStringLiteral("7"));
        // Each round every table must see exactly round + 1 of its own rows, so all four moved to
        // the new store and none of the old rows came back.
        for (int round = 0; round < 3; ++round) {
            for (const char *name : {"pay", "gain", "takeover", "home"}) {
                const TableUnderTest t = tableNamed(QString::fromLatin1(name));
                t.table->insertMessage(m);
                QVERIFY(!t.table->theDataBaseQueue()->isInMemory());
                QCOMPARE(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), round + 1);
            }
        }

        const QStringList aside = QDir(documents).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                            QDir::Files, QDir::Name);
        // Only the store and its -wal go aside here; no -journal existed.
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-wal")}));
        QCOMPARE(read(documents + QLatin1Char('/') + aside.value(0)), damaged);
        QCOMPARE(read(documents + QLatin1Char('/') + aside.value(0) + QStringLiteral("-wal")), wal);
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma quick_check")), QStringList{"ok"});
        // Three rows: one per round, none of the 1001 old ones.
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from HomeRemotePushMessage")), QStringList{"3"});
    }

    // Damage found by a statement later in the run is handled once for the four tables: the
    // file goes aside, the statement that found it runs again on a new store, and the other
    // tables move to the new store without finding the damage themselves.
    void aStoreDamagedDuringTheRunIsKeptAsideOnce()
    {
        TestEnvironment env;
        const QString documents = Paths::documents();
        const QString store = documents + QStringLiteral("/RemotePushMessageV13.db");
        // 300 rows for member B per table, written while the store is whole.
        for (const char *name : {"pay", "gain", "takeover", "home"}) {
            const TableUnderTest t = tableNamed(QString::fromLatin1(name));
            for (int i = 0; i < 300; ++i)
                t.table->insertMessage(message(QStringLiteral("B"), 1, QStringLiteral("f%1").arg(i), QStringLiteral("c")));
            QCOMPARE(t.table->queryAllMessagesWithMemberId(QStringLiteral("B")).size(), 300);
        }
        {
            // The rows reach the file itself; then its pages are overwritten while it is open.
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")), QStringList{"0|0|0"});
        }
        // The file is damaged while the tables still have it open.
        QVERIFY(overwriteWithRandomBytes(store));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^the notification store RemotePushMessageV13\\.db is damaged; it is "
                                               "kept as .*RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a "
                                               "new store is started; its notifications could not be read and are "
                                               "lost$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const TableUnderTest home = tableNamed(QStringLiteral("home"));
        // This insert is the first statement to meet the damage: the file goes aside and the
        // insert runs again on the new store, so home starts with one row for A.
        home.table->insertMessage(message(QStringLiteral("A"), 13, {}, QStringLiteral("7")));
        for (int round = 0; round < 3; ++round) {
            for (const char *name : {"pay", "gain", "takeover", "home"}) {
                const TableUnderTest t = tableNamed(QString::fromLatin1(name));
                // Every table must see none of B's old rows, so each now uses the new store.
                QVERIFY(t.table->queryAllMessagesWithMemberId(QStringLiteral("B")).isEmpty());
                t.table->insertMessage(message(QStringLiteral("A"), 1, QStringLiteral("12"), QStringLiteral("7")));
                // Home counts one more row than the other tables because of the rerun insert: two
                // in the first round, four in the last.
                QCOMPARE(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(),
                         round + 1 + (t.table == home.table ? 1 : 0));
            }
        }

        const QStringList aside = QDir(documents).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                            QDir::Files, QDir::Name);
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-wal")}));
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma quick_check")), QStringList{"ok"});
        // Pay has one row per round; home's four are the three rounds plus the one rerun insert,
        // so that insert ran on the new store once.
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PayOrderDBHelperTable")), QStringList{"3"});
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from HomeRemotePushMessage")), QStringList{"4"});
    }
};

REGISTER_TEST(NotificationStoreTest);
#include "NotificationStoreTest.moc"
