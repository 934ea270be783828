/*
 * Tests the request classes built on KXBaseRequest against a FakeService: which fields every
 * request adds on its own, which path and interface version each API posts to, and how
 * ConstantListModel and MemberDetailGetModel read the replies. init starts the service, overrides
 * the base address and client key through Settings, and empties the shared MemberManager session;
 * cleanup empties it again before tearing the service down. Requests run asynchronously, so each
 * test starts one through run and then waits with QTRY until a block has counted its outcome.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "session/ConstantListAPI.h"
#include "session/ConstantListModel.h"
#include "session/LogoutApi.h"
#include "session/MemberDetailGetApi.h"
#include "session/MemberDetailGetModel.h"
#include "session/MemberManager.h"
#include "network/AppConfig.h"
#include "platform/Settings.h"

#include <QTest>

namespace {
// One request's outcome, collected by its blocks.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    QJsonObject reply;
    QString message;
};

// The caller allocates the request, and it is not deleted here. The blocks write through a
// reference to outcome, so callers must wait for a block to run before outcome goes out of scope.
void run(KXBaseRequest *request, Outcome &outcome)
{
    request->startRequestWithCompletionBlockWithSuccess(
        [&outcome](KXBaseRequest *, const QJsonObject &reply) {
            ++outcome.successes;
            outcome.reply = reply;
        },
        [&outcome](KXBaseRequest *, const QString &message) {
            ++outcome.failures;
            outcome.message = message;
        });
}

Member loggedInMember()
{
    Member member;
    member.memberId = QStringLiteral("4711");
    member.loginCode = QStringLiteral("A10086");
    return member;
}
} // namespace

class SessionRequestTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;

    // Clears the member and the login handler on the shared instance; the token is not touched
    // here.
    void resetSession()
    {
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(nullptr);
        session->setShowLoginHandler({});
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        Settings::setOverride(QLatin1String(AppConfig::kClientKey), QStringLiteral("TestClientKey0000000000001"));
        resetSession();
    }
    void cleanup()
    {
        resetSession();
        m_service.reset();
        m_env.reset();
    }

    void builtinParameters_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expectedKeys");
        // Fields every request carries whatever the session holds; login state adds token and
        // memberId on top of them.
        const QStringList bare{QStringLiteral("interfaceVersion"), QStringLiteral("skey"), QStringLiteral("phoneType")};
        QTest::newRow("before login") << QStringLiteral("fresh") << bare;
        // A token without a member record sends token but not memberId.
        QTest::newRow("token of an earlier run")
            << QStringLiteral("stale token") << (QStringList(bare) << QStringLiteral("token"));
        QTest::newRow("logged in") << QStringLiteral("logged in")
                                   << (QStringList(bare) << QStringLiteral("token") << QStringLiteral("memberId"));
        QTest::newRow("after logout") << QStringLiteral("logged out") << bare;
    }
    void builtinParameters()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, expectedKeys);
        MemberManager *session = MemberManager::shareInstance();
        if (state != QLatin1String("fresh")) {
            // Every state but fresh stores a token holding +, &, =, % and a non-ASCII character,
            // so the later comparison also checks that form encoding round-trips.
            session->setToken(QStringLiteral("tok+&=%中"));
        }
        // The logged out state starts as logged in, so that logout has a session to end.
        if (state == QLatin1String("logged in") || state == QLatin1String("logged out")) {
            session->setMember(loggedInMember());
            session->setLoginCode(QStringLiteral("A10086"));
        }
        int shown = 0;
        session->setShowLoginHandler([&shown] { ++shown; });
        // Logout shows the login screen once and keeps the login code, but drops the token, so
        // only the three bare fields are sent afterwards.
        if (state == QLatin1String("logged out")) {
            MemberManager::logout();
            QCOMPARE(shown, 1);
            QCOMPARE(session->loginCode(), QStringLiteral("A10086"));
        }

        m_service->setJsonReply(QStringLiteral("tConstantList.thtml"), R"({"result":"success"})");
        Outcome outcome;
        run(new ConstantListAPI, outcome);
        // Waits until either block has run, then requires that it was the success block.
        QTRY_COMPARE(outcome.successes + outcome.failures, 1);
        QCOMPARE(outcome.successes, 1);

        const RecordedRequest sent = m_service->requestsTo(QStringLiteral("tConstantList.thtml")).value(0);
        QStringList keys;
        for (const auto &field : sent.fields)
            keys << field.first;
        // Both lists are sorted, so the order of fields in the request does not matter.
        keys.sort();
        expectedKeys.sort();
        QCOMPARE(keys, expectedKeys);
        QCOMPARE(sent.field(QStringLiteral("skey")), QStringLiteral("TestClientKey0000000000001"));
        QCOMPARE(sent.field(QStringLiteral("phoneType")), QStringLiteral("iPhone"));
        if (expectedKeys.contains(QStringLiteral("token")))
            QCOMPARE(sent.field(QStringLiteral("token")), QStringLiteral("tok+&=%中"));
        if (expectedKeys.contains(QStringLiteral("memberId")))
            QCOMPARE(sent.field(QStringLiteral("memberId")), QStringLiteral("4711"));
    }

    void endpoints_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("version");
        QTest::newRow("constant lists") << QStringLiteral("tConstantList.thtml") << QStringLiteral("20160302");
        QTest::newRow("logout") << QStringLiteral("tLogout.thtml") << QStringLiteral("20160119");
        QTest::newRow("member detail") << QStringLiteral("tuMemberDetailGet.tuhtml") << QStringLiteral("20160324");
    }
    void endpoints()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, version);
        m_service->setJsonReply(endpoint, R"({"result":"success"})");
        KXBaseRequest *request = nullptr;
        // Picks the API class by its path; any endpoint other than the first two gets
        // MemberDetailGetApi.
        if (endpoint == QLatin1String("tConstantList.thtml"))
            request = new ConstantListAPI;
        else if (endpoint == QLatin1String("tLogout.thtml"))
            request = new LogoutApi;
        else
            request = new MemberDetailGetApi;
        Outcome outcome;
        run(request, outcome);
        QTRY_COMPARE(outcome.successes, 1);
        const RecordedRequest sent = m_service->requestsTo(endpoint).value(0);
        QCOMPARE(sent.method, QByteArray("POST"));
        // Each API sends its own interface version string along with the built-in fields.
        QCOMPARE(sent.field(QStringLiteral("interfaceVersion")), version);
    }

    void constantLists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("feedback");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("both") << QByteArray(R"({"result":"success","feedbackTypeList":["建议","其他"],
                                               "orderReportTypeList":["未付款"]})")
                              << QStringList{QStringLiteral("建议"), QStringLiteral("其他")}
                              << QStringList{QStringLiteral("未付款")};
        QTest::newRow("report list missing") << QByteArray(R"({"result":"success","feedbackTypeList":["建议"]})")
                                             << QStringList{QStringLiteral("建议")} << QStringList{};
        // A missing list and a JSON null both read as an empty list.
        QTest::newRow("report list null")
            << QByteArray(R"({"result":"success","feedbackTypeList":[],"orderReportTypeList":null})") << QStringList{}
            << QStringList{};
    }
    void constantLists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, feedback);
        QFETCH(QStringList, report);
        m_service->setJsonReply(QStringLiteral("tConstantList.thtml"), reply);
        Outcome outcome;
        run(new ConstantListAPI, outcome);
        QTRY_COMPARE(outcome.successes, 1);
        const ConstantListModel model(outcome.reply);
        QVERIFY(model.isValid());
        QCOMPARE(model.feedbackTypeList, feedback);
        QCOMPARE(model.orderReportTypeList, report);
    }

    void memberRefreshReplacesTheMember()
    {
        MemberManager *session = MemberManager::shareInstance();
        session->setToken(QStringLiteral("tok"));
        session->setMember(loggedInMember());
        // gWallet arrives as a JSON number and bankCard as a nested object; both must come through
        // the model onto the session's member.
        m_service->setJsonReply(QStringLiteral("tuMemberDetailGet.tuhtml"),
                                R"({"result":"success","member":{"memberId":"4711","theName":"小明","theState":1,
                                    "gWallet":3680.5,"bankCard":{"cardNumber":"6222020200112233445"}}})");
        Outcome outcome;
        run(new MemberDetailGetApi, outcome);
        QTRY_COMPARE(outcome.successes, 1);
        const MemberDetailGetModel model(outcome.reply);
        QVERIFY(model.member);
        // The member from the reply replaces the record set above, as the reads that follow show.
        session->setMember(*model.member);
        QCOMPARE(session->member()->theName, QStringLiteral("小明"));
        QCOMPARE(session->member()->gWallet, 3680.5);
        QCOMPARE(session->member()->bankCard->cardNumber, QStringLiteral("6222020200112233445"));
        // The request carried the memberId of the member who was logged in before the refresh.
        QCOMPARE(m_service->requestsTo(QStringLiteral("tuMemberDetailGet.tuhtml")).value(0).field(QStringLiteral("memberId")),
                 QStringLiteral("4711"));
    }

    void memberReplyOfTheWrongShape_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("member is text") << QByteArray(R"({"result":"success","member":"4711"})");
        QTest::newRow("member is a list") << QByteArray(R"({"result":"success","member":[{"memberId":"1"}]})");
        QTest::newRow("member missing") << QByteArray(R"({"result":"success"})");
    }
    void memberReplyOfTheWrongShape()
    {
        QFETCH(QByteArray, reply);
        m_service->setJsonReply(QStringLiteral("tuMemberDetailGet.tuhtml"), reply);
        Outcome outcome;
        run(new MemberDetailGetApi, outcome);
        // The reply still says success, so the success block runs; it is the model that yields no
        // member when member is not a JSON object.
        QTRY_COMPARE(outcome.successes, 1);
        const MemberDetailGetModel model(outcome.reply);
        QVERIFY(!model.member);
    }
};

REGISTER_TEST(SessionRequestTest);
#include "SessionRequestTest.moc"
