#include "Keychain.h"

#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcKeychain, "client.platform.keychain")

namespace {
QString fileName()
{
    return Paths::keychainDir() + QStringLiteral("/keychain.json");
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
    QJsonObject items;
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
    if (!kept.valid || kept.path != path || kept.identity != identity)
        kept = {true, path, identity, keychainRead(path, identity)};
    return kept.items;
}

// Writes the items to a new file of mode 0600 beside the path and renames it onto the path,
// which replaces a link of any kind itself and never touches what it leads to. Returns 0 with
// the new file's identity, or the errno of what failed.
int keychainWrite(const QString &path, const QByteArray &bytes, KeychainFileIdentity &written)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary = name + QByteArrayLiteral(".XXXXXX");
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
    // The new file as it stands at the path, taken before the rename, so that a write of
    // another process just after it is not taken for this one.
    written = keychainIdentityOf(status);
    return 0;
}

// Items that cannot be written (a folder at the path, a folder without write access) are
// kept for the run, so the session still works until the client quits.
void save(const QJsonObject &items)
{
    const QString path = fileName();
    KeychainFileIdentity written;
    const int error = keychainWrite(path, QJsonDocument(items).toJson(QJsonDocument::Compact), written);
    if (error != 0) {
        sayKeptForThisRunOnly(path, QStringLiteral("cannot be written (%1)").arg(qt_error_string(error)));
        written = keychainIdentityOf(path);
    }
    keptKeychain() = {true, path, written, items};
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
    save(items);
    return true;
}

bool Keychain::deleteItem(const QString &service, const QString &account)
{
    QJsonObject items = keychainLoad();
    if (!items.contains(itemKey(service, account)))
        return false;
    items.remove(itemKey(service, account));
    save(items);
    return true;
}
