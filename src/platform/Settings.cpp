/*
 * Keeps three in-memory tables of values in one function-local static store that every static
 * method shares. value() looks in them in a fixed order: overrides, then what load() read from the
 * ini file, then registered defaults. load() replaces only the file table, so defaults and
 * overrides survive a reload.
 */
#include "Settings.h"

#include "Paths.h"

#include <QFile>
#include <QSettings>

namespace {
struct Store
{
    QVariantHash defaults;
    QVariantHash file;
    QVariantHash overrides;
};
Store &store()
{
    static Store s;
    return s;
}
} // namespace

QVariant Settings::value(const QString &key)
{
    const Store &s = store();
    // A key found in a higher table hides the lower ones. A key found in no table gives an invalid
    // QVariant.
    if (auto it = s.overrides.constFind(key); it != s.overrides.cend())
        return *it;
    if (auto it = s.file.constFind(key); it != s.file.cend())
        return *it;
    return s.defaults.value(key);
}

QString Settings::string(const QString &key)
{
    return value(key).toString();
}

void Settings::registerDefault(const QString &key, const QVariant &value)
{
    store().defaults.insert(key, value);
}

void Settings::setOverride(const QString &key, const QVariant &value)
{
    if (value.isValid())
        store().overrides.insert(key, value);
    else
        store().overrides.remove(key);
}

void Settings::clearOverrides()
{
    store().overrides.clear();
}

void Settings::load(const QString &fileName)
{
    const QString path = fileName.isEmpty() ? Paths::dataDir() + QStringLiteral("/settings.ini") : fileName;
    store().file.clear();
    if (!QFile::exists(path))
        return;
    QSettings ini(path, QSettings::IniFormat);
    for (const QString &key : ini.allKeys())
        store().file.insert(key, ini.value(key));
}
