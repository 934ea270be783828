#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

struct Notification
{
    QString name;
    QVariant object;      // optional; most names carry none
    QVariantMap userInfo; // optional
};

// Named in-process notifications. Delivery is synchronous on the posting thread;
// observers are keyed by their owner and removed with it.
class NotificationCenter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationCenter)
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *owner, const QString &name, Handler handler);
    void removeObserver(QObject *owner);
    void removeObserver(QObject *owner, const QString &name);
    void postNotificationName(const QString &name, const QVariant &object = {},
                              const QVariantMap &userInfo = {});

    int observerCount(const QString &name) const;

private:
    NotificationCenter() = default;

    struct Entry
    {
        quint64 id;
        QObject *owner;
        QString name;
        Handler handler;
    };
    QList<Entry> m_entries;
    QHash<QObject *, QMetaObject::Connection> m_ownerWatch;
    quint64 m_nextId = 1;
};
