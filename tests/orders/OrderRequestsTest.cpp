/*
 * Tests that the order and wallet requests post the expected form fields to a local fake service,
 * and that replies reach the caller's callback. init starts a FakeService, points the base-URL
 * setting at it and sets a member with id 4711 and a token. cleanup clears that state and then
 * tears down the service and the environment. send() stubs a success reply for the request's own
 * URL, starts the request and returns what the service recorded. goldenForms expects each row's
 * own fields followed by the member manager's built-in parameters, in that exact order.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "orders/OrderDivisionApproveApi.h"
#include "orders/OrderDivisionConfirmAPI.h"
#include "orders/OrderDivisionDetailApi.h"
#include "orders/OrderDivisionInFreeMarketListAPI.h"
#include "orders/OrderDivisionListForHarvestAPI.h"
#include "orders/OrderDivisionListForPayoutAPI.h"
#include "orders/OrderDivisionListForTakingOverAPI.h"
#include "orders/OrderDivisionListForTakingOverModel.h"
#include "orders/OrderDivisionTakingOverAPI.h"
#include "orders/WalletHarvestListForMeApi.h"
#include "orders/WalletPayoutListForMeApi.h"
#include "orders/WalletPayoutListForMeModel.h"
#include "platform/Settings.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"

#include <QTest>

#include <functional>

using Fields = QList<QPair<QString, QString>>;
using RequestFactory = std::function<KXRequest *()>;
// Registers the factory type so a std::function can be stored in a QTest data column and read back
// with QFETCH.
Q_DECLARE_METATYPE(RequestFactory)

class OrderRequestsTest : public QObject
{
    Q_OBJECT
private:
    // Both fields are created fresh in init and reset in cleanup, so no test sees another test's
    // service or environment.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;

    // Starts the request and returns what the service received.
    RecordedRequest send(KXRequest *request)
    {
        const QString path = request->requestUrl();
        // The reply is stubbed before the request starts, keyed by the same path used for the
        // lookup below, so the request is answered with success instead of going unanswered.
        m_service->setJsonReply(path, R"({"result":"success","info":""})");
        // Clearing first makes value(0) below the request this call made, not one left over from
        // earlier on the same path.
        m_service->clearRequests();
        bool done = false;
        // Both the success and the failure callback set done, so a failed request still ends the
        // wait instead of running into the timeout.
        request->startRequestWithCompletionBlockWithSuccess([&](KXBaseRequest *, const QJsonObject &) { done = true; },
                                                            [&](KXBaseRequest *, const QString &) { done = true; });
        // On timeout a default RecordedRequest comes back, so the caller's comparisons fail
        // instead of the test hanging.
        if (!QTest::qWaitFor([&] { return done; }, 5000))
            return {};
        // value(0) also yields a default RecordedRequest when nothing reached this path.
        return m_service->requestsTo(path).value(0);
    }

    // Builds the expected tail of every form from the member manager's built-in parameters,
    // keeping their order because goldenForms compares the lists in order.
    Fields builtins() const
    {
        Fields fields;
        const KXParameters parameters = MemberManager::shareInstance()->buildtinParameters();
        for (const auto &[key, value] : parameters.entries())
            fields.append({key, std::get<QString>(value)});
        return fields;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        // Redirects every request's base URL to the fake service for this test.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        Member member;
        // The member id and token set here are what goldenForms checks in the recorded body.
        member.memberId = QStringLiteral("4711");
        MemberManager::shareInstance()->setMember(member);
        MemberManager::shareInstance()->setToken(QStringLiteral("the-token"));
    }
    void cleanup()
    {
        // Clears the member and token so the next test starts from a clean session.
        MemberManager::shareInstance()->setMember(nullptr);
        MemberManager::shareInstance()->setToken(QString());
        m_service.reset();
        m_env.reset();
    }

    // Each request's own keys in order, an absent input left out, then the built-ins.
    void goldenForms_data()
    {
        QTest::addColumn<RequestFactory>("make");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<Fields>("own");
        // One digest of the same typed text serves the approval, confirmation and takeover rows.
        // The text mixes non-ASCII characters, a space and + & =, all of which must survive form
        // encoding.
        const QString digest = Encrypt::md5Encrypt(QStringLiteral("密码 1+&="));
        auto row = [](const char *name, RequestFactory make, const char *endpoint, Fields own) {
            QTest::newRow(name) << make << QString::fromLatin1(endpoint) << own;
        };
        row("payout applications", [] { return new WalletPayoutListForMeApi; }, "tuWalletPayoutListForMe.tuhtml",
            {{"interfaceVersion", "20160318"}, {"p1", "0"}, {"p2", "0"}});
        row("harvest applications", [] { return new WalletHarvestListForMeApi; },
            "tuWalletHarvestListForMe.tuhtml", {{"interfaceVersion", "20160318"}, {"p1", "0"}, {"p2", "0"}});
        row("orders of a payout", [] { return new OrderDivisionListForPayoutAPI("W1"); },
            "tuOrderDivisionListForPayout.tuhtml", {{"interfaceVersion", "20160330"}, {"p1", "W1"}});
        // A null QString for the id drops p1 entirely, leaving interfaceVersion as the only own
        // field.
        row("orders of a payout without id", [] { return new OrderDivisionListForPayoutAPI(QString()); },
            "tuOrderDivisionListForPayout.tuhtml", {{"interfaceVersion", "20160330"}});
        row("orders of a harvest", [] { return new OrderDivisionListForHarvestAPI("H1"); },
            "tuOrderDivisionListForHarvest.tuhtml", {{"interfaceVersion", "20160330"}, {"p1", "H1"}});
        row("payer's order detail", [] { return new OrderDivisionDetailApi("O1", "payout"); },
            "tuOrderDivisionDetail.tuhtml", {{"interfaceVersion", "20160322"}, {"p1", "O1"}, {"p2", "payout"}});
        row("harvester's order detail", [] { return new OrderDivisionDetailApi("O1", "harvest"); },
            "tuOrderDivisionDetail.tuhtml", {{"interfaceVersion", "20160322"}, {"p1", "O1"}, {"p2", "harvest"}});
        row("detail without type", [] { return new OrderDivisionDetailApi("O1", QString()); },
            "tuOrderDivisionDetail.tuhtml", {{"interfaceVersion", "20160322"}, {"p1", "O1"}});
        row("confirmation with three photos",
            [digest] { return new OrderDivisionConfirmAPI("O1", "http://a/1.png,http://a/2.png,http://a/3.png", digest); },
            "tuOrderDivisionConfirm.tuhtml",
            {{"interfaceVersion", "20160203"}, {"p1", "O1"}, {"p2", "http://a/1.png,http://a/2.png,http://a/3.png"},
             {"p3", digest}});
        // An empty but non-null "" is still sent, as p2 with an empty value, unlike the null
        // QString rows that omit the key.
        row("confirmation with empty photos",
            [digest] { return new OrderDivisionConfirmAPI("O1", "", digest); }, "tuOrderDivisionConfirm.tuhtml",
            {{"interfaceVersion", "20160203"}, {"p1", "O1"}, {"p2", ""}, {"p3", digest}});
        // The approval gets the raw typed text and is expected to send its digest as p2. The
        // confirmation and takeover rows pass the digest in ready-made.
        row("approval hashes the typed password",
            [] { return new OrderDivisionApproveApi("O2", QStringLiteral("密码 1+&=")); }, "tuOrderDivisionApprove.tuhtml",
            {{"interfaceVersion", "20160201"}, {"p1", "O2"}, {"p2", digest}});
        row("approval without password", [] { return new OrderDivisionApproveApi("O2", QString()); },
            "tuOrderDivisionApprove.tuhtml", {{"interfaceVersion", "20160201"}, {"p1", "O2"}});
        row("takeover list", [] { return new OrderDivisionListForTakingOverAPI; },
            "tuOrderDivisionListForTakingOver.tuhtml", {{"interfaceVersion", "20160308"}});
        row("taking over sends the digest as given",
            [digest] { return new OrderDivisionTakingOverAPI("O3", digest); }, "tuOrderDivisionTakingOver.tuhtml",
            {{"interfaceVersion", "20160229"}, {"p1", "O3"}, {"p2", digest}});
        // The integer page and page size are expected as decimal text: "2" and "15".
        row("free market page 2 of 15", [] { return new OrderDivisionInFreeMarketListAPI(2, 15); },
            "tuOrderDivisionInFreeMarketList.tuhtml", {{"interfaceVersion", "20160301"}, {"p1", "2"}, {"p2", "15"}});
    }
    void goldenForms()
    {
        QFETCH(RequestFactory, make);
        QFETCH(QString, endpoint);
        QFETCH(Fields, own);
        // Each row's factory builds a new request, so no request object is reused between rows.
        const RecordedRequest request = send(make());
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, endpoint);
        // The comparison is order-sensitive: the own keys must come first, then exactly the
        // built-ins, with nothing extra.
        QCOMPARE(request.fields, own + builtins());
        // Only the token's presence is checked; its value is not compared.
        QVERIFY(request.hasField(QStringLiteral("token")));
        QCOMPARE(request.field(QStringLiteral("memberId")), QStringLiteral("4711"));
    }

    // An approval and a confirmation for the same typed text send the same digest: the
    // approval hashes once itself, the confirmation takes its caller's digest unchanged.
    void approvalAndConfirmationSendOneDigest()
    {
        const QString typed = QStringLiteral("Safe密码9");
        // The three sends run one after another, and each clears the recordings before it starts.
        const RecordedRequest approval = send(new OrderDivisionApproveApi("O1", typed));
        const RecordedRequest confirmation =
            send(new OrderDivisionConfirmAPI("O1", "http://a/1.png", Encrypt::md5Encrypt(typed)));
        const RecordedRequest takingOver = send(new OrderDivisionTakingOverAPI("O1", Encrypt::md5Encrypt(typed)));
        // 32 characters is the length of a hex-encoded MD5 digest.
        QCOMPARE(approval.field("p2").size(), 32);
        // Equal to its own upper-case form means the digest contains no lower-case hex letters.
        QCOMPARE(approval.field("p2"), approval.field("p2").toUpper());
        QCOMPARE(approval.field("p2"), confirmation.field("p3"));
        QCOMPARE(approval.field("p2"), takingOver.field("p2"));
        // The raw typed text must not appear anywhere in the posted body.
        QVERIFY(!approval.body.contains("Safe"));
    }

    // The reply reaches the caller, who maps it; a broken list shows as an invalid model.
    void repliesMapForTheCaller()
    {
        // The second entry carries takingOverState as the string "0", which the model is expected
        // to read as the integer 0.
        m_service->setJsonReply("tuOrderDivisionListForTakingOver.tuhtml",
                                R"({"result":"success","info":"","orderDivisionList":[
                                    {"tableId":"T1","takingOverState":1,"theState":2,"reportAndComplain":2},
                                    {"tableId":"T2","takingOverState":"0"}]})");
        std::optional<OrderDivisionListForTakingOverModel> mapped;
        (new OrderDivisionListForTakingOverAPI)
            ->startRequestWithCompletionBlockWithSuccess(
                [&](KXBaseRequest *, const QJsonObject &reply) { mapped.emplace(reply); }, {});
        // The failure callback passed above is empty, so on failure mapped stays unset and this
        // wait fails after 5 s.
        QVERIFY(QTest::qWaitFor([&] { return mapped.has_value(); }, 5000));
        QVERIFY(mapped->isValid());
        QCOMPARE(mapped->orderDivisionList.size(), 2);
        // The first entry, with theState 2 and reportAndComplain 2, is expected to map to payState
        // 9.
        QCOMPARE(mapped->orderDivisionList.at(0).payState(), quint64(9));
        QCOMPARE(mapped->orderDivisionList.at(1).takingOverState, 0);

        // walletPayoutList is an object here rather than an array, so the model must report itself
        // invalid and keep an empty list.
        m_service->setJsonReply("tuWalletPayoutListForMe.tuhtml",
                                R"({"result":"success","info":"","walletPayoutList":{"tableId":"W1"}})");
        std::optional<WalletPayoutListForMeModel> broken;
        (new WalletPayoutListForMeApi)
            ->startRequestWithCompletionBlockWithSuccess(
                [&](KXBaseRequest *, const QJsonObject &reply) { broken.emplace(reply); }, {});
        QVERIFY(QTest::qWaitFor([&] { return broken.has_value(); }, 5000));
        QVERIFY(!broken->isValid());
        QVERIFY(broken->walletPayoutList.isEmpty());
    }
};

REGISTER_TEST(OrderRequestsTest);
#include "OrderRequestsTest.moc"
