/*
 * Tests OutcomeOwner, which captures who was logged in when a piece of work began and later
 * answers whether that same session is still the current one. Each case logs in through
 * MemberManager, takes OutcomeOwner::current(), changes the session, and then checks isCurrent,
 * member and logoutIfCurrent. init gives each test a fresh TestEnvironment and counts login
 * screens through the handler. cleanup removes the handler and clears member and token, so the
 * singleton starts empty for the next test.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"

#include <QTest>

#include <functional>

namespace {
Member memberWithId(const QString &memberId)
{
    Member member;
    member.memberId = memberId;
    member.tTicket = 5;
    return member;
}

void logIn(const QString &memberId, const QString &token)
{
    MemberManager *session = MemberManager::shareInstance();
    session->setMember(memberWithId(memberId));
    session->setToken(token);
}

using Change = std::function<void()>;
} // namespace

// Registering the std::function alias lets a whole session change be passed as a QTest data
// column.
Q_DECLARE_METATYPE(Change)

class OutcomeOwnerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_logins = 0;
        MemberManager::shareInstance()->setShowLoginHandler([this] { ++m_logins; });
    }
    void cleanup()
    {
        MemberManager *session = MemberManager::shareInstance();
        session->setShowLoginHandler({});
        session->setMember(nullptr);
        session->setToken(QString());
        m_env.reset();
    }

    void whoseWorkItIsAfterAChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("stillCurrent");
        QTest::newRow("nothing changed") << Change([] {}) << true;
        // Replacing the record with one of the same memberId, without any logout, keeps the owner
        // current.
        QTest::newRow("the record refreshed") << Change([] {
            MemberManager::shareInstance()->setMember(memberWithId(QStringLiteral("A")));
        }) << true;
        QTest::newRow("logged out") << Change([] { MemberManager::logout(); }) << false;
        QTest::newRow("another member logged in") << Change([] {
            MemberManager::logout();
            logIn(QStringLiteral("B"), QStringLiteral("token-b"));
        }) << false;
        // Logging out and back in as the same member still counts as another session, so a
        // matching memberId alone does not keep the owner current.
        QTest::newRow("the same member logged in again") << Change([] {
            MemberManager::logout();
            logIn(QStringLiteral("A"), QStringLiteral("token-a2"));
        }) << false;
        // A record with another memberId, set without any logout, is enough to end the owner's
        // claim.
        QTest::newRow("the record replaced by another member's") << Change([] {
            MemberManager::shareInstance()->setMember(memberWithId(QStringLiteral("B")));
        }) << false;
    }
    void whoseWorkItIsAfterAChange()
    {
        QFETCH(Change, change);
        QFETCH(bool, stillCurrent);
        logIn(QStringLiteral("A"), QStringLiteral("token-a"));
        const OutcomeOwner owner = OutcomeOwner::current();
        QCOMPARE(owner.memberId(), QStringLiteral("A"));
        QVERIFY(owner.isCurrent());
        change();
        QCOMPARE(owner.isCurrent(), stillCurrent);
        // Only the owner's own record may be written to.
        const std::shared_ptr<Member> record = owner.member();
        // member() hands out the record only while the owner is current, and then it is the very
        // object MemberManager holds, as the pointer comparison shows.
        QCOMPARE(bool(record), stillCurrent);
        if (record)
            QCOMPARE(record, MemberManager::shareInstance()->member());
    }

    void nobodyOwnsWorkBegunWithoutALogin()
    {
        const OutcomeOwner owner = OutcomeOwner::current();
        // With nobody logged in, the empty owner still matches the empty session.
        QVERIFY(owner.isCurrent());
        QVERIFY(!owner.member());
        // Nobody's work has no session to end.
        QVERIFY(!owner.logoutIfCurrent());
        QCOMPARE(m_logins, 0);
        logIn(QStringLiteral("B"), QStringLiteral("token-b"));
        // Once anyone logs in, an owner captured before any login no longer matches.
        QVERIFY(!owner.isCurrent());
        QVERIFY(!owner.member());
    }

    void aSessionEndsOnlyForItsOwner()
    {
        logIn(QStringLiteral("A"), QStringLiteral("token-a"));
        const OutcomeOwner asker = OutcomeOwner::current();
        MemberManager::logout();
        // The plain logout showed the login screen once; the late outcome below must not add
        // another.
        QCOMPARE(m_logins, 1);
        logIn(QStringLiteral("B"), QStringLiteral("token-b"));

        // A's late outcome leaves B logged in, and shows no login screen.
        QVERIFY(!asker.logoutIfCurrent());
        QCOMPARE(m_logins, 1);
        QCOMPARE(MemberManager::shareInstance()->member()->memberId, QStringLiteral("B"));
        QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("token-b"));

        // B's own ends B's session.
        const OutcomeOwner own = OutcomeOwner::current();
        QVERIFY(own.logoutIfCurrent());
        QCOMPARE(m_logins, 2);
        QVERIFY(!MemberManager::shareInstance()->member());
        QVERIFY(MemberManager::shareInstance()->token().isNull());
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    int m_logins = 0;
};

REGISTER_TEST(OutcomeOwnerTest);
#include "OutcomeOwnerTest.moc"
