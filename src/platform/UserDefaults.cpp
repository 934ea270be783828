#include "UserDefaults.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDefaults, "client.platform.defaults")

namespace {
// QSettings writes its changes itself on the next turn of the event loop (a posted update
// request), however soon more follow: here the store's own timer writes them, once for all
// changes of the next kSyncDelayMs. Without this a launch that changes a key writes and syncs
// the file before its first frame.
class TimedSettings final : public QSettings
{
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(event);
    }
};

enum class DefaultsPath { Absent, OwnFile, Link, Folder, Other };

// Narrows a plain file of this user to 0600 and says what stands at the path. The file is
// opened without following a link, so what a link names is never changed.
DefaultsPath narrowOwnFile(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? DefaultsPath::Link : errno == ENOENT ? DefaultsPath::Absent : DefaultsPath::Other;
    DefaultsPath found = DefaultsPath::Other;
    struct stat status;
    if (::fstat(fd, &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            found = DefaultsPath::Folder;
        } else if (S_ISREG(status.st_mode) && status.st_uid == ::getuid()) {
            found = DefaultsPath::OwnFile;
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        }
    }
    ::close(fd);
    return found;
}
} // namespace

UserDefaults::UserDefaults(const QString &fileName)
    : m_fileName(fileName)
    , m_syncTimer(std::make_unique<QTimer>())
{
    // New files are private already (see Paths); one left by an older run is narrowed. Only a
    // plain file of this user is: whatever else stands there is not ours to change.
    switch (narrowOwnFile(fileName)) {
    case DefaultsPath::Link:
        // Its values are read where it names a file; nothing is written through it.
        if (QFileInfo(fileName).isFile()) {
            const QSettings named(fileName, QSettings::IniFormat);
            for (const QString &key : named.allKeys())
                m_unkeptValues.insert(key, named.value(key));
        }
        reportUnkept(QStringLiteral("the defaults file is a link and is not narrowed"));
        break;
    case DefaultsPath::Folder:
        reportUnkept(QStringLiteral("the path is a folder"));
        break;
    case DefaultsPath::Absent:
    case DefaultsPath::OwnFile:
    case DefaultsPath::Other:
        m_settings = std::make_unique<TimedSettings>(fileName, QSettings::IniFormat);
        break;
    }
    m_syncTimer->setSingleShot(true);
    m_syncTimer->setInterval(kSyncDelayMs);
    m_syncTimer->callOnTimeout([this] { synchronize(); });
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_syncTimer.get(), [this] { synchronize(); });
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

namespace {
std::unique_ptr<UserDefaults> &standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}
} // namespace

UserDefaults &UserDefaults::standardUserDefaults()
{
    std::unique_ptr<UserDefaults> &instance = standardInstance();
    const QString file = Paths::dataDir() + QStringLiteral("/UserDefaults.ini");
    if (!instance || instance->fileName() != file)
        instance = std::make_unique<UserDefaults>(file);
    return *instance;
}

void UserDefaults::synchronizeStandardUserDefaults()
{
    if (const std::unique_ptr<UserDefaults> &instance = standardInstance())
        instance->synchronize();
}

QString UserDefaults::fileName() const
{
    return m_fileName;
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    return m_settings ? m_settings->value(key) : m_unkeptValues.value(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.isValid() ? v.toString() : QString();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    return objectForKey(key).toLongLong();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return objectForKey(key).toDouble();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return objectForKey(key).toBool();
}

bool UserDefaults::hasKey(const QString &key) const
{
    return m_settings ? m_settings->contains(key) : m_unkeptValues.contains(key);
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    if (!m_settings) {
        m_unkeptValues.insert(key, value);
        return;
    }
    m_settings->setValue(key, value);
    scheduleSync();
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    if (!m_settings) {
        m_unkeptValues.remove(key);
        return;
    }
    m_settings->remove(key);
    scheduleSync();
}

void UserDefaults::synchronize()
{
    m_syncTimer->stop();
    if (!m_settings)
        return;
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError)
        reportUnkept(QStringLiteral("the file cannot be written"));
}

void UserDefaults::reportUnkept(const QString &reason)
{
    if (m_reportedUnkept)
        return;
    m_reportedUnkept = true;
    qCWarning(lcDefaults).noquote() << "the defaults cannot be kept after this run:" << reason << "-"
                                    << fileName();
}

void UserDefaults::scheduleSync()
{
    // Not restarted by later changes, so the file never lags the first unwritten one by more.
    if (!m_syncTimer->isActive())
        m_syncTimer->start();
}
