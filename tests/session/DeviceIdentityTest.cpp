/*
 * Tests DeviceKXExtends: how `customIdentify` keeps the device identity in a keychain item, and
 * how `currentDeviceType` maps the screen size. The item is named "userName." plus the bundle
 * identifier and holds a JSON object with the identity under "passWord." plus the bundle
 * identifier. When no item exists, the first call stores the vendor identifier. Later calls read
 * the stored value back, even after a reinstall. An item that lacks the entry gives a null
 * identity and is left as it is, while an item that is not JSON is replaced. Each test builds its
 * own TestEnvironment.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "session/DeviceKXExtends.h"
#include "platform/Device.h"
#include "platform/Keychain.h"
#include "platform/Settings.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

class DeviceIdentityTest : public QObject
{
    Q_OBJECT
private:
    static QString itemName() { return QStringLiteral("userName.") + Device::bundleIdentifier(); }
    static QString entryKey() { return QStringLiteral("passWord.") + Device::bundleIdentifier(); }

private Q_SLOTS:
    // The first identity is an upper-case UUID equal to the vendor identifier, stored as the
    // item's only key.
    void firstUseWritesTheVendorIdentifier()
    {
        TestEnvironment env;
        QVERIFY(!Keychain::hasItem(itemName(), itemName()));
        const QString identity = DeviceKXExtends::customIdentify();
        QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\z"))
                    .match(identity)
                    .hasMatch());
        QCOMPARE(identity, Device::identifierForVendor());
        const std::optional<QJsonObject> stored = DeviceKXExtends::load(itemName());
        QVERIFY(stored);
        QCOMPARE(stored->value(entryKey()).toString(), identity);
        QCOMPARE(stored->size(), 1);
    }

    void identityOutlivesAReinstall()
    {
        TestEnvironment env;
        const QString identity = DeviceKXExtends::customIdentify();
        // Keeps the raw bytes so that later calls can be shown to read the item without writing it
        // again.
        const QByteArray item = Keychain::passwordData(itemName(), itemName());
        QCOMPARE(DeviceKXExtends::customIdentify(), identity);

        // Replacing the data directory gives a new vendor identifier, but the keychain item keeps
        // the first identity.
        env.replaceDataDir();
        QVERIFY(Device::identifierForVendor() != identity); // a new install, a new vendor identifier
        QCOMPARE(DeviceKXExtends::customIdentify(), identity);
        QCOMPARE(Keychain::passwordData(itemName(), itemName()), item); // read, not written again
    }

    // An item holding only another key yields a null identity, and the item is left exactly as
    // saved.
    void itemWithoutTheEntryIsNotRepaired()
    {
        TestEnvironment env;
        const QJsonObject other{{QStringLiteral("somethingElse"), QStringLiteral("x")}};
        QVERIFY(DeviceKXExtends::save(itemName(), other));
        const QString identity = DeviceKXExtends::customIdentify();
        QVERIFY(identity.isNull());
        QCOMPARE(*DeviceKXExtends::load(itemName()), other);
    }

    // The bytes do not parse as JSON, so `load` fails and `customIdentify` stores the vendor
    // identifier; a second call returns the same value.
    void unreadableItemIsReplaced()
    {
        TestEnvironment env;
        QVERIFY(Keychain::setPasswordData("\x01not json", itemName(), itemName()));
        QVERIFY(!DeviceKXExtends::load(itemName()));
        const QString identity = DeviceKXExtends::customIdentify();
        QCOMPARE(identity, Device::identifierForVendor());
        QCOMPARE(DeviceKXExtends::customIdentify(), identity);
    }

    // Overriding the bundle identifier changes both the item name and the entry key, so a
    // different item supplies "FIXED". Clearing the override with a null QVariant brings back the
    // first item and its identity.
    void itemIsNamedAfterTheBundle()
    {
        TestEnvironment env;
        const QString defaultIdentity = DeviceKXExtends::customIdentify();
        Settings::setOverride(QStringLiteral("bundleIdentifier"), QStringLiteral("com.example.member"));
        QCOMPARE(itemName(), QStringLiteral("userName.com.example.member"));
        QVERIFY(DeviceKXExtends::save(itemName(), QJsonObject{{entryKey(), QStringLiteral("FIXED")}}));
        QCOMPARE(DeviceKXExtends::customIdentify(), QStringLiteral("FIXED"));
        Settings::setOverride(QStringLiteral("bundleIdentifier"), QVariant());
        QCOMPARE(DeviceKXExtends::customIdentify(), defaultIdentity);
    }

    // The exact sizes map to 0 through 3, and a smaller screen gives 0. One point wider or taller
    // than 320x480 or 320x568 gives 2, a 376-wide screen gives 3 even when it is short, and an
    // empty size gives 2.
    void currentDeviceType_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("expected");
        QTest::newRow("3.5 inch") << QSizeF(320, 480) << 0;
        QTest::newRow("4 inch") << QSizeF(320, 568) << 1;
        QTest::newRow("4.7 inch") << QSizeF(375, 667) << 2;
        QTest::newRow("5.5 inch") << QSizeF(414, 736) << 3;
        QTest::newRow("narrow and short") << QSizeF(300, 400) << 0;
        QTest::newRow("a point wider") << QSizeF(321, 480) << 2;
        QTest::newRow("a point taller") << QSizeF(320, 569) << 2;
        QTest::newRow("wide but short") << QSizeF(376, 500) << 3;
        QTest::newRow("default screen") << QSizeF() << 2;
    }
    void currentDeviceType()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, expected);
        Device::setScreenSize(size);
        QCOMPARE(DeviceKXExtends::currentDeviceType(), expected);
        // Restores the default screen size so that later rows and tests do not inherit the
        // override.
        Device::setScreenSize(QSizeF());
    }
};

REGISTER_TEST(DeviceIdentityTest);
#include "DeviceIdentityTest.moc"
