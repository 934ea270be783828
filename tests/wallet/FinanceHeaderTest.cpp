/*
 * Tests the finance header parts on their own, with no controller or network: FinanceChartView
 * with its ticket bar, caption, chart and two money views, and FinanceToolView with its six
 * buttons. The Header helper owns a recording delegate and a shown chart view of 375 by 255. Tests
 * feed day lists through updateDailyEarningsWithArray and member totals through updateTickets.
 * They then read back the value range, label texts, QoroLineChart items, widget geometry, grabbed
 * pixels and the taps that reach the delegate. cleanup clears the member so one test's totals do
 * not reach the next.
 */
#include "FinanceTestSupport.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Images.h"
#include "session/MemberManager.h"
#include "wallet/FinanceChartView.h"
#include "wallet/FinanceMoneyView.h"
#include "wallet/FinanceShareTicketView.h"
#include "wallet/FinanceToolCustomButton.h"
#include "wallet/FinanceToolView.h"
#include "wallet/chart/QoroChart.h"

#include <QLabel>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {
// The delegate is declared before the view, so the view is destroyed first and never outlives the
// delegate it points to.
struct Header
{
    RecordingFinanceDelegate delegate;
    FinanceChartView view;

    Header()
    {
        view.setDelegate(&delegate);
        view.resize(375, 255);
        view.show();
    }
    // The line chart inside the chart view; null until a non-empty list has been drawn.
    QoroLineChart *line() const { return view.theChartView()->lineChart(); }
    // Texts of the chart's value-label items, in item order.
    QStringList valueLabels() const
    {
        QStringList texts;
        for (const QoroChartItem &item : line()->chartItems(QoroChartItem::Kind::ValueLabel))
            texts << item.label.text;
        return texts;
    }
};

// Whether some pixel of the area passes the test.
bool anyPixel(const QImage &image, const QRect &area, const std::function<bool(const QColor &)> &test)
{
    // Both bounds are inclusive, since QRect's bottom and right are the last row and column inside
    // it.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

QStringList labelTexts(const QList<QoroChartLabel> &labels)
{
    QStringList texts;
    for (const QoroChartLabel &label : labels)
        texts << label.text;
    return texts;
}
} // namespace

class FinanceHeaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { MemberManager::shareInstance()->setMember(nullptr); }

    void theRangeIsWidenedByAQuarter_data()
    {
        QTest::addColumn<QList<double>>("counts");
        QTest::addColumn<float>("max");
        QTest::addColumn<float>("min");
        // The rows expect a range that reaches zero, widened by a quarter of its span on each
        // side: 0 to 60 gives 60 + 15 and 0 - 15.
        QTest::newRow("0 to 60") << QList<double>{0, 10, 20, 30, 40, 50, 60} << 75.0f << -15.0f;
        // All 12.5 spans 0 to 12.5 with a margin of 3.125, giving 15.625 and -3.125.
        QTest::newRow("all 12.5") << QList<double>(7, 12.5) << 15.625f << -3.125f;
        // All zero has no span, and the expected range is plus and minus 10.
        QTest::newRow("all zero") << QList<double>(7, 0) << 10.0f << -10.0f;
        // -8 to 8 spans 16, so the margin is 4.
        QTest::newRow("a loss") << QList<double>{-8, 0, 8} << 12.0f << -12.0f;
    }
    void theRangeIsWidenedByAQuarter()
    {
        QFETCH(QList<double>, counts);
        QFETCH(float, max);
        QFETCH(float, min);
        TestEnvironment env;
        Header header;
        // Delivered twice (cached, then fetched): the same range both times.
        for (int round = 0; round < 2; ++round) {
            // The chart's own y range must match the view's, compared as doubles.
            header.view.updateDailyEarningsWithArray(daysWithCounts(counts));
            QCOMPARE(header.view.theMaxValue(), max);
            QCOMPARE(header.view.theMinValue(), min);
            QCOMPARE(header.line()->yValueMax(), double(max));
            QCOMPARE(header.line()->yValueMin(), double(min));
            QCOMPARE(header.view.theXValueArray().size(), counts.size());
            QCOMPARE(header.line()->chartItems(QoroChartItem::Kind::Dot).size(), counts.size());
        }
    }

    void anAbsurdDayKeepsTheRangeFinite_data()
    {
        QTest::addColumn<QList<double>>("counts");
        QTest::addColumn<int>("absurdDay");
        // 1e39 is beyond float's maximum; 3e38 fits, but adding its quarter does not.
        QTest::newRow("1e39 on the third day") << QList<double>{1, 2, 1e39, 4, 5, 6, 7} << 2;
        QTest::newRow("3e38, whose margin overflows") << QList<double>{1, 2, 3, 3e38, 5, 6, 7} << 3;
        QTest::newRow("the float limit itself")
            << QList<double>{1, 2, 3, 4, 5, 6, double(std::numeric_limits<float>::max())} << 6;
        QTest::newRow("a loss of -1e39") << QList<double>{1, 2, 3, 4, -1e39, 6, 7} << 4;
    }
    void anAbsurdDayKeepsTheRangeFinite()
    {
        QFETCH(QList<double>, counts);
        QFETCH(int, absurdDay);
        TestEnvironment env;
        Header header;
        header.view.updateDailyEarningsWithArray(daysWithCounts(counts));
        // Whatever the input, both bounds stay finite and in order.
        QVERIFY(std::isfinite(header.view.theMaxValue()));
        QVERIFY(std::isfinite(header.view.theMinValue()));
        QVERIFY(header.view.theMaxValue() > header.view.theMinValue());
        QVERIFY(std::isfinite(header.line()->yValueMax()));
        QVERIFY(std::isfinite(header.line()->yValueMin()));

        const QList<QoroChartItem> dots = header.line()->chartItems(QoroChartItem::Kind::Dot);
        QCOMPARE(dots.size(), counts.size());
        // Every dot's centre must lie inside the plot rectangle.
        const QRectF plot = header.line()->rect();
        for (const QoroChartItem &dot : dots)
            QVERIFY2(plot.contains(dot.frame.center()), qPrintable(QStringLiteral("dot at %1,%2")
                                                                        .arg(dot.frame.center().x())
                                                                        .arg(dot.frame.center().y())));
        // The absurd day stands apart from the other six, which are drawn, not blanked.
        const double absurdY = dots.at(absurdDay).frame.center().y();
        // Y grows downward, so a huge positive day sits above all the others with a smaller y, and
        // a huge loss sits below them.
        for (int i = 0; i < dots.size(); ++i) {
            if (i == absurdDay)
                continue;
            if (counts.at(absurdDay) > 0)
                QVERIFY(dots.at(i).frame.center().y() > absurdY);
            else
                QVERIFY(dots.at(i).frame.center().y() < absurdY);
        }
    }

    void labelsAndValuesAsTheServerSentThem()
    {
        TestEnvironment env;
        Header header;
        header.view.updateDailyEarningsWithArray(daysWithCounts({0, 10, 20, 30, 40, 50, 60}));
        // Month and day each between isolates, as every reply text beside another.
        QStringList days;
        // The expected labels are month 3, days 3 to 9.
        for (int day = 3; day <= 9; ++day)
            days << QStringLiteral("\u20683\u2069.\u2068%1\u2069").arg(day);
        QCOMPARE(header.view.theXValueArray(), days);
        QCOMPARE(labelTexts(header.line()->chartLabelsForX()), days);
        // Y values are printed with two decimals.
        QCOMPARE(header.view.theYValueArray().first(), QStringLiteral("0.00"));
        QCOMPARE(header.view.theYValueArray().last(), QStringLiteral("60.00"));

        // Padded texts stay padded; a missing part stays empty.
        QList<BonusDailyEarningList> list = daysWithCounts({1, 2, 3, 4}, QStringLiteral("03"), 9);
        // Day 09 keeps its zero; the second day loses its month, the third its day, and the fourth
        // both.
        list[0].day = QStringLiteral("09");
        list[1].month = QString();
        list[2].day = QString();
        list[3].month = QString();
        list[3].day = QString();
        header.view.updateDailyEarningsWithArray(list);
        // The second entry shows day 10, since the list counts on from day 9.
        QCOMPARE(header.view.theXValueArray(),
                 QStringList({QStringLiteral("\u206803\u2069.\u206809\u2069"), QStringLiteral(".\u206810\u2069"),
                              QStringLiteral("\u206803\u2069."), QStringLiteral(".")}));
    }

    void valuesArePrintedWithTwoDecimalsAndShownWithOne_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // 0.125 is an exact tie in binary, while 12.345 is stored just above its tie and 2.675
        // just below, so each row checks the printed and the shown text separately.
        QTest::newRow("exact tie") << 0.125 << QStringLiteral("0.12") << QStringLiteral("0.1");
        QTest::newRow("above the tie in binary") << 12.345 << QStringLiteral("12.35") << QStringLiteral("12.4");
        QTest::newRow("below the tie in binary") << 2.675 << QStringLiteral("2.67") << QStringLiteral("2.7");
        QTest::newRow("second decimal tie") << 12.25 << QStringLiteral("12.25") << QStringLiteral("12.2");
        QTest::newRow("large") << 1234567.891 << QStringLiteral("1234567.89") << QStringLiteral("1234567.9");
    }
    void valuesArePrintedWithTwoDecimalsAndShownWithOne()
    {
        QFETCH(double, count);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        TestEnvironment env;
        Header header;
        header.view.updateDailyEarningsWithArray(daysWithCounts({count}));
        QCOMPARE(header.view.theYValueArray(), QStringList{value});
        // A single day gives a single value label.
        QCOMPARE(header.valueLabels(), QStringList{shown});
    }

    void emptyListKeepsTheChart()
    {
        TestEnvironment env;
        Header header;
        // An empty first list draws no chart and leaves the range at 0.
        header.view.updateDailyEarningsWithArray({});
        QVERIFY(!header.line());
        QCOMPARE(header.view.theMaxValue(), 0.0f);

        header.view.updateDailyEarningsWithArray(daysWithCounts({1, 2, 3}));
        QoroLineChart *drawn = header.line();
        // A later empty list keeps the same chart object and the last days; counts 1 to 3 span 3
        // from zero with a margin of 0.75, hence 3.75 and -0.75.
        header.view.updateDailyEarningsWithArray({});
        QCOMPARE(header.line(), drawn);
        QCOMPARE(header.view.theXValueArray().size(), 3);
        QCOMPARE(header.view.theMaxValue(), 3.75f);
        QCOMPARE(header.view.theMinValue(), -0.75f);
    }

    void thirtyDaysFillTwentySlots()
    {
        TestEnvironment env;
        Header header;
        header.view.updateDailyEarningsWithArray(daysWithCounts(QList<double>(30, 5), QStringLiteral("11"), 1));
        // The chart spaces x labels for 20 slots, 375 / 20 = 18.75, while all 30 labels are still
        // made.
        QCOMPARE(header.line()->xLabelWidth(), 375.0 / 20);
        QCOMPARE(header.line()->chartLabelsForX().size(), 30);
        // The grab checks that drawing more labels than slots still produces an image.
        QVERIFY(!header.view.grab().isNull());
    }

    void ticketsAndMonthlyTotals()
    {
        TestEnvironment env;
        Header header;
        // Empty until the first update.
        QVERIFY(header.view.theShareTitcketView()->theTicketLabel()->text().isEmpty());
        QVERIFY(header.view.thePayFinanceMoneyView()->theTitleLabel()->text().isEmpty());

        Member member;
        member.tTicket = 6;
        member.monthTotalPayout = 1234.56;
        member.monthTotalHarvest = 3680.5;
        MemberManager::shareInstance()->setMember(member);
        // The ticket label shows the count passed in, 3 here rather than the member's 6, while the
        // totals come from the member.
        header.view.updateTickets(3);
        QCOMPARE(header.view.theShareTitcketView()->theTicketLabel()->text(), QStringLiteral("分享券x3"));
        QCOMPARE(header.view.thePayFinanceMoneyView()->theTitleLabel()->text(), QStringLiteral("1235"));
        // "%.0f" rounds an exact half to even.
        QCOMPARE(header.view.theGainFinanceMoneyView()->theTitleLabel()->text(), QStringLiteral("3680"));
        // Both subtitles are fixed texts.
        QCOMPARE(header.view.theGainFinanceMoneyView()->theSubTitleLabel()->text(), QStringLiteral("本月P钱包收获总额"));
        QCOMPARE(header.view.thePayFinanceMoneyView()->theSubTitleLabel()->text(), QStringLiteral("本月分享总额"));

        // No member: the totals stay as they are.
        MemberManager::shareInstance()->setMember(nullptr);
        header.view.updateTickets(4);
        QCOMPARE(header.view.theShareTitcketView()->theTicketLabel()->text(), QStringLiteral("分享券x4"));
        QCOMPARE(header.view.thePayFinanceMoneyView()->theTitleLabel()->text(), QStringLiteral("1235"));
    }

    void layoutOfTheHeader()
    {
        TestEnvironment env;
        Header header;
        FinanceChartView &view = header.view;
        QCOMPARE(view.theShareTitcketView()->geometry(), QRect(0, 0, 375, 46));
        // The parts stack 46 + 20 + 115 + 74 = 255, filling the header.
        QCOMPARE(view.theTitleLabel()->geometry(), QRect(0, 46, 375, 20));
        QCOMPARE(view.theTitleLabel()->text(), QStringLiteral("近7天预计奖金收益"));
        QCOMPARE(view.theChartView()->geometry(), QRect(0, 66, 375, 115));
        QCOMPARE(view.theGainFinanceMoneyView()->geometry().top(), 181);
        QCOMPARE(view.theGainFinanceMoneyView()->height(), 74);
        QCOMPARE(view.theGainFinanceMoneyView()->x(), 0);
        // The two money views touch the left and right edges and split the width to within a
        // pixel.
        QCOMPARE(view.thePayFinanceMoneyView()->geometry().right(), 374);
        QVERIFY(qAbs(view.theGainFinanceMoneyView()->width() - view.thePayFinanceMoneyView()->width()) <= 1);
        // Ticket bar: icon at 13, the record label 10 in from the right.
        FinanceShareTicketView *bar = view.theShareTitcketView();
        QCOMPARE(bar->theImageView()->geometry(), QRect(13, 11, 24, 24));
        // The record label is 100 wide and ends at 365, 10 short of 375.
        QCOMPARE(bar->theRecordLabel()->geometry(), QRect(265, 8, 100, 30));
        QCOMPARE(bar->theRecordLabel()->text(), QStringLiteral("转让与记录 >"));
        QVERIFY(bar->theTicketLabel()->geometry().right() < bar->theRecordLabel()->x());
        QVERIFY(!bar->theImageView()->pixmap().isNull());

        // Before any list the chart shows its green only.
        const QImage image = view.grab().toImage();
        // The chart body and the caption row show the chart's green, and the top of the ticket bar
        // is white.
        QCOMPARE(image.pixelColor(187, 120), QColor(77, 196, 122));
        QCOMPARE(image.pixelColor(3, 56), QColor(77, 196, 122));
        QCOMPARE(image.pixelColor(187, 3), QColor(Qt::white));
    }

    void textsShowInTheirColours()
    {
        TestEnvironment env;
        Header header;
        Member member;
        member.monthTotalPayout = 10000;
        member.monthTotalHarvest = 8800;
        MemberManager::shareInstance()->setMember(member);
        header.view.updateTickets(6);
        const QImage image = header.view.grab().toImage();
        // A widget's area in the header's coordinates, for reading the header's grab.
        const auto areaOf = [&](QWidget *widget) { return QRect(widget->mapTo(&header.view, QPoint(0, 0)), widget->size()); };
        FinanceShareTicketView *bar = header.view.theShareTitcketView();
        const auto reddish = [](const QColor &c) { return c.red() > 200 && c.green() < 150 && c.blue() < 120; };
        const auto dark = [](const QColor &c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };
        const auto greenish = [](const QColor &c) { return c.green() > 150 && c.red() < 140 && c.blue() < 160; };
        QVERIFY(anyPixel(image, areaOf(bar->theTicketLabel()), reddish));
        QVERIFY(!anyPixel(image, areaOf(bar->theTicketLabel()), dark));
        // The record label is grey: red, green and blue within 8 of each other and red under 200.
        QVERIFY(anyPixel(image, areaOf(bar->theRecordLabel()), [](const QColor &c) {
            return c.red() < 200 && qAbs(c.red() - c.blue()) < 8 && qAbs(c.red() - c.green()) < 8;
        }));
        QVERIFY(!anyPixel(image, areaOf(bar->theRecordLabel()), dark));
        QVERIFY(anyPixel(image, areaOf(header.view.theGainFinanceMoneyView()->theTitleLabel()), greenish));
        QVERIFY(anyPixel(image, areaOf(header.view.thePayFinanceMoneyView()->theTitleLabel()), reddish));
        // The caption: white text on the chart's green.
        const QRect caption = areaOf(header.view.theTitleLabel());
        // Just inside the caption's corner is the background green, and bright pixels mark its
        // white text.
        QCOMPARE(image.pixelColor(caption.topLeft() + QPoint(2, 2)), QColor(77, 196, 122));
        QVERIFY(anyPixel(image, caption, [](const QColor &c) { return c.red() > 230 && c.blue() > 230; }));
    }

    void theWholeTicketBarIsOneControl_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("icon") << QStringLiteral("theImageView");
        QTest::newRow("record label") << QStringLiteral("theRecordLabel");
        QTest::newRow("ticket label") << QStringLiteral("theTicketLabel");
    }
    void theWholeTicketBarIsOneControl()
    {
        QFETCH(QString, part);
        TestEnvironment env;
        Header header;
        QVERIFY(QTest::qWaitForWindowExposed(&header.view));
        FinanceShareTicketView *bar = header.view.theShareTitcketView();
        // The part is found by its object name.
        QWidget *target = bar->findChild<QWidget *>(part);
        QVERIFY(target);
        // A click at the part's centre lands on the bar, and one tap is counted whichever part is
        // hit.
        QTest::mouseClick(bar, Qt::LeftButton, {}, target->geometry().center());
        QCOMPARE(header.delegate.ticketTaps, 1);
    }

    void gridButtonsReportTheirTags()
    {
        TestEnvironment env;
        RecordingFinanceDelegate delegate;
        FinanceToolView grid;
        grid.setDelegate(&delegate);
        grid.resize(375, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QCOMPARE(grid.theWalletTitleLabel()->text(), QStringLiteral("  钱包记录"));
        QCOMPARE(grid.theOperationTitleLabel()->text(), QStringLiteral("  付出与收获记录"));
        const QStringList titles = {QStringLiteral("P钱包"), QStringLiteral("G钱包"), QStringLiteral("M钱包"),
                                    QStringLiteral("分享"), QStringLiteral("收获"), QStringLiteral("接管")};
        const QStringList images = {QStringLiteral("finance_record_p"),      QStringLiteral("finance_record_g"),
                                    QStringLiteral("finance_record_m"),      QStringLiteral("finance_record_payout"),
                                    QStringLiteral("finance_record_getin"), QStringLiteral("finance_record_tackover")};
        for (int tag = 0; tag < 6; ++tag) {
            FinanceToolCustomButton *button = grid.buttonWithTag(tag);
            QCOMPARE(button->theTitleLabel()->text(), titles.at(tag));
            QCOMPARE(button->imageName(), images.at(tag));
            QVERIFY(!Images::named(images.at(tag)).isNull());
            QCOMPARE(button->height(), 75);
            // Wallet buttons sit in the row at 25 and record buttons in the row at 125, each 75
            // high.
            QCOMPARE(button->mapTo(&grid, QPoint(0, 0)).y(), tag < 3 ? 25 : 125);
            // A tap on the icon reaches the button.
            QTest::mouseClick(button, Qt::LeftButton, {}, button->theImageView()->mapTo(button, QPoint(20, 20)));
        }
        // Each tap on a button's image reached the delegate with that button's tag, in order.
        QCOMPARE(delegate.tags, QList<int>({0, 1, 2, 3, 4, 5}));
        // The three wallet buttons together fill the full 375 width.
        QCOMPARE(grid.theWalletPButton()->width() + grid.theWalletGButton()->width() + grid.theWalletMButton()->width(),
                 375);
    }
};

REGISTER_TEST(FinanceHeaderTest);
#include "FinanceHeaderTest.moc"
