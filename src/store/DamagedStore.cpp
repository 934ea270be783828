#include "DamagedStore.h"

#include "DatabaseQueue.h"
#include "MemoryStore.h"
#include "PendingCarry.h"
#include "PrivateCopy.h"
#include "StoreConnection.h"
#include "StoreFile.h"
#include "StoreLockWait.h"
#include "StoreLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using OpenResult = StoreOpener::OpenResult;

namespace {
const QLatin1String kUncarried(".uncarried-");
const QLatin1String kSetAside(".damaged-");
// The journals that belong to a store, and move with it.
constexpr const char *kJournals[] = {"-wal", "-journal"};

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Whether anything has the name, a link that leads nowhere too; a name that cannot be looked
// at counts as taken.
bool taken(const QString &path)
{
    struct stat info = {};
    return ::lstat(encoded(path).constData(), &info) == 0 || errno != ENOENT;
}

bool renamed(const QString &from, const QString &to)
{
    return std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

// The log's index is rebuilt from the log; none may be left beside a file it does not belong to.
void removeLogIndex(const QString &path)
{
    ::unlink(encoded(path + QStringLiteral("-shm")).constData());
}

// The journals that `from` has, under the name `to`, none over a file already there; false when
// one could not move. `moved` counts those that did.
bool moveJournals(const QString &from, const QString &to, int *moved = nullptr)
{
    for (const char *journal : kJournals) {
        const QString source = from + QLatin1String(journal);
        if (!taken(source))
            continue;
        const QString target = to + QLatin1String(journal);
        if (taken(target) || !renamed(source, target))
            return false;
        if (moved)
            ++*moved;
    }
    return true;
}

// `store`'s file name followed by `form` and the time stamp of a set-aside, nothing else.
QRegularExpression namePattern(const QString &store, const QLatin1String &form)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QFileInfo(store).fileName() + form) + QStringLiteral("[0-9]{8}-[0-9]{6}(-[0-9]+)?")));
}

// The regular files of one link beside the store whose names are uncarried ones, oldest
// first, with their sizes.
QList<std::pair<QString, qint64>> uncarriedFiles(const QString &store)
{
    const QFileInfo info(store);
    const QRegularExpression pattern = namePattern(store, kUncarried);
    QList<std::pair<QString, qint64>> files;
    for (const QString &name :
         QDir(info.absolutePath())
             .entryList({info.fileName() + kUncarried + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden,
                        QDir::Name)) {
        const QString path = info.absolutePath() + QLatin1Char('/') + name;
        qint64 size = 0;
        if (pattern.match(name).hasMatch() && DamagedStore::entry(path, &size) == DamagedStore::Entry::File)
            files.append({path, size});
    }
    return files;
}
} // namespace

// Every connection to the damaged file is closed first (none may later remove journals by the
// names the new store's will have), then the file goes aside with its journals as they are,
// and the rows that can still be read from a private copy go into the new store (or into
// memory, when the file cannot be moved).
void DamagedStore::replace(StoreFile &file, OpenResult damage, PrivateCopy *checked)
{
    const QString &path = file.path;
    const QString what = damage == OpenResult::NotADatabase ? QStringLiteral("is not a database")
                                                            : QStringLiteral("is damaged");
    DatabaseQueue::closeStore(file, false);
    file.checked = false;
    std::optional<PrivateCopy> own;
    PrivateCopy *copy = checked;
    // Bytes of another kind hold no rows to carry.
    if (!copy && damage == OpenResult::Damaged)
        copy = &own.emplace(path);
    QString aside = setAside(path);
    if (aside.isEmpty()) {
        file.keptInMemory = true;
        file.memoryReason = what + QStringLiteral(" and cannot be moved aside");
        MemoryStore::open(file, file.memoryReason, nullptr, copy);
        return;
    }
    // With no rows to carry, the file takes its set-aside name at once.
    if (damage == OpenResult::NotADatabase) {
        const QString named = QFileInfo(aside).absolutePath() + QLatin1Char('/') +
                              setAsideName(QFileInfo(aside).fileName());
        if (isFree(named) && name(aside, named))
            aside = named;
    }
    QString reason;
    sqlite3 *db = nullptr;
    OpenResult result = StoreOpener::tryOpen(file, &db, &reason);
    QString holding;
    if (result == OpenResult::Opened && damage == OpenResult::Damaged) {
        file.db = db;
        const PendingCarry::Carry carry = PendingCarry::carry(file, aside, copy);
        aside = carry.path;
        if (carry.state == PendingCarry::Carry::State::Locked) {
            // Another program's lock came between the open and the carry: both wait for it.
            StoreConnection::closeStoreConnection(std::exchange(file.db, nullptr), false);
            result = OpenResult::Locked;
        } else if (carry.carried > 0) {
            holding = QStringLiteral(", holding the %1 notifications that could still be read from it").arg(carry.carried);
        } else if (carry.state == PendingCarry::Carry::State::Later) {
            holding = QStringLiteral("; its notifications could not be carried now, and the next launch carries them");
        } else if (carry.lost) {
            holding = QStringLiteral("; its notifications could not be read and are lost");
        }
    }
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 %2; it is kept as %3 and a new store is started%4")
               .arg(QFileInfo(path).fileName(), what, aside, holding);
    if (result == OpenResult::Opened) {
        file.db = db;
        file.inMemory = false;
        return;
    }
    // Another program's lock on the new store: it opens later, and takes the rows then (the
    // file keeps its uncarried name until then, so a launch that follows a kill takes them).
    if (result == OpenResult::Locked) {
        if (damage == OpenResult::Damaged)
            file.carryFrom = aside;
        file.openWaiting = true;
        StoreLockWait::refused(file);
        return;
    }
    if (result == OpenResult::ReadOnly)
        StoreConnection::closeStoreConnection(db, false);
    MemoryStore::open(file, StoreOpener::unopenedReason(path, result, reason), nullptr, copy);
}

// Renames, never a copy: the files stay as they were. The uncarried name is reserved by an
// empty file first, so that from then on a launch finds the set-aside, however far it went.
QString DamagedStore::setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Free in both forms, so that the set-aside name is free too.
    const auto isFreeStamp = [&path](const QString &suffix) {
        return isFree(path + kUncarried + suffix) && isFree(path + kSetAside + suffix);
    };
    QString suffix = stamp;
    for (int n = 2; !isFreeStamp(suffix); ++n)
        suffix = QStringLiteral("%1-%2").arg(stamp).arg(n);
    const QString aside = path + kUncarried + suffix;
    const int reserved =
        ::open(encoded(aside).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (reserved < 0)
        return {};
    ::close(reserved);
    int journals = 0;
    if (moveJournals(path, aside, &journals)) {
        removeLogIndex(path);
        if (renamed(path, aside))
            return aside;
    }
    // Nothing moved: the folder stays as it was.
    if (journals == 0)
        ::unlink(encoded(aside).constData());
    return {};
}

bool DamagedStore::finishSetAside(const QString &path)
{
    for (const auto &[aside, size] : uncarriedFiles(path)) {
        // A name that holds a file already has it whole.
        if (size != 0)
            continue;
        // Reserved for a file that is gone since: nothing is left to follow it.
        if (!taken(path)) {
            ::unlink(encoded(aside).constData());
            continue;
        }
        if (!moveJournals(path, aside))
            return false;
        removeLogIndex(path);
        if (!renamed(path, aside))
            return false;
    }
    return true;
}

QStringList DamagedStore::uncarried(const QString &path)
{
    QStringList files;
    for (const auto &[aside, size] : uncarriedFiles(path)) {
        if (size != 0)
            files << aside;
    }
    return files;
}

QString DamagedStore::setAsideName(const QString &uncarriedName)
{
    const qsizetype at = uncarriedName.lastIndexOf(kUncarried);
    return at < 0 ? QString() : uncarriedName.left(at) + kSetAside + uncarriedName.mid(at + kUncarried.size());
}

QString DamagedStore::uncarriedName(const QString &setAsideName)
{
    const qsizetype at = setAsideName.lastIndexOf(kSetAside);
    return at < 0 ? QString() : setAsideName.left(at) + kUncarried + setAsideName.mid(at + kSetAside.size());
}

bool DamagedStore::isFree(const QString &setAsidePath)
{
    for (const char *end : {"", "-wal", "-journal", "-shm"}) {
        if (taken(setAsidePath + QLatin1String(end)))
            return false;
    }
    return true;
}

bool DamagedStore::name(const QString &uncarriedPath, const QString &setAsidePath)
{
    if (taken(setAsidePath) || !moveJournals(uncarriedPath, setAsidePath))
        return false;
    removeLogIndex(uncarriedPath);
    return renamed(uncarriedPath, setAsidePath);
}

DamagedStore::Entry DamagedStore::entry(const QString &path, qint64 *size)
{
    struct stat info = {};
    if (::lstat(encoded(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return Entry::Gone;
        return errno == ENAMETOOLONG ? Entry::Refused : Entry::Unknown;
    }
    if (size)
        *size = info.st_size;
    // A hard link may name any file of the same file system.
    return S_ISREG(info.st_mode) && info.st_nlink == 1 ? Entry::File : Entry::Refused;
}
