#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Keychain.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

class StorageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void userDefaultsSurviveANewInstance()
    {
        TestEnvironment env;
        {
            UserDefaults defaults(env.dataDir() + QStringLiteral("/UserDefaults.ini"));
            defaults.setObject(QStringLiteral("中文 a+b&c"), QStringLiteral("loginCode"));
            defaults.setObject(qint64(1481700000), QStringLiteral("lockTime"));
            defaults.setObject(true, QStringLiteral("flag"));
        }
        UserDefaults again(env.dataDir() + QStringLiteral("/UserDefaults.ini"));
        QCOMPARE(again.stringForKey(QStringLiteral("loginCode")), QStringLiteral("中文 a+b&c"));
        QCOMPARE(again.integerForKey(QStringLiteral("lockTime")), qint64(1481700000));
        QVERIFY(again.boolForKey(QStringLiteral("flag")));
        QVERIFY(again.stringForKey(QStringLiteral("absent")).isNull());
        again.removeObjectForKey(QStringLiteral("lockTime"));
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("lockTime")));
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loginCode")),
                 QStringLiteral("中文 a+b&c"));
    }

    // A burst of changes is read back at once but reaches the file in one write, soon after the
    // first change; synchronize() writes at once.
    void userDefaultsWriteABurstTogether()
    {
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        const auto onDisk = [&path](const QByteArray &line) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll().split('\n').contains(line);
        };
        UserDefaults defaults(path);
        for (int i = 0; i < 50; ++i)
            defaults.setObject(i, QStringLiteral("k%1").arg(i));
        QCOMPARE(defaults.integerForKey(QStringLiteral("k49")), qint64(49));
        QVERIFY(!onDisk("k0=0"));
        // Not on the next turn of the event loop either (a launch's first frame comes first).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!onDisk("k0=0"));
        QTRY_VERIFY(onDisk("k0=0") && onDisk("k49=49"));

        defaults.removeObjectForKey(QStringLiteral("k0"));
        defaults.setObject(QStringLiteral("b"), QStringLiteral("a"));
        QVERIFY(onDisk("k0=0"));
        defaults.synchronize();
        QVERIFY(!onDisk("k0=0"));
        QVERIFY(onDisk("a=b"));
    }

    void standardDefaultsFollowTheDataFolder()
    {
        TestEnvironment env;
        UserDefaults::standardUserDefaults().setObject(1, QStringLiteral("k"));
        env.replaceDataDir();
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("k")));
    }

    // A change still unwritten when its data folder is left and removed is written before the
    // folder goes, never later into a folder made again.
    void userDefaultsLeaveNoRemovedFolderBehind()
    {
        QString left;
        {
            TestEnvironment env;
            left = env.dataDir();
            UserDefaults::standardUserDefaults().setObject(1, QStringLiteral("k"));
        }
        QVERIFY(!QFileInfo::exists(left));
        TestEnvironment next;
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("k")));
        QVERIFY(!QFileInfo::exists(left));
    }

    // Nothing can be kept, the run goes on; the folder is not the client's to change.
    void aDefaultsPathThatIsAFolderIsLeftAsItIs()
    {
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        QVERIFY(QDir().mkdir(path));
        const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(path, mode));
        const QRegularExpression unkept(QStringLiteral("defaults cannot be kept.*folder.*UserDefaults\\.ini"));
        QTest::ignoreMessage(QtWarningMsg, unkept);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("defaults cannot be kept")));
        defaults.setObject(QStringLiteral("A10086"), QStringLiteral("loginCode"));
        defaults.synchronize();
        QCOMPARE(defaults.stringForKey(QStringLiteral("loginCode")), QStringLiteral("A10086"));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
    }

    void keychainItemsSurviveAReinstall()
    {
        TestEnvironment env;
        const QByteArray secret("\x00\x01token\xff", 9);
        QVERIFY(Keychain::setPasswordData(secret, QStringLiteral("svc"), QStringLiteral("acct")));
        QVERIFY(Keychain::setPasswordData("other", QStringLiteral("svc"), QStringLiteral("acct2")));
        env.replaceDataDir();
        QCOMPARE(Keychain::passwordData(QStringLiteral("svc"), QStringLiteral("acct")), secret);
        QVERIFY(Keychain::passwordData(QStringLiteral("svc"), QStringLiteral("none")).isNull());
        QVERIFY(Keychain::deleteItem(QStringLiteral("svc"), QStringLiteral("acct")));
        QVERIFY(!Keychain::hasItem(QStringLiteral("svc"), QStringLiteral("acct")));
        QVERIFY(Keychain::hasItem(QStringLiteral("svc"), QStringLiteral("acct2")));

        const auto perms = QFile::permissions(Paths::keychainDir() + QStringLiteral("/keychain.json"));
        QCOMPARE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }
};

REGISTER_TEST(StorageTest);
#include "StorageTest.moc"
