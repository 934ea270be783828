#include "Paths.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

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
// Folders are asked for on every store call: create each one once, not every time.
QString ensured(const QString &path)
{
    static QSet<QString> made;
    if (!made.contains(path) && QDir().mkpath(path))
        made.insert(path);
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
