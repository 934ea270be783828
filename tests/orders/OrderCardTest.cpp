/*
 * Checks the payout and harvest order cards and the wallet summary header directly, with no screen
 * stack or network. Each test builds a cell or header, feeds it a model made from JSON, and reads
 * back label texts, widths and heights. A DetailRecorder acts as the delegate, so button clicks
 * can be checked as "name:index" entries. The test environment's fixed clock drives the
 * countdowns, and ticks are delivered by posting the header's notification by hand.
 */
#include "DetailRecorder.h"
#include "InkPicture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/KXString.h"
#include "orders/CMButton.h"
#include "orders/HarvestDetailCell.h"
#include "orders/InteractiveButtonView.h"
#include "orders/PHStateImageView.h"
#include "orders/PayDetailCell.h"
#include "orders/PayHarvestHeadView.h"
#include "orders/WalletPayoutList.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// One order with fixed people, accounts and amount; only the state, dispute, evaluated and
// taken-over codes vary, and they are passed through as given.
QJsonObject order(int theState, int dispute, int evaluated, int takenOver)
{
    return QJsonObject{{"tableId", "OD1"},
                       {"memberId", "20001"},
                       {"realName", "李娜"},
                       {"loginCode", "B20001"},
                       {"phoneNumber", "13900001111"},
                       {"alipay", "lina@example.com"},
                       {"bank", "中国建设银行"},
                       {"bankBranchName", "上海浦东支行"},
                       {"cardNumber", "6217000011112222333"},
                       {"theCount", 3000},
                       {"flowNumber", "D1"},
                       {"personalSignature", "收到即批"},
                       {"recommemderName", "周强"},
                       {"recommemderLoginCode", "A10000"},
                       {"recommemderPhone", "13700007777"},
                       {"theState", theState},
                       {"reportAndComplain", dispute},
                       {"isEvaluated", evaluated},
                       {"isTakingOver", takenOver}};
}

// Name labels start 10 past this edge, at x 58, or 33 further, at 91, on a taken-over harvest
// card.
constexpr int kHeadRight = 8 + 40; // the head image's right edge in the card

} // namespace

class OrderCardTest final : public QObject
{
    Q_OBJECT
private:
    // Fresh per test; its fixed clock is what the header countdowns are measured against, and
    // advanceSeconds moves it.
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // Each row gives the order codes and what both card kinds must show: the state mark's width,
    // the evaluate caption, whether the first split line is dashed (highlighted), the action row's
    // height and the state badge text.
    void cardFollowsTheOrder_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::addColumn<int>("theState");
        QTest::addColumn<int>("dispute");
        QTest::addColumn<int>("evaluated");
        QTest::addColumn<int>("takenOver");
        QTest::addColumn<int>("markWidth");
        QTest::addColumn<QString>("caption");   // evaluate caption the row was given
        QTest::addColumn<bool>("dashed");
        QTest::addColumn<int>("actionHeight");
        QTest::addColumn<QString>("badge");
        // Every state row is added twice, prefixed payout or harvest, and expects the same results
        // from both cards.
        for (bool payout : {true, false}) {
            const char *side = payout ? "payout" : "harvest";
            QTest::addRow("%s waiting", side) << payout << 1 << 0 << 1 << 0 << 0 << "" << false << 44 << "等待确定";
            // Of the rows here, only the cancelled state drops the action row to 0 and dashes the
            // split line.
            QTest::addRow("%s cancelled", side) << payout << 4 << 0 << 1 << 0 << 0 << "" << true << 0 << "订单取消";
            QTest::addRow("%s customer service", side) << payout << 5 << 0 << 1 << 0 << 12 << "" << false << 44 << "客服处理中";
            QTest::addRow("%s done, evaluated", side) << payout << 3 << 0 << 1 << 0 << 12 << "已评价" << false << 44 << "订单完成";
            QTest::addRow("%s done", side) << payout << 3 << 0 << 0 << 0 << 12 << "评价" << false << 44 << "订单完成";
            QTest::addRow("%s approval", side) << payout << 2 << 0 << 0 << 0 << 12 << "评价" << false << 44 << "等待批准";
            // A nonzero dispute code changes the badge: state 2 shows a report badge here instead
            // of the approval one.
            QTest::addRow("%s reported, evaluated", side) << payout << 2 << 1 << 1 << 0 << 12 << "已评价" << false << 44 << "分享方举报";
            QTest::addRow("%s unknown code", side) << payout << 7 << 3 << 0 << 0 << 12 << "评价" << false << 44 << "收获方举报";
        }
        // A taken-over harvest order with isEvaluated 1; its evaluate button is expected to be 0
        // wide.
        QTest::newRow("harvest taken over") << false << 2 << 0 << 1 << 1 << 12 << "已评价" << false << 44 << "等待批准";
    }
    void cardFollowsTheOrder()
    {
        QFETCH(bool, payout);
        QFETCH(int, theState);
        QFETCH(int, dispute);
        QFETCH(int, evaluated);
        QFETCH(int, takenOver);
        QFETCH(int, markWidth);
        QFETCH(QString, caption);
        QFETCH(bool, dashed);
        QFETCH(int, actionHeight);
        QFETCH(QString, badge);
        DetailRecorder recorder;
        std::unique_ptr<OrderCardCell> cell;
        const QJsonObject json = order(theState, dispute, evaluated, takenOver);
        if (payout) {
            auto *pay = new PayDetailCell(QStringLiteral("cell"));
            // Card heights differ by exactly the 44-high action row: 265 or 221 for payout, 186 or
            // 142 for harvest.
            pay->resize(375, actionHeight ? 265 : 221);
            pay->showContentWithOrderDetailModel(OrderDivisionForPayoutListModel(json), &recorder, 2);
            cell.reset(pay);
            // Payout shows the amount with a minus sign, harvest with a plus.
            QCOMPARE(pay->moneyLabel()->text(), QStringLiteral("-3000"));
        } else {
            auto *harvest = new HarvestDetailCell(QStringLiteral("cell"));
            harvest->resize(375, actionHeight ? 186 : 142);
            harvest->showContentWithOrderDetailModel(OrderDivisionForHarvestListModel(json), &recorder, 2);
            cell.reset(harvest);
            QCOMPARE(harvest->moneyLabel()->text(), QStringLiteral("+3000"));
            QCOMPARE(harvest->takeoverWidth(), takenOver ? 30 : 0);
            QCOMPARE(harvest->nameLabel()->x(), kHeadRight + 10 + (takenOver ? 33 : 0));
        }
        QCOMPARE(cell->submitImageWidth(), markWidth);
        QCOMPARE(cell->submitImageView()->width(), markWidth);
        QCOMPARE(cell->buttonView()->evaluateTitle(), caption);
        QCOMPARE(cell->splitLine1ImageView()->isHighlighted(), dashed);
        QCOMPARE(cell->actionRowHeight(), actionHeight);
        QCOMPARE(cell->buttonView()->height(), actionHeight);
        QCOMPARE(cell->stateImageView()->stateLabel()->text(), badge);
        // The row index passed to the cell is kept on the button view.
        QCOMPARE(cell->buttonView()->index(), 2);
        // A taken-over order offers no evaluation, whatever its state.
        if (takenOver)
            QCOMPARE(cell->buttonView()->evaluateButton()->width(), 0);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("\u2068李娜\u2069(\u2068B20001\u2069)"));
        QCOMPARE(cell->userPhoneLabel()->text(), QStringLiteral("139-0000-1111"));
        QCOMPARE(cell->parentName()->text(), QStringLiteral("\u2068周强\u2069(\u2068A10000\u2069)"));
    }

    // Incoming text is shown as plain text, so markup appears literally. A missing login code
    // leaves empty parentheses, a missing recommender name leaves only the bracketed code, and a
    // missing signature shows a placeholder. An amount of 2999.6 shows as 3000, and the 19-digit
    // card number is grouped in fours.
    void outsideTextsShowAsTheyCame()
    {
        DetailRecorder recorder;
        PayDetailCell cell(QStringLiteral("cell"));
        cell.resize(375, 265);
        QJsonObject json = order(2, 0, 0, 0);
        json.insert("realName", "<b>x</b>");
        json.remove("loginCode");
        json.remove("recommemderName");
        json.remove("personalSignature");
        json.insert("theCount", 2999.6);
        cell.showContentWithOrderDetailModel(OrderDivisionForPayoutListModel(json), &recorder, 0);
        QCOMPARE(cell.nameLabel()->text(), QStringLiteral("\u2068<b>x</b>\u2069()"));
        QCOMPARE(cell.nameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(cell.parentName()->text(), QStringLiteral("(\u2068A10000\u2069)"));
        QCOMPARE(cell.signatureLabel()->text(), QStringLiteral("未填写个性签名"));
        QCOMPARE(cell.moneyLabel()->text(), QStringLiteral("-3000"));
        QCOMPARE(cell.bankNumber()->text(), QStringLiteral("6217-0000-1111-2222-333"));
        // A long name stops 85 points before the card's right edge.
        json.insert("realName", QString(60, QChar(0x674E)));
        cell.showContentWithOrderDetailModel(OrderDivisionForPayoutListModel(json), &recorder, 0);
        QVERIFY(cell.nameLabel()->geometry().right() < cell.cardView()->width() - 85);
    }

    // A name in a script no font on this machine draws stands beside its code as wide as it
    // is drawn: the code stays whole, and the ink right of the name's measured end is the
    // code's alone (no box of the name over its "(").
    void nameWithoutAFontLeavesTheCodeWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Devanagari") << QStringLiteral("\u0930\u093E\u092E \u0936\u0930\u094D\u092E\u093E");
        QTest::newRow("Tamil") << QStringLiteral("\u0BAE\u0BC1\u0BB0\u0BC1\u0B95\u0BA9\u0BCD");
        QTest::newRow("Chinese") << QStringLiteral("陈晨");
    }
    void nameWithoutAFontLeavesTheCodeWhole()
    {
        QFETCH(QString, name);
        DetailRecorder recorder;
        PayDetailCell cell(QStringLiteral("cell"));
        cell.resize(375, 265);
        QJsonObject json = order(2, 0, 0, 0);
        json.insert("realName", name);
        json.insert("loginCode", "B20002");
        cell.showContentWithOrderDetailModel(OrderDivisionForPayoutListModel(json), &recorder, 0);
        auto *label = qobject_cast<Label *>(cell.nameLabel());
        QVERIFY(label);
        // Laid out at the label's own content width, the text must fit on a single line that ends
        // in the bracketed code.
        const QStringList lines = label->linesForWidth(label->contentsRect().width());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(QStringLiteral("(\u2068B20002\u2069)")), qPrintable(lines.first()));

        // Marks where the name ends as drawn, with its isolate marks, in the label's font; the ink
        // to the right of this x is compared with a label that holds only the code.
        const double nameEnd = Label::lineWidth(KXString::isolated(name), label->font());
        Label code(QStringLiteral("(\u2068B20002\u2069)"));
        code.setFont(label->font());
        code.resize(label->size());
        // An empty string means the two inks match; otherwise it describes the difference and
        // becomes the failure message.
        const QString differs = InkPicture::inkBesideDiffers(label, nameEnd, &code);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // Pay-card buttons report through the harvest-prefixed and copy callbacks, and harvest-card
    // buttons through the pay-prefixed ones, each with the row index given to the cell.
    void buttonsReportTheRowIndex()
    {
        DetailRecorder recorder;
        PayDetailCell pay(QStringLiteral("cell"));
        pay.resize(375, 265);
        pay.showContentWithOrderDetailModel(OrderDivisionForPayoutListModel(order(1, 0, 0, 0)), &recorder, 3);
        for (QPushButton *button : {pay.phoneDialButton(), pay.parentDialButton(), pay.alipayCopyButton(), pay.bankCopyButton()})
            button->click();
        QCOMPARE(recorder.calls, (QStringList{"harvestPhone:3", "harvestParentPhone:3", "copyAlipay:3", "copyBank:3"}));

        recorder.calls.clear();
        HarvestDetailCell harvest(QStringLiteral("cell"));
        harvest.resize(375, 186);
        harvest.showContentWithOrderDetailModel(OrderDivisionForHarvestListModel(order(2, 0, 0, 0)), &recorder, 5);
        harvest.phoneDialButton()->click();
        harvest.parentDialButton()->click();
        QCOMPARE(recorder.calls, (QStringList{"payPhone:5", "payParentPhone:5"}));
    }

    // A cell reused for another order must reset what the earlier order set: the taken-over mark,
    // the name offset, the evaluate button, the index and the chat badge.
    void aReusedCellKeepsNothingOfTheTakenOverOrder()
    {
        DetailRecorder recorder;
        HarvestDetailCell cell(QStringLiteral("cell"));
        cell.resize(375, 186);
        cell.showContentWithOrderDetailModel(OrderDivisionForHarvestListModel(order(2, 0, 1, 1)), &recorder, 0);
        // A chat count of 4 is set so the later cancelled order can be seen to clear it.
        cell.updateConversationBadgeValue(4);
        QCOMPARE(cell.takeoverImageView()->width(), 30);
        cell.showContentWithOrderDetailModel(OrderDivisionForHarvestListModel(order(3, 0, 1, 0)), &recorder, 1);
        QCOMPARE(cell.takeoverWidth(), 0);
        QVERIFY(!cell.takeoverImageView()->isVisibleTo(&cell));
        QCOMPARE(cell.nameLabel()->x(), kHeadRight + 10);
        // The evaluate button returns to full width once the order is no longer taken over.
        QCOMPARE(cell.buttonView()->evaluateButton()->width(), InteractiveButtonView::kButtonWidth);
        QCOMPARE(cell.buttonView()->evaluateButton()->title(), QStringLiteral("已评价"));
        QCOMPARE(cell.buttonView()->index(), 1);
        // A cancelled order drops the chat count the cell showed before.
        cell.showContentWithOrderDetailModel(OrderDivisionForHarvestListModel(order(4, 0, 0, 0)), &recorder, 2);
        QCOMPARE(cell.buttonView()->conversationButton()->badgeNumber(), 0);
    }

    // The summary header against the test's fixed clock.
    void headerCountdown_data()
    {
        QTest::addColumn<QString>("timeout");  // null: key missing
        QTest::addColumn<QString>("text");
        // Deadlines are set relative to the environment's fixed now. A deadline 59.9 s ahead shows
        // 00:00:59 because partial seconds are dropped, hours past 99 keep all their digits, and
        // past, missing or non-numeric deadlines show zeros.
        const qint64 now = TestEnvironment::defaultNow().toMSecsSinceEpoch();
        QTest::newRow("past") << QString::number(now - 5000) << "00:00:00";
        QTest::newRow("59.9 s") << QString::number(now + 59900) << "00:00:59";
        QTest::newRow("123:04:05") << QString::number(now + (123 * 3600 + 4 * 60 + 5) * qint64(1000)) << "123:04:05";
        QTest::newRow("missing") << QString() << "00:00:00";
        QTest::newRow("not a number") << "abc" << "00:00:00";
    }
    void headerCountdown()
    {
        QFETCH(QString, timeout);
        QFETCH(QString, text);
        PayHarvestHeadView header(QColor(78, 198, 120));
        header.resize(375, 85);
        // 1500.4 of 3000 shows as 1500/3000, with progress 0.5.
        QJsonObject json{{"finishedCount", 1500.4}, {"theCount", 3000}, {"theState", 3}};
        if (!timeout.isNull())
            json.insert("timeoutDatetime", timeout);
        const WalletPayoutList record(json);
        header.updateContentWithWalletHarvest(&record);
        QCOMPARE(header.timeLabel()->text(), text);
        QCOMPARE(header.moneyLabel()->text(), QStringLiteral("1500/3000"));
        QVERIFY(qAbs(header.theProgressView()->progress() - 0.5f) < 0.001f);
        // Ticks redraw from the clock; a past deadline never goes negative.
        m_env->advanceSeconds(1);
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NOTIFICATION_TIME_DETAIL_HEAD"));
        if (text == QLatin1String("00:00:59"))
            QCOMPARE(header.timeLabel()->text(), QStringLiteral("00:00:58"));
        else if (text == QLatin1String("123:04:05"))
            QCOMPARE(header.timeLabel()->text(), QStringLiteral("123:04:04"));
        else
            QCOMPARE(header.timeLabel()->text(), QStringLiteral("00:00:00"));
    }

    // A running request shows 10 s left; updating it to state 4 shows the finished text and stops
    // observing ticks, so a posted tick leaves the label alone.
    void headerOfAFinishedRequestStopsTicking()
    {
        PayHarvestHeadView header(QColor(34, 174, 255));
        header.resize(375, 85);
        const qint64 now = TestEnvironment::defaultNow().toMSecsSinceEpoch();
        const WalletPayoutList running(QJsonObject{{"finishedCount", 10}, {"theCount", 20}, {"theState", 3},
                                                   {"timeoutDatetime", QString::number(now + 10000)}});
        header.updateContentWithWalletHarvest(&running);
        QCOMPARE(header.timeLabel()->text(), QStringLiteral("00:00:10"));
        const WalletPayoutList finished(QJsonObject{{"finishedCount", 20}, {"theCount", 20}, {"theState", 4}});
        header.updateContentWithWalletHarvest(&finished);
        QCOMPARE(header.timeLabel()->text(), QStringLiteral("已完成"));
        QVERIFY(!header.isObservingTick());
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NOTIFICATION_TIME_DETAIL_HEAD"));
        QCOMPARE(header.timeLabel()->text(), QStringLiteral("已完成"));
        // Nothing given changes nothing.
        header.updateContentWithWalletHarvest(nullptr);
        QCOMPARE(header.moneyLabel()->text(), QStringLiteral("20/20"));
    }

    void headerProgressStaysWithinBounds_data()
    {
        QTest::addColumn<double>("finished");
        QTest::addColumn<double>("total");
        QTest::addColumn<float>("progress");
        QTest::addColumn<QString>("money");
        // Progress is held within 0..1: a zero total gives 0 rather than a division by zero, 4000
        // of 3000 gives 1, and a negative count gives 0, while the money text shows the raw
        // values.
        QTest::newRow("total 0") << 0.0 << 0.0 << 0.0f << "0/0";
        QTest::newRow("finished of total 0") << 5.0 << 0.0 << 0.0f << "5/0";
        QTest::newRow("over") << 4000.0 << 3000.0 << 1.0f << "4000/3000";
        QTest::newRow("negative") << -5.0 << 3000.0 << 0.0f << "-5/3000";
    }
    void headerProgressStaysWithinBounds()
    {
        QFETCH(double, finished);
        QFETCH(double, total);
        QFETCH(float, progress);
        QFETCH(QString, money);
        PayHarvestHeadView header(QColor(78, 198, 120));
        const WalletPayoutList record(QJsonObject{{"finishedCount", finished}, {"theCount", total}, {"theState", 3}});
        header.updateContentWithWalletHarvest(&record);
        QCOMPARE(header.theProgressView()->progress(), progress);
        QCOMPARE(header.moneyLabel()->text(), money);
    }
};

// Registers the class with the shared test runner; the moc include follows because Q_OBJECT is
// declared in this .cpp file.
REGISTER_TEST(OrderCardTest);
#include "OrderCardTest.moc"
