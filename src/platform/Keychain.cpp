#include "Keychain.h"

#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcKeychain, "client.platform.keychain")

namespace {
QString fileName()
{
    return Paths::keychainDir() + QStringLiteral("/keychain.json");
}

QString itemKey(const QString &service, const QString &account)
{
    // Service and account joined by a separator neither can hold unescaped.
    return QString::fromLatin1(service.toUtf8().toBase64()) + QLatin1Char(':') +
           QString::fromLatin1(account.toUtf8().toBase64());
}

QJsonObject keychainLoad()
{
    QFile f(fileName());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject()) {
        qCWarning(lcKeychain) << "keychain file unreadable, starting empty";
        return {};
    }
    return doc.object();
}

bool save(const QJsonObject &items)
{
    QSaveFile f(fileName());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
    if (!f.commit())
        return false;
    QFile::setPermissions(fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
} // namespace

QByteArray Keychain::passwordData(const QString &service, const QString &account)
{
    const QJsonValue v = keychainLoad().value(itemKey(service, account));
    if (!v.isString())
        return {};
    QByteArray data = QByteArray::fromBase64(v.toString().toLatin1());
    if (data.isNull())
        data = QByteArray("");
    return data;
}

bool Keychain::hasItem(const QString &service, const QString &account)
{
    return keychainLoad().contains(itemKey(service, account));
}

bool Keychain::setPasswordData(const QByteArray &data, const QString &service, const QString &account)
{
    QJsonObject items = keychainLoad();
    items.insert(itemKey(service, account), QString::fromLatin1(data.toBase64()));
    return save(items);
}

bool Keychain::deleteItem(const QString &service, const QString &account)
{
    QJsonObject items = keychainLoad();
    if (!items.contains(itemKey(service, account)))
        return false;
    items.remove(itemKey(service, account));
    return save(items);
}
