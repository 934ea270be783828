/*
 * Checks that each wallet and order-division request, once started against the fixture's recorded
 * service, sends exactly one call to its endpoint with the expected interfaceVersion and its
 * numbered p-fields in order, and no other p-prefixed keys. A data table pairs a factory lambda
 * with the endpoint, version and field values for each row. The test slot sets a success reply for
 * that endpoint, waits for either completion block, then inspects the recorded request. init gives
 * every test function and data row a fresh World and cleanup drops it, so recorded requests never
 * carry over. A separate case checks that the transfer request keeps only a 32-character
 * upper-case digest of the password.
 */
#include "LedgerFixture.h"
#include "TestRegistry.h"

#include "wallet/OrderDivisionHarvestRecordAPI.h"
#include "wallet/OrderDivisionPayoutRecordAPI.h"
#include "wallet/OrderDivisionTakingOverRecordAPI.h"
#include "wallet/WalletFlowGListForMeAPI.h"
#include "wallet/WalletFlowMListForMeAPI.h"
#include "wallet/WalletFlowPListForMeAPI.h"
#include "wallet/WalletFlowTAddApi.h"
#include "wallet/WalletFlowTAddForInputLoginCodeApi.h"
#include "wallet/WalletFlowTListForMeApi.h"

#include <functional>

using namespace LedgerFixture;

using MakeRequest = std::function<KXRequest *()>;
// Registering the std::function type lets it be stored in a QTest data column and read back with
// QFETCH.
Q_DECLARE_METATYPE(MakeRequest)

// The forms of the ledger, ticket, transfer and record requests as the service receives
// them: endpoint, version and the numbered fields in order, nothing else of their own.
class WalletRequestsTest : public QObject
{
    Q_OBJECT
private:
    // Holds the service whose canned replies and recorded requests each test uses.
    std::unique_ptr<World> m_world;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void formsAsTheServiceSeesThem_data()
    {
        QTest::addColumn<MakeRequest>("make");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("fields"); // p1, p2, p3 (absent: left out)

        // "123456" hashed: the only form in which the safe password leaves the client.
        const QString digest = QStringLiteral("E10ADC3949BA59ABBE56E057F20F883E");
        QTest::newRow("P ledger") << MakeRequest([] { return new WalletFlowPListForMeAPI(1, 15); })
                                  << "tuWalletFlowPListForMe.tuhtml" << "20160308" << QStringList{"1", "15"};
        QTest::newRow("G ledger") << MakeRequest([] { return new WalletFlowGListForMeAPI(3, 15); })
                                  << "tuWalletFlowGListForMe.tuhtml" << "20160308" << QStringList{"3", "15"};
        QTest::newRow("M ledger") << MakeRequest([] { return new WalletFlowMListForMeAPI(12, 15); })
                                  << "tuWalletFlowMListForMe.tuhtml" << "20160401" << QStringList{"12", "15"};
        // Only the page number is passed, yet p2 is expected to be "20", so the ticket request
        // fixes its page size itself.
        QTest::newRow("tickets") << MakeRequest([] { return new WalletFlowTListForMeApi(2); })
                                 << "tuWalletFlowTListForMe.tuhtml" << "20160308" << QStringList{"2", "20"};
        // The code must reach the service unchanged: the leading and trailing spaces and the
        // ampersand survive encoding.
        QTest::newRow("look-up, spaces kept")
            << MakeRequest([] { return new WalletFlowTAddForInputLoginCodeApi(QStringLiteral(" A 100&86 ")); })
            << "tuWalletFlowTAddForInputLoginCode.tuhtml" << "20160318" << QStringList{" A 100&86 "};
        // "0001" must arrive as typed, with its leading zeros, so the count is carried as text and
        // not as a number.
        QTest::newRow("transfer, count as typed")
            << MakeRequest([] {
                   return new WalletFlowTAddApi(QStringLiteral("20002"), QStringLiteral("0001"), QStringLiteral("123456"));
               })
            << "tuWalletFlowTAdd.tuhtml" << "20160216" << QStringList{"20002", "0001", digest};
        // An 11-digit count is larger than a 32-bit integer can hold, and it must still arrive as
        // the same digits.
        QTest::newRow("transfer, beyond 32 bits")
            << MakeRequest([] {
                   return new WalletFlowTAddApi(QStringLiteral("20002"), QStringLiteral("99999999999"),
                                                QStringLiteral("123456"));
               })
            << "tuWalletFlowTAdd.tuhtml" << "20160216" << QStringList{"20002", "99999999999", digest};
        QTest::newRow("share records") << MakeRequest([] { return new OrderDivisionPayoutRecordAPI(1, 15); })
                                       << "tuOrderDivisionPayoutRecord.tuhtml" << "20160226" << QStringList{"1", "15"};
        QTest::newRow("harvest records") << MakeRequest([] { return new OrderDivisionHarvestRecordAPI(2, 15); })
                                         << "tuOrderDivisionHarvestRecord.tuhtml" << "20160226" << QStringList{"2", "15"};
        QTest::newRow("takeover records")
            << MakeRequest([] { return new OrderDivisionTakingOverRecordAPI(1, 15); })
            << "tuOrderDivisionTakingOverRecord.tuhtml" << "20160307" << QStringList{"1", "15"};
    }
    void formsAsTheServiceSeesThem()
    {
        QFETCH(MakeRequest, make);
        QFETCH(QString, endpoint);
        QFETCH(QString, version);
        QFETCH(QStringList, fields);
        // The reply is set before the request starts so that the call can complete. Both callbacks
        // set done, so an error reply also ends the wait and the recorded request is still
        // checked.
        m_world->service->setJsonReply(endpoint, R"({"result":"success","info":""})");
        bool done = false;
        make()->startRequestWithCompletionBlockWithSuccess([&](KXBaseRequest *, const QJsonObject &) { done = true; },
                                                           [&](KXBaseRequest *, const QString &) { done = true; });
        QTRY_VERIFY(done);
        // Exactly one call is allowed: a retry or a duplicate send fails the row.
        const QList<RecordedRequest> sent = m_world->service->requestsTo(endpoint);
        QCOMPARE(sent.size(), 1);
        const RecordedRequest &request = sent.first();
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), version);
        // Keeps interfaceVersion and every p-prefixed key in the order they were sent, so an
        // extra, missing or reordered numbered field shows up in the comparison below.
        QStringList own;
        for (const auto &field : request.fields) {
            if (field.first == QLatin1String("interfaceVersion") || field.first.startsWith(QLatin1Char('p')))
                own << field.first;
        }
        // For fields {"1", "15"} this builds interfaceVersion, p1, p2.
        QStringList expectedKeys{QStringLiteral("interfaceVersion")};
        for (qsizetype i = 0; i < fields.size(); ++i)
            expectedKeys << QStringLiteral("p%1").arg(i + 1);
        // "phoneType" is a built-in parameter, not one of the request's own.
        own.removeAll(QStringLiteral("phoneType"));
        // Because the comparison is ordered, interfaceVersion must be sent before the numbered
        // fields.
        QCOMPARE(own, expectedKeys);
        for (qsizetype i = 0; i < fields.size(); ++i)
            QCOMPARE(request.field(QStringLiteral("p%1").arg(i + 1)), fields.at(i));
    }

    void thePlainPasswordIsNotKept()
    {
        WalletFlowTAddApi api(QStringLiteral("20002"), QStringLiteral("3"), QStringLiteral("s3cret"));
        // Whatever the plain password, the stored form is 32 characters long.
        QCOMPARE(api.thePassword().size(), 32);
        // Being equal to its own upper-case form rules out lower-case letters in the digest.
        QCOMPARE(api.thePassword(), api.thePassword().toUpper());
        QVERIFY(!api.requestParameters().string(QStringLiteral("p3")).contains(QStringLiteral("s3cret")));
    }
};

REGISTER_TEST(WalletRequestsTest);
#include "WalletRequestsTest.moc"
