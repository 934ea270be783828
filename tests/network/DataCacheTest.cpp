/*
 * Checks the request data cache and the request parameter list. The cache keeps each entry as a
 * JSON file named by the lower-case MD5 of its key, in a KXNetwork folder under the caches path.
 * The cache tests cover misses, null writes, key case, a plain file in the folder's place, a
 * changed data folder and a run kept in memory. Each test builds its own TestEnvironment, whose
 * data folder and clock the paths and dates are checked against. The parameter tests cover null
 * skipping, merge order and form encoding.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/KXParameters.h"
#include "network/KXRequestDataCache.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

class DataCacheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entriesAreJsonFilesNamedByLowerCaseMd5()
    {
        TestEnvironment env;
        KXRequestDataCache cache;
        const QString key = QStringLiteral("method_1_host__url:tCountryList.thtml");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the comparison shows 64-bit
        // integers survive the round trip. The mixed array and the non-ASCII text check the rest
        // of the JSON.
        const QJsonObject reply{{"result", "success"}, {"list", QJsonArray{1, "二"}}, {"id", qint64(9007199254740993LL)}};
        QVERIFY(!cache.containsObjectForKey(key));
        // A miss gives an undefined value and an invalid date, not an error.
        QVERIFY(cache.objectForKey(key).isUndefined());
        QVERIFY(!cache.objectLastDate(key).isValid());

        cache.setObject(reply, key);
        const QString file = Paths::caches() + QStringLiteral("/KXNetwork/") + KXRequestDataCache::md5String(key);
        QCOMPARE(cache.pathFromFileName(key), file);
        QVERIFY(QFileInfo(file).isFile());
        // The standard MD5 test vector, which pins the file name to lower-case hex.
        QCOMPARE(KXRequestDataCache::md5String(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        QVERIFY(cache.containsObjectForKey(key));
        QCOMPARE(cache.objectForKey(key), QJsonValue(reply));
        // The entry's date is its write time, compared in whole seconds.
        QCOMPARE(cache.objectLastDate(key).toMSecsSinceEpoch() / 1000, Clock::now().toMSecsSinceEpoch() / 1000);

        QFile text(file);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(text.readAll().startsWith("{")); // JSON text, not a native archive
    }

    void nilWritesNothing()
    {
        TestEnvironment env;
        KXRequestDataCache cache;
        const QString key = QStringLiteral("k");
        cache.setObject(QJsonObject{{"a", 1}}, key);
        // Undefined and null are both ignored, so the earlier object stays.
        cache.setObject(QJsonValue(QJsonValue::Undefined), key);
        cache.setObject(QJsonValue(QJsonValue::Null), key);
        QCOMPARE(cache.objectForKey(key), QJsonValue(QJsonObject{{"a", 1}}));
        cache.setObject(QJsonArray{1, 2}, key); // replaced by a new write
        QCOMPARE(cache.objectForKey(key), QJsonValue(QJsonArray{1, 2}));
    }

    void keysDifferingInCaseAreTwoEntries()
    {
        TestEnvironment env;
        KXRequestDataCache cache;
        cache.setObject(QJsonObject{{"v", 1}}, QStringLiteral("Key"));
        cache.setObject(QJsonObject{{"v", 2}}, QStringLiteral("key"));
        QCOMPARE(cache.objectForKey(QStringLiteral("Key")).toObject().value(QStringLiteral("v")).toInt(), 1);
        QCOMPARE(cache.objectForKey(QStringLiteral("key")).toObject().value(QStringLiteral("v")).toInt(), 2);
        // A null key has a null hash and is never found.
        QVERIFY(KXRequestDataCache::md5String(QString()).isNull());
        QVERIFY(!cache.containsObjectForKey(QString()));
    }

    void folderIsCreatedAndAPlainFileReplaced()
    {
        TestEnvironment env;
        const QString folder = Paths::caches() + QStringLiteral("/KXNetwork");
        QFile plain(folder);
        // A plain file is put where the cache folder belongs before the cache is made.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("not a folder");
        plain.close();

        KXRequestDataCache cache;
        // Construction replaces that file with a directory and reports its path.
        QCOMPARE(cache.getCacheBasePath(), folder);
        QVERIFY(QFileInfo(folder).isDir());
        cache.setObject(QJsonObject{{"a", 1}}, QStringLiteral("k"));
        QVERIFY(cache.containsObjectForKey(QStringLiteral("k")));

        // A second store finds the folder and leaves its entries alone.
        KXRequestDataCache again;
        QVERIFY(again.containsObjectForKey(QStringLiteral("k")));
    }

    void followsTheDataFolder()
    {
        TestEnvironment env;
        KXRequestDataCache *cache = KXRequestDataCache::sharedInstance();
        cache->setObject(QJsonObject{{"a", 1}}, QStringLiteral("k"));
        // The shared instance moves to the new data folder: the entry written before is not seen,
        // and new writes go under the new folder.
        env.replaceDataDir();
        QVERIFY(!cache->containsObjectForKey(QStringLiteral("k")));
        cache->setObject(QJsonObject{{"a", 2}}, QStringLiteral("k"));
        QVERIFY(cache->getCacheBasePath().startsWith(env.dataDir()));
    }

    void aRunKeptInMemoryKeepsItsEntriesThere_data()
    {
        QTest::addColumn<bool>("plainFileAtTheFolder");
        QTest::newRow("an earlier entry in the folder") << false;
        QTest::newRow("a plain file in the folder's place") << true;
    }
    // A run kept in memory reads the entries the folder holds and keeps what it writes in
    // memory, with its time: no file is written, made or removed, the folder's place included.
    void aRunKeptInMemoryKeepsItsEntriesThere()
    {
        QFETCH(bool, plainFileAtTheFolder);
        TestEnvironment env;
        const QString folder = Paths::caches() + QStringLiteral("/KXNetwork");
        const QString earlierKey = QStringLiteral("earlier");
        if (plainFileAtTheFolder) {
            QFile plain(folder);
            QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("not a folder") == 12);
        } else {
            KXRequestDataCache().setObject(QJsonObject{{"v", 1}}, earlierKey);
        }
        // Lists every file and folder under the data folder with its size and modification time,
        // sorted, so any write, creation, removal or touch shows as a difference.
        const auto listing = [&env] {
            QStringList entries;
            QDirIterator it(env.dataDir(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo entry(it.next());
                entries << entry.filePath() + QLatin1Char(' ') + QString::number(entry.size()) + QLatin1Char(' ')
                               + entry.lastModified().toString(Qt::ISODateWithMs);
            }
            entries.sort();
            return entries;
        };
        // Switched to memory after the earlier entry is on disk and before the snapshot that must
        // stay unchanged.
        Paths::keepRunInMemory(QStringLiteral("the data folder cannot be locked (for the test)"));
        const QStringList before = listing();

        KXRequestDataCache cache;
        QCOMPARE(cache.getCacheBasePath(), folder);
        // With a plain file there, nothing is read and the cache starts empty.
        QCOMPARE(cache.containsObjectForKey(earlierKey), !plainFileAtTheFolder);
        if (!plainFileAtTheFolder)
            QCOMPARE(cache.objectForKey(earlierKey), QJsonValue(QJsonObject{{"v", 1}}));
        // Moves the clock 60 s forward, so the date check below shows the entry takes the time of
        // its write.
        env.advanceSeconds(60);
        cache.setObject(QJsonArray{1, 2}, QStringLiteral("k"));
        cache.setObject(QJsonObject{{"v", 2}}, earlierKey);
        QVERIFY(cache.containsObjectForKey(QStringLiteral("k")));
        QCOMPARE(cache.objectForKey(QStringLiteral("k")), QJsonValue(QJsonArray{1, 2}));
        QCOMPARE(cache.objectForKey(earlierKey), QJsonValue(QJsonObject{{"v", 2}}));
        // An exact match: the stored time is the clock's value at the write.
        QCOMPARE(cache.objectLastDate(QStringLiteral("k")), Clock::now());
        // No file is written, created or removed, and the plain file is not replaced by a folder.
        QCOMPARE(listing(), before);
    }

    void setObjectOrNull_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("stored");
        QTest::newRow("text") << QStringLiteral("v") << QStringLiteral("k") << true;
        // Only a null QString value or key is skipped; an empty string is stored.
        QTest::newRow("empty text is stored") << QStringLiteral("") << QStringLiteral("k") << true;
        QTest::newRow("nil value") << QString() << QStringLiteral("k") << false;
        QTest::newRow("nil key") << QStringLiteral("v") << QString() << false;
    }
    void setObjectOrNull()
    {
        TestEnvironment env;
        QFETCH(QString, value);
        QFETCH(QString, key);
        QFETCH(bool, stored);
        KXParameters params;
        params.setObjectOrNull(value, key);
        QCOMPARE(params.size(), stored ? 1 : 0);
        if (stored)
            QCOMPARE(params.string(key), value);

        // Nothing replaces an earlier value with nil.
        KXParameters earlier;
        earlier.setObjectOrNull(QStringLiteral("old"), QStringLiteral("k"));
        earlier.setObjectOrNull(value, key);
        // The old value survives unless the row stored under "k" itself; the nil-key row stored
        // nothing, so "old" stays.
        QCOMPARE(earlier.string(QStringLiteral("k")), stored && key == QLatin1String("k") ? value : QStringLiteral("old"));
    }

    void mergeKeepsOrderAndReplaces()
    {
        TestEnvironment env;
        KXParameters own;
        own.setObjectOrNull(QStringLiteral("1"), QStringLiteral("interfaceVersion"));
        own.setObjectOrNull(QStringLiteral("mine"), QStringLiteral("token"));
        own.setObjectOrNull(QStringList({"a", "b"}), QStringLiteral("ids"));
        KXParameters builtin;
        builtin.setObjectOrNull(QStringLiteral("K"), QStringLiteral("skey"));
        builtin.setObjectOrNull(QStringLiteral("T"), QStringLiteral("token"));
        // The own keys keep their order, the builtin's new keys follow, and the builtin wins a
        // shared key: token becomes T.
        const KXParameters sent = own.merged(builtin);
        QCOMPARE(sent.keys(), QStringList({"interfaceVersion", "token", "ids", "skey"}));
        QCOMPARE(sent.string(QStringLiteral("token")), QStringLiteral("T"));
        // A list value is sent as one key=value pair per item, in list order.
        QCOMPARE(sent.toFormEncoded(), QByteArray("interfaceVersion=1&token=T&ids=a&ids=b&skey=K"));
        QCOMPARE(own.string(QStringLiteral("token")), QStringLiteral("mine")); // the own parameters are untouched
    }

    void formEncoding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        // +, &, = and % are percent-encoded, non-ASCII text as its UTF-8 bytes, space as %20
        // rather than +, and -._~ are left as they are; an empty value still gives k=.
        QTest::newRow("reserved") << QStringLiteral("a+b&c=d%") << QByteArray("k=a%2Bb%26c%3Dd%25");
        QTest::newRow("chinese") << QStringLiteral("中文") << QByteArray("k=%E4%B8%AD%E6%96%87");
        QTest::newRow("space and unreserved") << QStringLiteral("a b-._~") << QByteArray("k=a%20b-._~");
        QTest::newRow("empty") << QStringLiteral("") << QByteArray("k=");
    }
    void formEncoding()
    {
        TestEnvironment env;
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        KXParameters params;
        params.setObjectOrNull(value, QStringLiteral("k"));
        QCOMPARE(params.toFormEncoded(), encoded);
    }
};

REGISTER_TEST(DataCacheTest);
#include "DataCacheTest.moc"
