#include "UserDefaults.h"

#include "Paths.h"

#include <QFile>
#include <QSettings>

UserDefaults::UserDefaults(const QString &fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
    // New files are private already (see Paths); one left by an older run is narrowed.
    if (QFile::exists(fileName))
        QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standardUserDefaults()
{
    static std::unique_ptr<UserDefaults> instance;
    const QString file = Paths::dataDir() + QStringLiteral("/UserDefaults.ini");
    if (!instance || instance->fileName() != file)
        instance = std::make_unique<UserDefaults>(file);
    return *instance;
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
    m_settings->sync();
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    m_settings->remove(key);
    m_settings->sync();
}

void UserDefaults::synchronize()
{
    m_settings->sync();
}
