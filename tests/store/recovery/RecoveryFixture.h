#pragma once

#include "RawDatabase.h"
#include "StoreFixture.h"

#include "platform/Paths.h"
#include "store/NotificationTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef STORE_LAUNCH_BINARY
#error "STORE_LAUNCH_BINARY names the program that plays one launch of the store"
#endif

// What the set-aside tests share: damaged stores made to measure, the rows that can still be
// read from them, launches of the store in programs of their own, and what a launch said.
namespace Recovery {

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every table of the store, each holding `rows` rows of member A with row ids 1, 2, 3…; from
// `first` on, rows added to the tables there already.
inline void fillStore(const RawDatabase &raw, int rows, int first = 1)
{
    QVERIFY(raw.run(QStringLiteral("begin")));
    if (first == 1) {
        for (const QByteArray &definition : NotificationTable::databaseTables())
            QVERIFY(raw.run(QString::fromLatin1(definition)));
    }
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        const bool twoIds = t.columns.contains(QLatin1String("theFatherOrderId"));
        const QString insert =
            twoIds ? QStringLiteral("insert into %1 (memberId, theMessageType, theFatherOrderId, theChildOrderId) "
                                    "values ('A', 1, ?, 'order')")
                   : QStringLiteral("insert into %1 (memberId, theMessageType, theOrderId) values ('A', 8, ?)");
        for (int i = first; i <= rows; ++i)
            QVERIFY(raw.run(insert.arg(t.name), {QStringLiteral("%1-%2").arg(t.name).arg(i)}));
    }
    QVERIFY(raw.run(QStringLiteral("commit")));
}

inline QStringList tableRows(const RawDatabase &raw, const StoreFixture::StoreTable &t)
{
    return raw.rows(QStringLiteral("select %1 from %2 order by userid").arg(t.columns, t.name));
}

// The rows of a table whose row id lies in none of the ranges.
inline QStringList rowsOutside(const QStringList &rows, const QList<std::pair<qint64, qint64>> &ranges)
{
    QStringList kept;
    for (const QString &row : rows) {
        const qint64 id = row.section(QLatin1Char('|'), 0, 0).toLongLong();
        const bool inRange = std::any_of(ranges.begin(), ranges.end(), [id](const auto &range) {
            return id >= range.first && id <= range.second;
        });
        if (!inRange)
            kept << row;
    }
    return kept;
}

struct LeafPage
{
    QString table;
    qint64 page;
    std::pair<qint64, qint64> rowids;
};

// The leaf pages of the store's tables, with the row ids each holds (the rows were written
// with dense row ids and none was deleted, so a table's leaves hold them in order).
inline QList<LeafPage> leafPages(const RawDatabase &raw)
{
    QList<LeafPage> pages;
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
    std::sort(pages.begin(), pages.end(), [](const LeafPage &a, const LeafPage &b) { return a.page < b.page; });
    return pages;
}

inline qint64 pageSize(const RawDatabase &raw)
{
    return raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
}

inline const QString kAsideLine = QStringLiteral(
    "^the notification store RemotePushMessageV13\\.db is damaged; it is kept as .*RemotePushMessageV13\\.db\\.damaged-"
    "\\d{8}-\\d{6} and a new store is started, holding the %1 notifications that could still be read from it$");

inline const QString kResumedLine =
    QStringLiteral("^the notification store RemotePushMessageV13\\.db finishes the carry from "
                   ".*/RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} that an earlier run did not end: it now "
                   "holds the %1 notifications that could still be read from it$");

// The one line that says a mark naming `shown` (as the log quotes it) is not followed.
inline void expectRefusedMarkLine(const QString &shown)
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db was still "
                                                           "to take the notifications of %1, which names no file set "
                                                           "aside beside it; nothing is read from it$")
                                                .arg(QRegularExpression::escape(shown))));
}

// Every row of every table, as "table|rowid|columns".
inline QSet<QString> rowsOfAllTables(const RawDatabase &raw)
{
    QSet<QString> rows;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        for (const QString &row : tableRows(raw, t))
            rows << t.name + QLatin1Char('|') + row;
    }
    return rows;
}

inline QByteArray page(const QString &path, qint64 number, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.seek((number - 1) * size) ? file.read(size) : QByteArray();
}

inline bool writeBytes(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(bytes) == bytes.size();
}

// Rows given as "table|rowid|columns", as "table|columns", sorted: a row carried under a new
// row id is the same row.
template <typename Rows>
QStringList withoutRowIds(const Rows &rows)
{
    QStringList contents;
    for (const QString &row : rows)
        contents << row.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + row.section(QLatin1Char('|'), 2);
    contents.sort();
    return contents;
}

// Every row of every table without its row id, sorted.
inline QStringList carriedContents(const RawDatabase &raw)
{
    return withoutRowIds(rowsOfAllTables(raw));
}

// The rows of each table that a read of each row alone, by its id (1 to `rows`), finds in a
// copy of the store at `path` (and its log, from `log` where it is elsewhere), as
// rowsOfAllTables gives them; the reads that fail are skipped.
inline QSet<QString> readableRowByRow(const QString &path, const QString &scratch, int rows, QString log = {})
{
    for (const QString &end : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(scratch + end);
    if (!QFile::copy(path, scratch))
        return {};
    if (log.isEmpty())
        log = path + QStringLiteral("-wal");
    if (QFileInfo::exists(log) && !QFile::copy(log, scratch + QStringLiteral("-wal")))
        return {};
    RawDatabase raw(scratch);
    QSet<QString> readable;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        const QString sql = QStringLiteral("select %1 from %2 where userid = ?").arg(t.columns, t.name);
        for (int id = 1; id <= rows; ++id) {
            for (const QString &row : raw.rows(sql, {id})) {
                if (!row.startsWith(QLatin1String("error: ")))
                    readable << t.name + QLatin1Char('|') + row;
            }
        }
    }
    return readable;
}

// Notifications that another program (an older client, say) stores in the new store while its
// carry waits: their row ids are those the first rows of the set-aside file have.
inline QStringList storeRowsMeanwhile(const RawDatabase &raw, const QString &tag, int count = 3)
{
    QStringList stored;
    for (int i = 1; i <= count; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(tag).arg(i);
        if (raw.run(QStringLiteral("insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, "
                                   "theChildOrderId) values ('B', 3, ?, 'meanwhile')"),
                    {id}))
            stored << QStringLiteral("PayOrderDBHelperTable|B|3|%1|meanwhile").arg(id);
        if (raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values "
                                   "('B', 13, ?)"),
                    {id}))
            stored << QStringLiteral("HomeRemotePushMessage|B|13|%1").arg(id);
    }
    return stored;
}

// The files beside the store under a name of the given form ("damaged" or "uncarried"), their
// journals aside, as full paths sorted by name.
inline QStringList setAsideFiles(const QString &form = QStringLiteral("damaged"))
{
    const QRegularExpression shape(QStringLiteral("^RemotePushMessageV13\\.db\\.%1-\\d{8}-\\d{6}(-\\d+)?(\\.\\d+)?$").arg(form));
    QStringList files;
    for (const QString &name : QDir(Paths::documents())
                                   .entryList({QStringLiteral("RemotePushMessageV13.db.%1-*").arg(form)},
                                              QDir::AllEntries | QDir::System, QDir::Name)) {
        if (shape.match(name).hasMatch())
            files << Paths::documents() + QLatin1Char('/') + name;
    }
    return files;
}

// The one file set aside beside the store under its set-aside name (empty unless just one).
inline QString setAsideFile()
{
    const QStringList files = setAsideFiles();
    return files.size() == 1 ? files.first() : QString();
}

// What the store has left to carry: regular files under an uncarried name, and marks of older
// clients.
// Empty when nothing is.
inline QStringList leftToCarry(const QString &dataDir = {})
{
    const QString documents = dataDir.isEmpty() ? Paths::documents() : dataDir + QStringLiteral("/Documents");
    static const QRegularExpression kUncarried(QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-\\d{8}-\\d{6}(-\\d+)?$"));
    QStringList left =
        QDir(documents).entryList({QStringLiteral("RemotePushMessageV13.db.uncarried-*")}, QDir::Files | QDir::NoSymLinks)
            .filter(kUncarried);
    const RawDatabase raw(documents + QStringLiteral("/RemotePushMessageV13.db"));
    const QStringList marks = raw.rows(QStringLiteral("select setAside from PendingCarry"));
    if (!marks.value(0).startsWith(QLatin1String("error: no such table")))
        left += marks;
    return left;
}

// A new store whose older client's mark says it is still to take the rows of `setAsideName`,
// holding one notification of member B.
inline void makeMarkedStore(const QString &setAsideName)
{
    RawDatabase raw;
    QVERIFY(raw.run(QStringLiteral("begin")));
    for (const QByteArray &definition : NotificationTable::databaseTables())
        QVERIFY(raw.run(QString::fromLatin1(definition)));
    QVERIFY(raw.run(QStringLiteral("create table PendingCarry (setAside text primary key not null)")));
    QVERIFY(raw.run(QStringLiteral("insert into PendingCarry (setAside) values (?)"), {setAsideName}));
    QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values "
                                   "('B', 13, 'kept')")));
    QVERIFY(raw.run(QStringLiteral("commit")));
}

// The readable rows of each table, "rowid|columns" in row id order, as a damaged store made by
// makeDamagedWalStore holds them.
using Readable = QHash<QString, QStringList>;

inline qsizetype rowCount(const Readable &rows)
{
    qsizetype count = 0;
    for (const QStringList &table : rows)
        count += table.size();
    return count;
}

// Readable rows as "table|columns" (no row id), sorted.
inline QStringList contentsOf(const Readable &rows)
{
    QStringList contents;
    for (auto table = rows.cbegin(); table != rows.cend(); ++table) {
        for (const QString &row : table.value())
            contents << table.key() + QLatin1Char('|') + row.section(QLatin1Char('|'), 1);
    }
    contents.sort();
    return contents;
}

// A damaged store in WAL mode, as a run leaves it that ended without closing it: every table
// holds `rows` rows of member A in the file, with a leaf in the second half of the second
// table overwritten, and a fifteenth more in the log. `readable` gets the rows of each table
// that a read of each row alone finds in a copy of both (in `scratch`), in row id order.
inline void makeDamagedWalStore(const QString &scratch, Readable *readable, int rows = 3000)
{
    const QString store = StoreFixture::storePath();
    const int logged = rows + rows / 15;
    QList<LeafPage> leaves;
    qint64 size = 0;
    {
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode=wal")), QStringList{"wal"});
        fillStore(raw, rows);
        QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")), QStringList{"0|0|0"});
        leaves = leafPages(raw);
        size = pageSize(raw);
        // Only the last leaves of each table and the pages above them go into the log.
        fillStore(raw, logged, rows + 1);
        raw.keepLogOnClose();
    }
    const auto leaf = std::find_if(leaves.begin(), leaves.end(), [rows](const LeafPage &page) {
        return page.table == QLatin1String("GainOrderDBHelperTable") && page.rowids.first > rows / 2;
    });
    QVERIFY(leaf != leaves.end());
    QVERIFY(overwriteWithRandomBytes(store, (leaf->page - 1) * size, size));
    QVERIFY(QFileInfo(store + QStringLiteral("-wal")).size() > 0);
    readable->clear();
    for (const QString &row : readableRowByRow(store, scratch, logged)) {
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        (*readable)[row.left(bar)] << row.mid(bar + 1);
    }
    for (QStringList &table : *readable) {
        std::sort(table.begin(), table.end(), [](const QString &a, const QString &b) {
            return a.section(QLatin1Char('|'), 0, 0).toLongLong() < b.section(QLatin1Char('|'), 0, 0).toLongLong();
        });
    }
    // A leaf of short rows holds some hundred of them.
    const qsizetype count = rowCount(*readable);
    QVERIFY2(count < 4 * logged && count > 4 * logged - 300, qPrintable(QString::number(count)));
}

// The store's log lines in what a launch wrote, each from "the notification store" on.
inline QStringList storeLines(const QString &output)
{
    static const QString kStart = QStringLiteral("the notification store ");
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (const qsizetype at = line.indexOf(kStart); at >= 0)
            lines << line.mid(at).trimmed();
    }
    return lines;
}

// The rows of a table, in row id order, as tableRows gives them: `first` must come first,
// each under its own row id (else the list says where it is not); the rows that follow are
// given without their row ids.
inline QStringList rowsInOrder(const RawDatabase &raw, const StoreFixture::StoreTable &t, const QStringList &first)
{
    const QStringList rows = tableRows(raw, t);
    if (rows.mid(0, first.size()) != first) {
        return {QStringLiteral("the first %1 rows are not the carried ones, in order: %2 of them missing")
                    .arg(first.size())
                    .arg(std::count_if(first.begin(), first.end(), [&rows](const QString &row) { return !rows.contains(row); }))};
    }
    QStringList after;
    for (const QString &row : rows.mid(first.size()))
        after << row.section(QLatin1Char('|'), 1);
    return after;
}

// Every table's rows as `carried` then `meanwhile` ("table|columns", no row id) must be, in
// row id order: the first under their own row ids. Each table's difference, or nothing.
inline QStringList orderDifferences(const RawDatabase &raw, const Readable &carried, const QStringList &meanwhile)
{
    QStringList differences;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        QStringList expected;
        for (const QString &row : meanwhile) {
            if (row.startsWith(t.name + QLatin1Char('|')))
                expected << row.mid(t.name.size() + 1);
        }
        const QStringList found = rowsInOrder(raw, t, carried.value(t.name));
        if (found != expected) {
            differences << QStringLiteral("%1: %2 rows after the carried ones, expected %3 (%4)")
                               .arg(t.name)
                               .arg(found.size())
                               .arg(expected.size())
                               .arg(found.mid(0, 3).join(QStringLiteral(", ")));
        }
    }
    return differences;
}

// A launch of the store over a data folder, in a program of its own (store-launch), stopped at
// a step (see there): true once it says it stopped there.
inline bool startStoppingLaunch(QProcess &launch, const QString &dataDir, const QString &point,
                                const QString &renamed = {}, int occurrence = 0, bool goesOn = false)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (goesOn)
        environment.insert(QStringLiteral("STORE_LAUNCH_GOES_ON"), QStringLiteral("1"));
    launch.setProcessEnvironment(environment);
    launch.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{dataDir, point, renamed};
    if (occurrence > 0)
        arguments << QString::number(occurrence);
    launch.start(QStringLiteral(STORE_LAUNCH_BINARY), arguments);
    return StoreFixture::waitForLine(launch, "stopped");
}

// A launch killed at a step; false when it did not stop there.
inline bool killLaunchAt(const QString &dataDir, const QString &point, const QString &renamed = {}, int occurrence = 0)
{
    QProcess launch;
    const bool stopped = startStoppingLaunch(launch, dataDir, point, renamed, occurrence);
    launch.kill();
    launch.waitForFinished();
    return stopped;
}

// The store's next launch over the data folder, in a program of its own: what it wrote (its log
// included), or nothing when it has not ended well within a minute.
inline std::optional<QString> launch(const QString &dataDir)
{
    QProcess launch;
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start(QStringLiteral(STORE_LAUNCH_BINARY), {dataDir});
    if (!launch.waitForFinished(60000) || launch.exitStatus() != QProcess::NormalExit || launch.exitCode() != 0) {
        launch.kill();
        launch.waitForFinished();
        return std::nullopt;
    }
    return QString::fromUtf8(launch.readAll());
}

// A file of the uncarried names' shape beside the store that a launch must neither follow nor
// rename: a link to a store elsewhere, which holds one notification of member Z.
struct UncarriedDecoys
{
    QString outside;
    QString link;
};

inline void placeUncarriedDecoys(const QString &root, UncarriedDecoys *decoys)
{
    decoys->outside = root + QStringLiteral("/outside.db");
    decoys->link = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db.uncarried-20200101-000000");
    {
        RawDatabase raw(decoys->outside);
        QVERIFY(raw.run(QString::fromLatin1(NotificationTable::databaseTables().constLast())));
        QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) "
                                       "values ('Z', 13, 'outside')")));
    }
    QVERIFY(QFile::link(decoys->outside, decoys->link));
}

inline void checkUncarriedDecoys(const UncarriedDecoys &decoys)
{
    QVERIFY(QFileInfo(decoys.link).isSymLink());
    QCOMPARE(RawDatabase(decoys.outside).rows(QStringLiteral("select memberId, theOrderId from HomeRemotePushMessage")),
             QStringList{"Z|outside"});
    QCOMPARE(RawDatabase().rows(QStringLiteral("select count(*) from HomeRemotePushMessage where memberId = 'Z'")),
             QStringList{"0"});
}

// A member's backup of the store's folder made with hard links (cp -l, rsync --link-dest): the
// store and its log get a second name each, in a folder of their own.
struct StoreBackup
{
    QString folder;
    QStringList names; // the file names linked, as they are under the store's folder
};

inline void linkStoreBackup(const QString &root, StoreBackup *backup)
{
    backup->folder = root + QStringLiteral("/backup");
    QVERIFY(QDir().mkpath(backup->folder));
    for (const QString &name : QDir(Paths::documents()).entryList(QDir::Files)) {
        const QString from = Paths::documents() + QLatin1Char('/') + name;
        const QString to = backup->folder + QLatin1Char('/') + name;
        QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
        backup->names << name;
    }
    QVERIFY(backup->names.contains(QStringLiteral("RemotePushMessageV13.db")));
}

// The backup's names still lead to the files as they were (`bytes`), and nothing came beside them.
inline void checkStoreBackup(const StoreBackup &backup, const QMap<QString, QByteArray> &bytes)
{
    QCOMPARE(QDir(backup.folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), backup.names);
    for (auto file = bytes.begin(); file != bytes.end(); ++file)
        QVERIFY2(fileBytes(backup.folder + QLatin1Char('/') + file.key()) == file.value(), qPrintable(file.key()));
}

// Waits until no other program holds the store's lock (one that a killed run made goes soon
// after it); false when it is still held after ten seconds.
inline bool waitForNoStoreLock()
{
    for (int tries = 0; tries < 5; ++tries) {
        const RawDatabase raw;
        if (raw.run(QStringLiteral("begin immediate")) && raw.run(QStringLiteral("commit")))
            return true;
    }
    return false;
}

// Every name in the store's folder with its bytes (the log's index aside: SQLite's own).
inline QMap<QString, QByteArray> folderFiles(const QString &folder = Paths::documents())
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (!name.endsWith(QLatin1String("-shm")))
            files.insert(name, fileBytes(folder + QLatin1Char('/') + name));
    }
    return files;
}

} // namespace Recovery
