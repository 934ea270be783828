/*
 * Drives RemotePushManager::handleRemotePushMessage with JSON push payloads. For each case it
 * checks which facts land in the message stores (read back through StoreFacts::collect), which
 * names are posted (PostedRecorder) and whether the alert sound is requested (a QSignalSpy on
 * SoundPlayer). It also tests RemoteNotificationModel::readPayload on its own, the sound throttle
 * stamp kept in UserDefaults, and the member refresh that a type 16 push starts against a
 * FakeService. init builds a fresh environment, service, logged-in member, recorder and spy before
 * every test function. cleanup waits for any refresh still in flight and then tears them down.
 * Each data-driven test pairs a _data slot that fills QTest rows with a slot of the same name that
 * fetches and checks them.
 */
#include "RouterFixture.h"
#include "StoreFacts.h"

#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "shell/RemoteNotificationModel.h"
#include "shell/RemotePushManager.h"

#include "network/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace RouterFixture;

namespace {

// Member id that init logs in. Payloads name it as their sender, so their rows count for the
// logged-in member.
const QString kMember = QStringLiteral("M1");

// One row of the routing table. routing_data expands it into connected and offline rows, and into
// both order sides for order types.
struct TypeExpectation
{
    // Value written as theAssociatedType into the payload and echoed in the row facts.
    int type;
    // Read by expectedFacts. For a "home" entry, the whole text plus " 1" is the counter fact
    // expected.
    const char *store; // "order", "takeover", "home <counter>" or ""
    // Name expected to be posted exactly once, or nullptr when the type posts nothing.
    const char *posted;
    // When true, an offline delivery of this type must not request the sound. routing_data derives
    // the sound column as !(offLine && silentWhenOffline).
    bool silentWhenOffline;
};

// What each push type must leave behind.
const TypeExpectation kTypes[] = {
    {0, "", RemotePushManager::kPayPairedSuccess, true},
    {1, "order", RemotePushManager::kPayAndGain, true},
    {2, "", RemotePushManager::kLogout, true},
    {3, "order", RemotePushManager::kPayAndGain, true},
    {4, "", nullptr, true},
    {5, "home honor", RemotePushManager::kHome, false},
    {6, "order", RemotePushManager::kPayAndGain, false},
    {7, "order", RemotePushManager::kPayAndGain, false},
    {8, "takeover", RemotePushManager::kTakeOver, false},
    {9, "takeover", RemotePushManager::kTakeOver, true},
    {10, "takeover", RemotePushManager::kTakeOver, false},
    {11, "takeover", RemotePushManager::kTakeOver, false},
    {12, "home news", RemotePushManager::kHome, false},
    {13, "home service", RemotePushManager::kHome, false},
    {14, "home luck", RemotePushManager::kHome, false},
    {15, "home market", RemotePushManager::kHome, false},
    {16, "", RemotePushManager::kValueChanged, false},
    {17, "", RemotePushManager::kGainPairedSuccess, false},
    {18, "order", RemotePushManager::kPayAndGain, false},
    {19, "order", RemotePushManager::kPayAndGain, false},
    {20, "order", RemotePushManager::kPayAndGain, false},
    {21, "evaluation", RemotePushManager::kEvaluation, false},
    {22, "", nullptr, false},
    {23, "", nullptr, false},
    {24, "takeover", RemotePushManager::kTakeOver, false},
    {25, "takeover", RemotePushManager::kTakeOver, false},
    {26, "takeover", RemotePushManager::kTakeOver, true},
    {-1, "", nullptr, false},
    {27, "", nullptr, false},
    {30, "", nullptr, false},
};

// The facts an order payload of orderPayload() leaves behind.
QStringList expectedFacts(const TypeExpectation &t, int orderType)
{
    // Builds the expected facts in the order each store writes them; routing_data sorts them
    // afterwards. For example, type 7 with orderType 1 gives "pay row 7 301 9001" and "pay total
    // 1", and with orderType 0 it gives the same facts on the gain side.
    const QString store = QLatin1String(t.store);
    if (store == QLatin1String("order")) {
        // Only 0 selects the gain side. The extra row "type 6 orderType 2" in routing_data shows
        // that 2 also lands on pay.
        const QString side = orderType != 0 ? QStringLiteral("pay") : QStringLiteral("gain");
        QStringList facts{side + QStringLiteral(" row %1 301 9001").arg(t.type), side + QStringLiteral(" total 1")};
        // Type 3 additionally bumps the chat counter of whichever side it lands on.
        if (t.type == 3)
            facts << side + QStringLiteral(" chat 1");
        return facts;
    }
    if (store == QLatin1String("takeover")) {
        QStringList facts{QStringLiteral("takeover row %1 9001").arg(t.type), QStringLiteral("takeover total 1")};
        // Among the takeover types, only 9 also bumps the takeover chat counter.
        if (t.type == 9)
            facts << QStringLiteral("takeover chat 1");
        return facts;
    }
    // A home entry's counter fact is its store text with " 1". For example, type 5 gives "home row
    // 5 9001" and "home honor 1".
    if (store.startsWith(QLatin1String("home ")))
        return {QStringLiteral("home row %1 9001").arg(t.type), store + QStringLiteral(" 1")};
    if (store == QLatin1String("evaluation"))
        return {QStringLiteral("evaluation flag")};
    // An empty store means the type leaves no fact at all, even when it posts a name.
    return {};
}

// The path the first argument of alertSoundRequested must carry: ":/" plus the sound's name, a dot
// and its type.
QString alertSoundPath()
{
    return QStringLiteral(":/") + QLatin1String(RemotePushManager::kSoundName) + QLatin1Char('.') +
           QLatin1String(RemotePushManager::kSoundType);
}

// Body the fake service returns for tuMemberDetailGet: a success result with one member record.
// pWallet is the value tests vary (100 from init, 55 and 77 in the refresh tests) to tell which
// reply was applied.
QString memberDetailReply(const QString &memberId, double pWallet)
{
    return payload(QJsonObject{
        {QStringLiteral("result"), QStringLiteral("success")},
        {QStringLiteral("info"), QString()},
        {QStringLiteral("member"),
         QJsonObject{{QStringLiteral("memberId"), memberId},
                     {QStringLiteral("loginCode"), QStringLiteral("A10086")},
                     {QStringLiteral("pWallet"), pWallet},
                     {QStringLiteral("tTicket"), 9}}},
    });
}

} // namespace

// Test class. Its members are rebuilt per test function by init and cleanup, while the router
// itself is a shared instance that outlives them.
class RemotePushManagerTest : public QObject
{
    Q_OBJECT
private:
    // Owns the test clock and storage. advanceMSecs and advanceSeconds move the time the throttle
    // reads.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    // Collects the names posted after init finishes, in posting order.
    std::unique_ptr<PostedRecorder> m_recorder;
    // Counts SoundPlayer::alertSoundRequested emissions. Each emission's first argument is the
    // sound path.
    std::unique_ptr<QSignalSpy> m_sounds;

    // A shared instance, so a refresh started in one test is still live in the next unless cleanup
    // waits it out.
    RemotePushManager *router() { return RemotePushManager::shareInstance(); }
    QStringList posted() const { return m_recorder->posted; }
    int sounds() const { return int(m_sounds->count()); }

    // QTRY_VERIFY keeps the event loop running while it polls, which lets a delayed refresh reply
    // arrive and finish. It fails the test if the refresh does not end before its timeout.
    void waitForRefreshToEnd() { QTRY_VERIFY(!router()->isRefreshingMember()); }

private Q_SLOTS:
    // Order matters here. The service must be started before its base URL is read, and the default
    // member reply must be set before any type 16 push. The recorder and the spy are created last,
    // so the login's own posts and sounds are never counted.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        // Points the app's base URL at the fake service, so every member refresh request reaches
        // it.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        // Default reply for every refresh in this test: member M1 with wallet 100 and tTicket 9.
        // Tests that need another reply enqueue it ahead of this one.
        m_service->setJsonReply(QStringLiteral("tuMemberDetailGet.tuhtml"), memberDetailReply(kMember, 100).toUtf8());
        // Muting keeps the tests quiet. The spy still sees alertSoundRequested, as every sound
        // count below shows.
        SoundPlayer::sharedPlayer()->setMuted(true);
        resetSession();
        logIn(member(kMember));
        m_recorder = std::make_unique<PostedRecorder>();
        m_sounds = std::make_unique<QSignalSpy>(SoundPlayer::sharedPlayer(), &SoundPlayer::alertSoundRequested);
    }

    // Tears down roughly in reverse of init. The spy and recorder go first so the session reset is
    // not recorded, and the service is stopped only after the session is reset.
    void cleanup()
    {
        // A refresh still in flight must not leak into the next test.
        QTRY_VERIFY(!router()->isRefreshingMember());
        m_sounds.reset();
        m_recorder.reset();
        resetSession();
        m_service.reset();
        m_env.reset();
    }

    // Every push type, connected and offline, on both order sides: what lands in the
    // store and the counters, what is posted, and whether the sound asks to play.
    void routing_data()
    {
        // Message is the raw payload and offLine is passed straight to handleRemotePushMessage.
        // Facts are the expected store contents, already sorted.
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offLine");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<QStringList>("expectedPosted");
        QTest::addColumn<bool>("sound");

        // 30 table entries, 7 of them order types, give 7×2×2 + 23×2 = 74 rows. Two hand-written
        // rows follow them.
        for (const TypeExpectation &t : kTypes) {
            const bool isOrder = QLatin1String(t.store) == QLatin1String("order");
            // A nullptr posted value becomes an empty list, which routing compares against the
            // whole recorded list.
            const QStringList postedList = t.posted ? QStringList{QLatin1String(t.posted)} : QStringList{};
            // Order types run on the pay side (1) and the gain side (0). Every other type uses 1
            // only, since it ignores the side.
            for (int orderType : isOrder ? QList<int>{1, 0} : QList<int>{1}) {
                for (bool offLine : {false, true}) {
                    // Row names read like "type 7 pay offline" or "type 8 connected".
                    const QString name = QStringLiteral("type %1%2 %3")
                                             .arg(t.type)
                                             .arg(isOrder ? (orderType ? QStringLiteral(" pay") : QStringLiteral(" gain"))
                                                          : QString())
                                             .arg(offLine ? QStringLiteral("offline") : QStringLiteral("connected"));
                    // Facts are sorted here because routing compares them with collect's output as
                    // is. The sound column is, for example, false for "type 0 offline" but true
                    // for "type 5 offline".
                    QTest::newRow(qPrintable(name))
                        << orderPayload(t.type, orderType) << offLine << StoreFacts::sorted(expectedFacts(t, orderType))
                        << postedList << !(offLine && t.silentWhenOffline);
                }
            }
        }
        // Any nonzero order side is the payout side.
        QTest::newRow("type 6 orderType 2") << orderPayload(6, 2) << false
                                            << QStringList{QStringLiteral("pay row 6 301 9001"), QStringLiteral("pay total 1")}
                                            << QStringList{QLatin1String(RemotePushManager::kPayAndGain)} << true;
        // The type reaches the counters unchanged: a chat message on a takeover order.
        QTest::newRow("type 9 on an order id seen before")
            << orderPayload(9, 0) << false
            << QStringList{QStringLiteral("takeover chat 1"), QStringLiteral("takeover row 9 9001"), QStringLiteral("takeover total 1")}
            << QStringList{QLatin1String(RemotePushManager::kTakeOver)} << true;
    }

    // Delivers one payload and checks every effect at once: store facts, posted names, sound
    // request and the presence of the throttle stamp.
    void routing()
    {
        QFETCH(QString, message);
        QFETCH(bool, offLine);
        QFETCH(QStringList, facts);
        QFETCH(QStringList, expectedPosted);
        QFETCH(bool, sound);

        // Delivers the payload under test, connected or offline as the row says.
        router()->handleRemotePushMessage(message, offLine);
        // Type 16 posts only after its member reply arrives, so the checks must wait for the
        // refresh to end.
        waitForRefreshToEnd();

        QCOMPARE(StoreFacts::collect(kMember), facts);
        QCOMPARE(posted(), expectedPosted);
        QCOMPARE(sounds(), sound ? 1 : 0);
        if (sound)
            QCOMPARE(m_sounds->at(0).at(0).toString(), alertSoundPath());
        // The stamp key exists exactly when a sound was requested, so a silent offline push writes
        // no stamp.
        QCOMPARE(UserDefaults::standardUserDefaults().hasKey(QLatin1String(RemotePushManager::kAlertSoundKey)), sound);
    }

    // Payloads that are no JSON object do nothing at all; odd values inside an object
    // are read as the mapper reads them and routed by the table, except the types, which
    // route only when they read strictly (typeReading).
    void badPayloads_data()
    {
        // The sound column is false only for payloads that do not read as a JSON object. An object
        // whose type cannot be read still requests the sound.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<QStringList>("expectedPosted");
        QTest::addColumn<bool>("sound");

        const QStringList none;
        // Scalars, arrays, unparsable text, a truncated object, a trailing extra brace and an
        // object inside an array all fail to give a top-level object.
        for (const char *text : {"", "not json", "[1,2]", "\"text\"", "42", "null", "true", "{",
                                 "{\"theAssociatedType\":8", "{\"theAssociatedType\":8}}", "[{\"theAssociatedType\":8}]"}) {
            QTest::newRow(qPrintable(QStringLiteral("not an object: %1").arg(QLatin1String(text))))
                << QString::fromUtf8(text) << none << none << false;
        }
        // Decoding the bytes 0xff 0xfe as UTF-8 yields replacement characters before the brace, so
        // the text does not parse.
        QTest::newRow("not UTF-8") << QString::fromUtf8("\xff\xfe{\"theAssociatedType\":8}") << none << none << false;
        // A null QString is handled like an empty one: nothing happens.
        QTest::newRow("null string") << QString() << none << none << false;

        const QString payPaired = QLatin1String(RemotePushManager::kPayPairedSuccess);
        const QString takeOver = QLatin1String(RemotePushManager::kTakeOver);
        const QString payAndGain = QLatin1String(RemotePushManager::kPayAndGain);
        // A missing type reads as 0, so an empty object routes as type 0, posts kPayPairedSuccess
        // and requests the sound.
        QTest::newRow("empty object counts as type 0") << QStringLiteral("{}") << none << QStringList{payPaired} << true;
        // A type and an id given as digit strings route like numbers. The body's sourceMemberId M1
        // makes the row count for the logged-in member.
        QTest::newRow("type as text")
            << QStringLiteral(R"({"theAssociatedType":"8","theAssociatedId":"5","body":{"sourceMemberId":"M1"}})")
            << QStringList{QStringLiteral("takeover row 8 5"), QStringLiteral("takeover total 1")} << QStringList{takeOver}
            << true;
        // Unreadable types post and store nothing, yet still request the sound, because the sound
        // depends only on the payload being an object.
        QTest::newRow("type as words routes nowhere")
            << QStringLiteral(R"({"theAssociatedType":"eight"})") << none << none << true;
        QTest::newRow("type as object routes nowhere")
            << QStringLiteral(R"({"theAssociatedType":{"a":1}})") << none << none << true;
        // A JSON null type is read as 0, like a missing one.
        QTest::newRow("type null counts as 0")
            << QStringLiteral(R"({"theAssociatedType":null})") << none << QStringList{payPaired} << true;
        // None of these is cut down to a small type. 4294967304 is 2^32 + 8 and -4294967288 is
        // -2^32 + 8, so wrapping to 32 bits would have given 8.
        QTest::newRow("huge type") << QStringLiteral(R"({"theAssociatedType":1e30})") << none << none << true;
        QTest::newRow("type beyond 32 bits") << QStringLiteral(R"({"theAssociatedType":4294967304})") << none << none << true;
        QTest::newRow("negative huge type") << QStringLiteral(R"({"theAssociatedType":-4294967288})") << none << none << true;
        // Without a usable body an order event goes to the harvest side without ids; no
        // member id means no row, and nobody's notification counts for the member.
        QTest::newRow("no body") << QStringLiteral(R"({"theAssociatedType":6})") << none
                                 << QStringList{payAndGain} << true;
        // A body that is not an object counts as no body, so type 6 posts on its own and stores no
        // row.
        QTest::newRow("body is text") << QStringLiteral(R"({"theAssociatedType":6,"body":"x"})")
                                      << none << QStringList{payAndGain} << true;
        // A list body counts as no body too, so the takeover name is posted but no row is stored.
        QTest::newRow("body is a list") << QStringLiteral(R"({"theAssociatedType":8,"body":[{"sourceMemberId":"M1"}]})")
                                        << none << QStringList{takeOver} << true;
        // Here, and in the rows below, facts read as side or store, "row", type, table id, then
        // associated id. So "pay row 7 3 2" means table 3 and associated id 2, with the side "1"
        // read from text.
        QTest::newRow("order side as text")
            << QStringLiteral(R"({"theAssociatedType":7,"theAssociatedId":"2","body":{"sourceMemberId":"M1","orderType":"1","orderTableId":"3"}})")
            << QStringList{QStringLiteral("pay row 7 3 2"), QStringLiteral("pay total 1")} << QStringList{payAndGain} << true;
        // Numeric ids become their decimal text, so the row reads exactly as if the ids had been
        // strings.
        QTest::newRow("ids as numbers")
            << QStringLiteral(R"({"theAssociatedType":7,"theAssociatedId":9001,"body":{"sourceMemberId":"M1","orderType":1,"orderTableId":301}})")
            << QStringList{QStringLiteral("pay row 7 301 9001"), QStringLiteral("pay total 1")} << QStringList{payAndGain}
            << true;
        // 4000 nines pass through into the row fact with no truncation and no number conversion.
        const QString longId(4000, QLatin1Char('9'));
        QTest::newRow("very long ids")
            << payload(QJsonObject{{QStringLiteral("theAssociatedType"), 10},
                                   {QStringLiteral("theAssociatedId"), longId},
                                   {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kMember}}}})
            << QStringList{QStringLiteral("takeover row 10 ") + longId, QStringLiteral("takeover total 1")}
            << QStringList{takeOver} << true;
        // An array id and an object table id are dropped rather than read, and the missing
        // associated id shows as "-" in the row fact.
        QTest::newRow("ids of other kinds dropped")
            << QStringLiteral(R"({"theAssociatedType":11,"theAssociatedId":[1],"body":{"sourceMemberId":"M1","orderTableId":{}}})")
            << QStringList{QStringLiteral("takeover row 11 -"), QStringLiteral("takeover total 1")} << QStringList{takeOver}
            << true;
        // Types 22 and 4 post nothing of their own, so kArchive is the only name posted. Both the
        // text "true" and the number 1 set the flag.
        QTest::newRow("archive flag as text")
            << QStringLiteral(R"({"theAssociatedType":22,"body":{"isInArchivesManage":"true"}})")
            << QStringList{QStringLiteral("archive flag")} << QStringList{QLatin1String(RemotePushManager::kArchive)} << true;
        QTest::newRow("archive flag as number")
            << QStringLiteral(R"({"theAssociatedType":4,"body":{"isInArchivesManage":1}})")
            << QStringList{QStringLiteral("archive flag")} << QStringList{QLatin1String(RemotePushManager::kArchive)} << true;
    }

    // A byte order mark (U+FEFF) inside a key or a text is a character like any other, as the
    // JSON parser reads it: a marked key is another key and a marked number no number. Only
    // one mark before the whole payload is skipped.
    void byteOrderMarks_data()
    {
        // No sound column: every row here is an object, so each one requests the sound once.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<QStringList>("expectedPosted");

        const QStringList none;
        const QStringList payPaired{QLatin1String(RemotePushManager::kPayPairedSuccess)};
        const QStringList logout{QLatin1String(RemotePushManager::kLogout)};
        const QStringList payAndGain{QLatin1String(RemotePushManager::kPayAndGain)};
        const QStringList payRow{QStringLiteral("pay row 7 301 9001"), QStringLiteral("pay total 1")};
        const QStringList gainRow{QStringLiteral("gain row 7 301 9001"), QStringLiteral("gain total 1")};
        // An order event of type 7 whose body's members are given.
        const auto order = [](const QString &bodyMembers) {
            // bodyMembers is spliced in after orderTableId, so each row adds only the side members
            // it tests.
            return QStringLiteral(R"({"theAssociatedType":7,"theAssociatedId":"9001","body":{"sourceMemberId":"M1","orderTableId":"301",%1}})")
                .arg(bodyMembers);
        };

        // The one leading mark before the object is skipped, so type 2 is read and kLogout is
        // posted.
        QTest::newRow("mark before the payload") << QStringLiteral("\uFEFF{\"theAssociatedType\":2}") << none << logout;
        // Only the leading mark is skipped. The marked key is a different key, so the type is
        // missing and reads as 0.
        QTest::newRow("mark before the payload and the key")
            << QStringLiteral("\uFEFF{\"\uFEFFtheAssociatedType\":2}") << none << payPaired;
        QTest::newRow("mark before the type's key") << QStringLiteral("{\"\uFEFFtheAssociatedType\":2}") << none << payPaired;
        QTest::newRow("escaped mark before the type's key")
            << QStringLiteral(R"({"\uFEFFtheAssociatedType":2})") << none << payPaired;
        QTest::newRow("mark after the type's key") << QStringLiteral("{\"theAssociatedType\uFEFF\":2}") << none << payPaired;
        // The marked key is a separate member, so it does not override the type 2 before it.
        QTest::newRow("marked key after the type")
            << QStringLiteral("{\"theAssociatedType\":2,\"\uFEFFtheAssociatedType\":17}") << none << logout;
        // A mark inside the type's text means it is not plain digits, so the type is unreadable
        // and nothing is posted.
        QTest::newRow("mark before the type's digits") << QStringLiteral("{\"theAssociatedType\":\"\uFEFF2\"}") << none << none;
        QTest::newRow("escaped mark before the type's digits")
            << QStringLiteral(R"({"theAssociatedType":"\uFEFF2"})") << none << none;
        QTest::newRow("mark after the type's digits") << QStringLiteral("{\"theAssociatedType\":\"2\uFEFF\"}") << none << none;
        QTest::newRow("a mark for a type") << QStringLiteral("{\"theAssociatedType\":\"\uFEFF\"}") << none << none;

        // Baseline for the rows below: side 1 stores a pay row.
        QTest::newRow("side under its key") << order(QStringLiteral(R"("orderType":1)")) << payRow << payAndGain;
        QTest::newRow("marked side key after the side")
            << order(QStringLiteral("\"orderType\":1,\"\uFEFForderType\":0")) << payRow << payAndGain;
        // With no unmarked orderType, the side is missing and reads as 0, so the row goes to the
        // gain side.
        QTest::newRow("a side only under a marked key")
            << order(QStringLiteral("\"\uFEFForderType\":1")) << gainRow << payAndGain;
        // An unreadable side stops the whole event: no row and no kPayAndGain. A missing side, by
        // contrast, defaults to gain.
        QTest::newRow("mark before the side's digits") << order(QStringLiteral("\"orderType\":\"\uFEFF1\"")) << none << none;
        QTest::newRow("escaped mark before the side's digits")
            << order(QStringLiteral(R"("orderType":"\uFEFF1")")) << none << none;
        // The body sits under a marked key, so there is no body: no member id, no row, but the
        // name is still posted.
        QTest::newRow("a body under a marked key")
            << QStringLiteral("{\"theAssociatedType\":7,\"theAssociatedId\":\"9001\",\"\uFEFFbody\":{\"sourceMemberId\":\"M1\",\"orderType\":1}}")
            << none << payAndGain;

        // A marked member id names another member; a marked flag is no flag.
        QTest::newRow("marked member id")
            << QStringLiteral("{\"theAssociatedType\":7,\"theAssociatedId\":\"9001\",\"body\":{\"sourceMemberId\":\"\uFEFFM1\",\"orderType\":1}}")
            << none << payAndGain;
        // A marked "true" or "1" is not an archive flag, and type 22 posts nothing of its own, so
        // nothing at all is posted.
        QTest::newRow("marked archive flag")
            << QStringLiteral("{\"theAssociatedType\":22,\"body\":{\"isInArchivesManage\":\"\uFEFFtrue\"}}") << none << none;
        QTest::newRow("marked archive number")
            << QStringLiteral("{\"theAssociatedType\":22,\"body\":{\"isInArchivesManage\":\"\uFEFF1\"}}") << none << none;
    }
    // Every row is a readable object delivered while connected, so exactly one sound request is
    // expected.
    void byteOrderMarks()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, facts);
        QFETCH(QStringList, expectedPosted);

        router()->handleRemotePushMessage(message, false);
        waitForRefreshToEnd();

        QCOMPARE(StoreFacts::collect(kMember), StoreFacts::sorted(facts));
        QCOMPARE(posted(), expectedPosted);
        QCOMPARE(sounds(), 1);
    }

    // Every text of the payload keeps its marks, a leading one too, as the service sent it.
    void marksStayInPayloadTexts()
    {
        // readPayload is called on its own. Only the mark before the object is dropped; marks
        // inside every value, leading ones included, are kept as sent.
        RemoteNotificationModel model;
        QCOMPARE(RemoteNotificationModel::readPayload(
                     QStringLiteral("\uFEFF{\"noticeSendId\":\"\uFEFFn1\",\"theAssociatedType\":7,\"theAssociatedId\":\"\uFEFF9001\","
                                    "\"title\":\"\uFEFF\u8ba2\u5355\",\"content\":\"x\uFEFF\",\"body\":{\"sourceMemberId\":\"\uFEFFM1\","
                                    "\"orderTableId\":\"\uFEFF\\\\\uFEFF301\",\"orderType\":1}}"),
                     model),
                 RemoteNotificationModel::Reading::Routable);
        QCOMPARE(model.noticeSendId, QStringLiteral("\uFEFFn1"));
        QCOMPARE(model.theAssociatedId, QStringLiteral("\uFEFF9001"));
        QCOMPARE(model.title, QStringLiteral("\uFEFF\u8ba2\u5355"));
        QCOMPARE(model.content, QStringLiteral("x\uFEFF"));
        QCOMPARE(model.theBody().sourceMemberId, QStringLiteral("\uFEFFM1"));
        // In the C++ literal, the four backslashes become a JSON escaped backslash, which decodes
        // to one backslash between the two marks.
        QCOMPARE(model.theBody().orderTableId, QStringLiteral("\uFEFF\\\uFEFF301"));
        QCOMPARE(model.theAssociatedType, 7);
        QCOMPARE(model.theBody().orderType, 1);
    }

    // A type is written as plain decimal digits, as a JSON number or a JSON text alike: nothing
    // is rounded, trimmed, signed or wrapped into one, whatever the parsed value would be. The
    // same reading holds for every type and for the order side.
    void typeReading_data()
    {
        // The same texts are used first as a type and then as an order side. Only the rows marked
        // true read as 2 (or as a valid side).
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("isLogout");
        const QList<QPair<const char *, bool>> cases{
            {"2", true},          {"\"2\"", true},    {"\"\\u0032\"", true}, {" 2 ", true},
            {"2.0", false},       {"2e0", false},       {"2E0", false},        {"20e-1", false},
            {"0.2e1", false},     {"2.0000000000000001", false}, {"1.9999999999999999", false},
            {"-2", false},        {"\"-2\"", false},  {"-0", false},         {"\"-0\"", false},
            {"2.5", false},       {"2.9999", false},    {"1.9999999", false},  {"\" 2 \"", false},
            {"\"2 \"", false},  {"\"+2\"", false},  {"\"02\"", false},   {"\"2.0\"", false},
            {"\"2e0\"", false}, {"\"2abc\"", false}, {"true", false},      {"[2]", false},
            {"{\"a\":2}", false}, {"4294967298", false}, {"\"4294967298\"", false},
            {"2147483650", false}, {"\"2147483650\"", false},
        };
        // Each row is named by its raw JSON text.
        for (const auto &[type, isLogout] : cases)
            QTest::newRow(type) << QString::fromUtf8(type) << isLogout;
    }
    // The first push tests the text as a type, where only a readable 2 posts kLogout. The second
    // reuses the text as the order side of a type 7 event.
    void typeReading()
    {
        QFETCH(QString, type);
        QFETCH(bool, isLogout);
        router()->handleRemotePushMessage(QStringLiteral(R"({"theAssociatedType":%1})").arg(type), false);
        QCOMPARE(posted(), isLogout ? QStringList{QLatin1String(RemotePushManager::kLogout)} : QStringList{});
        // Every payload here is an object, so the first push requests the sound whether or not the
        // type reads.
        QCOMPARE(sounds(), 1);

        // An order event whose side reads the same way: stored only when it is a whole number.
        const QString order = QStringLiteral(
            R"({"theAssociatedType":7,"theAssociatedId":"2","body":{"sourceMemberId":"M1","orderType":%1,"orderTableId":"3"}})");
        // Sent in the same second as the first push, so its sound is throttled and left unchecked.
        // Only its stored facts matter.
        router()->handleRemotePushMessage(order.arg(type), false);
        // A text that reads as 2 is a nonzero side, so the row lands on pay. A rejected side
        // stores nothing.
        const QStringList expected = isLogout ? QStringList{QStringLiteral("pay row 7 3 2"), QStringLiteral("pay total 1")}
                                              : QStringList{};
        QCOMPARE(StoreFacts::collect(kMember), StoreFacts::sorted(expected));
    }

    // Uses badPayloads_data. The wait covers any refresh, although no row here uses type 16.
    void badPayloads()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, facts);
        QFETCH(QStringList, expectedPosted);
        QFETCH(bool, sound);

        router()->handleRemotePushMessage(message, false);
        waitForRefreshToEnd();

        QCOMPARE(StoreFacts::collect(kMember), StoreFacts::sorted(facts));
        QCOMPARE(posted(), expectedPosted);
        QCOMPARE(sounds(), sound ? 1 : 0);
    }

    // The archive flag is set for any type, before the routing, and posts first.
    void archiveFlag_data()
    {
        // Types 23 and 30 have no routing of their own, so the flag is all they leave. Types 8 and
        // 21 show kArchive posted before their own name.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<QStringList>("expectedPosted");

        const QString archive = QLatin1String(RemotePushManager::kArchive);
        QTest::newRow("type 23") << 23 << QStringList{QStringLiteral("archive flag")} << QStringList{archive};
        QTest::newRow("type 30") << 30 << QStringList{QStringLiteral("archive flag")} << QStringList{archive};
        QTest::newRow("type 8")
            << 8 << QStringList{QStringLiteral("archive flag"), QStringLiteral("takeover row 8 9001"), QStringLiteral("takeover total 1")}
            << QStringList{archive, QLatin1String(RemotePushManager::kTakeOver)};
        QTest::newRow("type 21")
            << 21 << QStringList{QStringLiteral("archive flag"), QStringLiteral("evaluation flag")}
            << QStringList{archive, QLatin1String(RemotePushManager::kEvaluation)};
    }

    // Every row sends the same body with isInArchivesManage true and sender M1. Only the type
    // changes.
    void archiveFlag()
    {
        QFETCH(int, type);
        QFETCH(QStringList, facts);
        QFETCH(QStringList, expectedPosted);

        QJsonObject object{{QStringLiteral("theAssociatedType"), type},
                           {QStringLiteral("theAssociatedId"), QStringLiteral("9001")},
                           {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kMember},
                                                                {QStringLiteral("isInArchivesManage"), true}}}};
        router()->handleRemotePushMessage(payload(object), false);

        // Facts are sorted on both sides, so the archive flag's position among them does not
        // matter. The posted list, by contrast, is compared in order.
        QCOMPARE(StoreFacts::collect(kMember), StoreFacts::sorted(facts));
        QCOMPARE(posted(), expectedPosted);
        QCOMPARE(sounds(), 1);
    }

    // A row is written under the sender's member id; another member's row is never
    // counted for the logged-in member, but stays in the store for its own.
    void rowOfAnotherMember()
    {
        // The sender is M2 and the row's associated id is 44. Nothing is counted for the logged-in
        // member M1.
        router()->handleRemotePushMessage(orderPayload(8, 0, QStringLiteral("M2"), QString(), QStringLiteral("44")), false);
        QCOMPARE(StoreFacts::collect(kMember), QStringList{});
        // Reloading from the store shows that M1's counts stay empty even when they are rebuilt,
        // and M2's row is still stored under M2.
        TakeOverOrderMessageManager::shareInstance()->reloadData();
        QCOMPARE(StoreFacts::collect(kMember), QStringList{});
        QCOMPARE(StoreFacts::collect(QStringLiteral("M2")), QStringList{QStringLiteral("takeover row 8 44")});
    }

    // The throttle compares the current time with the whole seconds of the stored one.
    void soundThrottle_data()
    {
        QTest::addColumn<QString>("stored");  // null: no stamp yet; "%1" stands for now's whole seconds
        QTest::addColumn<qint64>("nowMSecs"); // added to the environment's fixed time
        QTest::addColumn<bool>("sound");

        // The stamp is the whole seconds of the stored time. Sound plays once now minus that is at
        // least 5 s, or when the stamp reads as 0.
        QTest::newRow("no stamp yet") << QString() << qint64(0) << true;
        QTest::newRow("5 s after a whole second") << QStringLiteral("%-5.000000") << qint64(0) << true;
        // Stored base-5.9 gives the whole second base-5, and now is base, so the gap counts as 5 s
        // and the sound plays.
        QTest::newRow("4.1 s after, across whole seconds") << QStringLiteral("%-5.900000") << qint64(0) << true;
        // Stored base-4 and now base+0.999 give 4.999 s, under 5, so the sound stays silent.
        QTest::newRow("4.999 s after a whole second") << QStringLiteral("%-4.000000") << qint64(999) << false;
        QTest::newRow("4 s after") << QStringLiteral("%-4.000000") << qint64(0) << false;
        QTest::newRow("2 s after") << QStringLiteral("%-2.500000") << qint64(0) << false;
        QTest::newRow("same second") << QStringLiteral("%-0.000000") << qint64(0) << false;
        // A stamp in the future gives a negative gap and stays silent until now reaches stamp + 5,
        // here base + 105 s.
        QTest::newRow("clock set back") << QStringLiteral("%+100.000000") << qint64(0) << false;
        QTest::newRow("clock set back, passed by 5 s") << QStringLiteral("%+100.000000") << qint64(105000) << true;
        // Unreadable or empty stamps read as 0, far in the past, so the sound plays.
        QTest::newRow("unreadable stamp counts as 0") << QStringLiteral("abc") << qint64(0) << true;
        QTest::newRow("empty stamp counts as 0") << QString(QLatin1String("")) << qint64(0) << true;
        // Leading blanks still parse, so base-3 is read and 3 s is too short.
        QTest::newRow("leading blanks") << QStringLiteral("  %-3.000000") << qint64(0) << false;
        QTest::newRow("absurdly large stamp") << QStringLiteral("99999999999999999999999") << qint64(0) << false;
    }

    // Writes the stored stamp, moves the clock, and calls the throttle directly. The stamp must be
    // rewritten exactly when the sound is requested.
    void soundThrottle()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, nowMSecs);
        QFETCH(bool, sound);

        // The environment's fixed time, in whole seconds, which the "%" placeholders count from.
        const qint64 base = Clock::currentMSecsSinceEpoch() / 1000;
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        const QString key = QLatin1String(RemotePushManager::kAlertSoundKey);
        // A null stored value leaves the key unwritten, which is how "no stamp yet" is set up.
        if (!stored.isNull()) {
            // "%-4.5" → base - 4 with the fraction .5, "%+100.0" → base + 100.
            QString text = stored;
            // For "%-4.000000", at is 0 and the dot is at 3, so "-4" gives base - 4 and the text
            // becomes base-4 followed by ".000000". Text before the "%", such as the leading
            // blanks, is kept. Text with no "%", such as "abc", is stored unchanged.
            const qsizetype at = text.indexOf(QLatin1Char('%'));
            if (at >= 0) {
                const qsizetype dot = text.indexOf(QLatin1Char('.'), at);
                const qint64 offset = text.mid(at + 1, dot - at - 1).toLongLong();
                text = text.left(at) + QString::number(base + offset) + text.mid(dot);
            }
            defaults.setObject(text, key);
        }
        // The clock moves only after the stamp is written, so nowMSecs is measured from the
        // environment's fixed time.
        m_env->advanceMSecs(nowMSecs);
        // Captured so that a throttled call can be shown to leave the stamp untouched.
        const QString before = defaults.stringForKey(key);

        RemotePushManager::playMessageReceivedSound();

        QCOMPARE(sounds(), sound ? 1 : 0);
        if (sound)
            QCOMPARE(defaults.stringForKey(key), QString::asprintf("%f", Clock::timeIntervalSince1970()));
        else
            QCOMPARE(defaults.stringForKey(key), before);
    }

    // 250 ms past a whole second must be stored as that second followed by ".250000".
    void soundStampFormat()
    {
        m_env->advanceMSecs(250);
        RemotePushManager::playMessageReceivedSound();
        const QString stamp = UserDefaults::standardUserDefaults().stringForKey(QLatin1String(RemotePushManager::kAlertSoundKey));
        QCOMPARE(stamp, QString::number(Clock::currentMSecsSinceEpoch() / 1000) + QStringLiteral(".250000"));
    }

    // The player's resource folder is put back as it was after playing.
    void soundKeepsResourceBundle()
    {
        // The sound must play from its own path even when the player points at another folder.
        SoundPlayer *player = SoundPlayer::sharedPlayer();
        player->setResourceBundle(QStringLiteral(":/elsewhere"));
        RemotePushManager::playMessageReceivedSound();
        // The folder is read and reset before any QCOMPARE, because a failing compare returns
        // early and would leave ":/elsewhere" for later tests.
        const QString after = player->resourceBundle();
        player->setResourceBundle(QStringLiteral(":"));
        QCOMPARE(after, QStringLiteral(":/elsewhere"));
        QCOMPARE(sounds(), 1);
        QCOMPARE(m_sounds->at(0).at(0).toString(), alertSoundPath());
    }

    // Two connected payloads 2 s apart: one sound, both routed in full.
    void twoPayloadsTwoSecondsApart()
    {
        // The first push plays and stamps. The second, 2 s later, is throttled but still routed.
        // The third comes 5 s after the first and plays again, which shows that a throttled push
        // does not renew the stamp.
        router()->handleRemotePushMessage(orderPayload(8, 0, kMember, QString(), QStringLiteral("1")), false);
        m_env->advanceSeconds(2);
        router()->handleRemotePushMessage(orderPayload(8, 0, kMember, QString(), QStringLiteral("2")), false);
        QCOMPARE(sounds(), 1);
        QCOMPARE(StoreFacts::collect(kMember),
                 StoreFacts::sorted({QStringLiteral("takeover row 8 1"), QStringLiteral("takeover row 8 2"),
                                     QStringLiteral("takeover total 2")}));
        // Both takeover pushes post kTakeOver, one each.
        QCOMPARE(posted().size(), 2);
        m_env->advanceSeconds(3);
        router()->handleRemotePushMessage(orderPayload(8, 0), false);
        QCOMPARE(sounds(), 2);
    }

    // Type 16: the member comes fresh from the service, then "ValueChanged" is posted.
    void memberRefresh()
    {
        // The refresh starts within the call: right after it the router is refreshing and nothing
        // has been posted. kValueChanged waits for the reply.
        router()->handleRemotePushMessage(orderPayload(16, 0), false);
        QVERIFY(router()->isRefreshingMember());
        QVERIFY(posted().isEmpty());
        waitForRefreshToEnd();

        // Exactly one request, answered by init's default reply, whose values (wallet 100, tTicket
        // 9) are checked below.
        QCOMPARE(m_service->requestCount(QStringLiteral("tuMemberDetailGet.tuhtml")), 1);
        const auto member = MemberManager::shareInstance()->member();
        QVERIFY(member);
        QCOMPARE(member->memberId, kMember);
        QCOMPARE(member->pWallet, 100.0);
        QCOMPARE(member->tTicket, 9);
        QCOMPARE(posted(), QStringList{QLatin1String(RemotePushManager::kValueChanged)});
    }

    // A type 16 while a refresh runs is dropped, not queued.
    void oneRefreshAtATime()
    {
        // A reply delayed by 200 ms, carrying wallet 55, keeps the first refresh in flight while
        // the second push arrives.
        ScriptedReply slow;
        slow.body = memberDetailReply(kMember, 55).toUtf8();
        slow.delayMs = 200;
        m_service->enqueueReply(QStringLiteral("tuMemberDetailGet.tuhtml"), slow);

        router()->handleRemotePushMessage(orderPayload(16, 0), false);
        // Waiting until the service has received the request makes sure the second push comes
        // while the first refresh is running.
        QVERIFY(m_service->waitForRequests(1));
        router()->handleRemotePushMessage(orderPayload(16, 0), false);
        waitForRefreshToEnd();

        QCOMPARE(m_service->requestCount(QStringLiteral("tuMemberDetailGet.tuhtml")), 1);
        QCOMPARE(posted(), QStringList{QLatin1String(RemotePushManager::kValueChanged)});
        // Wallet 55 shows the delayed reply was applied, and the request count of 1 shows the
        // second push started no request.
        QCOMPARE(MemberManager::shareInstance()->member()->pWallet, 55.0);

        // Once it is over, the next type 16 refreshes again.
        router()->handleRemotePushMessage(orderPayload(16, 0), false);
        waitForRefreshToEnd();
        // The second refresh uses init's default reply, as nothing else is queued.
        QCOMPARE(m_service->requestCount(QStringLiteral("tuMemberDetailGet.tuhtml")), 2);
    }

    void refreshFailure_data()
    {
        // Three failures: the service answers with result "fail", the body is not JSON, and an
        // HTTP 500 status.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::newRow("refused by the service") << QByteArray(R"({"result":"fail","info":"token失效"})") << 200;
        QTest::newRow("not JSON") << QByteArray("<html>") << 200;
        QTest::newRow("server error") << QByteArray("{}") << 500;
    }

    // A failed refresh only ends the refresh: the member stays, nothing is posted.
    void refreshFailure()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        // ScriptedReply is built here from the status and then the body.
        m_service->enqueueReply(QStringLiteral("tuMemberDetailGet.tuhtml"), ScriptedReply{status, reply});
        const auto before = MemberManager::shareInstance()->member();

        router()->handleRemotePushMessage(orderPayload(16, 0), false);
        waitForRefreshToEnd();

        // Compares shared_ptr identity: the very same Member object must still be held, not one
        // rebuilt from the reply.
        QCOMPARE(MemberManager::shareInstance()->member(), before);
        QVERIFY(posted().isEmpty());
    }

    // Without a member no request starts and nothing is posted; the sound still plays.
    void refreshWithoutMember()
    {
        // An empty shared_ptr logs the member out before the push.
        MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
        router()->handleRemotePushMessage(orderPayload(16, 0), false);
        QVERIFY(!router()->isRefreshingMember());
        // Waits for any transfer to finish, so the total request count of 0 cannot be a request
        // that has not yet reached the service.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(), 0);
        QVERIFY(posted().isEmpty());
        QCOMPARE(sounds(), 1);
    }

    // A reply that arrives after the session changed never brings the old member back;
    // a reply without a member, or with another member's record, keeps the current one.
    void refreshAfterSessionChange_data()
    {
        // change is "logout", a member id to log in meanwhile, or null for no change. The expected
        // wallet is 5 wherever the reply must not be applied, because the test seeds 5.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expectedMemberId"); // null: nobody logged in
        QTest::addColumn<double>("expectedWallet");
        QTest::addColumn<bool>("valueChanged");

        const QByteArray fresh = memberDetailReply(kMember, 77).toUtf8();
        QTest::newRow("logout meanwhile") << QStringLiteral("logout") << fresh << QString() << 0.0 << false;
        QTest::newRow("other member meanwhile") << QStringLiteral("M2") << fresh << QStringLiteral("M2") << 5.0 << false;
        // Logging M1 in again while the refresh runs still accepts the reply, so wallet 77 and
        // kValueChanged are expected.
        QTest::newRow("same member again") << QStringLiteral("M1") << fresh << kMember << 77.0 << true;
        QTest::newRow("reply without member") << QString() << QByteArray(R"({"result":"success","info":""})") << kMember
                                              << 5.0 << false;
        QTest::newRow("reply with a broken member")
            << QString() << QByteArray(R"({"result":"success","member":"none"})") << kMember << 5.0 << false;
        // The record must be the member's who was asked for: another member's would log that
        // member in under this member's token.
        QTest::newRow("reply naming another member")
            << QString() << memberDetailReply(QStringLiteral("M2"), 77).toUtf8() << kMember << 5.0 << false;
        // A member record with a null id is refused like one naming another member.
        QTest::newRow("reply with a member without id")
            << QString() << memberDetailReply(QString(), 77).toUtf8() << kMember << 5.0 << false;
    }

    // Seeds M1 with wallet 5, holds the reply for 200 ms, and changes the session while it is
    // held. Then it checks who is logged in, their wallet, and whether kValueChanged was posted.
    void refreshAfterSessionChange()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expectedMemberId);
        QFETCH(double, expectedWallet);
        QFETCH(bool, valueChanged);

        Member m1 = member(kMember);
        m1.pWallet = 5;
        MemberManager::shareInstance()->setMember(m1);
        ScriptedReply slow{200, reply};
        slow.delayMs = 200;
        m_service->enqueueReply(QStringLiteral("tuMemberDetailGet.tuhtml"), slow);

        router()->handleRemotePushMessage(orderPayload(16, 0), false);
        // The session change below must happen after the request has left, so the reply arrives
        // under the new session.
        QVERIFY(m_service->waitForRequests(1));
        if (change == QLatin1String("logout")) {
            MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
        } else if (!change.isNull()) {
            // The other member also gets wallet 5, so an applied reply (77) would show up on them.
            Member other = member(change);
            other.pWallet = 5;
            MemberManager::shareInstance()->setMember(other);
        }
        waitForRefreshToEnd();

        const auto current = MemberManager::shareInstance()->member();
        if (expectedMemberId.isNull()) {
            QVERIFY(!current);
        } else {
            QVERIFY(current);
            QCOMPARE(current->memberId, expectedMemberId);
            QCOMPARE(current->pWallet, expectedWallet);
        }
        // kValueChanged is posted only when the reply was applied to the current member.
        QCOMPARE(posted().contains(QLatin1String(RemotePushManager::kValueChanged)), valueChanged);
    }

    // The payload model itself: the initial empty body and the key names.
    void payloadModel()
    {
        // Every key readPayload knows, in one object, is checked field by field.
        RemoteNotificationModel full;
        QCOMPARE(RemoteNotificationModel::readPayload(
                     QStringLiteral(R"({"noticeSendId":"n1","theAssociatedType":24,"theAssociatedId":"c","title":"t",)"
                                    R"("content":"x","body":{"sourceMemberId":"m","ticketCount":3,"orderType":1,)"
                                    R"("orderTableId":"f","isInArchivesManage":true}})"),
                     full),
                 RemoteNotificationModel::Reading::Routable);
        QVERIFY(full.isValid());
        QCOMPARE(full.noticeSendId, QStringLiteral("n1"));
        QCOMPARE(full.theAssociatedType, 24);
        QCOMPARE(full.theAssociatedId, QStringLiteral("c"));
        QCOMPARE(full.title, QStringLiteral("t"));
        QCOMPARE(full.content, QStringLiteral("x"));
        QCOMPARE(full.theBody().sourceMemberId, QStringLiteral("m"));
        QCOMPARE(full.theBody().ticketCount, 3);
        QCOMPARE(full.theBody().orderType, 1);
        QCOMPARE(full.theBody().orderTableId, QStringLiteral("f"));
        QVERIFY(full.theBody().isInArchivesManage);

        // Even for "{}" the body is present with defaults: a null member id, side 0 and no archive
        // flag.
        RemoteNotificationModel bare;
        QCOMPARE(RemoteNotificationModel::readPayload(QStringLiteral("{}"), bare),
                 RemoteNotificationModel::Reading::Routable);
        QVERIFY(bare.isValid());
        QVERIFY(bare.body.has_value());
        QVERIFY(bare.theBody().sourceMemberId.isNull());
        QCOMPARE(bare.theBody().orderType, 0);
        QVERIFY(!bare.theBody().isInArchivesManage);

        // A failed reading still leaves a body, so theBody() is usable whatever the reading
        // result.
        RemoteNotificationModel broken;
        QCOMPARE(RemoteNotificationModel::readPayload(QStringLiteral("[]"), broken),
                 RemoteNotificationModel::Reading::NotAnObject);
        QVERIFY(broken.body.has_value());
    }

    // The routing fields as written, where the parsed document hides it: a later duplicate
    // key wins, escaped keys count, a later body replaces an earlier one, and a byte order
    // mark is skipped as the parser skips it.
    void routingFieldsAsWritten_data()
    {
        // Reading is the result readPayload returns. type and side are what it leaves in the
        // model, which are 0 wherever the field was rejected or never set.
        QTest::addColumn<QString>("text");
        QTest::addColumn<RemoteNotificationModel::Reading>("reading");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("side");
        using R = RemoteNotificationModel::Reading;
        QTest::newRow("plain") << QStringLiteral(R"({"theAssociatedType":7,"body":{"orderType":1}})") << R::Routable << 7 << 1;
        // Of duplicate keys, only the last one counts, so the unreadable 2.0 before 7 does no
        // harm.
        QTest::newRow("later key wins") << QStringLiteral(R"({"theAssociatedType":2.0,"theAssociatedType":7})")
                                        << R::Routable << 7 << 0;
        // The last duplicate key being unreadable makes the whole type unreadable, even though an
        // earlier one was 7.
        QTest::newRow("later unreadable key wins") << QStringLiteral(R"({"theAssociatedType":7,"theAssociatedType":7.0})")
                                                   << R::UnreadableType << 0 << 0;
        QTest::newRow("escaped key") << QStringLiteral(R"({"theAssociated\u0054ype":2.0})") << R::UnreadableType << 0 << 0;
        // The key text inside the title string is not a member and is ignored; the real type 3 is
        // read.
        QTest::newRow("key only inside a string")
            << QStringLiteral("{\"title\":\"\\\"theAssociatedType\\\":2.0\",\"theAssociatedType\":3}") << R::Routable << 3 << 0;
        // Only top-level members and the body's own members count. The nested 2.0 and 2.5 are
        // ignored.
        QTest::newRow("nested type is not the type")
            << QStringLiteral(R"({"x":{"theAssociatedType":2.0},"body":{"y":[{"orderType":2.5}],"orderType":1}})")
            << R::Routable << 0 << 1;
        // The last body wins, so the first body's unreadable 2.5 no longer matters.
        QTest::newRow("later body replaces") << QStringLiteral(R"({"body":{"orderType":2.5},"body":{"orderType":1}})")
                                             << R::Routable << 0 << 1;
        // A last body that is not an object leaves no side, which reads as 0.
        QTest::newRow("later body that is no object") << QStringLiteral(R"({"body":{"orderType":2.5},"body":"x"})")
                                                      << R::Routable << 0 << 0;
        // An unreadable side keeps the type 7 already read, but returns UnreadableOrderSide and
        // leaves side 0.
        QTest::newRow("unreadable side") << QStringLiteral(R"({"theAssociatedType":7,"body":{"orderType":1.0}})")
                                         << R::UnreadableOrderSide << 7 << 0;
        QTest::newRow("byte order mark") << QStringLiteral("\uFEFF{\"theAssociatedType\":7}") << R::Routable << 7 << 0;
        // JSON whitespace around every token is allowed, and the side given as the text "1" is
        // read as 1.
        QTest::newRow("blanks") << QStringLiteral(" {\r\n\t\"theAssociatedType\" :\n 7 ,\"body\" : { \"orderType\" : \"1\" } } \n")
                                << R::Routable << 7 << 1;
        // Empty and unparsable texts both give NotJson, while a valid array gives NotAnObject.
        QTest::newRow("empty") << QString() << R::NotJson << 0 << 0;
        QTest::newRow("not JSON") << QStringLiteral("{") << R::NotJson << 0 << 0;
        QTest::newRow("a list") << QStringLiteral("[1]") << R::NotAnObject << 0 << 0;
    }
    // Checks the reading result together with the type and side left in the model, including after
    // a failed reading.
    void routingFieldsAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(RemoteNotificationModel::Reading, reading);
        QFETCH(int, type);
        QFETCH(int, side);
        RemoteNotificationModel model;
        QCOMPARE(RemoteNotificationModel::readPayload(text, model), reading);
        QCOMPARE(model.theAssociatedType, type);
        QCOMPARE(model.theBody().orderType, side);
    }

    // Each reason a payload is dropped or not routed has its own log line.
    void dropsSayWhy_data()
    {
        // Each row pairs a payload with the one info line its drop reason must log.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("log");
        QTest::newRow("not JSON") << QStringLiteral("{") << QStringLiteral("push payload dropped: not JSON");
        QTest::newRow("empty") << QString() << QStringLiteral("push payload dropped: not JSON");
        QTest::newRow("not an object") << QStringLiteral("[1]") << QStringLiteral("push payload dropped: not a JSON object");
        QTest::newRow("type") << QStringLiteral(R"({"theAssociatedType":2.0})")
                              << QStringLiteral("push payload with an unreadable type: not routed");
        // -1 is not plain digits, so the side is unreadable and the event is not routed.
        QTest::newRow("order side") << QStringLiteral(R"({"theAssociatedType":7,"body":{"orderType":-1}})")
                                    << QStringLiteral("push payload with an unreadable order side: not routed");
    }
    void dropsSayWhy()
    {
        QFETCH(QString, message);
        QFETCH(QString, log);
        // Must come before the call. QTest fails the test if the expected info message is never
        // emitted, and it keeps the message out of the output.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(log));
        router()->handleRemotePushMessage(message, false);
        QCOMPARE(posted(), QStringList{});
    }
};

// The .moc include that follows is needed because this Q_OBJECT class is declared in a .cpp file.
REGISTER_TEST(RemotePushManagerTest);
#include "RemotePushManagerTest.moc"
