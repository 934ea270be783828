#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The value conversions of the JSON-to-model mapper: from a JSON value to a declared
// field type that the JSON value does not already have. Stateless; safe on any thread.
// The readers return nothing when the value cannot be read, so the field keeps its value.
class MarloValueTransformer final
{
public:
    MarloValueTransformer() = delete;

    // True for no value (a missing key) and for JSON null; false for "", 0, [] and {}.
    static bool isAbsentValue(const QJsonValue &value);

    // A JSON number (or boolean) as decimal text: 7 -> "7", 7.5 -> "7.5", true -> "1".
    // Whole numbers are written without a fraction; others in the shortest form that reads back.
    static QString NSStringFromNSNumber(const QJsonValue &number);

    // True when the text is "true" or "yes" in any case, else when its integer value is nonzero.
    static bool BOOLFromNSString(const QString &text);
    // True when the number's integer value is nonzero; false for an absent value.
    static bool BOOLFromNSNumber(const QJsonValue &number);

    // A text read as a number ("12", " 7.5 ", "1e3"); nothing for text that is no number
    // or no finite one ("NaN", "inf", "1e400").
    static std::optional<double> NSNumberFromNSString(const QString &text);

    // Readers for primitive fields, from a JSON number, boolean or numeric text.
    // Integers keep all 64 bits (no trip through double); fractions are cut toward zero.
    static std::optional<qint64> integerFromValue(const QJsonValue &value);
    static std::optional<quint64> unsignedFromValue(const QJsonValue &value);
    static std::optional<double> doubleFromValue(const QJsonValue &value);
    static std::optional<bool> boolFromValue(const QJsonValue &value);
};
