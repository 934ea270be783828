#include "Paths.h"

#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {
QString &dataOverride()
{
    static QString dir;
    return dir;
}
QString &keychainOverride()
{
    static QString dir;
    return dir;
}
// The app's files belong to its user alone, as in a phone's app sandbox: from the first
// use of its storage on, whatever the process creates (the database with its -wal and
// -shm, the user defaults, caches) is made 0600 and its folders 0700.
void keepFilesPrivate()
{
    static const bool done = [] {
        ::umask(S_IRWXG | S_IRWXO);
        return true;
    }();
    Q_UNUSED(done);
}

// Folders are asked for on every store call: create each one once, not every time. A
// folder made earlier with wider access (an older run) is narrowed to its owner: the group's
// and others' bits go, and the owner's stay as they are. A folder its owner may not write
// stays so; what the client keeps there is then kept for the run only (each store says so).
QString ensured(const QString &path)
{
    static QSet<QString> made;
    keepFilesPrivate();
    if (!made.contains(path) && QDir().mkpath(path)) {
        struct stat status;
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            ::chmod(name.constData(), status.st_mode & 07777 & ~(S_IRWXG | S_IRWXO));
        made.insert(path);
    }
    return path;
}
} // namespace

QString Paths::dataDir()
{
    if (!dataOverride().isEmpty())
        return ensured(dataOverride());
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void Paths::setDataDir(const QString &dir)
{
    // Changes the defaults still hold for the folder being left are written while it is there.
    UserDefaults::synchronizeStandardUserDefaults();
    dataOverride() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString Paths::documents()
{
    return ensured(dataDir() + QStringLiteral("/Documents"));
}

QString Paths::caches()
{
    return ensured(dataDir() + QStringLiteral("/Caches"));
}

QString Paths::keychainDir()
{
    if (!keychainOverride().isEmpty())
        return ensured(keychainOverride());
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/member-client-keychain"));
}

void Paths::setKeychainDir(const QString &dir)
{
    keychainOverride() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}
