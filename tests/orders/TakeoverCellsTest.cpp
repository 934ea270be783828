/*
 * Tests the takeover order cells: the taken-over card, the can-take-over card and the free-market
 * card. makeOrder builds an order with fixed identity fields and a deadline measured from Clock.
 * Each test creates its own TestEnvironment, sizes a cell, fills it through
 * showContentValueWithModel and reads back its labels. The tests cover state words, card texts
 * with the ticks that move a countdown, how amount and countdown labels fit their room, and taps
 * made with no delegate set.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "orders/CanTakeoverOrderCell.h"
#include "orders/FreeMarketCell.h"
#include "orders/HasTakenoverOrderCell.h"
#include "platform/Label.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// The deadline is a string of milliseconds measured from Clock, so env.advanceSeconds moves the
// countdown. A negative secondsLeft gives a deadline in the past.
std::shared_ptr<OrderDivisionList> makeOrder(int theState, int reportAndComplain, const QString &signature,
                                             double secondsLeft)
{
    auto order = std::make_shared<OrderDivisionList>();
    order->tableId = QStringLiteral("T1");
    order->realName = QStringLiteral("林静");
    order->loginCode = QStringLiteral("D40003");
    order->phoneNumber = QStringLiteral("13500003333");
    order->theCount = 600;
    order->theState = theState;
    order->reportAndComplain = reportAndComplain;
    order->personalSignature = signature;
    order->timeoutDatetime = QString::number(Clock::currentMSecsSinceEpoch() + qint64(secondsLeft * 1000));
    return order;
}
} // namespace

class TakeoverCellsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The state words of a taken-over order: none for a cancelled one or an unknown state.
    void stateText_data()
    {
        // States 1, 2, 3 and 5 with no report give their words, and state 4 gives none. Rows 6 to
        // 9 keep state 2 and use report codes 1, 3, 4 and 2.
        QTest::addColumn<int>("theState");
        QTest::addColumn<int>("reportAndComplain");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << 0 << QStringLiteral("等待确定");
        QTest::newRow("2") << 2 << 0 << QStringLiteral("等待批准");
        QTest::newRow("3") << 3 << 0 << QStringLiteral("订单完成");
        QTest::newRow("4 cancelled") << 4 << 0 << QString();
        QTest::newRow("5") << 5 << 0 << QStringLiteral("客服处理中");
        QTest::newRow("6") << 2 << 1 << QStringLiteral("分享方举报");
        QTest::newRow("7") << 2 << 3 << QStringLiteral("收获方举报");
        QTest::newRow("8") << 2 << 4 << QStringLiteral("分享方申诉");
        QTest::newRow("9") << 2 << 2 << QStringLiteral("收获方申诉");
    }
    void stateText()
    {
        QFETCH(int, theState);
        QFETCH(int, reportAndComplain);
        QFETCH(QString, text);
        TestEnvironment env;
        // The cell is built with its reuse identifier and resized to card size before it is
        // filled.
        HasTakenoverOrderCell cell(QStringLiteral("HasTakenoverOrderCell"));
        cell.resize(375, 145);
        cell.showContentValueWithModel(makeOrder(theState, reportAndComplain, QStringLiteral("谢谢"), 60));
        QCOMPARE(cell.stateLabel()->text(), text);
        // The static stateText returns an empty string for 0 and for 10, which are outside the
        // known states.
        QCOMPARE(HasTakenoverOrderCell::stateText(0), QString());
        QCOMPARE(HasTakenoverOrderCell::stateText(10), QString());
    }

    void cardTexts_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<QString>("signatureShown");
        QTest::addColumn<QString>("countdown");
        // 100 h 5 s reads 100:00:05 and 59.9 s reads 00:00:59, while -10 s stops at 00:00:00. A
        // null signature and an empty one both show the placeholder.
        QTest::newRow("signed") << QStringLiteral("急需接管") << 100 * 3600.0 + 5 << QStringLiteral("急需接管")
                                << QStringLiteral("100:00:05");
        QTest::newRow("no signature") << QString() << 59.9 << QStringLiteral("未填写个性签名") << QStringLiteral("00:00:59");
        QTest::newRow("empty signature") << QString(QLatin1String("")) << -10.0 << QStringLiteral("未填写个性签名")
                                         << QStringLiteral("00:00:00");
    }
    void cardTexts()
    {
        QFETCH(QString, signature);
        QFETCH(double, secondsLeft);
        QFETCH(QString, signatureShown);
        QFETCH(QString, countdown);
        TestEnvironment env;
        CanTakeoverOrderCell cell(QStringLiteral("CanTakeoverOrderCell"));
        cell.resize(375, 145);
        cell.showContentValueWithModel(makeOrder(1, 0, signature, secondsLeft));
        QCOMPARE(cell.signatureLabel()->text(), signatureShown);
        // The name and login code are each wrapped in U+2068/U+2069 isolate marks.
        QCOMPARE(cell.nameLabel()->text(), QStringLiteral("\u2068林静\u2069(\u2068D40003\u2069)"));
        // The phone number is grouped 3-4-4.
        QCOMPARE(cell.phoneLabel()->text(), QStringLiteral("135-0000-3333"));
        QCOMPARE(cell.payAcountLabel()->text(), QStringLiteral("600"));
        QCOMPARE(cell.restTimeLabel()->text(), countdown);
        // The account tab's tick moves it on.
        env.advanceSeconds(1);
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NOTIFICATION_TIME_CELL"));
        // Only the long deadline is checked, where one tick turns 100:00:05 into 100:00:04.
        if (secondsLeft > 60)
            QCOMPARE(cell.restTimeLabel()->text(), QStringLiteral("100:00:04"));
        // The market's tick is not theirs.
        env.advanceSeconds(1);
        // The clock moves another second, but a FREEMARKET_TIME_CELL post must leave this card's
        // text as it was.
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("FREEMARKET_TIME_CELL"));
        if (secondsLeft > 60)
            QCOMPARE(cell.restTimeLabel()->text(), QStringLiteral("100:00:04"));
        QVERIFY(cell.takeoverButton()->isEnabled());
    }

    // An amount wider than its label and a countdown to an absurd deadline stay inside the
    // room the card gives them and end in "…", instead of being cut or running over.
    void cardLabelsStayInTheirRoom_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("amountRoom");
        // amountRoom is the widest the amount label may be on each card.
        QTest::newRow("can take over") << QStringLiteral("can") << 85;
        QTest::newRow("taken over") << QStringLiteral("has") << 85;
        QTest::newRow("free market") << QStringLiteral("market") << 90;
    }
    void cardLabelsStayInTheirRoom()
    {
        QFETCH(QString, kind);
        QFETCH(int, amountRoom);
        TestEnvironment env;
        auto order = makeOrder(1, 0, QStringLiteral("谢谢"), 60);
        // The amount shows with no decimals as "123456789012".
        order->theCount = 123456789012.0;
        order->timeoutDatetime = QStringLiteral("253402300799000"); // the farthest deadline a date holds
        std::unique_ptr<TableViewCell> cell;
        QLabel *amount = nullptr;
        QLabel *countdown = nullptr;
        QWidget *rightControl = nullptr;
        // Each branch builds its cell, keeps ownership in the unique_ptr and picks the card's
        // right-hand control: the takeover button, or the detail button on the taken-over card.
        if (kind == QLatin1String("market")) {
            auto *market = new FreeMarketCell(QStringLiteral("cell"));
            cell.reset(market);
            market->resize(375, 140);
            market->showContentValueWithModel(order);
            amount = market->payAcountLabel();
            countdown = market->restTimeLabel();
            rightControl = market->takeoverButton();
        } else if (kind == QLatin1String("can")) {
            auto *can = new CanTakeoverOrderCell(QStringLiteral("CanTakeoverOrderCell"));
            cell.reset(can);
            can->resize(375, 145);
            can->showContentValueWithModel(order);
            amount = can->payAcountLabel();
            countdown = can->restTimeLabel();
            rightControl = can->takeoverButton();
        } else {
            auto *has = new HasTakenoverOrderCell(QStringLiteral("HasTakenoverOrderCell"));
            cell.reset(has);
            has->resize(375, 145);
            has->showContentValueWithModel(order);
            amount = has->payAcountLabel();
            countdown = has->restTimeLabel();
            rightControl = has->detailButton();
        }
        QCOMPARE(amount->text(), QStringLiteral("123456789012"));
        QVERIFY(amount->width() <= amountRoom);
        // The countdown must overlap neither the amount nor the right-hand control.
        QVERIFY(!countdown->geometry().intersects(amount->geometry()));
        QVERIFY(!countdown->geometry().intersects(rightControl->geometry()));

        QVERIFY2(countdown->text().startsWith(QStringLiteral("69890301:")), qPrintable(countdown->text()));

        // The amount shows its start and "…", the countdown all of it or its start and "…":
        // never a middle cut from both ends.
        for (QLabel *label : {amount, countdown}) {
            // Each label must be a Label so it can report the lines it lays out for its contents
            // width.
            auto *shown = qobject_cast<Label *>(label);
            QVERIFY2(shown, qPrintable(label->objectName()));
            const QStringList lines = shown->linesForWidth(shown->contentsRect().width());
            QCOMPARE(lines.size(), 1);
            // A countdown that fits whole is accepted. Otherwise the single line must end in
            // U+2026, and what comes before it must be a prefix of the full text.
            if (label == countdown && lines.first() == label->text())
                continue;
            QVERIFY2(lines.first().endsWith(QChar(0x2026)), qPrintable(lines.first()));
            QVERIFY(label->text().startsWith(lines.first().chopped(1)));
        }
    }

    // Without a delegate, or with one that answers nothing, taps do nothing.
    void tapsWithoutADelegateDoNothing()
    {
        TestEnvironment env;
        // A default-constructed delegate serves as the one that answers nothing. Both taps are
        // made before and after it is set, and the order model must still be there afterwards.
        CanTakeoverOrderCellDelegate silent;
        CanTakeoverOrderCell cell(QStringLiteral("CanTakeoverOrderCell"));
        cell.showContentValueWithModel(makeOrder(1, 0, {}, 60));
        cell.takeoverDidOnlick();
        cell.dialTelephoneClick();
        cell.setDelegate(&silent);
        cell.takeoverDidOnlick();
        cell.dialTelephoneClick();
        QVERIFY(cell.orderModel());
    }
};

REGISTER_TEST(TakeoverCellsTest);
#include "TakeoverCellsTest.moc"
