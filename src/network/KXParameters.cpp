/*
 * Holds request parameters as an ordered list of key/value pairs, where each value is a string or
 * a string list. set keeps each key once, overwriting in place. Every lookup is a linear scan. The
 * list is written out either as a form body, where a list repeats its key for each item, or as a
 * JSON object.
 */
#include "KXParameters.h"

#include <QJsonArray>

void KXParameters::setObjectOrNull(const QString &object, const QString &key)
{
    // A null string or key adds nothing, so an unset field is left out of the request. An empty
    // but non-null string is still sent.
    if (object.isNull() || key.isNull())
        return;
    set(key, object);
}

void KXParameters::setObjectOrNull(const QStringList &object, const QString &key)
{
    // An empty list is still stored. It adds nothing to a form body and becomes an empty array in
    // JSON.
    if (key.isNull())
        return;
    set(key, object);
}

void KXParameters::set(const QString &key, Value value)
{
    for (Entry &entry : m_entries) {
        // Overwriting in place keeps the key's first position, so the body follows the order in
        // which keys were first set.
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.append({key, std::move(value)});
}

bool KXParameters::contains(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return true;
    }
    return false;
}

KXParameters::Value KXParameters::value(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    return Value{};
}

QString KXParameters::string(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key) {
            if (const QString *text = std::get_if<QString>(&entry.second))
                return *text;
            // A key holding a list reads as a null string, the same as an absent key.
            return QString();
        }
    }
    return QString();
}

void KXParameters::remove(const QString &key)
{
    m_entries.removeIf([&key](const Entry &entry) { return entry.first == key; });
}

QStringList KXParameters::keys() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        out.append(entry.first);
    return out;
}

KXParameters KXParameters::merged(const KXParameters &over) const
{
    // Values from over win, and its new keys are appended in its order. For example, {a:1, b:2}
    // merged with {b:9, c:3} gives a=1&b=9&c=3.
    KXParameters out = *this;
    for (const Entry &entry : over.m_entries)
        out.set(entry.first, entry.second);
    return out;
}

QByteArray KXParameters::toFormEncoded() const
{
    QByteArray body;
    const auto append = [&body](const QString &key, const QString &value) {
        if (!body.isEmpty())
            body.append('&');
        // Percent-encoding escapes "&", "=" and spaces in keys and values, so they cannot break
        // the pair structure.
        body.append(key.toUtf8().toPercentEncoding());
        body.append('=');
        body.append(value.toUtf8().toPercentEncoding());
    };
    for (const Entry &entry : m_entries) {
        if (const QString *text = std::get_if<QString>(&entry.second)) {
            append(entry.first, *text);
        } else {
            // A list repeats its key: "ids" with ["1", "2"] gives ids=1&ids=2.
            for (const QString &item : std::get<QStringList>(entry.second))
                append(entry.first, item);
        }
    }
    return body;
}

QJsonObject KXParameters::toJsonObject() const
{
    QJsonObject out;
    for (const Entry &entry : m_entries) {
        // A QJsonObject keeps its keys sorted, so the insertion order is lost in this form.
        if (const QString *text = std::get_if<QString>(&entry.second))
            out.insert(entry.first, *text);
        else
            out.insert(entry.first, QJsonArray::fromStringList(std::get<QStringList>(entry.second)));
    }
    return out;
}
