/*
 * Tests the change-login-password screen. Each slot pushes a ModifyLoginPasswordVC over a plain
 * root, types the safe password, the new password and its confirmation, and taps save. Local
 * checks run before any request. A new password of the wrong length, or one containing a blank or
 * a Chinese character, gets the format toast even when the confirmation differs. Only a
 * well-formed pair that differs gets the mismatch toast. A success returns to the root with the
 * member still set, and a refusal keeps the form.
 */
#include "SecurityFixture.h"
#include "TestRegistry.h"

#include "security/ModifyLoginPasswordVC.h"
#include "security/ModifyLoginPasswordView.h"
#include "security/SubmitButton.h"

using namespace SecurityFixture;

namespace {
const QString kLoginPasswordEndpoint = QStringLiteral("tuMemberUpdateLoginPassword.tuhtml");
}

class LoginPasswordTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    QPointer<ViewController> m_root;
    QPointer<ModifyLoginPasswordVC> m_screen;

    ModifyLoginPasswordView *form() const { return m_screen->modifyLoginPasswordView(); }
    // Fills the three fields in on-screen order; an empty string leaves a field blank.
    void fill(const QString &safe, const QString &password, const QString &confirmation)
    {
        typeInto(form()->safePasswordTextField(), safe);
        typeInto(form()->newPasswordTextField(), password);
        typeInto(form()->conformPasswordTextField(), confirmation);
    }
    void submit() { QTest::mouseClick(form()->saveButton(), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        m_root = new ViewController;
        m_world->showInStack(m_root);
        m_screen = m_world->push(new ModifyLoginPasswordVC);
    }
    void cleanup() { m_world.reset(); }

    void allThreeFieldsAreSecure()
    {
        for (TextField *field : {form()->safePasswordTextField(), form()->newPasswordTextField(),
                                 form()->conformPasswordTextField()})
            QVERIFY(field->isSecureTextEntry());
    }

    // The rows pin the order of the checks: format first, and the mismatch message only for a new
    // password that passes the format check.
    void localChecksInOrder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        const QString format = QStringLiteral("密码由6~20位字母、数字或符号组成");
        const QString mismatch = QStringLiteral("两次输入密码不一致");
        QTest::newRow("5 characters") << "abc12"
                                      << "abc12" << format;
        QTest::newRow("5, confirmation differs") << "abc12"
                                                 << "zzzzzz" << format;
        QTest::newRow("21 characters") << QString(21, QLatin1Char('b')) << "other" << format;
        QTest::newRow("a space") << "abc 123"
                                 << "abc 123" << format;
        QTest::newRow("a Chinese character")
            << QStringLiteral("密abc123") << QStringLiteral("密abc123") << format;
        QTest::newRow("valid, different") << "abc123"
                                          << "abc1234" << mismatch;
    }
    // The only HUD is the expected toast. Nothing is sent, the button stays enabled and the typed
    // new password is kept.
    void localChecksInOrder()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        fill(QStringLiteral("654321"), password, confirmation);
        submit();
        QCOMPARE(shownHudTexts(), QStringList{message});
        // A toast: the text alone.
        QCOMPARE(shownHudWithText(message)->mode(), ProgressHUD::Mode::Text);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(), 0);
        QVERIFY(form()->saveButton()->isEnabled());
        QCOMPARE(form()->newPasswordTextField()->text(), password);
    }

    // The button tracks every keystroke and is enabled only while all three fields have text. One
    // character in the confirmation enables it, and a backspace disables it again.
    void enabling()
    {
        QVERIFY(!form()->saveButton()->isEnabled());
        fill(QStringLiteral("654321"), QStringLiteral("abc123"), QString());
        QVERIFY(!form()->saveButton()->isEnabled());
        typeInto(form()->conformPasswordTextField(), QStringLiteral("a"));
        QVERIFY(form()->saveButton()->isEnabled());
        QTest::keyClick(form()->conformPasswordTextField(), Qt::Key_Backspace);
        QVERIFY(!form()->saveButton()->isEnabled());
    }

    // A success with or without an info message must behave the same way.
    void theFormAsTheServiceReceivesIt_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("with info") << success(QStringLiteral("登录密码修改成功"));
        QTest::newRow("without info") << success();
    }
    void theFormAsTheServiceReceivesIt()
    {
        QFETCH(QJsonObject, reply);
        m_world->reply(kLoginPasswordEndpoint, reply);
        // The leading space in the safe password is hashed as typed, not trimmed. p1 is the MD5 of
        // the new password and p2 the MD5 of the safe password.
        fill(QStringLiteral(" 654321"), QStringLiteral("New!pass9"), QStringLiteral("New!pass9"));
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kLoginPasswordEndpoint), 1);
        const RecordedRequest request = m_world->service->requestsTo(kLoginPasswordEndpoint).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160125"));
        QCOMPARE(request.field(QStringLiteral("p1")), md5(QStringLiteral("New!pass9")));
        QCOMPARE(request.field(QStringLiteral("p2")), md5(QStringLiteral(" 654321")));
        QTRY_COMPARE(m_world->stack->topViewController(), m_root.data());
        // The member stays logged in after the password changes.
        QVERIFY(MemberManager::shareInstance()->member());
    }

    void aRefusalKeepsTheForm()
    {
        // A refusal shows the server's text and keeps the screen, the typed safe password and the
        // enabled button for another try.
        m_world->reply(kLoginPasswordEndpoint, failure(QStringLiteral("安全密码错误")));
        fill(QStringLiteral("000000"), QStringLiteral("abc123"), QStringLiteral("abc123"));
        submit();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("安全密码错误")));
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(form()->safePasswordTextField()->text(), QStringLiteral("000000"));
        QVERIFY(form()->saveButton()->isEnabled());
    }
};

REGISTER_TEST(LoginPasswordTest);
#include "LoginPasswordTest.moc"
