/*
 * Builds the error value that model import reports: a code, a message and a user-info map. Each
 * factory fixes the code and message, and the missing-key and type-mismatch factories put their
 * detail in the user info under fixed keys. Importers build the key path from the innermost
 * failure outward by calling errorByPrependingKeyPathComponent once per level.
 */
#include "MarloError.h"

// These user-info keys equal their own names, so callers may use either the constant or the
// literal.
const QString MarloError::kMarloMissingKeys = QStringLiteral("kMarloMissingKeys");
const QString MarloError::kMarloTypeMismatch = QStringLiteral("kMarloTypeMismatch");
const QString MarloError::kMarloKeyPath = QStringLiteral("kMarloKeyPath");

MarloError::MarloError(int code, const QString &localizedDescription, const QVariantMap &userInfo)
    : m_code(code)
    , m_description(localizedDescription)
    , m_userInfo(userInfo)
{
}

QString MarloError::domain() const
{
    // Only a real error reports a domain; a default-constructed one gives a null string.
    return isNull() ? QString() : QStringLiteral("MarloErrorDomain");
}

QString MarloError::keyPath() const
{
    // Null string when no key path has been set.
    return m_userInfo.value(kMarloKeyPath).toString();
}

MarloError MarloError::errorInvalidDataWithMessage(const QString &message)
{
    return MarloError(InvalidData, QStringLiteral("Invalid JSON data: %1").arg(message));
}

MarloError MarloError::errorInvalidDataWithMissingKeys(const QStringList &keys)
{
    return MarloError(InvalidData,
                      QStringLiteral("Invalid JSON data. Required JSON keys are missing from the input. "
                                     "Check the error user information."),
                      {{kMarloMissingKeys, keys}});
}

MarloError MarloError::errorInvalidDataWithTypeMismatch(const QString &mismatchDescription)
{
    return MarloError(InvalidData,
                      QStringLiteral("Invalid JSON data. The JSON type mismatches the expected type. "
                                     "Check the error user information."),
                      {{kMarloTypeMismatch, mismatchDescription}});
}

MarloError MarloError::errorBadResponse()
{
    return MarloError(BadResponse, QStringLiteral("Bad network response. Probably the JSON URL is unreachable."));
}

MarloError MarloError::errorBadJSON()
{
    return MarloError(BadJSON, QStringLiteral("Malformed JSON. Check the Marlo data input."));
}

MarloError MarloError::errorModelIsInvalid()
{
    return MarloError(ModelIsInvalid,
                      QStringLiteral("Model does not validate. The custom validation for the input data failed."));
}

MarloError MarloError::errorInputIsNil()
{
    return MarloError(NilInput, QStringLiteral("Initializing model with nil input object."));
}

// Returns a changed copy and leaves this error as it was. Trace: an inner path "theName" with
// "[2]" prepended gives "[2].theName"; prepending "orderList" then gives "orderList[2].theName",
// because a path starting with "[" joins without a dot.
MarloError MarloError::errorByPrependingKeyPathComponent(const QString &component) const
{
    MarloError copy = *this;
    const QString old = keyPath();
    QString path;
    // The first component becomes the whole path.
    if (old.isEmpty())
        path = component;
    else if (old.startsWith(QLatin1Char('[')))
        path = component + old;
    else
        path = component + QLatin1Char('.') + old;
    copy.m_userInfo.insert(kMarloKeyPath, path);
    return copy;
}
