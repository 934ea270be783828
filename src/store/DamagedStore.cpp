#include "DamagedStore.h"

#include "DatabaseQueue.h"
#include "MemoryStore.h"
#include "PendingCarry.h"
#include "PrivateCopy.h"
#include "SetAsideLock.h"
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
// How many names in place of a set-aside name that is taken are tried.
constexpr int kMaxAlternatives = 1000;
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

// Syncs the folder of `path`, so that the renames made in it so far outlast a power cut before
// the step that relies on them; a folder that cannot be synced is said once, and the work goes on.
void syncFolder(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::fsync(fd) == 0) {
        ::close(fd);
        return;
    }
    const QString why = qt_error_string(errno);
    if (fd >= 0)
        ::close(fd);
    static bool said = false;
    if (std::exchange(said, true))
        return;
    qCWarning(lcStore).noquote()
        << QStringLiteral("the folder of the notification store %1 cannot be synced (%2); a power cut may undo "
                          "the renames of a set-aside")
               .arg(QFileInfo(path).fileName(), why);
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

// A file and its journals under a new name: the journals first, then the file, each group
// synced before what relies on it (journals that an earlier, killed run moved too).
bool moveWithJournals(const QString &from, const QString &to, int *journals = nullptr)
{
    if (!moveJournals(from, to, journals))
        return false;
    syncFolder(to);
    removeLogIndex(from);
    if (!renamed(from, to))
        return false;
    syncFolder(to);
    return true;
}

// The part of a set-aside name after the stamp that marks a name given in place of one taken
// ("….damaged-<time>.2").
const QRegularExpression &alternativeEnd()
{
    static const QRegularExpression kEnd(QStringLiteral("\\.[0-9]+$"));
    return kEnd;
}

// `store`'s file name followed by `form` and the time stamp of a set-aside, nothing else.
QRegularExpression namePattern(const QString &store, const QLatin1String &form)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QFileInfo(store).fileName() + form) + QStringLiteral("[0-9]{8}-[0-9]{6}(-[0-9]+)?")));
}

// The regular files beside the store whose names are uncarried ones, oldest first, with their
// sizes.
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
    // Another launch is setting a store aside here: this one looks again once it is done.
    const SetAsideLock lock(path);
    if (!lock.isHeld()) {
        file.openWaiting = true;
        StoreLockWait::refused(file);
        return;
    }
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
        const QString free = freeSetAsideName(aside);
        const QString named = QFileInfo(aside).absolutePath() + QLatin1Char('/') + free;
        if (!free.isEmpty() && name(aside, named))
            aside = named;
    }
    QString reason;
    sqlite3 *db = nullptr;
    OpenResult result = StoreOpener::tryOpen(file, &db, &reason);
    QString holding;
    PendingCarry::Carry carry;
    if (result == OpenResult::Opened && damage == OpenResult::Damaged) {
        file.db = db;
        carry = PendingCarry::carry(file, aside, copy);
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
    // Bytes of another kind hold no marks that can be read either.
    if (damage == OpenResult::NotADatabase)
        PendingCarry::sayCarriesUnread(file, aside);
    if (result == OpenResult::Opened) {
        file.db = db;
        file.inMemory = false;
        // The carries the damaged store was still to make are this store's now.
        if (carry.marks > 0 && !PendingCarry::resume(file)) {
            StoreConnection::closeStoreConnection(std::exchange(file.db, nullptr), false);
            file.openWaiting = true;
            StoreLockWait::refused(file);
        }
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
    struct stat made = {};
    const bool known = ::fstat(reserved, &made) == 0;
    ::close(reserved);
    // The reservation stands before anything moves into it.
    syncFolder(aside);
    int journals = 0;
    if (moveWithJournals(path, aside, &journals))
        return aside;
    // Nothing moved: the folder stays as it was. Only the empty file made here goes, never a
    // name that a file may have taken since.
    struct stat now = {};
    if (journals == 0 && known && ::lstat(encoded(aside).constData(), &now) == 0 && now.st_dev == made.st_dev &&
        now.st_ino == made.st_ino && S_ISREG(now.st_mode) && now.st_size == 0)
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
        if (!moveWithJournals(path, aside))
            return false;
    }
    return true;
}

bool DamagedStore::hasSetAsideWork(const QString &path)
{
    return !uncarriedFiles(path).isEmpty();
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
    if (at < 0)
        return {};
    QString stamp = setAsideName.mid(at + kSetAside.size());
    stamp.remove(alternativeEnd());
    return setAsideName.left(at) + kUncarried + stamp;
}

QString DamagedStore::freeSetAsideName(const QString &uncarriedPath)
{
    const QFileInfo uncarried(uncarriedPath);
    const QString name = setAsideName(uncarried.fileName());
    if (name.isEmpty())
        return {};
    const QString folder = uncarried.absolutePath() + QLatin1Char('/');
    QString free = name;
    for (int n = 2; !isFree(folder + free); ++n) {
        // A folder whose names cannot be looked at has none free.
        if (n > kMaxAlternatives)
            return {};
        free = QStringLiteral("%1.%2").arg(name).arg(n);
    }
    return free;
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
    return !taken(setAsidePath) && moveWithJournals(uncarriedPath, setAsidePath);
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
    // A file of several names (a backup's hard link) is read only, never written, through any of them.
    return S_ISREG(info.st_mode) ? Entry::File : Entry::Refused;
}
