/*
 * Fills a model from JSON text, UTF-8 bytes or a QJsonObject, writes it back to JSON, and prints
 * it for diagnostics, all by walking the property table that marloClass() returns. Import goes
 * text → bytes → parsed document → object → each property's importValue, in table order. Any
 * failure goes through failImport, which resets every field with the class's reset function,
 * clears the present-key list and marks the model invalid. Export lets each property decide
 * whether to write itself, so unset values are left out. The MarloDetail helpers turn JSON values
 * into text fields and text lists, and build the error for a list field that got no JSON array.
 */
#include "Marlo.h"

#include <QJsonDocument>
#include <QJsonParseError>

// Linear scan that returns the first property with this name, or null. MarloClass::make uses it so
// that a field the class declares hides a base field of the same name.
const MarloClassProperty *MarloClass::property(QLatin1StringView name) const
{
    for (const auto &p : m_properties) {
        if (p->name() == name)
            return p.get();
    }
    return nullptr;
}

const MarloClass &Marlo::marloStaticClass()
{
    // Built on first call; the base table has a name only, with no properties and no reset
    // function, so resetModel does nothing on a plain Marlo.
    static const MarloClass cls = [] {
        MarloClass c;
        c.m_name = QLatin1StringView("Marlo");
        return c;
    }();
    return cls;
}

const MarloClass &Marlo::marloClass() const
{
    return marloStaticClass();
}

bool Marlo::isKeyPresent(QLatin1StringView key) const
{
    return m_presentKeys.contains(key);
}

// Keeps each key at most once, so repeated imports do not grow the list.
void Marlo::markPresent(QLatin1StringView key)
{
    if (!m_presentKeys.contains(key))
        m_presentKeys.append(key);
}

bool Marlo::failImport(MarloError *error, const MarloError &reason)
{
    // The reset assigns a fresh model over this one, which also copies the base state (present
    // keys cleared, valid true), so m_marloValid must be set to false after it, not before.
    marloClass().resetModel(*this);
    m_presentKeys.clear();
    m_marloValid = false;
    if (error)
        *error = reason;
    return false;
}

bool Marlo::marloImport(const QJsonObject &json, MarloError *error)
{
    const MarloClass &cls = marloClass();
    // Fields whose keys are missing or null keep their current values, so importing into an
    // already filled model merges rather than replaces.
    for (const auto &property : cls.properties()) {
        const QJsonValue value = json.value(property->name());
        if (MarloValueTransformer::isAbsentValue(value))
            continue;
        MarloError reason;
        // The property gets an error target only when the caller asked for one; the first failing
        // property stops the loop.
        if (!property->importValue(*this, value, error ? &reason : nullptr))
            return failImport(error, reason);
    }
    m_marloValid = true;
    return true;
}

bool Marlo::marloImportText(const QString &jsonText, MarloError *error)
{
    // Only a null QString counts as nil input; any other text, even an empty one, goes to the
    // parser.
    if (jsonText.isNull())
        return failImport(error, MarloError::errorInputIsNil());
    return marloImportData(jsonText.toUtf8(), error);
}

bool Marlo::marloImportData(const QByteArray &jsonUtf8, MarloError *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(jsonUtf8, &parseError);
    // Every parse error maps to the same BadJSON error, and the parser's offset is dropped.
    if (parseError.error != QJsonParseError::NoError)
        return failImport(error, MarloError::errorBadJSON());
    // A well-formed array or scalar document is rejected here as invalid data.
    if (!document.isObject())
        return failImport(error, MarloError::errorInvalidDataWithMessage(
                                     QStringLiteral("Attempt to initialize Marlo object using initWithDictionary:error: "
                                                    "but the dictionary parameter was not an 'NSDictionary'.")));
    return marloImport(document.object(), error);
}

QJsonObject Marlo::toDictionary() const
{
    QJsonObject out;
    for (const auto &property : marloClass().properties())
        property->exportValue(*this, out);
    return out;
}

QString Marlo::toJSONString() const
{
    return QString::fromUtf8(QJsonDocument(toDictionary()).toJson(QJsonDocument::Compact));
}

QString Marlo::description() const
{
    const MarloClass &cls = marloClass();
    const QString name = QString(cls.name());
    // For class Foo with one field a = "x" the text reads "<Foo> \n   [a]: x\n</Foo>".
    QString text = QStringLiteral("<%1> \n").arg(name);
    const QJsonObject values = toDictionary();
    for (const auto &property : cls.properties()) {
        const QString key = QString(property->name());
        QString valueText;
        const QJsonValue v = values.value(key);
        // Undefined means export left the key out because the field is unset.
        if (v.isUndefined()) {
            valueText = QStringLiteral("<nil>");
        } else if (v.isString()) {
            valueText = v.toString();
            // A 100-character string becomes its first 59 characters plus "...", 62 in all.
            if (valueText.size() > 60)
                valueText = valueText.left(59) + QStringLiteral("...");
        } else if (v.isObject() || v.isArray()) {
            valueText = QString::fromUtf8(v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Indented)
                                                       : QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented))
                            .trimmed();
        } else {
            // Numbers and booleans; a boolean prints as "1" or "0".
            valueText = MarloValueTransformer::NSStringFromNSNumber(v);
        }
        // Continuation lines of nested JSON are indented under their field row.
        valueText.replace(QLatin1Char('\n'), QStringLiteral("\n   "));
        text += QStringLiteral("   [%1]: %2\n").arg(key, valueText);
    }
    text += QStringLiteral("</%1>").arg(name);
    return text;
}

namespace MarloDetail {

void importText(QString &field, const QJsonValue &value)
{
    // Arrays, objects and other kinds leave the field as it was; 3 becomes "3", true becomes "1".
    if (value.isString())
        field = value.toString();
    else if (value.isDouble() || value.isBool())
        field = MarloValueTransformer::NSStringFromNSNumber(value);
}

void importTextList(QStringList &field, const QJsonValue &value)
{
    // A non-list leaves the field untouched, unlike a model list, which fails the whole import.
    if (!value.isArray())
        return;
    const QJsonArray array = value.toArray();
    QStringList list;
    list.reserve(array.size());
    // Null, array and object elements are dropped: ["a", 2, null, true] gives "a", "2", "1".
    for (const QJsonValue &element : array) {
        if (element.isString())
            list.append(element.toString());
        else if (element.isDouble() || element.isBool())
            list.append(MarloValueTransformer::NSStringFromNSNumber(element));
    }
    field = std::move(list);
}

MarloError listMismatch(QLatin1StringView property, QLatin1StringView elementClass)
{
    // The key path starts at the property name, and outer levels prepend their own components
    // later.
    return MarloError::errorInvalidDataWithTypeMismatch(
               QStringLiteral("Property '%1' is declared as NSArray<%2>* but the corresponding JSON value is not a "
                              "JSON Array.")
                   .arg(QString(property), QString(elementClass)))
        .errorByPrependingKeyPathComponent(QString(property));
}

} // namespace MarloDetail
