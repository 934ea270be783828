#include "Keychain.h"

#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cerrno>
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

// Reads the file that stands at path; anything but a regular file of at most
// Keychain::kMaxFileBytes reads as no items, with one log line, and is never read whole.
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

bool save(const QJsonObject &items)
{
    const QString path = fileName();
    const KeychainFileIdentity before = keychainIdentityOf(path);
    // A device, a FIFO or a link to one is replaced, never written through.
    if (before.present && !S_ISREG(before.mode) && !S_ISDIR(before.mode) && !QFile::remove(path))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
    // The new file as it will stand at the path, taken before it is there, so that a write
    // of another process just after it is not taken for this one.
    struct stat status;
    const bool known = f.flush() && ::fstat(f.handle(), &status) == 0;
    if (!f.commit())
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    keptKeychain() = {known, path, known ? keychainIdentityOf(status) : KeychainFileIdentity(), items};
    return true;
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
    return save(items);
}

bool Keychain::deleteItem(const QString &service, const QString &account)
{
    QJsonObject items = keychainLoad();
    if (!items.contains(itemKey(service, account)))
        return false;
    items.remove(itemKey(service, account));
    return save(items);
}
