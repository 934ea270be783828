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
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using OpenResult = StoreOpener::OpenResult;

namespace {
const QLatin1String kUncarried(".uncarried-");
const QLatin1String kSetAside(".damaged-");
// How many names are tried in place of a set-aside name that is taken.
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

// Whether a name is free for a file and its journals (and their index): Unknown where one of
// them cannot be looked at (a name too long, a folder that may not be searched).
enum class Name { Free, Taken, Unknown };
Name lookUp(const QStringList &paths)
{
    for (const QString &path : paths) {
        for (const char *end : {"", "-wal", "-journal", "-shm"}) {
            struct stat info = {};
            if (::lstat(encoded(path + QLatin1String(end)).constData(), &info) == 0)
                return Name::Taken;
            if (errno != ENOENT)
                return Name::Unknown;
        }
    }
    return Name::Free;
}

// The first candidate (n = 1, 2, …) whose names are all free; 0 where a name cannot be looked
// at, or none of the first kMaxAlternatives is free: the search always ends.
int firstFree(const std::function<QStringList(int)> &names)
{
    for (int n = 1; n <= kMaxAlternatives; ++n) {
        switch (lookUp(names(n))) {
        case Name::Free:
            return n;
        case Name::Taken:
            continue;
        case Name::Unknown:
            return 0;
        }
    }
    return 0;
}

// An empty file made under a free name, which from then on holds that name for a move into it;
// what identifies it (device and inode), or nothing when it could not be made.
std::optional<struct stat> reserve(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return std::nullopt;
    struct stat made = {};
    const bool known = ::fstat(fd, &made) == 0;
    ::close(fd);
    // The reservation stands before anything moves into it.
    syncFolder(path);
    return known ? std::optional<struct stat>(made) : std::nullopt;
}

// Removes a reservation that nothing moved into: only while it is still the empty file made
// for it, never a name that another file may have taken since.
void removeReservation(const QString &path, const std::optional<struct stat> &made)
{
    struct stat now = {};
    if (made && ::lstat(encoded(path).constData(), &now) == 0 && now.st_dev == made->st_dev &&
        now.st_ino == made->st_ino && S_ISREG(now.st_mode) && now.st_size == 0)
        ::unlink(encoded(path).constData());
}

// Whether a name holds an empty regular file: a reservation made for a move into it.
bool isReservation(const QString &path)
{
    qint64 size = -1;
    return DamagedStore::entry(path, &size) == DamagedStore::Entry::File && size == 0;
}

// The index of a log is rebuilt from the log; none may be left beside a file it does not belong to.
void removeLogIndex(const QString &path)
{
    ::unlink(encoded(path + QStringLiteral("-shm")).constData());
}

// A file and its journals under the name reserved for them (a journal that is there already
// moved in an earlier, killed run): the journals first, then the file, each group synced before
// what relies on it. `moved` counts the journals that moved here.
bool moveWithJournals(const QString &from, const QString &to, int *moved = nullptr)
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
    syncFolder(to);
    removeLogIndex(from);
    if (!renamed(from, to))
        return false;
    syncFolder(to);
    return true;
}

// `store`'s file name followed by `form` and the time stamp of a set-aside, nothing else (a
// set-aside name may end in the number of a name given in place of one that was taken).
QRegularExpression namePattern(const QString &store, const QLatin1String &form)
{
    const QString alternative = form == kSetAside ? QStringLiteral("(\\.[0-9]+)?") : QString();
    return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(QFileInfo(store).fileName() + form) +
                                                                  QStringLiteral("[0-9]{8}-[0-9]{6}(-[0-9]+)?") + alternative));
}

// The regular files beside the store whose names are of the form, oldest first, with their sizes.
QList<std::pair<QString, qint64>> filesNamed(const QString &store, const QLatin1String &form)
{
    const QFileInfo info(store);
    const QRegularExpression pattern = namePattern(store, form);
    QList<std::pair<QString, qint64>> files;
    for (const QString &name :
         QDir(info.absolutePath())
             .entryList({info.fileName() + form + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden,
                        QDir::Name)) {
        const QString path = info.absolutePath() + QLatin1Char('/') + name;
        qint64 size = 0;
        if (pattern.match(name).hasMatch() && DamagedStore::entry(path, &size) == DamagedStore::Entry::File)
            files.append({path, size});
    }
    return files;
}

// The stores beside the store under names of the form, oldest first: an empty file there is a
// name reserved for a move, not a store.
QStringList storesNamed(const QString &store, const QLatin1String &form)
{
    QStringList files;
    for (const auto &[aside, size] : filesNamed(store, form)) {
        if (size != 0)
            files << aside;
    }
    return files;
}

// The set-aside name reserved for an uncarried file by an earlier run that a kill stopped before
// the file moved into it: an empty file under its set-aside name or one of the names given in
// place of it. Empty when there is none, as for a file under its set-aside name already.
QString reservedName(const QString &uncarriedPath)
{
    const QFileInfo uncarried(uncarriedPath);
    const QString name = DamagedStore::setAsideName(uncarried.fileName());
    if (name.isEmpty())
        return {};
    const QRegularExpression alternative(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(name) + QStringLiteral("(\\.[0-9]+)?")));
    const QDir folder(uncarried.absolutePath());
    for (const QString &found : folder.entryList({name + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden,
                                                 QDir::Name)) {
        const QString path = folder.filePath(found);
        if (alternative.match(found).hasMatch() && isReservation(path))
            return path;
    }
    return {};
}
} // namespace

// Every connection to the damaged file is closed first (none may later remove journals by the
// names the new store's will have), then the file goes aside with its journals as they are,
// and the rows that can still be read from it go into the new store (or into memory, when the
// file cannot be moved or the new store cannot be opened).
void DamagedStore::replace(StoreFile &file, OpenResult damage, PrivateCopy *checked)
{
    const QString &path = file.path;
    const QString what = damage == OpenResult::NotADatabase ? QStringLiteral("is not a database")
                                                            : QStringLiteral("is damaged");
    DatabaseQueue::closeStore(file, false);
    file.checked = false;
    std::optional<PrivateCopy> own;
    PrivateCopy *copy = checked;
    const QString aside = setAside(path);
    if (aside.isEmpty()) {
        // Read by its bytes, as a run that does not hold its folder reads it: nothing is made beside it.
        if (!copy)
            copy = &own.emplace(path, PrivateCopy::Source::Untouched);
        file.keptInMemory = true;
        file.memoryReason = what + QStringLiteral(" and cannot be moved aside");
        MemoryStore::open(file, file.memoryReason, nullptr, copy);
        return;
    }
    QString reason;
    sqlite3 *db = nullptr;
    const OpenResult result = StoreOpener::tryOpen(file, &db, &reason);
    if (result == OpenResult::Opened) {
        file.db = db;
        file.inMemory = false;
        const PendingCarry::SetAsideNow now{aside, damage, copy};
        if (!PendingCarry::resume(file, &now)) {
            StoreConnection::closeStoreConnection(std::exchange(file.db, nullptr), false);
            file.openWaiting = true;
            StoreLockWait::refused(file);
        }
        return;
    }
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 %2; it is kept as %3 and a new store is started")
               .arg(QFileInfo(path).fileName(), what, aside);
    // Another program's lock on the new store: it opens later, and takes the rows then (the
    // file keeps its uncarried name until then, so a launch that follows a kill takes them).
    if (result == OpenResult::Locked) {
        file.carryFrom = aside;
        file.openWaiting = true;
        StoreLockWait::refused(file);
        return;
    }
    if (result == OpenResult::ReadOnly)
        StoreConnection::closeStoreConnection(db, false);
    if (!copy && damage == OpenResult::Damaged)
        copy = &own.emplace(aside, PrivateCopy::Source::Untouched);
    MemoryStore::open(file, StoreOpener::unopenedReason(path, result, reason), nullptr, copy);
}

// Renames, never a copy: the files stay as they were. The uncarried name is reserved by an
// empty file first, so that from then on a launch finds the set-aside, however far it went.
QString DamagedStore::setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const auto suffix = [&stamp](int n) { return n == 1 ? stamp : QStringLiteral("%1-%2").arg(stamp).arg(n); };
    // Free in both forms, so that the set-aside name is free too.
    const int free = firstFree([&](int n) { return QStringList{path + kUncarried + suffix(n), path + kSetAside + suffix(n)}; });
    if (free == 0)
        return {};
    const QString aside = path + kUncarried + suffix(free);
    const std::optional<struct stat> made = reserve(aside);
    if (!made && !isReservation(aside))
        return {};
    int journals = 0;
    if (moveWithJournals(path, aside, &journals))
        return aside;
    // Nothing moved: the folder stays as it was.
    if (journals == 0)
        removeReservation(aside, made);
    return {};
}

bool DamagedStore::finishSetAside(const QString &path)
{
    for (const auto &[aside, size] : filesNamed(path, kUncarried)) {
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

QStringList DamagedStore::setAsideFiles(const QString &path)
{
    return storesNamed(path, kSetAside);
}

bool DamagedStore::isSetAsideName(const QString &store, const QString &name)
{
    return namePattern(store, kUncarried).match(name).hasMatch() || namePattern(store, kSetAside).match(name).hasMatch();
}

QStringList DamagedStore::uncarried(const QString &path)
{
    return storesNamed(path, kUncarried);
}

DamagedStore::Journals DamagedStore::journalsOf(const QString &uncarriedPath)
{
    const QString reserved = reservedName(uncarriedPath);
    const auto where = [&](const char *journal) {
        const QString own = uncarriedPath + QLatin1String(journal);
        if (taken(own))
            return entry(own) == Entry::File ? own : QString();
        // Moved ahead of its file, into the name reserved for both.
        const QString moved = reserved + QLatin1String(journal);
        return !reserved.isEmpty() && entry(moved) == Entry::File ? moved : QString();
    };
    return {where("-wal"), where("-journal")};
}

QString DamagedStore::name(const QString &uncarriedPath)
{
    QString target = reservedName(uncarriedPath);
    std::optional<struct stat> made;
    if (target.isEmpty()) {
        const QFileInfo uncarried(uncarriedPath);
        const QString first = uncarried.absolutePath() + QLatin1Char('/') + setAsideName(uncarried.fileName());
        const auto candidate = [&first](int n) { return n == 1 ? first : QStringLiteral("%1.%2").arg(first).arg(n); };
        const int free = firstFree([&](int n) { return QStringList{candidate(n)}; });
        if (free == 0)
            return uncarriedPath;
        target = candidate(free);
        made = reserve(target);
        if (!made)
            return uncarriedPath;
    }
    int journals = 0;
    if (moveWithJournals(uncarriedPath, target, &journals))
        return target;
    if (journals == 0)
        removeReservation(target, made);
    return uncarriedPath;
}

bool DamagedStore::nameAs(const QString &uncarriedPath, const QString &setAsidePath)
{
    return !taken(setAsidePath) && moveWithJournals(uncarriedPath, setAsidePath);
}

QString DamagedStore::setAsideName(const QString &uncarriedName)
{
    const qsizetype at = uncarriedName.lastIndexOf(kUncarried);
    return at < 0 ? QString() : uncarriedName.left(at) + kSetAside + uncarriedName.mid(at + kUncarried.size());
}

QString DamagedStore::uncarriedName(const QString &setAsideName)
{
    static const QRegularExpression kAlternativeEnd(QStringLiteral("\\.[0-9]+$"));
    const qsizetype at = setAsideName.lastIndexOf(kSetAside);
    if (at < 0)
        return {};
    QString stamp = setAsideName.mid(at + kSetAside.size());
    stamp.remove(kAlternativeEnd);
    return setAsideName.left(at) + kUncarried + stamp;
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
