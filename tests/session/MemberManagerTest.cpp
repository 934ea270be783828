/*
 * Exercises the MemberManager singleton: how a member record is read from a reply and written back
 * to JSON, where the login code and the token are stored, and what logout clears and keeps.
 * Because shareInstance returns one shared object, init puts its in-memory fields back to empty
 * before every test, while each test opens its own TestEnvironment for stored data. The token goes
 * to the keychain and the login code to user defaults. Logout clears member and token, then calls
 * the handler set by setShowLoginHandler, and returns false when the keychain cannot drop the
 * token.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "session/MemberManager.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"

#include <QRegularExpression>
#include <QTest>

namespace {
const QString kTokenKey = QStringLiteral("KXRequestSession_Session");

Member sampleMember()
{
    // memberId arrives as a JSON number and pWallet as text; the test below expects them read as
    // the string 4711 and the double 12.5. Fields absent here, such as email and bankPhone, stay
    // null.
    Member m(QStringLiteral(R"({"memberId": 4711, "loginCode": "A10086", "theState": 1,
                                "bankCard": {"bankName": "工商银行", "cardNumber": "6222020200112233445"},
                                "saveQuestion": {"questionOneIndex": "3", "answerOne": "x"},
                                "pWallet": "12.5", "tTicket": 3})"));
    return m;
}
} // namespace

class MemberManagerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        MemberManager *session = MemberManager::shareInstance();
        // Fields on the shared instance survive between tests, so each is cleared here; the
        // handler is emptied so no earlier test's lambda, which captured that test's locals by
        // reference, can run.
        session->setMember(nullptr);
        session->setClientId(QString());
        session->setFeedbackTypeList({});
        session->setOrderReportTypeList({});
        session->setOpenLockScreen(false);
        session->setShowLoginHandler({});
    }

    void memberRecordMapsTheReply()
    {
        const Member m = sampleMember();
        QVERIFY(m.isValid());
        QCOMPARE(m.memberId, QStringLiteral("4711"));
        QCOMPARE(m.theState, 1);
        QCOMPARE(m.pWallet, 12.5);
        QCOMPARE(m.tTicket, 3);
        QVERIFY(m.bankCard);
        QCOMPARE(m.bankCard->bankName, QStringLiteral("工商银行"));
        QVERIFY(m.bankCard->bankPhone.isNull());
        QVERIFY(m.saveQuestion);
        QCOMPARE(m.saveQuestion->questionOneIndex, QStringLiteral("3"));
        QVERIFY(m.email.isNull());

        // Round trip: rebuilding from the serialised text and serialising again must give the same
        // text.
        const Member again(m.toJSONString());
        QCOMPARE(again.toJSONString(), m.toJSONString());
    }

    void textEntriesStoreOnlyNonEmptyValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("login code") << QStringLiteral("loginCode");
        QTest::newRow("token") << kTokenKey;
    }
    void textEntriesStoreOnlyNonEmptyValues()
    {
        QFETCH(QString, key);
        TestEnvironment env;
        MemberManager *session = MemberManager::shareInstance();
        QVERIFY(session->getObjectFromKey(key).isNull());
        session->setobject(QStringLiteral("A10086 中文"), key);
        QCOMPARE(session->getObjectFromKey(key), QStringLiteral("A10086 中文"));
        // An empty string removes the entry rather than storing it, and so does the null string
        // below; reading a missing key gives a null string, not an empty one.
        session->setobject(QString(QLatin1String("")), key);
        QVERIFY(session->getObjectFromKey(key).isNull());
        session->setobject(QStringLiteral("again"), key);
        session->setobject(QString(), key);
        QVERIFY(session->getObjectFromKey(key).isNull());
    }

    void tokenLivesInTheKeychain()
    {
        TestEnvironment env;
        MemberManager *session = MemberManager::shareInstance();
        session->setToken(QStringLiteral("tok-123"));
        QCOMPARE(session->token(), QStringLiteral("tok-123"));
        // The token must not appear in user defaults, only as a keychain item with kTokenKey as
        // both arguments.
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(kTokenKey));
        QVERIFY(Keychain::hasItem(kTokenKey, kTokenKey));

        session->setLoginCode(QStringLiteral("A10086"));
        // Reads the file through a separate UserDefaults object, which shows the login code was
        // written to the data folder and not only held in memory.
        QCOMPARE(UserDefaults(env.dataDir() + QStringLiteral("/UserDefaults.ini")).stringForKey(QStringLiteral("loginCode")),
                 QStringLiteral("A10086"));

        // An empty token deletes the keychain item, and token() then reads back null.
        session->setToken(QString(QLatin1String("")));
        QVERIFY(session->token().isNull());
        QVERIFY(!Keychain::hasItem(kTokenKey, kTokenKey));
    }

    void logoutEndsTheSessionOnly()
    {
        TestEnvironment env;
        MemberManager *session = MemberManager::shareInstance();
        session->setToken(QStringLiteral("tok"));
        session->setLoginCode(QStringLiteral("13812345678"));
        session->setMember(sampleMember());
        session->setClientId(QStringLiteral("client-1"));
        session->setFeedbackTypeList({QStringLiteral("建议")});
        session->setOrderReportTypeList({QStringLiteral("未付款")});
        session->setOpenLockScreen(true);
        // lockTime is written straight into user defaults so the test can show that logout leaves
        // it there.
        UserDefaults::standardUserDefaults().setObject(qint64(1797213600), QStringLiteral("lockTime"));

        int shown = 0;
        bool sessionClearedFirst = false;
        // The handler records whether member and token were already gone when it ran, which checks
        // that logout clears them before showing the login screen.
        session->setShowLoginHandler([&] {
            ++shown;
            sessionClearedFirst = !session->member() && session->token().isNull();
        });
        MemberManager::logout();

        QCOMPARE(shown, 1);
        QVERIFY(sessionClearedFirst);
        QVERIFY(!session->member());
        QVERIFY(session->token().isNull());
        // Only member and token go; login code, client id, both type lists, the lock screen flag
        // and lockTime are all kept.
        QCOMPARE(session->loginCode(), QStringLiteral("13812345678"));
        QCOMPARE(session->clientId(), QStringLiteral("client-1"));
        QCOMPARE(session->feedbackTypeList(), QStringList{QStringLiteral("建议")});
        QCOMPARE(session->orderReportTypeList(), QStringList{QStringLiteral("未付款")});
        QVERIFY(session->openLockScreen());
        QVERIFY(UserDefaults::standardUserDefaults().hasKey(QStringLiteral("lockTime")));
    }

    void logoutWithoutALoginScreenStillClears()
    {
        TestEnvironment env;
        MemberManager *session = MemberManager::shareInstance();
        session->setToken(QStringLiteral("tok"));
        session->setMember(sampleMember());
        MemberManager::logout();
        QVERIFY(!session->member());
        QVERIFY(session->token().isNull());
    }

    // A logout whose token the keychain can neither rewrite nor remove (a folder without write
    // access) ends nothing: the member and the token stay, and no login screen is shown.
    void aLogoutThatCannotRemoveTheTokenEndsNothing()
    {
        TestEnvironment env;
        MemberManager *session = MemberManager::shareInstance();
        session->setToken(QStringLiteral("tok"));
        session->setMember(sampleMember());
        int shown = 0;
        session->setShowLoginHandler([&] { ++shown; });
        // Makes the keychain folder read-only for this scope; where the platform cannot do that,
        // the test skips rather than passing without checking anything.
        UnwritableFile unwritable(env.keychainDir());
        if (!unwritable.isReadOnly())
            QSKIP("this machine cannot make a folder read-only to this process");

        // The keychain warns when the item cannot be removed; registering the message keeps QTest
        // from treating it as unexpected and also fails the test if it is never printed.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^keychain file .*; the item stays in it$")));
        const bool ended = MemberManager::logout();
        QVERIFY(session->member());
        QCOMPARE(session->member()->memberId, QStringLiteral("4711"));
        QCOMPARE(session->token(), QStringLiteral("tok"));
        QCOMPARE(shown, 0);
        QVERIFY(!ended);
    }
};

REGISTER_TEST(MemberManagerTest);
#include "MemberManagerTest.moc"
