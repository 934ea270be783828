#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <variant>

// The parameters of a request: an ordered list of (key, value) pairs. A value is a text or
// a list of texts; a list is sent as the same key repeated. Every request builds its
// parameters with setObjectOrNull, so a null (nil) value is never sent while "" is:
//
//     KXParameters params;
//     params.setObjectOrNull(QStringLiteral("20160304"), QStringLiteral("interfaceVersion"));
//     params.setObjectOrNull(m_ciphertext, QStringLiteral("p1"));   // left out when null
class KXParameters final
{
public:
    using Value = std::variant<QString, QStringList>;
    using Entry = std::pair<QString, Value>;

    KXParameters() = default;

    // Stores the value under the key only when both are present (not null); otherwise
    // nothing changes, and an earlier value under that key stays. A key set again keeps
    // its place and takes the new value.
    void setObjectOrNull(const QString &object, const QString &key);
    void setObjectOrNull(const QStringList &object, const QString &key);

    bool contains(const QString &key) const;
    Value value(const QString &key) const;   // a null text when absent
    QString string(const QString &key) const; // null when absent or a list
    void remove(const QString &key);
    QStringList keys() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }

    // A copy of these parameters with every entry of `over` put over them: a key of `over`
    // replaces the value here under the same key.
    KXParameters merged(const KXParameters &over) const;

    // "k=v&k=v": every key and value percent-encoded as UTF-8 (only A-Z a-z 0-9 - . _ ~
    // stay as they are, so "+", "&", "=" and "%" are encoded); a list repeats its key.
    QByteArray toFormEncoded() const;
    // For a JSON body: texts as JSON texts, lists as JSON lists.
    QJsonObject toJsonObject() const;

    friend bool operator==(const KXParameters &a, const KXParameters &b) { return a.m_entries == b.m_entries; }

private:
    void set(const QString &key, Value value);

    QList<Entry> m_entries;
};
