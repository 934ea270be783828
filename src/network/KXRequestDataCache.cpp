/*
 * Stores JSON replies as files named by the MD5 hex of a cache key. In a run kept in memory, it
 * stores them in m_runOnly under the same file path instead. Every lookup goes through
 * pathFromFileName(), which also makes sure the folder exists, and the in-memory map is checked
 * before the disk. A write goes through QSaveFile and then stamps the file with the app clock, and
 * objectLastDate() later returns that stamp for the age check.
 */
#include "KXRequestDataCache.h"

#include "network/NetworkLogging.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

KXRequestDataCache *KXRequestDataCache::sharedInstance()
{
    static KXRequestDataCache cache;
    return &cache;
}

QString KXRequestDataCache::getCacheBasePath()
{
    const QString path = Paths::caches() + QStringLiteral("/KXNetwork");
    if (!Paths::inMemoryReason().isEmpty())
        return path;
    // The folder is checked again when the path changes or the folder has vanished; otherwise the
    // check is skipped on every call.
    if (path != m_checkedPath || !QFileInfo(path).isDir()) {
        checkPath(path);
        m_checkedPath = path;
    }
    return path;
}

void KXRequestDataCache::checkPath(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symlink reports not existing but is still a link, so it falls through, is removed
    // like a plain file and the folder is made in its place.
    if (!info.exists() && !info.isSymLink()) {
        createPath(path);
        return;
    }
    if (info.isDir())
        return;
    QFile file(path);
    if (!file.remove())
        qCWarning(lcNetwork).noquote() << QStringLiteral("error in removing file：%1").arg(file.errorString());
    createPath(path);
}

bool KXRequestDataCache::createPath(const QString &path)
{
    if (!QDir().mkpath(path)) {
        qCWarning(lcNetwork).noquote() << QStringLiteral("error in creating cache folder:%1").arg(path);
        return false;
    }
    return true;
}

QString KXRequestDataCache::md5String(const QString &key)
{
    // An empty key maps to a null name, and every caller treats a null path as no entry.
    if (key.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString KXRequestDataCache::pathFromFileName(const QString &key)
{
    const QString name = md5String(key);
    if (name.isNull())
        return QString();
    return getCacheBasePath() + QLatin1Char('/') + name;
}

void KXRequestDataCache::setObject(const QJsonValue &object, const QString &key)
{
    if (object.isUndefined() || object.isNull())
        return;
    const QString path = pathFromFileName(key);
    QByteArray text;
    // A value that is neither an object nor an array (a number or a text) leaves text null, so
    // nothing is stored.
    if (object.isObject())
        text = QJsonDocument(object.toObject()).toJson(QJsonDocument::Compact);
    else if (object.isArray())
        text = QJsonDocument(object.toArray()).toJson(QJsonDocument::Compact);
    if (!Paths::inMemoryReason().isEmpty()) {
        if (!path.isNull() && !text.isNull())
            m_runOnly.insert(path, {object, Clock::now()});
        return;
    }
    // Written whole or not at all, so a failed write leaves the previous entry in place.
    QSaveFile file(path);
    const bool written = !path.isNull() && !text.isNull() && file.open(QIODevice::WriteOnly) &&
                         file.write(text) == text.size() && file.commit();
    if (!written) {
        qCWarning(lcNetwork).noquote() << QStringLiteral("缓存数据写入失败");
        return;
    }
    // The entry's age is measured with the app clock, which tests fix and move.
    QFile stamped(path);
    // The file is reopened because setting its time needs an open file; if this fails, the entry
    // keeps the system's write time.
    if (stamped.open(QIODevice::ReadWrite))
        stamped.setFileTime(Clock::now(), QFileDevice::FileModificationTime);
}

QJsonValue KXRequestDataCache::objectForKey(const QString &key)
{
    // An entry written in memory wins over a file under the same path.
    if (const auto kept = m_runOnly.constFind(pathFromFileName(key)); kept != m_runOnly.cend())
        return kept->object;
    if (!containsObjectForKey(key))
        return QJsonValue(QJsonValue::Undefined);
    QFile file(pathFromFileName(key));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcNetwork) << "unreadable cache entry ignored";
        return QJsonValue(QJsonValue::Undefined);
    }
    if (document.isArray())
        return document.array();
    return document.object();
}

bool KXRequestDataCache::containsObjectForKey(const QString &key)
{
    const QString path = pathFromFileName(key);
    return !path.isNull() && (m_runOnly.contains(path) || QFileInfo(path).isFile());
}

QDateTime KXRequestDataCache::objectLastDate(const QString &key)
{
    const QString path = pathFromFileName(key);
    if (path.isNull())
        return QDateTime();
    if (const auto kept = m_runOnly.constFind(path); kept != m_runOnly.cend())
        return kept->written;
    const QFileInfo info(path);
    if (!info.exists())
        return QDateTime();
    return info.lastModified();
}
