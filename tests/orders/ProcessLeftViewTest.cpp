/*
 * Tests ProcessLeftView: its starting state, the money text and progress fraction set by
 * updateInfoWithCurrentMoney, the countdown text and the layout of its lines. Each test creates
 * its own TestEnvironment before building the view.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "orders/ProcessLeftView.h"
#include "platform/ProgressView.h"

#include <QLabel>
#include <QTest>

class ProcessLeftViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsWithHalfABarAndNoTexts()
    {
        TestEnvironment env;
        ProcessLeftView view(QStringLiteral("ico_state_bg1"));
        QCOMPARE(view.theBgImageName(), QStringLiteral("ico_state_bg1"));
        // A new view shows a half-full bar before any amount is set.
        QCOMPARE(view.theProgressView()->progress(), 0.5f);
        QVERIFY(view.theMoneyLabel()->text().isEmpty());
        QVERIFY(view.theTimeLabel()->text().isEmpty());
        // The time label uses plain text, so a countdown string is never read as markup.
        QCOMPARE(view.theTimeLabel()->textFormat(), Qt::PlainText);
    }

    void amounts_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("fraction");
        // A zero total gives a fraction of 0 rather than a division result.
        QTest::newRow("nothing of nothing") << 0.0 << 0.0 << QStringLiteral("0/0") << 0.0f;
        QTest::newRow("a third") << 1000.0 << 3000.0 << QStringLiteral("1000/3000") << float(1000.0 / 3000.0);
        // Paid above total clamps the fraction to 1 while the text still shows the raw amounts.
        QTest::newRow("paid above total") << 1500.0 << 1000.0 << QStringLiteral("1500/1000") << 1.0f;
        // A negative total gives a fraction of 0.
        QTest::newRow("negative total") << 10.0 << -5.0 << QStringLiteral("10/-5") << 0.0f;
        // Only the text is rounded: 300.6 shows as 301 and 1000.4 as 1000, while the bar keeps
        // 300.6 / 1000.4.
        QTest::newRow("fractions rounded in the text only")
            << 300.6 << 1000.4 << QStringLiteral("301/1000") << float(300.6 / 1000.4);
        // Halves round to even, as printf's %.0f does: 2.5 gives 2 and 3680.5 gives 3680.
        QTest::newRow("a half rounds as printf does") << 2.5 << 3680.5 << QStringLiteral("2/3680") << float(2.5 / 3680.5);
    }
    void amounts()
    {
        QFETCH(double, paid);
        QFETCH(double, total);
        QFETCH(QString, text);
        QFETCH(float, fraction);
        TestEnvironment env;
        ProcessLeftView view(QStringLiteral("ico_state_bg2"));
        view.updateInfoWithCurrentMoney(paid, total);
        QCOMPARE(view.theMoneyLabel()->text(), text);
        QCOMPARE(view.theProgressView()->progress(), fraction);
    }

    // A reused view refilled from a part to more than the total shows a full bar.
    void aRefilledViewShowsTheNewFraction()
    {
        TestEnvironment env;
        ProcessLeftView view(QStringLiteral("ico_state_bg1"));
        // A real size gives the bar a nonzero width for the filled-width check below.
        view.resize(120, 90);
        view.updateInfoWithCurrentMoney(300, 1000);
        QCOMPARE(view.theProgressView()->progress(), 0.3f);
        view.updateInfoWithCurrentMoney(1200, 1000);
        QCOMPARE(view.theProgressView()->progress(), 1.0f);
        // At fraction 1 the filled part spans the bar's whole width.
        QCOMPARE(view.theProgressView()->filledWidth(), double(view.theProgressView()->width()));
    }

    void showsTheCountdownAsGiven()
    {
        TestEnvironment env;
        ProcessLeftView view(QStringLiteral("ico_state_bg1"));
        // Hours above 99 pass through unchanged, so the view does no reformatting.
        view.updateCountdownValue(QStringLiteral("100:00:05"));
        QCOMPARE(view.theTimeLabel()->text(), QStringLiteral("100:00:05"));
        view.updateCountdownValue(QString());
        QVERIFY(view.theTimeLabel()->text().isEmpty());
    }

    void linesSitCentredInTheBlock()
    {
        TestEnvironment env;
        ProcessLeftView view(QStringLiteral("ico_state_bg1"));
        view.resize(120, 90);
        view.show();
        // Lines 100 wide from x 10; each (90 - 10) / 2 = 40 high, from y 5 and y 45.
        QCOMPARE(view.theClockImageView()->geometry(), QRect(10, 14, 20, 23));
        // The time label starts at x 35, 5 past the clock's right edge at 30. Its y of 15 centres
        // a 20-high label in the first line: 5 + (40 − 20) / 2.
        QCOMPARE(view.theTimeLabel()->geometry(), QRect(35, 15, 80, 20));
        QCOMPARE(view.theMoneyTagImageView()->geometry(), QRect(10, 54, 20, 23));
        // The money label and the bar share x 35 and width 75, ending at 110, the line's right
        // edge (10 + 100).
        QCOMPARE(view.theMoneyLabel()->geometry(), QRect(35, 50, 75, 15));
        QCOMPARE(view.theProgressView()->geometry(), QRect(35, 70, 75, 3));
    }
};

REGISTER_TEST(ProcessLeftViewTest);
#include "ProcessLeftViewTest.moc"
