#pragma once

#include <QString>

// Password hashing and the login ciphertext. No password leaves the client in plain
// text: it goes out as md5Encrypt of itself, or inside the ciphertext.
namespace Encrypt {

// Base64 of "<number>,<ms>,<digest>", where ms is the current time in milliseconds and
// digest = md5Encrypt("<number>,<md5Encrypt(password)>,<ms>").
QString getCiphertextFromNumber(const QString &number, const QString &password);

// MD5 of the text's UTF-8 bytes (up to the first zero byte) as 32 upper-case hex digits.
QString md5Encrypt(const QString &text);

// Standard Base64 (with "=" padding, no line breaks) of the text's UTF-8 bytes; the
// same bytes as the digest sees, so the service can verify a non-ASCII login name.
QString base64Encrypt(const QString &text);

} // namespace Encrypt
