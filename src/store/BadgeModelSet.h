#pragma once

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>

// The badge entries of a manager or a request, one per id. An entry is found by its id;
// one made without an id (a null text) is kept and counted but no look-up finds it,
// so every id-less notification makes a new entry. The empty text is an id like any other.
template <typename Model>
class BadgeModelSet final
{
public:
    using Pointer = QSharedPointer<Model>;

    Pointer find(const QString &id) const { return id.isNull() ? Pointer() : m_byId.value(id); }

    void insert(const Pointer &model, const QString &id)
    {
        if (id.isNull())
            m_withoutId.append(model);
        else
            m_byId.insert(id, model);
    }

    Pointer take(const QString &id) { return id.isNull() ? Pointer() : m_byId.take(id); }

    void clear()
    {
        m_byId.clear();
        m_withoutId.clear();
    }

    qsizetype size() const { return m_byId.size() + m_withoutId.size(); }

    QList<Pointer> values() const { return m_byId.values() + m_withoutId; }

private:
    QHash<QString, Pointer> m_byId;
    QList<Pointer> m_withoutId;
};
