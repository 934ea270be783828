/*
 * Checks how order records and list models read reply JSON: the derived display state and its
 * texts, recommender fields, proof-group labels, and how a list key holding something other than
 * an array invalidates a model. Records are built straight from QJsonObject values or reply text,
 * with absent keys made by skipping undefined values. The last test maps the sample reply file
 * kept for each endpoint, after swapping its time and base placeholders for fixed values, and
 * expects valid models with rows.
 */
#include "TestRegistry.h"

#include "network/OrderDisplayState.h"
#include "network/OrderDivision.h"
#include "network/OrderDivisionForHarvestListModel.h"
#include "network/OrderDivisionForPayoutListModel.h"
#include "network/OrderDivisionList.h"
#include "network/ProofList.h"
#include "orders/OrderDivisionDetailModel.h"
#include "orders/OrderDivisionInFreeMarketListModel.h"
#include "orders/OrderDivisionListForHarvestModel.h"
#include "orders/OrderDivisionListForPayoutModel.h"
#include "orders/OrderDivisionListForTakingOverModel.h"
#include "orders/WalletHarvestListForMeModel.h"
#include "orders/WalletPayoutListForMeModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {
// The four display states the order records compute, read from one reply object.
QList<quint64> displayStates(const QJsonObject &json)
{
    // All four record types must agree, so callers can compare against one repeated value.
    QList<quint64> states;
    states << OrderDivision(json).theOrderState() << OrderDivisionForPayoutListModel(json).payState()
           << OrderDivisionForHarvestListModel(json).harvestState() << OrderDivisionList(json).payState();
    return states;
}

// An undefined value leaves the key out, so data rows can express an absent key next to a null
// one.
QJsonObject withKey(QJsonObject json, const QString &key, const QJsonValue &value)
{
    if (!value.isUndefined())
        json.insert(key, value);
    return json;
}
} // namespace

class OrderModelsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // States 1, 3, 4 and 5 show as themselves whatever the dispute code. State 2 or 0 takes its
    // display state from the code: 0 gives 2, 1 gives 6, 2 gives 9, 4 gives 8, and 3 or any other
    // code, negative included, gives 7.
    void displayStateFollowsTheRule_data()
    {
        QTest::addColumn<QJsonValue>("theState");
        QTest::addColumn<QJsonValue>("reportAndComplain");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<QString>("text");
        const QJsonValue absent = QJsonValue(QJsonValue::Undefined);
        for (int kept : {1, 3, 4, 5}) {
            for (int code : {0, 1, 2, 4, 7})
                QTest::addRow("state %d, code %d", kept, code)
                    << QJsonValue(kept) << QJsonValue(code) << quint64(kept) << OrderDisplayState::text(kept);
        }
        // Pairs of dispute code and the display state it yields under state 2 or 0.
        const QList<std::pair<int, quint64>> byCode = {{0, 2}, {1, 6}, {2, 9}, {4, 8}, {3, 7}, {-1, 7}, {5, 7}};
        for (int other : {2, 0}) {
            for (const auto &[code, state] : byCode)
                QTest::addRow("state %d, code %d", other, code)
                    << QJsonValue(other) << QJsonValue(code) << state << OrderDisplayState::text(state);
        }
        // With neither key, or both null, the order reads as state 2, waiting for approval.
        QTest::newRow("neither key") << absent << absent << quint64(2) << QStringLiteral("等待批准");
        QTest::newRow("both null") << QJsonValue() << QJsonValue() << quint64(2) << QStringLiteral("等待批准");
        // Numeric text reads as its number for either key.
        QTest::newRow("state as text") << QJsonValue(QStringLiteral("3")) << QJsonValue(1) << quint64(3)
                                       << QStringLiteral("订单完成");
        QTest::newRow("code as text") << QJsonValue(2) << QJsonValue(QStringLiteral("4")) << quint64(8)
                                      << QStringLiteral("分享方申诉");
        // State 5 ignores the dispute code, even a report.
        QTest::newRow("state 5 beats a report") << QJsonValue(5) << QJsonValue(1) << quint64(5)
                                                << QStringLiteral("客服处理中");
    }
    void displayStateFollowsTheRule()
    {
        QFETCH(QJsonValue, theState);
        QFETCH(QJsonValue, reportAndComplain);
        QFETCH(quint64, state);
        QFETCH(QString, text);
        QJsonObject json = withKey({}, QStringLiteral("theState"), theState);
        json = withKey(json, QStringLiteral("reportAndComplain"), reportAndComplain);
        // All four record types give the same state for the same JSON.
        QCOMPARE(displayStates(json), QList<quint64>(4, state));
        QCOMPARE(OrderDisplayState::text(state), text);

        // A reply key named like the derived field is not read.
        for (const char *derived : {"theOrderState", "payState", "harvestState"})
            json.insert(QLatin1String(derived), 4);
        QCOMPARE(displayStates(json), QList<quint64>(4, state));
    }

    // Texts are indexed by state from 1; 0 and 10 lie outside the nine and give a null string.
    void theNineTexts()
    {
        const QStringList texts = {"等待确定", "等待批准", "订单完成", "订单取消", "客服处理中",
                                   "分享方举报", "收获方举报", "分享方申诉", "收获方申诉"};
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(OrderDisplayState::text(quint64(i + 1)), texts.at(i));
        QVERIFY(OrderDisplayState::text(0).isNull());
        QVERIFY(OrderDisplayState::text(10).isNull());
    }

    // State 2 with code 1 gives 6, and the setters leave it at 6: the state is computed from the
    // stored fields, not stored itself.
    void settingADerivedFieldChangesNothing()
    {
        const QJsonObject json{{"theState", 2}, {"reportAndComplain", 1}};
        OrderDivision order(json);
        OrderDivisionForPayoutListModel payout(json);
        OrderDivisionForHarvestListModel harvest(json);
        OrderDivisionList listed(json);
        order.setTheOrderState(3);
        payout.setPayState(3);
        harvest.setHarvestState(3);
        listed.setPayState(3);
        QCOMPARE(order.theOrderState(), quint64(6));
        QCOMPARE(payout.payState(), quint64(6));
        QCOMPARE(harvest.harvestState(), quint64(6));
        QCOMPARE(listed.payState(), quint64(6));
        // The state follows the stored fields on every read.
        order.reportAndComplain = 2;
        payout.theState = 4;
        // Code 2 under state 2 now gives 9; state 4 ignores the code and shows as 4.
        QCOMPARE(order.theOrderState(), quint64(9));
        QCOMPARE(payout.payState(), quint64(4));
        // Nor is it written back out as a key.
        QVERIFY(!order.toDictionary().contains(QStringLiteral("theOrderState")));
        QVERIFY(!payout.toDictionary().contains(QStringLiteral("payState")));
    }

    // OrderDivision reads name and login code as text that is never null: absent or null both
    // become empty. Its phone field and every list-model field keep null for absent or null input.
    // A number becomes its decimal text in every field.
    void recommenderFields_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("orderReads");
        QTest::addColumn<QString>("listReads");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QStringLiteral("") << QString();
        QTest::newRow("null") << QJsonValue() << QStringLiteral("") << QString();
        QTest::newRow("empty") << QJsonValue(QStringLiteral("")) << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("a name") << QJsonValue(QStringLiteral("李四")) << QStringLiteral("李四")
                                << QStringLiteral("李四");
        QTest::newRow("a number") << QJsonValue(10086) << QStringLiteral("10086") << QStringLiteral("10086");
    }
    void recommenderFields()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, orderReads);
        QFETCH(QString, listReads);
        QJsonObject json;
        for (const char *key : {"recommemderName", "recommemderLoginCode", "recommemderPhone"})
            json = withKey(json, QLatin1String(key), value);

        const OrderDivision order(json);
        QCOMPARE(order.recommemderName(), orderReads);
        // isNull tells an empty string from a null one, which the comparison alone does not.
        QVERIFY(!order.recommemderName().isNull());
        QCOMPARE(order.recommemderLoginCode(), orderReads);
        QVERIFY(!order.recommemderLoginCode().isNull());
        // The phone is kept as it came, absent included.
        QCOMPARE(order.recommemderPhone, listReads);
        QCOMPARE(order.recommemderPhone.isNull(), listReads.isNull());

        const OrderDivisionForPayoutListModel payout(json);
        const OrderDivisionForHarvestListModel harvest(json);
        for (const QString &read : {payout.recommemderName, payout.recommemderLoginCode, payout.recommemderPhone,
                                    harvest.recommemderName, harvest.recommemderLoginCode,
                                    harvest.recommemderPhone}) {
            QCOMPARE(read, listReads);
            QCOMPARE(read.isNull(), listReads.isNull());
        }
    }

    // Labels exist only for types 1 to 5; every other type, negative included, gives a null
    // string.
    void proofGroupLabels_data()
    {
        QTest::addColumn<int>("theType");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("确定分享");
        QTest::newRow("2") << 2 << QStringLiteral("分享方举报");
        QTest::newRow("3") << 3 << QStringLiteral("收获方举报");
        QTest::newRow("4") << 4 << QStringLiteral("分享方申诉");
        QTest::newRow("5") << 5 << QStringLiteral("收获方申诉");
        QTest::newRow("6") << 6 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    void proofGroupLabels()
    {
        QFETCH(int, theType);
        QFETCH(QString, label);
        const ProofList group(QJsonObject{{"theType", theType}});
        QCOMPARE(group.typeLabel(), label);
        QCOMPARE(group.typeLabel().isNull(), label.isNull());
    }

    // Reads a full detail reply as text: count and one proof type arrive as text and still map to
    // a number and a label.
    void orderDetailMapsItsProofGroups()
    {
        // One raw literal per line: moc misreads this one spread over lines.
        const QByteArray reply = R"({"result":"success","info":"","orderDivision":{)"
                                 R"("theState":2,"reportAndComplain":0,"flowNumber":"D1","datetime":"1765000000000",)"
                                 R"("createDatetime":"1765000100000","timeoutDatetime":"1765007200000","theCount":"1500.5",)"
                                 R"("realName":"赵六","loginCode":"B2","phoneNumber":"13900001111","recommemderPhone":"13900002222",)"
                                 R"("proofList":[{"headImagePath":"h.png","realNme":"赵六","loginCode":"B2","phoneNumber":"1",)"
                                 R"("theType":1,"imageList":[{"tableId":"I1","imagePath":"http://img/1.png"},)"
                                 R"({"tableId":"I2","imagePath":"http://img/2.png"}]},)"
                                 R"({"theType":"3"}]}})";
        // Built from the raw reply text rather than a parsed object.
        const OrderDivisionDetailModel model(QString::fromUtf8(reply));
        QVERIFY(model.isValid());
        QCOMPARE(model.result, QStringLiteral("success"));
        QVERIFY(model.orderDivision);
        const OrderDivision &order = *model.orderDivision;
        QCOMPARE(order.theOrderState(), quint64(2));
        // The text 1500.5 becomes the number 1500.5.
        QCOMPARE(order.theCount, 1500.5);
        QCOMPARE(order.timeoutDatetime, QStringLiteral("1765007200000"));
        QCOMPARE(order.proofList.size(), 2);
        QCOMPARE(order.proofList.at(0).realNme, QStringLiteral("赵六"));
        QCOMPARE(order.proofList.at(0).imageList.size(), 2);
        QCOMPARE(order.proofList.at(0).imageList.at(1).imagePath, QStringLiteral("http://img/2.png"));
        // Type 3 given as text maps to the harvester report label, and the group without imageList
        // has no images.
        QCOMPARE(order.proofList.at(1).typeLabel(), QStringLiteral("收获方举报"));
        QVERIFY(order.proofList.at(1).imageList.isEmpty());
        // No recommender name in the reply reads as an empty string, not a null one.
        QCOMPARE(order.recommemderName(), QStringLiteral(""));
    }

    // A list key that holds no list makes the whole model invalid, so a caller can tell a
    // broken reply from an empty one; an absent key is an empty list.
    void aListKeyHoldingNoListInvalidatesTheModel_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("rows");
        // Absent, null and an empty array all give a valid model with no rows.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true << 0;
        QTest::newRow("null") << QJsonValue() << true << 0;
        QTest::newRow("empty list") << QJsonValue(QJsonArray()) << true << 0;
        QTest::newRow("two rows") << QJsonValue(QJsonArray{QJsonObject{{"tableId", "1"}}, QJsonObject{}}) << true
                                  << 2;
        // A text that looks like an array still counts as no list.
        QTest::newRow("a text") << QJsonValue(QStringLiteral("[]")) << false << 0;
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"tableId", "1"}}) << false << 0;
        QTest::newRow("a number") << QJsonValue(3) << false << 0;
    }
    void aListKeyHoldingNoListInvalidatesTheModel()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, valid);
        QFETCH(int, rows);
        const QJsonObject base{{"result", "success"}, {"info", "fine"}};
        // An invalid model also drops the info text, even though the reply held one.
        auto check = [&](const auto &model, qsizetype size) {
            QCOMPARE(model.isValid(), valid);
            QCOMPARE(int(size), rows);
            QCOMPARE(model.info, valid ? QStringLiteral("fine") : QString());
        };
        {
            const WalletPayoutListForMeModel m(withKey(base, "walletPayoutList", value));
            check(m, m.walletPayoutList.size());
        }
        {
            const WalletHarvestListForMeModel m(withKey(base, "walletHarvestList", value));
            check(m, m.walletHarvestList.size());
        }
        {
            const OrderDivisionListForPayoutModel m(withKey(base, "orderDivisionForPayoutList", value));
            check(m, m.orderDivisionForPayoutList.size());
        }
        {
            const OrderDivisionListForHarvestModel m(withKey(base, "orderDivisionForHarvestList", value));
            check(m, m.orderDivisionForHarvestList.size());
        }
        {
            const OrderDivisionListForTakingOverModel m(withKey(base, "orderDivisionList", value));
            check(m, m.orderDivisionList.size());
        }
        {
            const OrderDivisionInFreeMarketListModel m(withKey(base, "orderDivisionList", value));
            check(m, m.orderDivisionList.size());
        }
        {
            // A bare order record is checked the same way before it is wrapped in a detail reply.
            const QJsonObject json = withKey(QJsonObject{{"flowNumber", "D1"}}, "proofList", value);
            const OrderDivision order(json);
            QCOMPARE(order.isValid(), valid);
            QCOMPARE(int(order.proofList.size()), rows);
            // Inside the detail reply the broken order is dropped: the caller finds no order.
            const OrderDivisionDetailModel m(withKey(base, "orderDivision", json));
            QVERIFY(m.isValid());
            QCOMPARE(m.orderDivision.has_value(), valid);
        }
    }

    // Numeric text converts for count and state, a JSON number stays a number, and other fields
    // such as the star rating stay text.
    void requestRecordsMapEveryField()
    {
        const QJsonObject json{{"tableId", "W1"},          {"flowNumber", "F1"},     {"datetime", "1"},
                               {"matchedTime", "2"},       {"timeoutDatetime", "3"}, {"finishedCount", 300.5},
                               {"theCount", "1000"},       {"orderStar", "4"},       {"theState", "3"}};
        for (const auto &record : {WalletPayoutList(json)}) {
            QCOMPARE(record.tableId, QStringLiteral("W1"));
            QCOMPARE(record.matchedTime, QStringLiteral("2"));
            QCOMPARE(record.finishedCount, 300.5);
            QCOMPARE(record.theCount, 1000.0);
            QCOMPARE(record.orderStar, QStringLiteral("4"));
            QCOMPARE(record.theState, 3);
        }
        const WalletHarvestList harvest(json);
        QCOMPARE(harvest.timeoutDatetime, QStringLiteral("3"));
        QCOMPARE(harvest.theState, 3);
    }

    // Every sample reply of these endpoints maps into a valid model with rows in it.
    void sampleRepliesMap()
    {
        // Sample files are named by endpoint plus .json under this directory.
        const QDir dir(QStringLiteral(SAMPLE_REPLIES_DIR));
        auto load = [&](const QString &endpoint) {
            QFile f(dir.filePath(endpoint + QStringLiteral(".json")));
            // A missing file gives an empty object, which then fails the validity checks below
            // instead of aborting the test.
            if (!f.open(QIODevice::ReadOnly))
                return QJsonObject();
            QString text = QString::fromUtf8(f.readAll());
            // Every time placeholder of the form now plus or minus an offset becomes one fixed
            // stamp, and the base placeholder a fixed local URL, so the text parses as plain JSON.
            text.replace(QRegularExpression(QStringLiteral("\\{\\{now[+-][0-9]+\\}\\}")),
                         QStringLiteral("1765677600000"));
            text.replace(QStringLiteral("{{base}}"), QStringLiteral("http://127.0.0.1:1/"));
            return QJsonDocument::fromJson(text.toUtf8()).object();
        };
        const WalletPayoutListForMeModel payouts(load("tuWalletPayoutListForMe.tuhtml"));
        // Wallet list samples must hold at least three records each.
        QVERIFY(payouts.isValid() && payouts.walletPayoutList.size() >= 3);
        const WalletHarvestListForMeModel harvests(load("tuWalletHarvestListForMe.tuhtml"));
        QVERIFY(harvests.isValid() && harvests.walletHarvestList.size() >= 3);
        const OrderDivisionListForPayoutModel payoutOrders(load("tuOrderDivisionListForPayout.tuhtml"));
        QVERIFY(payoutOrders.isValid() && !payoutOrders.orderDivisionForPayoutList.isEmpty());
        // Order list replies for payout and harvest must also carry the wallet record they belong
        // to.
        QVERIFY(payoutOrders.walletPayout);
        const OrderDivisionListForHarvestModel harvestOrders(load("tuOrderDivisionListForHarvest.tuhtml"));
        QVERIFY(harvestOrders.isValid() && !harvestOrders.orderDivisionForHarvestList.isEmpty());
        QVERIFY(harvestOrders.walletHarvest);
        const OrderDivisionDetailModel detail(load("tuOrderDivisionDetail.tuhtml"));
        // The detail sample must hold an order with at least one proof group.
        QVERIFY(detail.isValid() && detail.orderDivision && !detail.orderDivision->proofList.isEmpty());
        const OrderDivisionListForTakingOverModel takingOver(load("tuOrderDivisionListForTakingOver.tuhtml"));
        QVERIFY(takingOver.isValid());
        // The taking-over sample must hold at least one taken order, with takingOverState 1, and
        // at least one open one.
        bool taken = false, open = false;
        for (const OrderDivisionList &order : takingOver.orderDivisionList)
            (order.takingOverState == 1 ? taken : open) = true;
        QVERIFY(taken && open);
        const OrderDivisionInFreeMarketListModel market(load("tuOrderDivisionInFreeMarketList.tuhtml"));
        // The free-market sample must report at least one page.
        QVERIFY(market.isValid() && !market.orderDivisionList.isEmpty() && market.totalPage >= 1);
        // Action endpoints only need a success result and a non-empty info text.
        for (const char *endpoint : {"tuOrderDivisionConfirm.tuhtml", "tuOrderDivisionApprove.tuhtml",
                                     "tuOrderDivisionTakingOver.tuhtml"}) {
            const QJsonObject reply = load(QLatin1String(endpoint));
            QCOMPARE(reply.value("result").toString(), QStringLiteral("success"));
            QVERIFY(!reply.value("info").toString().isEmpty());
        }
    }
};

REGISTER_TEST(OrderModelsTest);
#include "OrderModelsTest.moc"
