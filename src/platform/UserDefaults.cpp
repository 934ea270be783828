#include "UserDefaults.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// Changes not yet written, shared by every store of the same file (as QSettings shares the
// values it has read): a key set or, with an invalid value, removed.
QVariantMap &UserDefaults::unwritten() const
{
    // Never destroyed: the standard store writes them as it goes at exit.
    static auto *const changes = new QHash<QString, QVariantMap>;
    return (*changes)[m_fileName];
}

UserDefaults::UserDefaults(const QString &fileName)
    : m_fileName(fileName)
    , m_syncTimer(std::make_unique<QTimer>())
{
    const auto readRunOnlyValues = [this, &fileName] {
        if (QFileInfo(fileName).isFile()) {
            const QSettings named(fileName, QSettings::IniFormat);
            for (const QString &key : named.allKeys())
                m_runOnlyValues.insert(key, named.value(key));
        }
    };
    // A run kept in memory reads the file and changes nothing of it, its mode included; the
    // run has said so already.
    if (!Paths::inMemoryReason().isEmpty()) {
        readRunOnlyValues();
        m_reportedUnkept = true;
    } else {
        // New files are private already (see Paths); one left by an older run is narrowed. Only a
        // plain file of this user is: whatever else stands there is not ours to change.
        switch (narrowOwnFile(fileName)) {
        case DefaultsPath::Link:
            // Its values are read where it names a file; nothing is written through it.
            readRunOnlyValues();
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
    if (!m_settings)
        return m_runOnlyValues.value(key);
    const QVariantMap &changes = unwritten();
    const auto change = changes.constFind(key);
    return change != changes.cend() ? *change : m_settings->value(key);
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
    if (!m_settings)
        return m_runOnlyValues.contains(key);
    const QVariantMap &changes = unwritten();
    const auto change = changes.constFind(key);
    return change != changes.cend() ? change->isValid() : m_settings->contains(key);
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    if (!m_settings) {
        m_runOnlyValues.insert(key, value);
        return;
    }
    unwritten().insert(key, value);
    scheduleSync();
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    if (!m_settings) {
        m_runOnlyValues.remove(key);
        return;
    }
    unwritten().insert(key, QVariant());
    scheduleSync();
}

void UserDefaults::synchronize()
{
    m_syncTimer->stop();
    if (!m_settings)
        return;
    // What stands at the path is looked at before every write, not only at launch: QSaveFile
    // writes through a link, and a link or a folder may take the file's place at any time.
    const DefaultsPath found = narrowOwnFile(m_fileName);
    if (found == DefaultsPath::Link || found == DefaultsPath::Folder) {
        for (const QString &key : m_settings->allKeys())
            m_runOnlyValues.insert(key, m_settings->value(key));
        QVariantMap &changes = unwritten();
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
            if (change->isValid())
                m_runOnlyValues.insert(change.key(), *change);
            else
                m_runOnlyValues.remove(change.key());
        }
        changes.clear();
        m_settings.reset(); // holds no change of its own, so it writes nothing as it goes
        reportUnkept(found == DefaultsPath::Link ? QStringLiteral("the defaults file was replaced by a link")
                                                 : QStringLiteral("the path is a folder"));
        return;
    }
    // QSettings writes what it holds whenever it likes (at the latest when it is destroyed):
    // it is handed the changes only here, right before the write.
    QVariantMap &changes = unwritten();
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        if (change->isValid())
            m_settings->setValue(change.key(), *change);
        else
            m_settings->remove(change.key());
    }
    changes.clear();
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
