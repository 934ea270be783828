/*
 * Tests FinanceHelper's per-member cache of the daily bonus earnings reply and its refresh stamp.
 * Each case runs inside a fresh TestEnvironment, which supplies the test clock and the standard
 * user defaults. Models are saved with saveBonusDailyEarningsListForMeModel and read back with
 * loadBonusDailyEarningsListForMeModelWithMemberId, whose result can be tested for truth and
 * dereferenced. Some cases write raw text straight into the defaults to see what load accepts. The
 * stamp cases write the stamp through saveCurrentLocalTime or by hand under kCurrentLocalTimeKey,
 * move the clock on, and then read isNeedRefresh.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/KXNumber.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "wallet/BonusDailyEarningsListForMeModel.h"
#include "wallet/FinanceHelper.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
// Builds a reply model with result success and one day per count. Day i is numbered 8 + i in month
// 12, so the third day of {1.5, 2, 3} is day 10, which the first case checks.
BonusDailyEarningsListForMeModel modelOf(const QList<double> &counts)
{
    BonusDailyEarningsListForMeModel model;
    model.result = QStringLiteral("success");
    model.info = QStringLiteral("");
    for (int i = 0; i < counts.size(); ++i) {
        BonusDailyEarningList day;
        day.theCount = counts.at(i);
        day.yeare = QStringLiteral("2026");
        day.month = QStringLiteral("12");
        day.day = QString::number(8 + i);
        model.bonusDailyEarningList.append(day);
    }
    return model;
}

// Reads the counts back in list order, so comparing them also checks that the days keep their
// order through a save and a load.
QList<double> countsOf(const BonusDailyEarningsListForMeModel &model)
{
    QList<double> counts;
    for (const BonusDailyEarningList &day : model.bonusDailyEarningList)
        counts << day.theCount;
    return counts;
}

// Shorthand for the store that FinanceHelper's entries land in; the cases read and plant raw
// entries through it.
UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}
} // namespace

class FinanceHelperTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachMemberHasItsOwnEntry()
    {
        TestEnvironment env;
        // The second id mixes letters, an underscore and a hyphen, and it still works as a key,
        // unlike the ids rejected in the next case.
        FinanceHelper::saveBonusDailyEarningsListForMeModel(modelOf({1.5, 2, 3}), QStringLiteral("4711"));
        FinanceHelper::saveBonusDailyEarningsListForMeModel(modelOf({9}), QStringLiteral("m_0815-b"));

        const auto first = FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(QStringLiteral("4711"));
        QVERIFY(first);
        QCOMPARE(countsOf(*first), QList<double>({1.5, 2, 3}));
        QCOMPARE(first->result, QStringLiteral("success"));
        QCOMPARE(first->bonusDailyEarningList.at(2).yeare, QStringLiteral("2026"));
        QCOMPARE(first->bonusDailyEarningList.at(2).month, QStringLiteral("12"));
        QCOMPARE(first->bonusDailyEarningList.at(2).day, QStringLiteral("10"));
        const auto second = FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(QStringLiteral("m_0815-b"));
        QVERIFY(second);
        QCOMPARE(countsOf(*second), QList<double>({9}));
        // An id that was never saved loads nothing at all, not an empty model.
        QVERIFY(!FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(QStringLiteral("4712")));

        // The entry is the reply's JSON text, stored under the bare member id.
        const QString stored = defaults().stringForKey(QStringLiteral("4711"));
        QVERIFY(stored.contains(QStringLiteral("\"bonusDailyEarningList\"")));
        // The fractional count keeps its fraction in the stored text.
        QVERIFY(stored.contains(QStringLiteral("\"theCount\":1.5")));

        // A later save replaces the member's entry.
        FinanceHelper::saveBonusDailyEarningsListForMeModel(modelOf({4}), QStringLiteral("4711"));
        // The replacing model has only one day, so none of the three earlier days survive.
        QCOMPARE(countsOf(*FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(QStringLiteral("4711"))),
                 QList<double>({4}));
    }

    // Each row is an id that must not become a key: null, empty, one containing a slash, one with
    // a blank, one with a backslash, and non-ASCII text.
    void unusableMemberIdsDisableTheCache_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::newRow("empty") << QString();
        QTest::newRow("empty text") << QStringLiteral("");
        QTest::newRow("a settings group") << QStringLiteral("a/b");
        QTest::newRow("a blank") << QStringLiteral("10 86");
        QTest::newRow("a backslash") << QStringLiteral("x\\y");
        QTest::newRow("not ASCII") << QStringLiteral("会员");
    }
    void unusableMemberIdsDisableTheCache()
    {
        QFETCH(QString, memberId);
        TestEnvironment env;
        FinanceHelper::saveBonusDailyEarningsListForMeModel(modelOf({1}), memberId);
        // Flushes the defaults to disk so that the file read below shows whatever the save wrote.
        // No count may appear in it.
        defaults().synchronize();
        QFile file(defaults().fileName());
        const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // On failure, the file's contents are printed as the message.
        QVERIFY2(!written.contains("theCount"), written.constData());

        // Even a text stored under such a key by someone else is not read.
        if (!memberId.isEmpty()) {
            defaults().setObject(modelOf({2}).toJSONString(), memberId);
            QVERIFY(!FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(memberId));
        }
        QVERIFY(!FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(memberId));
    }

    // Texts under a usable id that load must reject: cut-off JSON, a top-level array, a list field
    // that is a string, a list of numbers, a list where one day is a number, and the empty text.
    void storedTextsThatMakeNoModel_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << QStringLiteral("{\"result\":\"success\",");
        QTest::newRow("a list") << QStringLiteral("[]");
        QTest::newRow("a list that is no list") << QStringLiteral("{\"bonusDailyEarningList\":\"seven\"}");
        QTest::newRow("a list of numbers") << QStringLiteral("{\"bonusDailyEarningList\":[1,2,3]}");
        QTest::newRow("a number among the days") << QStringLiteral("{\"bonusDailyEarningList\":[{\"theCount\":1},2]}");
        QTest::newRow("empty") << QStringLiteral("");
    }
    void storedTextsThatMakeNoModel()
    {
        QFETCH(QString, stored);
        TestEnvironment env;
        defaults().setObject(stored, QStringLiteral("4711"));
        QVERIFY(!FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(QStringLiteral("4711")));
    }

    void anInvalidModelIsNotStored()
    {
        TestEnvironment env;
        FinanceHelper::saveBonusDailyEarningsListForMeModel(modelOf({5}), QStringLiteral("4711"));
        // Built from JSON whose bonusDailyEarningList is an object instead of an array, which
        // isValid reports as invalid.
        const BonusDailyEarningsListForMeModel broken(
            QJsonObject{{QStringLiteral("result"), QStringLiteral("success")},
                        {QStringLiteral("bonusDailyEarningList"), QJsonObject{}}});
        QVERIFY(!broken.isValid());
        FinanceHelper::saveBonusDailyEarningsListForMeModel(broken, QStringLiteral("4711"));
        // The entry still holds {5}, so the invalid save neither replaced nor removed it.
        QCOMPARE(countsOf(*FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(QStringLiteral("4711"))),
                 QList<double>({5}));
    }

    void theStampIsSecondsWithSixDecimals()
    {
        TestEnvironment env;
        // Moves the clock 250 ms past its start so the stamp has a fraction to show.
        env.advanceMSecs(250);
        FinanceHelper::saveCurrentLocalTime();
        const QString stamp = defaults().stringForKey(QLatin1String(FinanceHelper::kCurrentLocalTimeKey));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d{6}$")).match(stamp).hasMatch(), qPrintable(stamp));
        // The stamp is the clock's seconds since 1970 with six decimals. Because the check below
        // finds the fraction .250000 after a 250 ms step, the environment's clock must start on a
        // whole second.
        QCOMPARE(stamp, kx_formatFixed(Clock::timeIntervalSince1970(), 6));
        QVERIFY(stamp.endsWith(QStringLiteral(".250000")));

        FinanceHelper::clearFinanceSavedTime();
        // Clearing removes the key itself, not just its value.
        QVERIFY(!defaults().hasKey(QLatin1String(FinanceHelper::kCurrentLocalTimeKey)));
    }

    // A stamp more than 7200 seconds old needs a refresh; exactly 7200 does not. A missing or
    // unreadable stamp also needs one.
    void refreshOnlyAfterTwoHours_data()
    {
        QTest::addColumn<QString>("stamp");  // null: no stamp; "now": the current time
        QTest::addColumn<qint64>("elapsed"); // seconds after the stamp was written
        QTest::addColumn<bool>("needRefresh");
        QTest::newRow("no stamp") << QString() << qint64(0) << true;
        QTest::newRow("just fetched") << QStringLiteral("now") << qint64(0) << false;
        QTest::newRow("exactly two hours") << QStringLiteral("now") << qint64(7200) << false;
        QTest::newRow("two hours and a second") << QStringLiteral("now") << qint64(7201) << true;
        QTest::newRow("unreadable stamp") << QStringLiteral("abc") << qint64(0) << true;
        // This stamp is one hour ahead of the clock's start. After 7200 s the clock is only 3600 s
        // past it, so no refresh is needed. After 10801 s it is 7201 s past it, so a refresh is
        // needed. Age is therefore counted from the stamp's value, not from when it was written.
        QTest::newRow("stamp an hour ahead")
            << QString::number(TestEnvironment::defaultNow().toSecsSinceEpoch() + 3600) << qint64(7200) << false;
        QTest::newRow("stamp an hour ahead, passed by more than two hours")
            << QString::number(TestEnvironment::defaultNow().toSecsSinceEpoch() + 3600) << qint64(10801) << true;
    }
    void refreshOnlyAfterTwoHours()
    {
        QFETCH(QString, stamp);
        QFETCH(qint64, elapsed);
        QFETCH(bool, needRefresh);
        TestEnvironment env;
        // "now" goes through saveCurrentLocalTime, any other non-null text is written raw under
        // the stamp key, and null writes nothing.
        if (stamp == QLatin1String("now"))
            FinanceHelper::saveCurrentLocalTime();
        else if (!stamp.isNull())
            defaults().setObject(stamp, QLatin1String(FinanceHelper::kCurrentLocalTimeKey));
        // The clock moves only after the stamp is in place, so elapsed is measured from the stamp.
        env.advanceSeconds(elapsed);
        QCOMPARE(FinanceHelper::isNeedRefresh(), needRefresh);
    }
};

REGISTER_TEST(FinanceHelperTest);
#include "FinanceHelperTest.moc"
