/*
 * Keeps a flat list of observer entries, each with an id, owner, name and handler. Adding an entry
 * also watches its owner's destroyed signal, once per owner, so that all of the owner's entries go
 * when it is deleted. Posting collects the ids that match the name, then looks each one up again
 * before calling it, so handlers can change the list while a post is being delivered.
 */
#include "NotificationCenter.h"

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Created on first use and never deleted, so the owners' destroyed connections never point at
    // a center that is gone.
    static NotificationCenter *center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(QObject *owner, const QString &name, Handler handler)
{
    if (!owner || !handler)
        return;
    m_entries.append(Entry{m_nextId++, owner, name, std::move(handler)});
    // One destroyed connection per owner, however many names it observes; its handle is kept so
    // removeObserver can disconnect it.
    if (!m_ownerWatch.contains(owner)) {
        m_ownerWatch.insert(owner, connect(owner, &QObject::destroyed, this,
                                           [this, owner] { removeObserver(owner); }));
    }
}

void NotificationCenter::removeObserver(QObject *owner)
{
    m_entries.removeIf([owner](const Entry &e) { return e.owner == owner; });
    const auto watch = m_ownerWatch.take(owner);
    if (watch)
        disconnect(watch);
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    m_entries.removeIf([&](const Entry &e) { return e.owner == owner && e.name == name; });
    const bool stillObserving =
        std::any_of(m_entries.cbegin(), m_entries.cend(), [owner](const Entry &e) { return e.owner == owner; });
    // When the owner's last name is gone, its destroyed watch is dropped too.
    if (!stillObserving)
        removeObserver(owner);
}

void NotificationCenter::postNotificationName(const QString &name, const QVariant &object,
                                              const QVariantMap &userInfo)
{
    const Notification note{name, object, userInfo};
    // Handlers may add or remove observers (even delete their owner): deliver to a
    // snapshot of ids and skip any that went away meanwhile.
    QList<quint64> ids;
    for (const Entry &e : std::as_const(m_entries)) {
        if (e.name == name)
            ids.append(e.id);
    }
    for (quint64 id : std::as_const(ids)) {
        auto it = std::find_if(m_entries.cbegin(), m_entries.cend(), [id](const Entry &e) { return e.id == id; });
        if (it == m_entries.cend())
            continue;
        // A copy, so the function being run stays alive even if its handler removes its own entry.
        const Handler handler = it->handler;
        handler(note);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) { return e.name == name; }));
}
