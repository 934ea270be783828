#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Why a model could not be made from JSON. A default-constructed error is "no error".
class MarloError final
{
public:
    enum Code {
        NoError = 0,
        InvalidData = 1,
        BadResponse = 2,
        BadJSON = 3,
        ModelIsInvalid = 4,
        NilInput = 5,
    };

    static const QString kMarloMissingKeys;  // "kMarloMissingKeys": QStringList
    static const QString kMarloTypeMismatch; // "kMarloTypeMismatch": QString
    static const QString kMarloKeyPath;      // "kMarloKeyPath": QString

    MarloError() = default;
    MarloError(int code, const QString &localizedDescription, const QVariantMap &userInfo = {});

    bool isNull() const { return m_code == NoError; }
    QString domain() const; // "MarloErrorDomain" (empty for no error)
    int code() const { return m_code; }
    QString localizedDescription() const { return m_description; }
    QVariantMap userInfo() const { return m_userInfo; }
    QString keyPath() const; // e.g. "orderList[2].theName"; empty when none

    static MarloError errorInvalidDataWithMessage(const QString &message);
    static MarloError errorInvalidDataWithMissingKeys(const QStringList &keys);
    static MarloError errorInvalidDataWithTypeMismatch(const QString &mismatchDescription);
    static MarloError errorBadResponse();
    static MarloError errorBadJSON();
    static MarloError errorModelIsInvalid();
    static MarloError errorInputIsNil();

    // A copy whose key path starts with the component ("[2]" joins without a dot).
    MarloError errorByPrependingKeyPathComponent(const QString &component) const;

private:
    int m_code = NoError;
    QString m_description;
    QVariantMap m_userInfo;
};
