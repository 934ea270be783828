/*
 * Builds the login ciphertext from a millisecond timestamp, two chained MD5 digests and Base64,
 * all taken over UTF-8 bytes.
 */
#include "Encrypt.h"

#include "platform/Clock.h"

#include <QCryptographicHash>

namespace Encrypt {

QString getCiphertextFromNumber(const QString &number, const QString &password)
{
    const qint64 ms = Clock::currentMSecsSinceEpoch();
    const QString stamp = QString::number(ms);
    const QString hashed = md5Encrypt(password);
    const QString digest = md5Encrypt(number + QLatin1Char(',') + hashed + QLatin1Char(',') + stamp);
    return base64Encrypt(number + QLatin1Char(',') + stamp + QLatin1Char(',') + digest);
}

QString md5Encrypt(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Bytes from the first zero byte on are dropped, so "ab" followed by a zero character and then
    // "c" hashes like "ab".
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString base64Encrypt(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace Encrypt
