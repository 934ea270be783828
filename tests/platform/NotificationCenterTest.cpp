/*
 * Checks the default notification center: observers are dropped when their owner object is
 * destroyed, a handler may delete another observer's owner during a post, and a notification
 * carries its name and object only to observers of that name. Each test posts under its own names,
 * so observers registered by other tests never fire here.
 */
#include "TestRegistry.h"

#include "platform/NotificationCenter.h"

#include <QTest>

class NotificationCenterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void observersAreRemovedWithTheirOwner()
    {
        auto &center = NotificationCenter::defaultCenter();
        int calls = 0;
        {
            QObject owner;
            center.addObserver(&owner, QStringLiteral("n.owner"), [&](const Notification &) { ++calls; });
            center.postNotificationName(QStringLiteral("n.owner"));
            QCOMPARE(calls, 1);
        }
        center.postNotificationName(QStringLiteral("n.owner"));
        QCOMPARE(calls, 1);
        QCOMPARE(center.observerCount(QStringLiteral("n.owner")), 0);
    }

    // Relies on handlers running in registration order: first's handler deletes second before
    // second's turn, and the destroyed owner's handler must then be skipped within the same post.
    void aHandlerMayDeleteAnotherObserversOwner()
    {
        auto &center = NotificationCenter::defaultCenter();
        auto *second = new QObject;
        QObject first;
        int secondCalls = 0;
        center.addObserver(&first, QStringLiteral("n.delete"), [&](const Notification &) { delete second; });
        center.addObserver(second, QStringLiteral("n.delete"), [&](const Notification &) { ++secondCalls; });
        center.postNotificationName(QStringLiteral("n.delete"));
        QCOMPARE(secondCalls, 0);
    }

    void objectAndNameReachTheHandler()
    {
        auto &center = NotificationCenter::defaultCenter();
        QObject owner;
        Notification seen;
        center.addObserver(&owner, QStringLiteral("n.object"), [&](const Notification &n) { seen = n; });
        center.addObserver(&owner, QStringLiteral("n.other"), [&](const Notification &) { QFAIL("wrong name"); });
        center.postNotificationName(QStringLiteral("n.object"), QVariant(42));
        QCOMPARE(seen.name, QStringLiteral("n.object"));
        QCOMPARE(seen.object.toInt(), 42);
        // Removing by owner and name drops only that registration; owner's "n.object" observer
        // stays until owner is destroyed.
        center.removeObserver(&owner, QStringLiteral("n.other"));
        QCOMPARE(center.observerCount(QStringLiteral("n.other")), 0);
        QCOMPARE(center.observerCount(QStringLiteral("n.object")), 1);
    }
};

REGISTER_TEST(NotificationCenterTest);
#include "NotificationCenterTest.moc"
