// Notification store throughput: 10,000 notifications recorded through the badge managers
// (each its own committed transaction), the same rows written raw in one transaction,
// the time to rebuild the counters from the store, the cost of the check of every page
// that the store runs once when a run first opens its file, and the replacement of a store of
// 10,000 rows found damaged at that check (set aside, its readable rows carried into a new one):
// two pages overwritten, and a misdirected write, whose rows come back out of order; and a store
// whose header is gone, beside five files set aside long ago, whose rows are all carried again.
#include "TestEnvironment.h"

#include "platform/Paths.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "store/DatabaseQueue.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/NotificationTable.h"
#include "store/PayOrderDBHelper.h"
#include "store/PayOrderMessageManager.h"
#include "store/StoreSalvage.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <random>
#include <sqlite3.h>

namespace {
const QString kMember = QStringLiteral("100086");
constexpr double kRebuildGoalMs = 5;
// The carry moves on past a misdirected write as past any damaged page: about the same work.
constexpr double kMisdirectedGoal = 1.5;

enum class Target { Pay, Gain, TakeOver, Home };

struct Notification
{
    Target target;
    MessageModel message;
};

// A router-like mix: mostly payout and harvest events (a third of them chat), then
// takeover and home events, over a few hundred requests and orders.
QList<Notification> makeNotifications(int count, quint32 seed)
{
    std::mt19937 random(seed);
    auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QList<Notification> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        Notification n;
        n.message.setTheMemberId(kMember);
        const int roll = below(100);
        const QString request = QString::number(50000 + below(300));
        const QString order = QString::number(900000 + below(2000));
        if (roll < 70) {
            n.target = roll < 35 ? Target::Pay : Target::Gain;
            n.message.setTheMessageType(below(3) == 0 ? 3 : 1);
            n.message.setTheFatherOrderId(request);
            n.message.setTheChildOrderId(order);
        } else if (roll < 90) {
            n.target = Target::TakeOver;
            n.message.setTheMessageType(below(3) == 0 ? 9 : 8);
            n.message.setTheChildOrderId(order);
        } else {
            n.target = Target::Home;
            const int homeTypes[] = {5, 12, 13, 14, 15};
            n.message.setTheMessageType(homeTypes[below(5)]);
            n.message.setTheChildOrderId(order);
        }
        list.append(n);
    }
    return list;
}

void record(const QList<Notification> &notifications)
{
    for (const Notification &n : notifications) {
        switch (n.target) {
        case Target::Pay:
            PayOrderMessageManager::shareInstance()->insertCacheMessage(n.message);
            break;
        case Target::Gain:
            GainOrderMessageManager::shareInstance()->insertCacheMessage(n.message);
            break;
        case Target::TakeOver:
            TakeOverOrderMessageManager::shareInstance()->insertMessage(n.message);
            break;
        case Target::Home:
            HomeMessageManager::shareInstance()->insertMessage(n.message);
            break;
        }
    }
}

void rebuildAll()
{
    PayOrderMessageManager::shareInstance()->reloadData();
    GainOrderMessageManager::shareInstance()->reloadData();
    TakeOverOrderMessageManager::shareInstance()->reloadData();
    HomeMessageManager::shareInstance()->start();
}

// Binds a notification's columns to an insert of its table, from parameter `index` on.
void bindNotification(sqlite3_stmt *statement, int index, const Notification &n)
{
    const bool twoIds = n.target == Target::Pay || n.target == Target::Gain;
    const auto bindText = [&](const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(statement, index++, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    bindText(n.message.theMemberId());
    sqlite3_bind_int(statement, index++, n.message.theMessageType());
    if (twoIds)
        bindText(n.message.theFatherOrderId());
    bindText(n.message.theChildOrderId());
}

// The same rows, written straight through SQLite in one transaction into a fresh file.
double rawInsertSeconds(const QList<Notification> &notifications, const QString &folder)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2((folder + QStringLiteral("/raw.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    const char *creates[] = {
        "create table if not exists PayOrderDBHelperTable (userid integer primary key autoincrement, memberId text "
        "DEFAULT NULL,theMessageType integer DEFAULT 0,theFatherOrderId text DEFAULT NULL, theChildOrderId text "
        "DEFAULT NULL)",
        "create table if not exists GainOrderDBHelperTable (userid integer primary key autoincrement, memberId text "
        "DEFAULT NULL,theMessageType integer DEFAULT 0,theFatherOrderId text DEFAULT NULL, theChildOrderId text "
        "DEFAULT NULL)",
        "create table if not exists TakeOverOrderDBHelperTable (userid integer primary key autoincrement, memberId "
        "text DEFAULT NULL,theMessageType integer DEFAULT 0, theOrderId text DEFAULT NULL)",
        "create table if not exists HomeRemotePushMessage (userid integer primary key autoincrement, memberId text "
        "DEFAULT NULL,theMessageType integer DEFAULT 0, theOrderId text DEFAULT NULL)",
    };
    for (const char *create : creates)
        sqlite3_exec(db, create, nullptr, nullptr, nullptr);
    const char *inserts[] = {
        "insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, theChildOrderId) values "
        "(?,?,?,?)",
        "insert into GainOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, theChildOrderId) values "
        "(?,?,?,?)",
        "insert into TakeOverOrderDBHelperTable (memberId, theMessageType, theOrderId) values (?,?,?)",
        "insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values (?,?,?)",
    };
    sqlite3_stmt *statements[4] = {};
    for (int i = 0; i < 4; ++i)
        sqlite3_prepare_v2(db, inserts[i], -1, &statements[i], nullptr);

    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr);
    for (const Notification &n : notifications) {
        sqlite3_stmt *s = statements[int(n.target)];
        bindNotification(s, 1, n);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (sqlite3_stmt *s : statements)
        sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return seconds;
}

// The median of several rebuilds of all four managers, in milliseconds.
double medianRebuildMs(int rounds)
{
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        rebuildAll();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The median of several checks of the store file as a launch runs it: a new connection,
// SQLite's quick check, closed again; in milliseconds, with the file's size.
double medianQuickCheckMs(int rounds, qint64 *bytes)
{
    const QString path = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db");
    *bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt *check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
        const bool whole = sqlite3_step(check) == SQLITE_ROW &&
                           qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        sqlite3_close_v2(db);
        times << timer.nsecsElapsed() / 1e6;
        if (!whole)
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// A copy of the store made through SQLite.
bool copyStoreTo(const QString &to)
{
    const QString path = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db");
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *vacuum = nullptr;
    sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr);
    const QByteArray target = to.toUtf8();
    sqlite3_bind_text(vacuum, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
    const bool copied = sqlite3_step(vacuum) == SQLITE_DONE;
    sqlite3_finalize(vacuum);
    sqlite3_close_v2(db);
    return copied;
}

constexpr qint64 kPage = 4096;

// A copy of the store with two pages in its middle overwritten.
bool writeDamagedCopy(const QString &to)
{
    QFile file(to);
    if (!copyStoreTo(to) || !file.open(QIODevice::ReadWrite) || file.size() < 40 * kPage)
        return false;
    std::mt19937 random(20261215);
    QByteArray noise(kPage, Qt::Uninitialized);
    for (const qint64 page : {file.size() / kPage / 2, file.size() / kPage / 2 + 7}) {
        for (char &byte : noise)
            byte = char(random());
        if (!file.seek(page * kPage) || file.write(noise) != kPage)
            return false;
    }
    return true;
}

// A copy of the store made through SQLite with a misdirected write in its largest table: one
// leaf overwritten with an earlier leaf of that table, the leaf after it with random bytes.
bool writeMisdirectedCopy(const QString &to)
{
    if (!copyStoreTo(to))
        return false;
    QList<qint64> leaves;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(to.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *pages = nullptr;
    sqlite3_prepare_v2(db,
                       "select pageno from dbstat where pagetype = 'leaf' and name = (select name from dbstat "
                       "where name not like 'sqlite%' group by name order by count(*) desc limit 1) order by path",
                       -1, &pages, nullptr);
    while (sqlite3_step(pages) == SQLITE_ROW)
        leaves << sqlite3_column_int64(pages, 0);
    sqlite3_finalize(pages);
    sqlite3_close_v2(db);
    QFile file(to);
    if (leaves.size() < 12 || !file.open(QIODevice::ReadWrite))
        return false;
    const qsizetype middle = leaves.size() / 2;
    if (!file.seek((leaves.at(middle - 5) - 1) * kPage))
        return false;
    const QByteArray earlier = file.read(kPage);
    std::mt19937 random(20261216);
    QByteArray noise(kPage, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random());
    return earlier.size() == kPage && file.seek((leaves.at(middle) - 1) * kPage) && file.write(earlier) == kPage &&
           file.seek((leaves.at(middle + 1) - 1) * kPage) && file.write(noise) == kPage;
}

int storedRows()
{
    const QString path = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db");
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db,
                       "select (select count(*) from PayOrderDBHelperTable) + (select count(*) from "
                       "GainOrderDBHelperTable) + (select count(*) from TakeOverOrderDBHelperTable) + (select "
                       "count(*) from HomeRemotePushMessage)",
                       -1, &count, nullptr);
    const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close_v2(db);
    return rows;
}

struct DamagedOpen
{
    double openMs = -1;  // the first open: checked, set aside, carried into a new store
    double carryMs = -1; // the carry alone, from the damaged file into a store in memory
    int carried = 0;     // what the new store holds
};

// Medians of several first opens of each damaged copy (rounds taken in turn, so that the
// disk's moods weigh on each alike), each in a new data folder, in milliseconds: the check
// finds the damage, the store goes aside, its readable rows go into a new store; and of the
// carry of its rows alone.
QList<DamagedOpen> medianDamagedOpens(TestEnvironment &env, const QStringList &damaged, int rounds)
{
    QLoggingCategory::setFilterRules(QStringLiteral("client.store.warning=false"));
    QList<DamagedOpen> opens(damaged.size());
    QList<QList<double>> openTimes(damaged.size());
    QList<QList<double>> carryTimes(damaged.size());
    for (int i = 0; i < rounds; ++i) {
        for (qsizetype d = 0; d < damaged.size(); ++d) {
            env.replaceDataDir();
            if (!QFile::copy(damaged.at(d), Paths::documents() + QStringLiteral("/RemotePushMessageV13.db")))
                return {};
            QElapsedTimer timer;
            timer.start();
            PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable();
            openTimes[d] << timer.nsecsElapsed() / 1e6;
            opens[d].carried = storedRows();

            sqlite3 *from = nullptr;
            sqlite3 *to = nullptr;
            sqlite3_open_v2(damaged.at(d).toUtf8().constData(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr);
            sqlite3_open_v2(":memory:", &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            timer.restart();
            const int carried = StoreSalvage::carryReadableRows(from, to, NotificationTable::databaseTables());
            carryTimes[d] << timer.nsecsElapsed() / 1e6;
            sqlite3_close_v2(from);
            sqlite3_close_v2(to);
            if (carried != opens[d].carried)
                return {};
        }
    }
    QLoggingCategory::setFilterRules(QString());
    const auto median = [](QList<double> times) {
        std::sort(times.begin(), times.end());
        return times.at(times.size() / 2);
    };
    for (qsizetype d = 0; d < damaged.size(); ++d) {
        opens[d].openMs = median(openTimes.at(d));
        opens[d].carryMs = median(carryTimes.at(d));
    }
    return opens;
}

// Five files set aside beside the store, 10,000 notifications each, each file holding the last
// 4,000 of the one before (as a store holds what it carried, less what the member has read),
// under their row ids: 34,000 rows in all. Written into `folder` as set-aside.1 … set-aside.5.
bool writeSetAsideFiles(const QList<Notification> &notifications, const QString &folder)
{
    constexpr int kFiles = 5;
    constexpr int kRowsPerFile = 10000;
    constexpr int kStep = 6000;
    if (notifications.size() < (kFiles - 1) * kStep + kRowsPerFile)
        return false;
    const char *inserts[] = {
        "insert into PayOrderDBHelperTable (userid, memberId, theMessageType, theFatherOrderId, theChildOrderId) "
        "values (?,?,?,?,?)",
        "insert into GainOrderDBHelperTable (userid, memberId, theMessageType, theFatherOrderId, theChildOrderId) "
        "values (?,?,?,?,?)",
        "insert into TakeOverOrderDBHelperTable (userid, memberId, theMessageType, theOrderId) values (?,?,?,?)",
        "insert into HomeRemotePushMessage (userid, memberId, theMessageType, theOrderId) values (?,?,?,?)",
    };
    for (int f = 0; f < kFiles; ++f) {
        sqlite3 *db = nullptr;
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/set-aside.%1").arg(f + 1));
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return false;
        }
        bool written = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const QByteArray &definition : NotificationTable::databaseTables())
            written = written && sqlite3_exec(db, definition.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt *statements[4] = {};
        for (int i = 0; i < 4; ++i)
            written = written && sqlite3_prepare_v2(db, inserts[i], -1, &statements[i], nullptr) == SQLITE_OK;
        for (int row = f * kStep; written && row < f * kStep + kRowsPerFile; ++row) {
            const Notification &n = notifications.at(row);
            sqlite3_stmt *statement = statements[int(n.target)];
            sqlite3_bind_int64(statement, 1, row + 1);
            bindNotification(statement, 2, n);
            written = sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_reset(statement);
        }
        for (sqlite3_stmt *statement : statements)
            sqlite3_finalize(statement);
        written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
        if (!written)
            return false;
    }
    return true;
}

// What the line of a carry that reads the files set aside again says it added.
int g_saidAgain = -1;
void catchCarryAgainLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    static const QRegularExpression kAgain(QStringLiteral("holds again the (\\d+) notifications"));
    if (const QRegularExpressionMatch match = kAgain.match(message); match.hasMatch())
        g_saidAgain = match.captured(1).toInt();
}

struct CarryAgain
{
    double openMs = -1; // the first open: the store set aside, the files' rows carried again
    int held = 0;       // what the new store holds
    int said = -1;      // what the line says it added
};

// The median of several first opens of a store whose header is gone, beside the five files set
// aside (each in a new data folder), in milliseconds.
CarryAgain medianCarryAgainOpens(TestEnvironment &env, const QString &files, int rounds)
{
    CarryAgain result;
    QList<double> times;
    const QtMessageHandler previous = qInstallMessageHandler(catchCarryAgainLine);
    for (int i = 0; i < rounds; ++i) {
        env.replaceDataDir();
        const QString store = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db");
        bool placed = true;
        for (int f = 1; f <= 5; ++f)
            placed = placed && QFile::copy(files + QStringLiteral("/set-aside.%1").arg(f),
                                           store + QStringLiteral(".damaged-2026120%1-000000").arg(f));
        QFile header(store);
        if (!placed || !header.open(QIODevice::WriteOnly) || header.write(QByteArray(8192, 'x')) != 8192)
            break;
        header.close();
        g_saidAgain = -1;
        QElapsedTimer timer;
        timer.start();
        PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable();
        times << timer.nsecsElapsed() / 1e6;
        result.held = storedRows();
        result.said = g_saidAgain;
    }
    qInstallMessageHandler(previous);
    if (times.size() != rounds)
        return {};
    std::sort(times.begin(), times.end());
    result.openMs = times.at(times.size() / 2);
    return result;
}

int totalCount()
{
    HomeMessageManager *home = HomeMessageManager::shareInstance();
    return PayOrderMessageManager::shareInstance()->theTotalMessageValue() +
           GainOrderMessageManager::shareInstance()->theTotalMessageValue() +
           TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue() + home->theHonorBadge() +
           home->theNewsBadge() + home->theLuckBadge() + home->theMarketBadge() + home->theServiceBadge();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestEnvironment env;
    Member member;
    member.memberId = kMember;
    MemberManager::shareInstance()->setMember(member);
    rebuildAll(); // opens the file and creates the tables

    const QList<Notification> notifications = makeNotifications(10000, 20261214);

    QElapsedTimer timer;
    timer.start();
    record(notifications);
    const double managerSeconds = timer.nsecsElapsed() / 1e9;
    const int liveTotal = totalCount();

    const double rawSeconds = rawInsertSeconds(notifications, env.root());

    const double rebuild10k = medianRebuildMs(21);
    const int rebuiltTotal = totalCount();
    qint64 bytes10k = 0;
    const double check10k = medianQuickCheckMs(21, &bytes10k);
    const QString damaged = env.root() + QStringLiteral("/damaged.db");
    const bool damagedWritten = writeDamagedCopy(damaged);
    const QString misdirected = env.root() + QStringLiteral("/misdirected.db");
    const bool misdirectedWritten = writeMisdirectedCopy(misdirected);

    // A fresh store holding 1,000 rows.
    env.replaceDataDir();
    rebuildAll();
    record(notifications.mid(0, 1000));
    const double rebuild1k = medianRebuildMs(51);
    qint64 bytes1k = 0;
    const double check1k = medianQuickCheckMs(51, &bytes1k);

    const QList<DamagedOpen> opens = damagedWritten && misdirectedWritten
                                         ? medianDamagedOpens(env, {damaged, misdirected}, 21)
                                         : QList<DamagedOpen>();
    const DamagedOpen plain = opens.value(0);
    const DamagedOpen misdirectedOpen = opens.value(1);
    const CarryAgain again = writeSetAsideFiles(makeNotifications(34000, 20261217), env.root())
                                 ? medianCarryAgainOpens(env, env.root(), 5)
                                 : CarryAgain();

    out << "notifications recorded through the managers: 10000 in " << managerSeconds * 1000 << " ms = "
        << qRound(10000 / managerSeconds) << " rows/s (one committed transaction each)\n";
    out << "raw SQLite inserts of the same rows, one transaction: " << rawSeconds * 1000 << " ms = "
        << qRound(10000 / rawSeconds) << " rows/s\n";
    out << "rebuilding the counters from 10000 rows: " << rebuild10k << " ms (median of 21)\n";
    out << "rebuilding the counters from 1000 rows: " << rebuild1k << " ms (median of 51; goal under " << kRebuildGoalMs
        << " ms): " << (rebuild1k < kRebuildGoalMs ? "met" : "missed") << "\n";
    out << "checking the store at open (quick check), 10000 rows, " << bytes10k / 1024 << " KiB with its log: " << check10k
        << " ms (median of 21)\n";
    out << "checking the store at open (quick check), 1000 rows, " << bytes1k / 1024 << " KiB with its log: " << check1k
        << " ms (median of 51)\n";
    out << "first open of a store of 10000 rows with 2 pages overwritten (checked, set aside, " << plain.carried
        << " readable rows carried into a new store): " << plain.openMs << " ms, the carry alone " << plain.carryMs
        << " ms (medians of 21)\n";
    const double carryRatio = plain.carryMs > 0 ? misdirectedOpen.carryMs / plain.carryMs : 0;
    out << "the same store with a misdirected write instead (a leaf overwritten with an earlier leaf of its table, "
           "the next leaf random; "
        << misdirectedOpen.carried << " readable rows carried): first open " << misdirectedOpen.openMs
        << " ms, the carry alone " << misdirectedOpen.carryMs << " ms (medians of 21, in turn with the above); the carry "
        << "against 2 pages overwritten: " << carryRatio << " x (goal at most " << kMisdirectedGoal << "): "
        << (misdirectedOpen.carryMs >= 0 && carryRatio <= kMisdirectedGoal ? "met" : "missed") << "\n";
    out << "first open of a store whose header is gone, beside five files set aside of 10000 rows each, each "
           "holding 4000 of the one before (34000 rows by row id; of the rows of one content, the store keeps as "
           "many as the file holding most of them has): "
        << again.openMs << " ms (median of 5); the new store holds " << again.held << " rows, the line says it added "
        << again.said << "\n";
    out << "live total " << liveTotal << ", rebuilt total " << rebuiltTotal << "\n";
    const auto carriedAllButTwoPages = [](const DamagedOpen &open) {
        return open.openMs >= 0 && open.carried > 9000 && open.carried < 10000;
    };
    return liveTotal == rebuiltTotal && rebuiltTotal == 10000 && check10k >= 0 && check1k >= 0 &&
                   carriedAllButTwoPages(plain) && carriedAllButTwoPages(misdirectedOpen) && again.openMs >= 0 &&
                   again.held > 10000 && again.held <= 34000 && again.said == again.held
               ? 0
               : 1;
}
