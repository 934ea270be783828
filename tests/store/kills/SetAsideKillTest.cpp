#include "KillSteps.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

using namespace Recovery;

class SetAsideKillTest : public QObject
{
    Q_OBJECT


private Q_SLOTS:
    void aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch_data()
    {
        QTest::addColumn<Kill>("kill");
        QTest::addColumn<bool>("meanwhile");
        QTest::addColumn<bool>("unwritable");
        QTest::addColumn<bool>("said");
        QTest::newRow("before the store's log goes aside") << Kill{QStringLiteral("before rename"), kStoreLog} << false << false << true;
        QTest::newRow("after the store's log goes aside") << Kill{QStringLiteral("after rename"), kStoreLog} << false << false << true;
        QTest::newRow("after the store's log goes aside, its folder unwritable at the launch after")
            << Kill{QStringLiteral("after rename"), kStoreLog} << false << true << true;
        for (const auto &[step, kill] : setAsideSteps()) {
            // Once its commit is in, the store holds the rows: a launch after it only finishes the name.
            const bool carried = !step.startsWith(QLatin1String("after the store")) && step != QLatin1String("inside the carry");
            QTest::newRow(qPrintable(step)) << kill << true << false << !carried;
        }
        QTest::newRow("after the set-aside store takes its last name")
            << Kill{QStringLiteral("after rename"), kUncarried} << true << false << false;
        QTest::newRow("while another program's lock holds the new store back") << Kill{QStringLiteral("lock wait")} << true
                                                                               << false << true;
    }
    // A launch finds a damaged store in WAL mode (its last rows in its log) and is killed at a
    // step of its set-aside; another program stores notifications in the new store where there
    // is one. The next launch holds every row that a read of each row of the damaged store and
    // its log by its id finds, once, each under its own row id and before those stored
    // meanwhile; said in one line, unless the killed launch had carried them already. The
    // damaged store and its log are kept together, as they were, under the set-aside name, with
    // nothing made beside them; the new store is whole. Both have a second name in a member's
    // backup (hard links), which changes none of this. A file of the uncarried names' shape that
    // is a link is neither followed nor renamed. A launch after it changes nothing.
    // A launch that cannot move the store after its log (its folder unwritable) leaves every
    // file as it is, reads none, and keeps the run in memory, said once.
    void aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch()
    {
        QFETCH(Kill, kill);
        QFETCH(bool, meanwhile);
        QFETCH(bool, unwritable);
        QFETCH(bool, said);
        TestEnvironment env(unwritable ? TestEnvironment::Folders::OnDisk : TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, kRows);
        if (QTest::currentTestFailed())
            return;
        const QByteArray damaged = fileBytes(store);
        const QByteArray log = fileBytes(store + QStringLiteral("-wal"));
        StoreBackup backup;
        linkStoreBackup(env.root(), &backup);
        UncarriedDecoys decoys;
        placeUncarriedDecoys(env.root(), &decoys);
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(killAt(env.dataDir(), kill), "the launch did not stop there");
        // The damaged store's log is under the store's name only beside the damaged store.
        if (fileBytes(store + QStringLiteral("-wal")) == log)
            QVERIFY2(fileBytes(store) == damaged, "the damaged store's log is left beside another store");
        if (kill.point == QLatin1String("lock wait"))
            QVERIFY2(waitForNoStoreLock(), "the killed run's lock outlives it");
        if (unwritable) {
            const QMap<QString, QByteArray> before = folderFiles();
            const UnwritableFile folder(Paths::documents());
            if (!folder.isReadOnly())
                QSKIP("a folder cannot be made read-only here");
            const std::optional<QString> output = launch(env.dataDir());
            QVERIFY2(output, "the launch did not end within a minute");
            QCOMPARE(storeLines(*output),
                     QStringList{QStringLiteral("the notification store %1 is damaged, and its journals went aside "
                                                "without it (it cannot follow them); the earlier notifications cannot "
                                                "be read and are not shown; notifications are kept for this run only")
                                     .arg(QDir::toNativeSeparators(store))});
            QVERIFY(folderFiles() == before);
        }
        QStringList stored;
        if (meanwhile) {
            RawDatabase raw;
            for (const QByteArray &definition : NotificationTable::databaseTables())
                QVERIFY(raw.run(QString::fromLatin1(definition)));
            stored = storeRowsMeanwhile(raw, QStringLiteral("meanwhile"));
            QCOMPARE(stored.size(), 6);
        }

        const std::optional<QString> output = launch(env.dataDir());
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList lines = storeLines(*output);
        if (!said) {
            QCOMPARE(lines, QStringList());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(QRegularExpression(kResumedLine.arg(rowCount(readable))).match(lines.first()).hasMatch(),
                     qPrintable(lines.first()));
        }
        QSet<QString> held;
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            QCOMPARE(orderDifferences(raw, readable, stored), QStringList());
            held = rowsOfAllTables(raw);
        }
        QCOMPARE(leftToCarry(), QStringList());
        const QStringList setAside = QDir(Paths::documents())
                                         .entryList({QStringLiteral("RemotePushMessageV13.db.*")}, QDir::AllEntries | QDir::System)
                                         .filter(QRegularExpression(QStringLiteral("damaged|uncarried")));
        QVERIFY2(setAside.size() >= 2 && QRegularExpression(QStringLiteral("^RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6}$"))
                                             .match(setAside.first())
                                             .hasMatch(),
                 qPrintable(setAside.join(QStringLiteral(", "))));
        // Beside the link, the set-aside store and its log, read without anything made beside them.
        QCOMPARE(setAside, (QStringList{setAside.first(), setAside.first() + QStringLiteral("-wal"),
                                        QFileInfo(decoys.link).fileName()}));
        const QString aside = Paths::documents() + QLatin1Char('/') + setAside.first();
        QVERIFY(fileBytes(aside) == damaged);
        QVERIFY(fileBytes(aside + QStringLiteral("-wal")) == log);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-journal")));
        // The backup's second names of both are followed like their first, and stay as they were.
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(aside).constData(), &info), 0);
        QCOMPARE(info.st_nlink, nlink_t(2));
        checkStoreBackup(backup, {{QStringLiteral("RemotePushMessageV13.db"), damaged},
                                  {QStringLiteral("RemotePushMessageV13.db-wal"), log}});
        checkUncarriedDecoys(decoys);
        if (QTest::currentTestFailed())
            return;

        // The next launch finds nothing left to do.
        const std::optional<QString> again = launch(env.dataDir());
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*again), QStringList());
        QCOMPARE(rowsOfAllTables(RawDatabase()), held);
    }

    void aSetAsideWhoseLastNameIsTakenTakesAFreeOne_data()
    {
        QTest::addColumn<Kill>("kill");
        QTest::addColumn<QString>("stray");
        QTest::addColumn<bool>("said");
        const Kill aside{QStringLiteral("after rename"), kStore};
        const Kill committed{QStringLiteral("after the carry's commit")};
        QTest::newRow("a stray log under the last name, the file not carried yet") << aside << "-wal" << true;
        QTest::newRow("a stray file under the last name, the file not carried yet") << aside << "" << true;
        QTest::newRow("a stray file under the last name, the file carried") << committed << "" << false;
        QTest::newRow("a stray log under the last name, the file carried") << committed << "-wal" << false;
    }
    // A launch killed once the damaged store has gone aside under its uncarried name (before or
    // after its carry's commit), whose set-aside name another program's stray file then blocks
    // (5 bytes, under that name or its log's): the next launch gives the file and its log the
    // first free name ("….damaged-<time>.2") together, carrying its rows where they were not
    // carried yet, said once; the stray is neither read nor moved, and a launch after it finds
    // nothing to do.
    void aSetAsideWhoseLastNameIsTakenTakesAFreeOne()
    {
        QFETCH(Kill, kill);
        QFETCH(QString, stray);
        QFETCH(bool, said);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, kRows);
        if (QTest::currentTestFailed())
            return;
        const QString store = StoreFixture::storePath();
        const QByteArray damaged = fileBytes(store);
        const QByteArray log = fileBytes(store + QStringLiteral("-wal"));
        QVERIFY2(killAt(env.dataDir(), kill), "the launch did not stop there");
        const QStringList uncarried = setAsideFiles(QStringLiteral("uncarried"));
        QCOMPARE(uncarried.size(), 1);
        const QString taken = QString(uncarried.first()).replace(QStringLiteral(".uncarried-"), QStringLiteral(".damaged-"));
        QVERIFY(writeFile(taken + stray, "stray"));

        const std::optional<QString> output = launch(env.dataDir());
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList lines = storeLines(*output);
        if (said) {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db finishes the carry "
                                                       "from %1\\.2 that an earlier run did not end: it now holds the %2 "
                                                       "notifications that could still be read from it$")
                                            .arg(QRegularExpression::escape(taken))
                                            .arg(rowCount(readable)))
                         .match(lines.first())
                         .hasMatch(),
                     qPrintable(lines.first()));
        } else {
            QCOMPARE(lines, QStringList());
        }
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            QCOMPARE(orderDifferences(raw, readable, {}), QStringList());
        }
        QCOMPARE(leftToCarry(), QStringList());
        QVERIFY(fileBytes(taken + QStringLiteral(".2")) == damaged);
        QVERIFY(fileBytes(taken + QStringLiteral(".2-wal")) == log);
        QCOMPARE(fileBytes(taken + stray), QByteArray("stray"));
        QCOMPARE(QFileInfo::exists(taken), stray.isEmpty());
        QCOMPARE(QFileInfo::exists(taken + QStringLiteral("-wal")), !stray.isEmpty());

        const std::optional<QString> again = launch(env.dataDir());
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*again), QStringList());
    }

};

REGISTER_TEST(SetAsideKillTest);
#include "SetAsideKillTest.moc"
