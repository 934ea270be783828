#include "UserDefaults.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTimer>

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
} // namespace

UserDefaults::UserDefaults(const QString &fileName)
    : m_settings(std::make_unique<TimedSettings>(fileName, QSettings::IniFormat))
    , m_syncTimer(std::make_unique<QTimer>())
{
    // New files are private already (see Paths); one left by an older run is narrowed. Only a
    // plain file of this user is: whatever else stands there is not ours to change.
    const QFileInfo existing(fileName);
    if (existing.isFile() && !existing.isSymLink() && existing.ownerId() == ::getuid())
        QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else if (existing.isDir())
        reportUnkept(QStringLiteral("the path is a folder"));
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
    return m_settings->fileName();
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    return m_settings->value(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    return v.isValid() ? v.toString() : QString();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    return m_settings->value(key).toLongLong();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return m_settings->value(key).toDouble();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return m_settings->value(key).toBool();
}

bool UserDefaults::hasKey(const QString &key) const
{
    return m_settings->contains(key);
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    if (!value.isValid())
        m_settings->remove(key);
    else
        m_settings->setValue(key, value);
    scheduleSync();
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    m_settings->remove(key);
    scheduleSync();
}

void UserDefaults::synchronize()
{
    m_syncTimer->stop();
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
