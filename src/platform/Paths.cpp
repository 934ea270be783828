#include "Paths.h"

#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace {
QString &dataOverride()
{
    static QString dir;
    return dir;
}
QString &inMemory()
{
    static QString reason;
    return reason;
}
QString &keychainOverride()
{
    static QString dir;
    return dir;
}
// The app's files belong to its user alone, as in a phone's app sandbox: from the first
// use of its storage on, whatever the process creates (the database with its -wal and
// -shm, the user defaults, caches) is made 0600, and the folders it makes 0700.
void keepFilesPrivate()
{
    static const bool done = [] {
        ::umask(S_IRWXG | S_IRWXO);
        return true;
    }();
    Q_UNUSED(done);
}

// Makes the folder and each missing folder above it with mode 0700 from their mkdir on; a
// folder that exists keeps its mode (one given with --data-dir may be shared: 0775, /tmp's
// 1777). True when a folder stands at the path.
bool makeFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    struct stat status;
    if (name.isEmpty())
        return false;
    if (::stat(name.constData(), &status) == 0)
        return S_ISDIR(status.st_mode);
    for (qsizetype end = name.indexOf('/', 1); end >= 0; end = name.indexOf('/', end + 1)) {
        if (::mkdir(name.left(end).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    return ::stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Folders are asked for on every store call: create each one once, not every time. Only the
// folders made here are narrowed (made 0700); what the client keeps in any of them is 0600.
// A folder its owner may not write stays so; what the client keeps there is then kept for
// the run only (each store says so).
QString ensured(const QString &path)
{
    static QSet<QString> made;
    keepFilesPrivate();
    if (!made.contains(path) && makeFolder(path))
        made.insert(path);
    return path;
}

// A folder of the data folder (or the data folder itself): none is made in a run kept in memory.
QString ensuredInData(const QString &path)
{
    if (!inMemory().isEmpty()) {
        keepFilesPrivate();
        return path;
    }
    return ensured(path);
}
} // namespace

QString Paths::dataDir()
{
    if (!dataOverride().isEmpty())
        return ensuredInData(dataOverride());
    return ensuredInData(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void Paths::setDataDir(const QString &dir)
{
    // Changes the defaults still hold for the folder being left are written while it is there.
    UserDefaults::synchronizeStandardUserDefaults();
    dataOverride() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
    // Whether a run keeps what it writes in memory is said of one folder.
    inMemory().clear();
}

QString Paths::inMemoryReason()
{
    return inMemory();
}

void Paths::keepRunInMemory(const QString &reason)
{
    inMemory() = reason;
}

QString Paths::documents()
{
    return ensuredInData(dataDir() + QStringLiteral("/Documents"));
}

QString Paths::caches()
{
    return ensuredInData(dataDir() + QStringLiteral("/Caches"));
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
