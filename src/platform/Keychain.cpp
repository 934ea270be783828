#include "Keychain.h"

#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcKeychain, "client.platform.keychain")

namespace {
const char kKeychainFileName[] = "keychain.json";
// mkostemp's pattern: the six X become letters and digits.
const char kKeychainTemporarySuffix[] = ".XXXXXX";

QString fileName()
{
    return Paths::keychainDir() + QLatin1Char('/') + QLatin1String(kKeychainFileName);
}

QString itemKey(const QString &service, const QString &account)
{
    // Service and account joined by a separator neither can hold unescaped.
    return QString::fromLatin1(service.toUtf8().toBase64()) + QLatin1Char(':') +
           QString::fromLatin1(account.toUtf8().toBase64());
}

// Which file stands at the keychain's path: the kept items hold as long as it is the same.
struct KeychainFileIdentity
{
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    time_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const KeychainFileIdentity &) const = default;
};

KeychainFileIdentity keychainIdentityOf(const struct stat &status)
{
    return {true, status.st_dev, status.st_ino, status.st_mode, status.st_size, status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec};
}

KeychainFileIdentity keychainIdentityOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return keychainIdentityOf(status);
}

// The items as last read or written, with the file they came from.
struct KeptKeychain
{
    bool valid = false;
    QString path;
    KeychainFileIdentity identity;
    // What this run reads: the file's items and the changes that could not be written.
    QJsonObject items;
    // What the file at the path holds, as a later process reads it.
    QJsonObject fileItems;
};

KeptKeychain &keptKeychain()
{
    static KeptKeychain kept;
    return kept;
}

// One line per keychain path in a run when its items can only be kept in memory.
void sayKeptForThisRunOnly(const QString &path, const QString &why)
{
    static QSet<QString> said;
    if (said.contains(path))
        return;
    said.insert(path);
    qCWarning(lcKeychain).noquote()
        << QStringLiteral("keychain file %1 %2; the session cannot be kept after this run").arg(path, why);
}

// Reads the file that stands at path; anything but a regular file of at most
// Keychain::kMaxFileBytes reads as no items, with one log line, and is never read whole. A
// folder (not a link to one) is never replaced, so its line says that the session will not be kept.
QJsonObject keychainRead(const QString &path, const KeychainFileIdentity &identity)
{
    if (!identity.present)
        return {};
    const auto refused = [&path](const QString &why) {
        qCWarning(lcKeychain).noquote() << QStringLiteral("keychain file %1 %2; it is read as empty").arg(path, why);
        return QJsonObject();
    };
    const QString notRegular = QStringLiteral("is not a regular file");
    const QString tooLarge = QStringLiteral("is larger than %1 bytes").arg(Keychain::kMaxFileBytes);
    struct stat own;
    if (S_ISDIR(identity.mode) && ::lstat(QFile::encodeName(path).constData(), &own) == 0 &&
        S_ISDIR(own.st_mode)) {
        sayKeptForThisRunOnly(path, QStringLiteral("is a folder"));
        return {};
    }
    if (!S_ISREG(identity.mode))
        return refused(notRegular);
    if (identity.size > Keychain::kMaxFileBytes)
        return refused(tooLarge);

    // Non-blocking, so that a FIFO put there since the check cannot hold the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat status;
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    QByteArray bytes(regular ? Keychain::kMaxFileBytes + 1 : 0, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (!regular)
        return refused(notRegular);
    if (got > Keychain::kMaxFileBytes)
        return refused(tooLarge);
    bytes.truncate(got);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject()) {
        qCWarning(lcKeychain) << "keychain file unreadable, starting empty";
        return {};
    }
    return doc.object();
}

// The items, read once per file: read again only when what stands at the path has changed
// (another keychain folder; another file, or a new size or modification time, as a write of
// another process leaves it).
QJsonObject keychainLoad()
{
    const QString path = fileName();
    const KeychainFileIdentity identity = keychainIdentityOf(path);
    KeptKeychain &kept = keptKeychain();
    if (!kept.valid || kept.path != path || kept.identity != identity) {
        const QJsonObject items = keychainRead(path, identity);
        kept = {true, path, identity, items, items};
    }
    return kept.items;
}

// A name that mkostemp made from the keychain file's name and kKeychainTemporarySuffix.
bool isKeychainTemporaryName(const char *name)
{
    const size_t base = sizeof(kKeychainFileName) - 1;
    const size_t random = sizeof(kKeychainTemporarySuffix) - 2;
    if (std::strlen(name) != base + 1 + random || std::strncmp(name, kKeychainFileName, base) != 0 ||
        name[base] != '.')
        return false;
    for (size_t i = base + 1; i < base + 1 + random; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Whether a file last modified at the given time may be a killed save's: modified more than
// Keychain::kLeftoverAgeSeconds away from now, either way (a clock set back leaves later times).
// Read against the system's clock, which stamps the files, never the client's own.
bool isOldEnoughForALeftover(const struct timespec &modified)
{
    struct timespec now;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const qint64 age = qint64(now.tv_sec) - qint64(modified.tv_sec);
    return age >= Keychain::kLeftoverAgeSeconds || age <= -Keychain::kLeftoverAgeSeconds;
}

// Removes the new files that saves killed before their rename left in the folder (each may
// hold a token): only this user's regular files of the save's own pattern, never through a
// link, and only those older than any save takes. Called under the folder's exclusive lock, so
// no save that locked the folder is under way; one that could not lock it is too young.
void removeKeychainLeftovers(int folder, const QString &path)
{
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    int removed = 0;
    while (const struct dirent *entry = ::readdir(dir)) {
        if (!isKeychainTemporaryName(entry->d_name))
            continue;
        struct stat status;
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid() || !isOldEnoughForALeftover(status.st_mtim))
            continue;
        if (::unlinkat(folder, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
        qCInfo(lcKeychain).noquote()
            << QStringLiteral("removed %1 file(s) that killed saves of keychain file %2 left behind")
                   .arg(removed)
                   .arg(path);
}

int openKeychainFolder()
{
    return ::open(QFile::encodeName(Paths::keychainDir()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Syncs the keychain's folder, so that a rename or a removal in it outlasts a crash.
void syncKeychainFolder(int folder, const QString &path)
{
    if (folder < 0 || ::fsync(folder) == 0)
        return;
    const QString why = qt_error_string(errno);
    qCWarning(lcKeychain).noquote()
        << QStringLiteral(
               "the folder of keychain file %1 cannot be synced (%2); a crash may undo its last change")
               .arg(path, why);
}

// The keychain's folder, held open and locked while a save runs, from before its new file to
// after its rename, and never waited for: another program may hold its lock for as long as it
// likes. A save that gets the exclusive lock at once removes the old files that killed saves
// left, then holds the folder shared; any other takes the shared lock if it is free, so that no
// other save sweeps while it runs, and else saves unlocked, its new file too young to be swept.
class KeychainFolder final
{
public:
    explicit KeychainFolder(const QString &path) : m_path(path), m_fd(openKeychainFolder())
    {
        if (m_fd < 0)
            return;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            removeKeychainLeftovers(m_fd, m_path);
            ::flock(m_fd, LOCK_SH | LOCK_NB);
            return;
        }
        if (errno == EWOULDBLOCK)
            ::flock(m_fd, LOCK_SH | LOCK_NB);
    }
    ~KeychainFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KeychainFolder(const KeychainFolder &) = delete;
    KeychainFolder &operator=(const KeychainFolder &) = delete;

    void sync() const { syncKeychainFolder(m_fd, m_path); }

private:
    QString m_path;
    int m_fd;
};

// Writes the items to a new file of mode 0600 beside the path and renames it onto the path,
// which replaces a link of any kind itself and never touches what it leads to. Returns 0 with
// the new file's identity, or the errno of what failed.
int keychainWrite(const QString &path, const QByteArray &bytes, KeychainFileIdentity &written)
{
    const KeychainFolder folder(path);
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary = name + kKeychainTemporarySuffix;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? 0 : errno;
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? EIO : errno;
    }
    struct stat status;
    if (error == 0 && (::fsync(fd) != 0 || ::fstat(fd, &status) != 0))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), name.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return error;
    }
    folder.sync();
    // The new file as it stands at the path, taken before the rename, so that a write of
    // another process just after it is not taken for this one.
    written = keychainIdentityOf(status);
    return 0;
}

// Writes the items; where they cannot be written (a folder at the path, a folder without
// write access, a full disk) they are kept for the run and the file stays as it was. Returns
// 0, or the errno of what failed.
int keychainSave(const QJsonObject &items)
{
    const QString path = fileName();
    KeychainFileIdentity written;
    const int error = keychainWrite(path, QJsonDocument(items).toJson(QJsonDocument::Compact), written);
    KeptKeychain &kept = keptKeychain();
    if (error == 0) {
        kept = {true, path, written, items, items};
        return 0;
    }
    const KeychainFileIdentity identity = keychainIdentityOf(path);
    const bool sameFile = kept.valid && kept.path == path && kept.identity == identity;
    kept = {true, path, identity, items, sameFile ? kept.fileItems : keychainRead(path, identity)};
    return error;
}

// A write that failed for want of room, which removing the file does not need.
bool isNoRoom(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

QString keychainCannotBeWritten(int error)
{
    return QStringLiteral("cannot be written (%1)").arg(qt_error_string(error));
}
} // namespace

QByteArray Keychain::passwordData(const QString &service, const QString &account)
{
    const QJsonValue v = keychainLoad().value(itemKey(service, account));
    if (!v.isString())
        return {};
    QByteArray data = QByteArray::fromBase64(v.toString().toLatin1());
    if (data.isNull())
        data = QByteArray("");
    return data;
}

bool Keychain::hasItem(const QString &service, const QString &account)
{
    return keychainLoad().contains(itemKey(service, account));
}

bool Keychain::setPasswordData(const QByteArray &data, const QString &service, const QString &account)
{
    QJsonObject items = keychainLoad();
    items.insert(itemKey(service, account), QString::fromLatin1(data.toBase64()));
    if (const int error = keychainSave(items))
        sayKeptForThisRunOnly(keptKeychain().path, keychainCannotBeWritten(error));
    return true;
}

bool Keychain::deleteItem(const QString &service, const QString &account)
{
    const QString key = itemKey(service, account);
    const QJsonObject before = keychainLoad();
    if (!before.contains(key))
        return true;
    QJsonObject items = before;
    items.remove(key);
    const int error = keychainSave(items);
    if (error == 0)
        return true;
    KeptKeychain &kept = keptKeychain();
    const QString path = kept.path;
    if (!kept.fileItems.contains(key)) {
        // Kept for this run only: the file never held it, so no later run reads it.
        sayKeptForThisRunOnly(path, keychainCannotBeWritten(error));
        return true;
    }
    if (!isNoRoom(error)) {
        // Any other failure says nothing of the disk: the file, and the item in it, stay.
        kept.items = before;
        qCWarning(lcKeychain).noquote()
            << QStringLiteral("keychain file %1 %2; the item stays in it").arg(path, keychainCannotBeWritten(error));
        return false;
    }
    // No new file can be written (a full disk, a quota, a size limit), but removing one needs
    // no room: the file goes, so that no later run reads the item back; the run keeps the
    // other items, and the next save that can be written writes them again.
    if (::unlink(QFile::encodeName(path).constData()) == 0) {
        const int folder = openKeychainFolder();
        syncKeychainFolder(folder, path);
        if (folder >= 0)
            ::close(folder);
        kept.identity = keychainIdentityOf(path);
        kept.fileItems = {};
        const QString others =
            items.isEmpty()
                ? QStringLiteral("it held no other item")
                : QStringLiteral("its %1 other item(s) are kept for this run only, until a save succeeds")
                      .arg(items.size());
        qCWarning(lcKeychain).noquote()
            << QStringLiteral(
                   "keychain file %1 %2; it is removed, so that the removed item is not read again; %3")
                   .arg(path, keychainCannotBeWritten(error), others);
        return true;
    }
    const QString whyNotRemoved = qt_error_string(errno);
    // The file keeps the item, and so does the run.
    kept.items = before;
    qCWarning(lcKeychain).noquote() << QStringLiteral(
                                           "keychain file %1 %2 nor removed (%3); the item stays in it")
                                           .arg(path, keychainCannotBeWritten(error), whyNotRemoved);
    return false;
}
