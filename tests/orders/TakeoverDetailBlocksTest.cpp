/*
 * Tests the take-over order detail end to end. They check the display state derived from the state
 * and dispute codes, the mapping of the service reply, and the form the request sends to a fake
 * service. They also check the time-left and date texts that several screens share, and the texts,
 * layout and taps of the order block, the receiver block and the banner. Each slot gets a fresh
 * TestEnvironment from init and loses it in cleanup. Deadlines are built from
 * TestEnvironment::defaultNow, so the expected texts assume the app's clock starts at that instant
 * in each new environment.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "network/OrderDivisionForTakingOverDetail.h"
#include "orders/OrderDetailHeaderView.h"
#include "orders/OrderDivisionForTakingOverDetailAPI.h"
#include "orders/OrderDivisionForTakingOverDetailModel.h"
#include "orders/TakeoverDetailHeaderView.h"
#include "orders/TakeoverDetailHeaderViewDelegate.h"
#include "orders/TakeoverHarvestDetialView.h"
#include "orders/TakeoverHarvestDetialViewDelegate.h"
#include "orders/OrderTime.h"
#include "orders/TakeoverOrderDetailView.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "session/MemberManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Records the blocks' taps as "method:argument" (a null argument as "null").
class TapRecorder final : public QObject, public TakeoverDetailHeaderViewDelegate, public TakeoverHarvestDetialViewDelegate
{
public:
    // Taps are appended in the order they arrive; tests clear the list between phases so each
    // comparison sees only its own taps.
    QStringList calls;

    // This tap carries no argument, so it is recorded by name alone.
    void checkOrderDetail() override { calls << QStringLiteral("checkOrderDetail"); }
    void dialTelephone(const QString &n) override { note("dialTelephone", n); }
    void dialParentTelephone(const QString &n) override { note("dialParentTelephone", n); }
    void copyAlipayNumber(const QString &n) override { note("copyAlipayNumber", n); }
    void copyBankNumber(const QString &n) override { note("copyBankNumber", n); }

private:
    // A null value is written as "null", while an empty one leaves nothing after the colon, so
    // tests can tell an absent stored value from an empty one.
    void note(const char *name, const QString &value)
    {
        calls << QStringLiteral("%1:%2").arg(QLatin1String(name), value.isNull() ? QStringLiteral("null") : value);
    }
};

// Carries every key the detail reply has, with counts and codes as JSON numbers and millisecond
// times as text. With theState 1 and reportAndComplain 0 its display state is 1 by the payState
// table. Tests copy it and change single fields.
QJsonObject fullOrder()
{
    return QJsonObject{{"tableId", "OD7002"},
                       {"flowNumber", "D20261213702"},
                       {"headImagePath", ""},
                       {"realName", "高远"},
                       {"theName", "远方"},
                       {"loginCode", "D40002"},
                       {"phoneNumber", "13500002222"},
                       {"alipay", "gaoyuan@example.com"},
                       {"bank", "中国建设银行"},
                       {"bankBranchName", "武汉江汉支行"},
                       {"cardNumber", "6217000099887766001"},
                       {"reportAndComplain", 0},
                       {"isEvaluated", 1},
                       {"theState", 1},
                       {"theCount", 2000},
                       {"memberId", "M40002"},
                       {"applyDatetime", "1765677659999"},
                       {"createDatetime", "1765680000000"},
                       {"timeoutDatetime", "1765688400000"},
                       {"personalSignature", "言出必行"},
                       {"recommemderName", "周强"},
                       {"recommemderLoginCode", "A10000"},
                       {"recommemderPhone", "13700007777"}};
}

// The default instant in milliseconds, used to place deadlines relative to the clock a fresh
// environment starts with.
qint64 nowMs()
{
    return TestEnvironment::defaultNow().toMSecsSinceEpoch();
}

} // namespace

class TakeoverDetailBlocksTest final : public QObject
{
    Q_OBJECT
private:
    // Created anew for each slot, so a clock advanced in one slot never reaches the next.
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    // Runs before every slot, including each data row.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // The display state over every state code and dispute code: a kept state code wins,
    // any other falls to the dispute code.
    void payState_data()
    {
        // For state codes 1, 3, 4 and 5 the expected value is the code itself, whatever the
        // dispute. For 0, 2, 6 and -1 it follows the dispute only: 0→2, 1→6, 2→9, 3→7, 4→8, 5→7.
        // For example, state 6 with dispute 4 gives 8.
        QTest::addColumn<int>("theState");
        QTest::addColumn<int>("reportAndComplain");
        QTest::addColumn<quint64>("expected");
        // Codes 6 and -1 lie outside the kept set and check that unknown codes, negatives
        // included, fall through like 0 and 2.
        const int states[] = {0, 1, 2, 3, 4, 5, 6, -1};
        // Rows: the state codes above; columns: reportAndComplain 0 to 5.
        const quint64 table[8][6] = {
            {2, 6, 9, 7, 8, 7}, // 0
            {1, 1, 1, 1, 1, 1}, // 1
            {2, 6, 9, 7, 8, 7}, // 2
            {3, 3, 3, 3, 3, 3}, // 3
            {4, 4, 4, 4, 4, 4}, // 4
            {5, 5, 5, 5, 5, 5}, // 5
            {2, 6, 9, 7, 8, 7}, // 6
            {2, 6, 9, 7, 8, 7}, // -1
        };
        // 8 states times 6 disputes gives 48 rows, each named by its pair.
        for (int s = 0; s < 8; ++s) {
            for (int d = 0; d < 6; ++d)
                QTest::addRow("state %d dispute %d", states[s], d) << states[s] << d << table[s][d];
        }
    }
    void payState()
    {
        QFETCH(int, theState);
        QFETCH(int, reportAndComplain);
        QFETCH(quint64, expected);
        OrderDivisionForTakingOverDetail order;
        order.theState = theState;
        order.reportAndComplain = reportAndComplain;
        // payState is read as a method from the two codes and is not a stored field.
        QCOMPARE(order.payState(), expected);
        // Computed on every read from the stored codes.
        order.theState = 3;
        // After the first read, theState is changed to a kept code, and the result follows it
        // whatever the dispute. This shows no earlier result is cached.
        QCOMPARE(order.payState(), quint64(3));
    }

    // The reply under "orderDivision"; texts where numbers belong, numbers where texts belong,
    // missing keys and a sent "payState" that is never taken.
    void mapping()
    {
        QJsonObject order = fullOrder();
        // A count sent as text must still parse to the number 3000.
        order.insert("theCount", "3000");
        // A state sent as text "5" must become the integer 5 and so drive payState to 5.
        order.insert("theState", "5");
        // A time sent as a JSON number must come back as the digit text with no decimal point or
        // exponent.
        order.insert("applyDatetime", 1765677659999.0);
        // The sent payState of 9 differs from the 5 the codes give, so the result proves the value
        // is derived and the key ignored.
        order.insert("payState", 9);
        // A missing key must leave the text null rather than empty.
        order.remove("personalSignature");
        const OrderDivisionForTakingOverDetailModel model(
            QJsonObject{{"result", "success"}, {"info", "ok"}, {"orderDivision", order}});
        QVERIFY(model.isValid());
        QCOMPARE(model.info, QStringLiteral("ok"));
        QVERIFY(model.orderDivision);
        const OrderDivisionForTakingOverDetail &o = *model.orderDivision;
        QCOMPARE(o.theCount, 3000.0);
        QCOMPARE(o.theState, 5);
        QCOMPARE(o.payState(), quint64(5));
        QCOMPARE(o.applyDatetime, QStringLiteral("1765677659999"));
        QVERIFY(o.personalSignature.isNull());
        QCOMPARE(o.theName, QStringLiteral("远方"));
        QCOMPARE(o.isEvaluated, 1);
        QCOMPARE(o.memberId, QStringLiteral("M40002"));
        QCOMPARE(o.recommemderLoginCode, QStringLiteral("A10000"));

        // An order with no keys at all waits for approval; a reply without one has none.
        const OrderDivisionForTakingOverDetailModel bare(QJsonObject{{"result", "success"}, {"orderDivision", QJsonObject{}}});
        QVERIFY(bare.orderDivision);
        QCOMPARE(bare.orderDivision->payState(), quint64(2));
        QCOMPARE(bare.orderDivision->theCount, 0.0);
        // None of these four values is a JSON object, so none may produce an order.
        for (const QJsonValue &missing : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null),
                                          QJsonValue("OD1"), QJsonValue(QJsonArray{fullOrder()})}) {
            QJsonObject reply{{"result", "success"}};
            // Undefined stands for leaving the key out of the reply altogether.
            if (!missing.isUndefined())
                reply.insert("orderDivision", missing);
            QVERIFY(!OrderDivisionForTakingOverDetailModel(reply).orderDivision);
        }
    }

    // The form as the service receives it; a missing order id leaves "p1" out.
    void requestForm_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("with id") << QStringLiteral("OD7002") << QStringList{"interfaceVersion", "p1"};
        // An empty but non-null id is still sent as p1; only a null id is left out.
        QTest::newRow("empty id is sent") << QString(QLatin1String("")) << QStringList{"interfaceVersion", "p1"};
        QTest::newRow("no id") << QString() << QStringList{"interfaceVersion"};
    }
    void requestForm()
    {
        QFETCH(QString, orderId);
        QFETCH(QStringList, keys);
        FakeService service;
        QVERIFY(service.start());
        // Points the API's base address at the fake service for this slot.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
        Member member;
        member.memberId = QStringLiteral("4711");
        // The member's id must reach the request as the memberId field.
        MemberManager::shareInstance()->setMember(member);
        const QString endpoint = QStringLiteral("tuOrderDivisionForTakingOverDetail.tuhtml");
        service.setJsonReply(endpoint, R"({"result":"success","info":""})");
        bool done = false;
        auto *api = new OrderDivisionForTakingOverDetailAPI(orderId);
        // Both success and failure set done, so an error reply ends the wait too. The wait gives
        // up after 5000 ms.
        api->startRequestWithCompletionBlockWithSuccess([&](KXBaseRequest *, const QJsonObject &) { done = true; },
                                                        [&](KXBaseRequest *, const QString &) { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        // The member is cleared before the comparisons so that a failing check does not leave it
        // set for later slots.
        MemberManager::shareInstance()->setMember(nullptr);
        // value(0) gives an empty RecordedRequest when nothing arrived, so the checks fail instead
        // of reading past the list.
        const RecordedRequest sent = service.requestsTo(endpoint).value(0);
        QStringList own;
        // Only interfaceVersion and the p-numbered keys belong to this request. Shared fields such
        // as memberId are left out of the key list, which keeps the order in which they were sent.
        for (const auto &[key, value] : sent.fields) {
            if (key == QLatin1String("interfaceVersion") || QRegularExpression(QStringLiteral("^p[0-9]+$")).match(key).hasMatch())
                own << key;
        }
        QCOMPARE(own, keys);
        QCOMPARE(sent.field("interfaceVersion"), QStringLiteral("20160330"));
        QCOMPARE(sent.field("p1"), orderId);
        QCOMPARE(sent.field("memberId"), QStringLiteral("4711"));
    }

    // Whole hours and minutes to the deadline by the app's clock; seconds are dropped. One
    // rule on every screen: the take-over detail, the order detail and the countdown cells.
    void restTime_data()
    {
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("expected");
        const qint64 now = nowMs();
        // Converts an offset in seconds into a deadline text in milliseconds from the default now.
        auto ms = [now](qint64 offsetSeconds) { return QString::number(now + offsetSeconds * 1000); };
        // Past and present deadlines show the unpadded no-time text.
        QTest::newRow("past") << ms(-3600) << QStringLiteral("0小时0分");
        QTest::newRow("exactly now") << ms(0) << QStringLiteral("0小时0分");
        // Any deadline still ahead shows the padded form, even with no whole minute left. This
        // keeps "under a minute" apart from "none".
        QTest::newRow("59 s ahead") << ms(59) << QStringLiteral("00小时00分");
        QTest::newRow("1 ms ahead") << QString::number(now + 1) << QStringLiteral("00小时00分");
        // Seconds are dropped, not rounded: 2 h 3 min 59 s reads 02小时03分.
        QTest::newRow("2 h 3 min 59 s") << ms(2 * 3600 + 3 * 60 + 59) << QStringLiteral("02小时03分");
        // Hours are not capped at two digits.
        QTest::newRow("100 h 5 min") << ms(100 * 3600 + 5 * 60) << QStringLiteral("100小时05分");
        // A fractional tail is accepted and cut off: 60000.9 ms ahead is one whole minute.
        QTest::newRow("with a fraction") << QString::number(now + 60000) + QStringLiteral(".9") << QStringLiteral("00小时01分");
        // The last second a date can hold (9999-12-31T23:59:59Z), then the first it cannot.
        const qint64 lastSecond = 253402300799;
        // Whole seconds from now to the last second, split below into hours and zero-padded
        // minutes.
        const qint64 left = lastSecond - now / 1000;
        QTest::newRow("last second of year 9999")
            << QString::number(lastSecond * 1000)
            << QStringLiteral("%1小时%2分").arg(left / 3600).arg((left % 3600) / 60, 2, 10, QLatin1Char('0'));
        const QString none = QStringLiteral("0小时0分");
        // From here on, every deadline that is out of range, not numeric, null or empty reads as
        // no time left.
        QTest::newRow("year 10000") << QString::number((lastSecond + 1) * 1000) << none;
        QTest::newRow("30 digits") << QStringLiteral("123456789012345678901234567890") << none;
        QTest::newRow("beyond 64-bit seconds") << QStringLiteral("9e30") << none;
        QTest::newRow("beyond every number") << QStringLiteral("1e400") << none;
        QTest::newRow("inf") << QStringLiteral("inf") << none;
        QTest::newRow("below every date") << QStringLiteral("-123456789012345678901234567890") << none;
        QTest::newRow("missing") << QString() << none;
        QTest::newRow("empty") << QString(QLatin1String("")) << none;
        QTest::newRow("no number") << QStringLiteral("abc") << none;
    }
    void restTime()
    {
        QFETCH(QString, timeout);
        QFETCH(QString, expected);
        // Both views must give the same text for every row.
        QCOMPARE(TakeoverOrderDetailView::restTimeText(timeout), expected);
        QCOMPARE(OrderDetailHeaderView::residualText(timeout), expected);
        // The countdown cells read the same whole seconds.
        const qint64 left = OrderTime::secondsLeft(OrderTime::secondsFromMillisecondText(timeout));
        const QString countdown = OrderTime::countdownText(OrderTime::secondsFromMillisecondText(timeout));
        // hh:mm:ss with each part zero-padded to at least two digits. Hours may run longer, as in
        // the 100-hour row.
        QCOMPARE(countdown, QStringLiteral("%1:%2:%3")
                                .arg(left / 3600, 2, 10, QLatin1Char('0'))
                                .arg((left % 3600) / 60, 2, 10, QLatin1Char('0'))
                                .arg(left % 60, 2, 10, QLatin1Char('0')));
        // With no time left the countdown must read all zeros. Otherwise its hours must match the
        // text's hours: "02小时03分" gives "02", so the countdown must start "02:".
        if (expected == QStringLiteral("0小时0分"))
            QCOMPARE(countdown, QStringLiteral("00:00:00"));
        else
            QVERIFY(countdown.startsWith(expected.section(QStringLiteral("小时"), 0, 0) + QLatin1Char(':')));
    }

    // Dates in the device's time zone (the test's is Asia/Shanghai), whole seconds.
    void dates_data()
    {
        QTest::addColumn<QString>("milliseconds");
        QTest::addColumn<QString>("expected");
        // 2025-12-14 09:59:59.999 +08:00: the remainder does not round up to 10:00.
        QTest::newRow("ending in 999") << QStringLiteral("1765677599999") << QStringLiteral("2025.12.14 09:59");
        // Month and day are not padded, while hours and minutes are.
        QTest::newRow("single-digit month and day") << QStringLiteral("1738371600000") << QStringLiteral("2025.2.1 09:00");
        // A missing or non-numeric time gives an empty text rather than a date.
        QTest::newRow("missing") << QString() << QString();
        QTest::newRow("no number") << QStringLiteral("abc") << QString();
    }
    void dates()
    {
        QFETCH(QString, milliseconds);
        QFETCH(QString, expected);
        QCOMPARE(TakeoverOrderDetailView::dateText(milliseconds), expected);
    }

    // The order block: texts, the amount without decimals or unit, and a time left that
    // stays as computed until the block is filled again.
    void orderBlock()
    {
        TakeoverOrderDetailView block;
        // Full phone width at the block's own preferred height.
        block.resize(375, block.sizeHint().height());
        // 232 is the 32 of the title plus five 40-high lines.
        QCOMPARE(block.sizeHint().height(), 232);
        // Before any order, the number line is empty.
        QVERIFY(block.orderNumberLabel()->text().isEmpty());
        OrderDivisionForTakingOverDetail order(fullOrder());
        // 2999.5 must show as 3000, rounded and without decimals or unit.
        order.theCount = 2999.5;
        // A deadline 3 h 20 min ahead of the starting clock.
        order.timeoutDatetime = QString::number(nowMs() + (3 * 3600 + 20 * 60) * 1000);
        block.showOrderDetailValue(order);
        QCOMPARE(block.orderNumberLabel()->text(), QStringLiteral("D20261213702"));
        QCOMPARE(block.payMoneyLabel()->text(), QStringLiteral("3000"));
        QCOMPARE(block.applyDateLabel()->text(), QStringLiteral("2025.12.14 10:00"));
        QCOMPARE(block.createDateLabel()->text(), QStringLiteral("2025.12.14 10:40"));
        QCOMPARE(block.restTimeLabel()->text(), QStringLiteral("03小时20分"));
        // The clock moves 30 minutes and events run briefly, yet the label keeps its text, so
        // nothing refreshes it on its own.
        m_env->advanceSeconds(30 * 60);
        QTest::qWait(20);
        QCOMPARE(block.restTimeLabel()->text(), QStringLiteral("03小时20分"));
        // Filling the block again recomputes from the moved clock: 3 h 20 min less 30 min gives
        // 02小时50分.
        block.showOrderDetailValue(order);
        QCOMPARE(block.restTimeLabel()->text(), QStringLiteral("02小时50分"));

        // Missing dates leave their lines empty, a missing deadline reads as no time left, as
        // on every other screen; a newer order replaces every value.
        OrderDivisionForTakingOverDetail later;
        // Markup in a server text must show literally.
        later.flowNumber = QStringLiteral("<i>x</i>");
        later.theCount = 3000;
        // A deadline that is not a number reads as no time left.
        later.timeoutDatetime = QStringLiteral("abc");
        block.showOrderDetailValue(later);
        QCOMPARE(block.orderNumberLabel()->text(), QStringLiteral("<i>x</i>"));
        // Plain text format is what keeps the markup from being rendered.
        QCOMPARE(block.orderNumberLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(block.payMoneyLabel()->text(), QStringLiteral("3000"));
        // The new order has no dates, so the lines from the first order must be cleared, not kept.
        QVERIFY(block.applyDateLabel()->text().isEmpty());
        QVERIFY(block.createDateLabel()->text().isEmpty());
        QCOMPARE(block.restTimeLabel()->text(), QStringLiteral("0小时0分"));

        // Five lines of 40 stacked under the title; the amount's line has no hairline.
        const QList<QWidget *> lines = block.lineViews();
        // Line i starts at y 32 + 40·i, so the fifth ends at 232, the block's height. Width 377 -
        // 28 fits a 377-wide box with 14 inset on each side, which puts the left edge at -1 + 14 =
        // 13.
        QCOMPARE(lines.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(lines.at(i)->height(), 40);
            QCOMPARE(lines.at(i)->mapTo(&block, QPoint(0, 0)), QPoint(13, 32 + 40 * i));
            QCOMPARE(lines.at(i)->width(), 377 - 28);
            int hairlines = 0;
            // A hairline is taken to be a non-label direct child 1 high on a line's last row, y 39
            // of 40.
            for (QWidget *child : lines.at(i)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!qobject_cast<QLabel *>(child) && child->height() == 1 && child->y() == 39)
                    ++hairlines;
            }
            // The first four lines have one hairline each; the fifth, the amount, has none.
            QCOMPARE(hairlines, i < 4 ? 1 : 0);
        }
        const QStringList captions = {"订单编号：", "申请日期：", "生成日期", "剩余时间：", "分享数额："};
        // Each line's first direct label child holds its caption, compared exactly as listed.
        for (int i = 0; i < 5; ++i) {
            const auto labels = lines.at(i)->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
            QCOMPARE(labels.value(0)->text(), captions.at(i));
        }
    }

    // The receiver's block: texts, the signature's fallback, server texts as plain text,
    // and taps that pass the stored values, not the grouped texts on show.
    void receiverBlock()
    {
        TapRecorder recorder;
        TakeoverHarvestDetialView block;
        block.resize(375, block.sizeHint().height());
        // The block's own preferred height is 222.
        QCOMPARE(block.sizeHint().height(), 222);
        block.setDelegate(&recorder);
        // Before any order the buttons hand on no text.
        QTest::mouseClick(block.phoneDialButton(), Qt::LeftButton);
        QTest::mouseClick(block.bankCopyButton(), Qt::LeftButton);
        QCOMPARE(recorder.calls, (QStringList{"dialTelephone:null", "copyBankNumber:null"}));
        recorder.calls.clear();

        OrderDivisionForTakingOverDetail order(fullOrder());
        order.realName = QStringLiteral("<i>x</i>");
        // An empty signature, not only a missing one, shows the fallback text.
        order.personalSignature = QString(QLatin1String(""));
        block.showHarvestDetailValue(order);
        // The name and login code each sit between U+2068 and U+2069 isolate marks, joined as
        // name(code). This keeps text direction in one part from spilling into the other.
        QCOMPARE(block.nameLabel()->text(), QStringLiteral("\u2068<i>x</i>\u2069(\u2068D40002\u2069)"));
        QCOMPARE(block.nameLabel()->textFormat(), Qt::PlainText);
        // Phone numbers are grouped 3-4-4 with hyphens.
        QCOMPARE(block.userPhoneLabel()->text(), QStringLiteral("135-0000-2222"));
        QCOMPARE(block.signatureLabel()->text(), QStringLiteral("未填写个性签名"));
        QCOMPARE(block.alipayAccount()->text(), QStringLiteral("gaoyuan@example.com"));
        QCOMPARE(block.bankAddress()->text(), QStringLiteral("武汉江汉支行"));
        QCOMPARE(block.theBankNameLabel()->text(), QStringLiteral("中国建设银行"));
        // The card number is grouped in fours with the rest last: 19 digits give 4-4-4-4-3.
        QCOMPARE(block.bankNumber()->text(), QStringLiteral("6217-0000-9988-7766-001"));
        QCOMPARE(block.parentName()->text(), QStringLiteral("\u2068周强\u2069(\u2068A10000\u2069)"));
        QCOMPARE(block.parentPhone()->text(), QStringLiteral("137-0000-7777"));
        QTest::mouseClick(block.phoneDialButton(), Qt::LeftButton);
        QTest::mouseClick(block.parentDialButton(), Qt::LeftButton);
        QTest::mouseClick(block.alipayCopyButton(), Qt::LeftButton);
        QTest::mouseClick(block.bankCopyButton(), Qt::LeftButton);
        // Taps pass the stored values, ungrouped, not the hyphenated texts on show.
        QCOMPARE(recorder.calls, (QStringList{"dialTelephone:13500002222", "dialParentTelephone:13700007777",
                                              "copyAlipayNumber:gaoyuan@example.com",
                                              "copyBankNumber:6217000099887766001"}));

        // A second order replaces every text and what the taps pass.
        recorder.calls.clear();
        OrderDivisionForTakingOverDetail other;
        other.phoneNumber = QStringLiteral("15900001111");
        other.personalSignature = QStringLiteral("准时");
        block.showHarvestDetailValue(other);
        // Null name and code give bare parentheses, with no isolate marks around empty parts.
        QCOMPARE(block.nameLabel()->text(), QStringLiteral("()"));
        QCOMPARE(block.signatureLabel()->text(), QStringLiteral("准时"));
        QVERIFY(block.alipayAccount()->text().isEmpty());
        QVERIFY(block.bankNumber()->text().isEmpty());
        QTest::mouseClick(block.phoneDialButton(), Qt::LeftButton);
        QTest::mouseClick(block.alipayCopyButton(), Qt::LeftButton);
        QCOMPARE(recorder.calls.value(0), QStringLiteral("dialTelephone:15900001111"));
        // The new order has no account, so the copy tap passes null rather than the first order's
        // value.
        QCOMPARE(recorder.calls.value(1), QStringLiteral("copyAlipayNumber:null"));
    }

    // Long values stop short of their buttons: the account 81 and the card number 59 before
    // the right edge; the block is 222 high with the box 1 point outside on both sides.
    void receiverBlockLayout()
    {
        TakeoverHarvestDetialView block;
        block.resize(375, 222);
        OrderDivisionForTakingOverDetail order(fullOrder());
        // An account and a card number long enough to reach their widest allowed width.
        order.alipay = QString(80, QLatin1Char('a')) + QStringLiteral("@example.com");
        order.cardNumber = QString(60, QLatin1Char('6'));
        block.showHarvestDetailValue(order);
        // The section spans the box, from -1 to 376 in the block.
        auto rightIn = [&](QWidget *w) { return 376 - (w->mapTo(&block, QPoint(0, 0)).x() + w->width()); };
        QCOMPARE(rightIn(block.alipayAccount()), 81);
        QCOMPARE(rightIn(block.bankNumber()), 59);
        const QPoint account = block.alipayAccount()->mapTo(&block, QPoint(0, 0));
        const QPoint copy = block.alipayCopyButton()->mapTo(&block, QPoint(0, 0));
        // The copy button sits 5 right of the account and is 44 wide. The 81 therefore leaves 81 -
        // 5 - 44 = 32 past the button.
        QCOMPARE(copy.x(), account.x() + block.alipayAccount()->width() + 5);
        QCOMPARE(block.alipayCopyButton()->size(), QSize(44, 17));
        // The last line's dial button sits on the referrer's phone; the block ends 10 below it.
        const QPoint dial = block.parentDialButton()->mapTo(&block, QPoint(0, 0));
        const QPoint phone = block.parentPhone()->mapTo(&block, QPoint(0, 0));
        // The dial button starts exactly where the referrer's phone ends, with no gap.
        QCOMPARE(dial.x(), phone.x() + block.parentPhone()->width());
        QCOMPARE(block.parentDialButton()->size(), QSize(66, 14));
        // The lowest child ends on row 221, so the children fill the block to its 222-point
        // height.
        QCOMPARE(block.childrenRect().bottom() + 1, 222);
    }

    // States 1 to 9 with their texts and colours; a cancelled or unknown state puts the
    // banner back to its first look; a tap asks for the order's detail in every look.
    void banner_data()
    {
        QTest::addColumn<quint64>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("textColor");
        QTest::addColumn<QColor>("background");
        // page matches the banner's first background, checked before any state is set.
        const QColor brown(103, 39, 0), yellow(255, 211, 125), green(78, 198, 120), orange(255, 77, 33),
            page(240, 239, 245);
        QTest::newRow("1") << quint64(1) << "等待分享方确定 >" << brown << yellow;
        QTest::newRow("2") << quint64(2) << "等待收获方批准 >" << brown << yellow;
        QTest::newRow("3") << quint64(3) << "订单完成 >" << QColor(Qt::white) << green;
        // The "after 1" rows follow state 1 with a state that has no look of its own. They expect
        // the empty text, black text and page background.
        QTest::newRow("4 after 1") << quint64(4) << "" << QColor(Qt::black) << page;
        QTest::newRow("5") << quint64(5) << "客服处理中，查看凭证 >" << QColor(Qt::white) << orange;
        QTest::newRow("6") << quint64(6) << "分享方举报，查看凭证 >" << QColor(Qt::white) << orange;
        QTest::newRow("7") << quint64(7) << "收获方举报，查看凭证 >" << QColor(Qt::white) << orange;
        QTest::newRow("8") << quint64(8) << "分享方申诉，查看凭证 >" << QColor(Qt::white) << orange;
        QTest::newRow("9") << quint64(9) << "收获方申诉，查看凭证 >" << QColor(Qt::white) << orange;
        QTest::newRow("0 after 1") << quint64(0) << "" << QColor(Qt::black) << page;
        QTest::newRow("10 after 1") << quint64(10) << "" << QColor(Qt::black) << page;
    }
    void banner()
    {
        QFETCH(quint64, state);
        QFETCH(QString, text);
        QFETCH(QColor, textColor);
        QFETCH(QColor, background);
        TapRecorder recorder;
        TakeoverDetailHeaderView banner;
        banner.resize(375, 37);
        banner.setDelegate(&recorder);
        QVERIFY(banner.titleLabel()->text().isEmpty());
        QCOMPARE(banner.backgroundColor(), QColor(240, 239, 245));
        // The banner is set to state 1 first, so the reset rows prove the first look is restored,
        // not merely left in place.
        banner.changeTheState(1);
        banner.changeTheState(state);
        QCOMPARE(banner.titleLabel()->text(), text);
        QCOMPARE(banner.textColor(), textColor);
        QCOMPARE(banner.backgroundColor(), background);
        // The text is centred on both axes, 15 high.
        QCOMPARE(banner.titleLabel()->height(), 15);
        // 11 centres the 15-high text in the 37-high banner: (37 - 15) / 2.
        QCOMPARE(banner.titleLabel()->y(), 11);
        // The 375-wide banner's centre is 187.5, so a difference of 1 is allowed for rounding.
        QVERIFY(qAbs(banner.titleLabel()->geometry().center().x() - 187) <= 1);
        // The check button covers the whole banner, so a tap anywhere asks for the detail.
        QCOMPARE(banner.checkButton()->geometry(), banner.rect());
        // The tap lands in a corner away from the text and must still report, whatever the state.
        QTest::mouseClick(banner.checkButton(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(recorder.calls, QStringList{"checkOrderDetail"});
    }

    // The sample reply maps into an order that can be worked on.
    void sampleReply()
    {
        // SAMPLE_REPLIES_DIR is a macro the build has to define; the file is named after the
        // endpoint.
        QFile file(QDir(QStringLiteral(SAMPLE_REPLIES_DIR)).filePath("tuOrderDivisionForTakingOverDetail.tuhtml.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        // Every {{now±N}} placeholder gets the same fixed millisecond value, whatever its offset,
        // so the sample parses and its times are fixed.
        text.replace(QRegularExpression(QStringLiteral("\\{\\{now[+-][0-9]+\\}\\}")), QStringLiteral("1765677600000"));
        const OrderDivisionForTakingOverDetailModel model(QJsonDocument::fromJson(text.toUtf8()).object());
        QCOMPARE(model.result, QStringLiteral("success"));
        QVERIFY(model.orderDivision);
        // The sample's codes must give display state 1.
        QCOMPARE(model.orderDivision->payState(), quint64(1));
        QVERIFY(!model.orderDivision->tableId.isEmpty());
        QVERIFY(!model.orderDivision->memberId.isEmpty());
    }
};

// Adds this class to the registry that runs the tests. The .moc include below is needed because
// the Q_OBJECT class is declared in this source file.
REGISTER_TEST(TakeoverDetailBlocksTest);
#include "TakeoverDetailBlocksTest.moc"
