/*
 * Checks the login screen against a local FakeService whose base URL replaces AppConfig::kBaseUrl
 * through a Settings override. Each test shows a fresh window holding a NavigationController with
 * a LoginController as root, then types a number and a password, taps login and waits for the
 * request. The cases cover the encoded login form, storing the session before the message managers
 * reload, the risk-warning branch for non-1 states, a reply without a token, the message and
 * intact form on every kind of failure, the remembered name, and the forgotten-password push. The
 * shared MemberManager and the four message managers are reset before and after every test.
 */
#include "FakeService.h"
#include "LoginTestSupport.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "login/CheckAccountController.h"
#include "login/LoginController.h"
#include "login/LoginInputView.h"
#include "login/LoginView.h"
#include "login/PillButton.h"
#include "login/RiskWaringViewController.h"
#include "network/AppConfig.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "platform/TabBarItem.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "session/DeviceKXExtends.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/HUD.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Builds a compact successful login reply for member 4711. theState selects the branch: 1 reaches
// the tab frame, while 0 and 2 lead to the risk warning. withMember and withToken drop those keys
// to produce partial replies. The top-level memberId is a number, while the nested one is a
// string.
QByteArray loginReply(int theState, bool withMember = true, bool withToken = true)
{
    QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")},
                      {QStringLiteral("info"), QStringLiteral("")},
                      {QStringLiteral("memberId"), 4711}};
    if (withToken)
        reply.insert(QStringLiteral("token"), QStringLiteral("fresh-token"));
    if (withMember) {
        reply.insert(QStringLiteral("member"), QJsonObject{{QStringLiteral("memberId"), QStringLiteral("4711")},
                                                           {QStringLiteral("loginCode"), QStringLiteral("A10086")},
                                                           {QStringLiteral("theState"), theState}});
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Makes a stored message row for member 4711 with the given type and order ids, used to seed each
// manager before login.
MessageModel row(int type, const QString &father, const QString &child)
{
    MessageModel message;
    message.setTheMemberId(QStringLiteral("4711"));
    message.setTheMessageType(type);
    message.setTheFatherOrderId(father);
    message.setTheChildOrderId(child);
    return message;
}

// Makes the three order managers reload and the home manager start again, so their counts reflect
// whichever member is set at that moment.
void resetCounters()
{
    PayOrderMessageManager::shareInstance()->reloadData();
    GainOrderMessageManager::shareInstance()->reloadData();
    TakeOverOrderMessageManager::shareInstance()->reloadData();
    HomeMessageManager::shareInstance()->start();
}
} // namespace

class LoginControllerTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    QPointer<Window> m_window;
    QPointer<NavigationController> m_stack;
    QPointer<LoginController> m_login;

    // Clears the member, token, login code and push client id on the shared session so no test
    // sees state left by an earlier one.
    void resetSession()
    {
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(nullptr);
        session->setToken(QString());
        session->setLoginCode(QString());
        session->setClientId(QString());
    }

    // The login screen as the launch shows it: a plain stack in the key window.
    void showLogin()
    {
        m_login = new LoginController;
        m_stack = new NavigationController(m_login);
        m_window = new Window;
        m_window->setRootViewController(m_stack);
        m_window->makeKeyAndVisible();
        // The view must exist right after showing, since the field accessors below dereference it
        // without checks.
        QVERIFY(m_login->loginView());
    }
    // Both accessors reach the QLineEdit inside each LoginInputView row, which is what keyClicks
    // needs.
    QLineEdit *numberField() const { return m_login->loginView()->numberInputTextField()->inputTextFiled(); }
    QLineEdit *passwordField() const { return m_login->loginView()->passwordInputTextField()->inputTextFiled(); }

    // Types both rows and taps "登录"; waits for the request to reach the service.
    void typeAndTap(const QString &number, const QString &password)
    {
        // The number field is cleared first because a remembered name may already fill it; the
        // password field is empty on every new login screen.
        numberField()->clear();
        QTest::keyClicks(numberField(), number);
        QTest::keyClicks(passwordField(), password);
        QTest::mouseClick(m_login->loginView()->loginButton(), Qt::LeftButton);
        // Waits until one request has arrived, so callers can read it from the service straight
        // away.
        QVERIFY(m_service->waitForRequests(1));
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    // The fake service is started and the base URL override is set before any login screen exists,
    // so every request a test makes goes to it.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        resetSession();
        resetCounters();
    }
    // Deletes every window, including any root swapped in by a successful login, before resetting
    // the singletons and stopping the service.
    void cleanup()
    {
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        resetSession();
        resetCounters();
        m_service.reset();
        m_env.reset();
    }

    // Compares a null client id with a registered 32-character one: with none, the form must leave
    // p2 out entirely rather than send it empty.
    void loginFormCarriesTheCiphertext_data()
    {
        QTest::addColumn<QString>("clientId");
        QTest::newRow("no push client id yet") << QString();
        QTest::newRow("registered push client") << QStringLiteral("0123456789abcdef0123456789abcdef");
    }
    void loginFormCarriesTheCiphertext()
    {
        QFETCH(QString, clientId);
        MemberManager::shareInstance()->setClientId(clientId);
        m_service->setJsonReply(QStringLiteral("tMemberLogin.thtml"), loginReply(1));
        showLogin();
        typeAndTap(QStringLiteral("13812345678"), QStringLiteral("pa&ss word"));

        const RecordedRequest request = m_service->requestsTo(QStringLiteral("tMemberLogin.thtml")).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160304"));
        // p2 must be present exactly when a client id was set.
        QCOMPARE(request.hasField(QStringLiteral("p2")), !clientId.isNull());
        if (!clientId.isNull())
            QCOMPARE(request.field(QStringLiteral("p2")), clientId);
        QCOMPARE(request.field(QStringLiteral("p3")), DeviceKXExtends::customIdentify());
        QVERIFY(!request.field(QStringLiteral("p3")).isEmpty());
        QCOMPARE(request.field(QStringLiteral("skey")), AppConfig::clientKey());
        QCOMPARE(request.field(QStringLiteral("phoneType")), QStringLiteral("iPhone"));

        // p1: Base64 of "number,ms,digest" with digest = MD5("number,MD5(password),ms").
        const QString plain = QString::fromUtf8(QByteArray::fromBase64(request.field(QStringLiteral("p1")).toLatin1()));
        const QStringList parts = plain.split(QLatin1Char(','));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("13812345678"));
        // Comparing the middle part with the current clock reading only holds if Clock returns the
        // same value as when the form was built.
        QCOMPARE(parts.at(1), QString::number(Clock::currentMSecsSinceEpoch()));
        // The password contains an ampersand and a space, so the digest shows hashing works on the
        // raw typed text, with no encoding applied first.
        const QString digest = Encrypt::md5Encrypt(
            QStringLiteral("13812345678,%1,%2").arg(Encrypt::md5Encrypt(QStringLiteral("pa&ss word")), parts.at(1)));
        QCOMPARE(parts.at(2), digest);
        // The password itself never leaves the client.
        QVERIFY(!request.body.contains("pa%26ss"));
        QVERIFY(!plain.contains(QStringLiteral("pa&ss")));
    }

    // Seeds one stored row per manager for member 4711 while that member is set, then unsets the
    // member and resets, so every count starts at 0. The counts come back only if login stores the
    // member before the managers restart.
    void successRoadStoresTheSessionBeforeTheManagersStart()
    {
        // Rows stored earlier for member 4711 (one per manager); nobody is logged in now.
        Member earlier;
        earlier.memberId = QStringLiteral("4711");
        MemberManager::shareInstance()->setMember(earlier);
        PayOrderMessageManager::shareInstance()->insertCacheMessage(row(1, QStringLiteral("R1"), QStringLiteral("C1")));
        GainOrderMessageManager::shareInstance()->insertCacheMessage(row(6, QStringLiteral("R2"), QStringLiteral("C2")));
        TakeOverOrderMessageManager::shareInstance()->insertMessage(row(8, QStringLiteral("R3"), QStringLiteral("C3")));
        HomeMessageManager::shareInstance()->insertMessage(row(5, QString(), QStringLiteral("H1")));
        MemberManager::shareInstance()->setMember(nullptr);
        resetCounters();
        QCOMPARE(PayOrderMessageManager::shareInstance()->theTotalMessageValue(), 0);

        m_service->setJsonReply(QStringLiteral("tMemberLogin.thtml"), loginReply(1));
        showLogin();
        typeAndTap(QStringLiteral("13812345678"), QStringLiteral("secret"));
        // Waits up to five seconds for the reply to set the member.
        QVERIFY(QTest::qWaitFor([&] { return MemberManager::shareInstance()->member() != nullptr; }, 5000));

        MemberManager *session = MemberManager::shareInstance();
        QCOMPARE(session->member()->memberId, QStringLiteral("4711"));
        QCOMPARE(session->token(), QStringLiteral("fresh-token"));
        // The typed name is remembered, not the member's own login code.
        QCOMPARE(session->loginCode(), QStringLiteral("13812345678"));
        // Each manager counted the member's rows: it started after the member was stored.
        QCOMPARE(PayOrderMessageManager::shareInstance()->theTotalMessageValue(), 1);
        QCOMPARE(GainOrderMessageManager::shareInstance()->theTotalMessageValue(), 1);
        QCOMPARE(TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue(), 1);
        QCOMPARE(HomeMessageManager::shareInstance()->theHonorBadge(), 1);

        // An activated member reaches the tab frame, which shows those counts.
        auto *tabs = qobject_cast<BaseTabBarController *>(m_window->rootViewController());
        QVERIFY(tabs);
        // With one row in each of the three order managers, the second tab's badge reads "3". The
        // status bar turns light on this branch, and no HUD remains.
        QCOMPARE(tabs->viewControllers().value(1)->tabBarItem()->badgeValue(), QStringLiteral("3"));
        QCOMPARE(Screen::mainScreen()->statusBarStyle(), Screen::StatusBarStyle::LightContent);
        QVERIFY(shownHudTexts().isEmpty());
        // The login stack goes with the old root.
        QTRY_VERIFY(!m_login);
    }

    void otherStatesGoToTheRiskWarning_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("state 0") << loginReply(0);
        QTest::newRow("state 2") << loginReply(2);
    }
    // Any member state other than 1 pushes the risk warning onto the login stack instead of
    // replacing the window root.
    void otherStatesGoToTheRiskWarning()
    {
        QFETCH(QByteArray, reply);
        // The style is set to Default first so the test can show this branch leaves it unchanged,
        // unlike the success branch.
        Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default);
        m_service->setJsonReply(QStringLiteral("tMemberLogin.thtml"), reply);
        showLogin();
        typeAndTap(QStringLiteral("A10086"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitFor([&] { return m_stack->viewControllers().size() == 2; }, 5000));
        QVERIFY(qobject_cast<RiskWaringViewController *>(m_stack->topViewController()));
        QCOMPARE(m_window->rootViewController(), m_stack.data());
        // The member and token are already stored on this branch, even though the tab frame is
        // never shown.
        QCOMPARE(MemberManager::shareInstance()->member()->memberId, QStringLiteral("4711"));
        QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("fresh-token"));
        QCOMPARE(Screen::mainScreen()->statusBarStyle(), Screen::StatusBarStyle::Default);
        QVERIFY(!m_stack->isNavigationBarHidden());

        // "放弃" comes back to the login screen: password gone, number kept, session kept.
        qobject_cast<RiskWaringViewController *>(m_stack->topViewController())->disagreeClause();
        QCOMPARE(m_stack->topViewController(), m_login.data());
        QVERIFY(m_stack->isNavigationBarHidden());
        QVERIFY(passwordField()->text().isEmpty());
        QCOMPARE(numberField()->text(), QStringLiteral("A10086"));
        QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("fresh-token"));
    }

    // A token left from an earlier run is still sent with the request, and a reply without a token
    // leaves the session token null rather than keeping the old one.
    void replyWithoutTokenRemovesTheStoredOne()
    {
        MemberManager::shareInstance()->setToken(QStringLiteral("token-of-an-earlier-run"));
        m_service->setJsonReply(QStringLiteral("tMemberLogin.thtml"), loginReply(1, true, false));
        showLogin();
        typeAndTap(QStringLiteral("A10086"), QStringLiteral("secret"));
        // The old token still went with the login request.
        QCOMPARE(m_service->requests().value(0).field(QStringLiteral("token")),
                 QStringLiteral("token-of-an-earlier-run"));
        QVERIFY(QTest::qWaitFor([&] { return MemberManager::shareInstance()->member() != nullptr; }, 5000));
        QVERIFY(MemberManager::shareInstance()->token().isNull());
    }

    // Each row pairs a reply and an HTTP status with the toast expected. A refusal shows its info
    // text, while an empty info or JSON that is not an object shows "数据错误". Unparsable text and a
    // 500 show "网络错误". The lambda appends extra JSON after the token to build each shape of
    // missing or invalid member, down to an id of one space.
    void failedLoginShowsTheMessageAndKeepsTheForm_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QByteArray(R"({"result":"fail","info":"密码错误"})") << 200
                                 << QStringLiteral("密码错误");
        QTest::newRow("refused without info") << QByteArray(R"({"result":"fail","info":""})") << 200
                                              << QStringLiteral("数据错误");
        QTest::newRow("JSON but no object") << QByteArray("[1,2]") << 200 << QStringLiteral("数据错误");
        QTest::newRow("not JSON") << QByteArray("<html>oops</html>") << 200 << QStringLiteral("网络错误");
        QTest::newRow("server error") << QByteArray("{}") << 500 << QStringLiteral("网络错误");
        // "success" naming no member who exists is no login either.
        const auto success = [](const char *member) {
            return QByteArray(R"({"result":"success","info":"","token":"fresh-token")") + member + "}";
        };
        QTest::newRow("success without a member") << success("") << 200 << QStringLiteral("数据错误");
        QTest::newRow("member null") << success(R"(,"member":null)") << 200 << QStringLiteral("数据错误");
        QTest::newRow("member a list") << success(R"(,"member":[1,2])") << 200 << QStringLiteral("数据错误");
        QTest::newRow("member a text") << success(R"(,"member":"4711")") << 200 << QStringLiteral("数据错误");
        QTest::newRow("member empty") << success(R"(,"member":{})") << 200 << QStringLiteral("数据错误");
        QTest::newRow("member without an id")
            << success(R"(,"member":{"loginCode":"A10086","theState":1})") << 200 << QStringLiteral("数据错误");
        QTest::newRow("member with a blank id")
            << success(R"(,"member":{"memberId":" ","theState":1})") << 200 << QStringLiteral("数据错误");
    }
    // Whatever the failure, the toast lasts 1000 ms and both fields keep their text. The session
    // stays empty with a null token and login code, and the login screen remains the only
    // controller in the original root.
    void failedLoginShowsTheMessageAndKeepsTheForm()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        m_service->setJsonReply(QStringLiteral("tMemberLogin.thtml"), reply, status);
        showLogin();
        typeAndTap(QStringLiteral("A10086"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitFor([&] { return shownHudWithText(message) != nullptr; }, 5000));
        ProgressHUD *hud = shownHudWithText(message);
        QVERIFY(hud->pendingHide());
        QCOMPARE(hud->pendingHide()->interval(), 1000);
        QCOMPARE(numberField()->text(), QStringLiteral("A10086"));
        QCOMPARE(passwordField()->text(), QStringLiteral("secret"));
        QVERIFY(!MemberManager::shareInstance()->member());
        QVERIFY(MemberManager::shareInstance()->token().isNull());
        QVERIFY(MemberManager::shareInstance()->loginCode().isNull());
        QCOMPARE(m_stack->viewControllers().size(), 1);
        QCOMPARE(m_stack->topViewController(), m_login.data());
        QCOMPARE(m_window->rootViewController(), m_stack.data());
    }

    // An e-mail-like name shows that any typed text is remembered, not only digits.
    void rememberedNameIsPrefilledNextTime()
    {
        m_service->setJsonReply(QStringLiteral("tMemberLogin.thtml"), loginReply(1));
        showLogin();
        typeAndTap(QStringLiteral("member@example.com"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitFor([&] { return MemberManager::shareInstance()->member() != nullptr; }, 5000));
        // A logout brings a new login screen.
        delete m_window.data();
        showLogin();
        QCOMPARE(numberField()->text(), QStringLiteral("member@example.com"));
        QVERIFY(passwordField()->text().isEmpty());
    }

    // Text is typed first to show that returning clears the password but keeps the number. The bar
    // is shown only while the account step is on top, and no request is sent at any point.
    void forgottenPasswordIsPushedOnTheLoginStack()
    {
        showLogin();
        QVERIFY(m_stack->isNavigationBarHidden());
        QTest::keyClicks(numberField(), QStringLiteral("A10086"));
        QTest::keyClicks(passwordField(), QStringLiteral("secret"));
        QTest::mouseClick(m_login->loginView()->forgetPasswordButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<CheckAccountController *>(m_stack->topViewController()));
        QVERIFY(!m_stack->isNavigationBarHidden());
        m_stack->topViewController()->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(m_stack->topViewController(), m_login.data());
        QVERIFY(m_stack->isNavigationBarHidden());
        QVERIFY(passwordField()->text().isEmpty());
        QCOMPARE(numberField()->text(), QStringLiteral("A10086"));
        QVERIFY(m_service->requests().isEmpty());
    }
};

// Registers the class with the test registry; the moc include supplies the code for its Q_OBJECT
// macro.
REGISTER_TEST(LoginControllerTest);
#include "LoginControllerTest.moc"
