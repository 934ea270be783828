#include "Paths.h"

#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The data folder given (none: the default one).
struct DataFolder
{
    QByteArray name; // absolute, as bytes
    QString path;    // what Qt's file classes are given; empty until a name that is not UTF-8 is opened
    int descriptor = -1;
};
DataFolder &dataOverride()
{
    static DataFolder folder;
    return folder;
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
bool makeFolder(const QByteArray &path)
{
    const QByteArray name = Paths::cleanName(path);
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
    if (!made.contains(path) && makeFolder(QFile::encodeName(path)))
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

// Absolute and clean, by bytes.
QByteArray absoluteName(const QByteArray &name)
{
    QByteArray absolute = name;
    char here[PATH_MAX];
    if (!name.startsWith('/') && ::getcwd(here, sizeof(here)))
        absolute = QByteArray(here) + '/' + name;
    return Paths::cleanName(absolute);
}

// A name that is not UTF-8 is named through a descriptor of its folder, opened by its bytes
// (made first, unless the run is kept in memory).
QString namedByDescriptor(DataFolder &folder)
{
    if (inMemory().isEmpty()) {
        keepFilesPrivate();
        makeFolder(folder.name);
    }
    folder.descriptor = ::open(folder.name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // None there (a run kept in memory, whose lock could not make it): a path that names nothing,
    // not the other folder that Qt's reading of the name names; kept, as a descriptor would be,
    // since the folder is asked for on every store call.
    folder.path = QStringLiteral("/proc/self/fd/%1").arg(folder.descriptor);
    return folder.path;
}
} // namespace

QString Paths::dataDir()
{
    DataFolder &folder = dataOverride();
    if (folder.name.isEmpty())
        return ensuredInData(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return ensuredInData(!folder.path.isEmpty() ? folder.path : namedByDescriptor(folder));
}

void Paths::setDataDir(const QString &dir)
{
    setDataDir(dir.isEmpty() ? QByteArray() : QFile::encodeName(QDir(dir).absolutePath()));
}

void Paths::setDataDir(const QByteArray &dir)
{
    // Changes the defaults still hold for the folder being left are written while it is there.
    UserDefaults::synchronizeStandardUserDefaults();
    DataFolder &folder = dataOverride();
    if (folder.descriptor >= 0)
        ::close(folder.descriptor);
    folder = DataFolder();
    if (!dir.isEmpty()) {
        folder.name = absoluteName(dir);
        const QString path = QFile::decodeName(folder.name);
        if (QFile::encodeName(path) == folder.name)
            folder.path = path;
    }
    // Whether a run keeps what it writes in memory is said of one folder.
    inMemory().clear();
}

QByteArray Paths::dataDirName()
{
    const QByteArray &name = dataOverride().name;
    return !name.isEmpty()
               ? name
               : QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QByteArray Paths::cleanName(const QByteArray &name)
{
    // Read as Latin-1, each byte is one character, and '/' and '.' are themselves.
    return QDir::cleanPath(QString::fromLatin1(name)).toLatin1();
}

bool Paths::makeFolder(const QByteArray &name)
{
    return ::makeFolder(name);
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
