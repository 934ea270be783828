/*
 * Drives a real login form on an active window and checks what a user would see and what reaches
 * its delegate. Each test gets a fresh environment, a fresh delegate and a cleared remembered
 * login code from init. makeView then builds the window and the view, and cleanup deletes the
 * window before dropping the delegate. Tests type through QTest key and mouse events, so focus and
 * editing signals fire as in use, and they use setText or direct calls only where they must skip
 * those signals. The last test checks the login request's URL and parameters without any view.
 */
#include "LoginTestSupport.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "login/HighlightedImageView.h"
#include "login/LoginInputView.h"
#include "login/LoginMemberAPI.h"
#include "login/LoginView.h"
#include "login/PillButton.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Title colour the login button must show while disabled; checkButton expects white instead when
// it is enabled.
const QColor kDisabledTitle(255, 181, 169);
}

class LoginViewTest : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init and reset last in cleanup, after everything that may rely on it is gone.
    std::unique_ptr<TestEnvironment> m_env;
    // Guarded pointers that read as null once the window, and with it the view as its child, is
    // deleted.
    QPointer<Window> m_window;
    QPointer<LoginView> m_view;
    // Owned here; the view only gets the raw pointer, so goneHostIsNotCalled can destroy it while
    // the view still lives.
    std::unique_ptr<RecordingLoginDelegate> m_delegate;

    // A login form on a shown, active window, as the login screen shows it.
    void makeView()
    {
        m_window = new Window;
        // Child of the window, so deleting the window in cleanup deletes the view too.
        m_view = new LoginView(m_window);
        m_view->setGeometry(m_window->rect());
        // Set before showing, so no event reaches the form without a delegate.
        m_view->setMdelegate(m_delegate.get());
        m_view->show();
        m_window->makeKeyAndVisible();
        Screen::mainScreen()->activateWindow();
        // Waits for activation because focus changes and key clicks only reach the fields of an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
    }
    QLineEdit *numberField() const { return m_view->numberInputTextField()->inputTextFiled(); }
    QLineEdit *passwordField() const { return m_view->passwordInputTextField()->inputTextFiled(); }
    bool numberIconHighlighted() const { return m_view->numberInputTextField()->tagImageView()->isHighlighted(); }
    bool passwordIconHighlighted() const { return m_view->passwordInputTextField()->tagImageView()->isHighlighted(); }
    // Checks the enabled state and the title colour together, because the form changes both: white
    // when enabled, kDisabledTitle otherwise.
    void checkButton(bool enabled)
    {
        QCOMPARE(m_view->loginButton()->isEnabled(), enabled);
        QCOMPARE(m_view->loginButtonTitleColor(), enabled ? QColor(Qt::white) : kDisabledTitle);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_delegate = std::make_unique<RecordingLoginDelegate>();
        // Cleared so the form starts empty unless a test stores a login code before makeView.
        MemberManager::shareInstance()->setLoginCode(QString());
    }
    void cleanup()
    {
        // Window first, so the view is gone before the delegate it points to is destroyed.
        delete m_window.data();
        m_delegate.reset();
        // Cleared again so a stored code does not carry into the next test.
        MemberManager::shareInstance()->setLoginCode(QString());
        m_env.reset();
    }

    void firstRunStartsEmpty()
    {
        makeView();
        QVERIFY(numberField()->text().isEmpty());
        QVERIFY(passwordField()->text().isEmpty());
        QVERIFY(!numberIconHighlighted());
        QVERIFY(!passwordIconHighlighted());
        checkButton(false);
        QCOMPARE(passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(numberField()->placeholderText(), QStringLiteral("登录编号/手机号/邮箱"));
        QCOMPARE(passwordField()->placeholderText(), QStringLiteral("请输入密码"));
        // At first only the number row shows its underline.
        QVERIFY(!m_view->numberInputTextField()->isLineHidden());
        QVERIFY(m_view->passwordInputTextField()->isLineHidden());
    }

    void rememberedLoginCodeIsPrefilled()
    {
        // A stored code fills the number row and lights its icon, but the button rule runs only on
        // editing, so one typed password character is what enables the button.
        MemberManager::shareInstance()->setLoginCode(QStringLiteral("13812345678"));
        makeView();
        QCOMPARE(numberField()->text(), QStringLiteral("13812345678"));
        QVERIFY(numberIconHighlighted());
        QVERIFY(passwordField()->text().isEmpty());
        checkButton(false); // the rule has not run yet
        QTest::keyClicks(passwordField(), QStringLiteral("x"));
        checkButton(true);
    }

    // The button needs both rows non-empty; text is not trimmed, so a row holding only spaces
    // counts as filled.
    void buttonRule_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << QStringLiteral("A10086") << QStringLiteral("secret") << true;
        QTest::newRow("number only") << QStringLiteral("A10086") << QString() << false;
        QTest::newRow("password only") << QString() << QStringLiteral("secret") << false;
        QTest::newRow("spaces count") << QStringLiteral(" ") << QStringLiteral("  ") << true;
    }
    void buttonRule()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        makeView();
        QTest::keyClicks(numberField(), number);
        QTest::keyClicks(passwordField(), password);
        checkButton(enabled);
        // Deleting the last character of a filled row turns it off again.
        if (enabled) {
            // Moves the cursor to the end without selecting, so each Backspace removes one
            // character: six presses empty "secret" and two empty the two spaces.
            passwordField()->end(false);
            for (int i = 0; i < password.size(); ++i)
                QTest::keyClick(passwordField(), Qt::Key_Backspace);
            checkButton(false);
        }
    }

    void tapHandsOverTheTextsAsTyped()
    {
        makeView();
        // Spaces inside and around the texts must reach loginWithNumber unchanged, with no toast
        // shown.
        QTest::keyClicks(numberField(), QStringLiteral(" A 10086 "));
        QTest::keyClicks(passwordField(), QStringLiteral(" p w "));
        QTest::mouseClick(m_view->loginButton(), Qt::LeftButton);
        QCOMPARE(m_delegate->logins.size(), 1);
        QCOMPARE(m_delegate->logins.first().first, QStringLiteral(" A 10086 "));
        QCOMPARE(m_delegate->logins.first().second, QStringLiteral(" p w "));
        QVERIFY(shownHudTexts().isEmpty());
    }

    void clearedPasswordKeepsTheButtonButIsCaught()
    {
        makeView();
        QTest::keyClicks(numberField(), QStringLiteral("A10086"));
        QTest::keyClicks(passwordField(), QStringLiteral("secret"));
        // Empties the password without an editing event, so the button stays enabled and the login
        // handler's own empty check must catch the tap.
        m_view->clearPasswordTextField();
        QVERIFY(passwordField()->text().isEmpty());
        checkButton(true);
        QTest::mouseClick(m_view->loginButton(), Qt::LeftButton);
        QVERIFY(m_delegate->logins.isEmpty());
        ProgressHUD *toast = shownHudWithText(QStringLiteral("请输入密码"));
        QVERIFY(toast);
        QVERIFY(toast->pendingHide());
        // The toast is set to hide itself after 1000 ms.
        QCOMPARE(toast->pendingHide()->interval(), 1000);
    }

    void emptyRowsAreToastedNumberFirst_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("toast");
        // The number row is checked first: with both rows empty, only the number prompt is shown,
        // never both prompts.
        QTest::newRow("both empty") << QString() << QStringLiteral("登录编号/手机号/邮箱");
        QTest::newRow("password empty") << QStringLiteral("A10086") << QStringLiteral("请输入密码");
    }
    void emptyRowsAreToastedNumberFirst()
    {
        QFETCH(QString, number);
        QFETCH(QString, toast);
        makeView();
        // setText plus a direct loginClick skip typing and the disabled button, so the test
        // reaches the handler's empty checks.
        numberField()->setText(number);
        m_view->loginClick();
        QCOMPARE(shownHudTexts(), QStringList{toast});
        QVERIFY(m_delegate->logins.isEmpty());
    }

    void iconsFollowTheEditing()
    {
        makeView();
        // The clear button is off until the row is being edited, and it goes off again when focus
        // leaves.
        QVERIFY(!numberField()->isClearButtonEnabled());
        numberField()->setFocus(Qt::MouseFocusReason);
        QVERIFY(numberIconHighlighted());
        // The clear button comes with the editing.
        QVERIFY(numberField()->isClearButtonEnabled());
        QTest::keyClicks(numberField(), QStringLiteral("A1"));
        // Moving on with text keeps the highlight; the password row lights up.
        passwordField()->setFocus(Qt::MouseFocusReason);
        QVERIFY(numberIconHighlighted());
        QVERIFY(!numberField()->isClearButtonEnabled());
        QVERIFY(passwordIconHighlighted());
        // Leaving the password row empty puts its icon back.
        numberField()->setFocus(Qt::TabFocusReason);
        QVERIFY(!passwordIconHighlighted());
        // A field emptied and left returns to normal as well.
        numberField()->clear();
        passwordField()->setFocus(Qt::MouseFocusReason);
        QVERIFY(!numberIconHighlighted());
    }

    void touchOutsideEndsEditingAndSettlesTheButton()
    {
        makeView();
        QTest::keyClicks(numberField(), QStringLiteral("A1"));
        passwordField()->setFocus(Qt::MouseFocusReason);
        // Text set without an editing event: the rule has not seen it yet.
        passwordField()->setText(QStringLiteral("pw"));
        checkButton(false);
        QWidget *content = m_view->widget();
        // Clicks 30 px above the bottom of the content to hit background rather than a field;
        // ending editing there runs the button rule, which now sees both texts.
        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() - 30));
        QVERIFY(!passwordField()->hasFocus());
        checkButton(true);
    }

    void returnKeyEndsEditing()
    {
        makeView();
        numberField()->setFocus(Qt::MouseFocusReason);
        QVERIFY(numberField()->hasFocus());
        // Return ends editing on the row; since the row is still empty, its icon goes back to
        // normal.
        QTest::keyClick(numberField(), Qt::Key_Return);
        QVERIFY(!numberField()->hasFocus());
        QVERIFY(!numberIconHighlighted()); // left empty
    }

    void forgotPasswordGoesToTheHost()
    {
        makeView();
        QTest::mouseClick(m_view->forgetPasswordButton(), Qt::LeftButton);
        QCOMPARE(m_delegate->resets, 1);
        QVERIFY(m_delegate->logins.isEmpty());
    }

    void goneHostIsNotCalled()
    {
        makeView();
        QTest::keyClicks(numberField(), QStringLiteral("A1"));
        QTest::keyClicks(passwordField(), QStringLiteral("pw"));
        // Destroys the delegate while the view still holds it; no call may reach the destroyed
        // delegate from either tap.
        m_delegate.reset();
        QTest::mouseClick(m_view->loginButton(), Qt::LeftButton);
        QTest::mouseClick(m_view->forgetPasswordButton(), Qt::LeftButton);
        m_delegate = std::make_unique<RecordingLoginDelegate>();
    }

    // p2 carries the client id: it is left out for a null QString but sent for an empty one, so
    // the two cases are told apart. Keys come back in insertion order.
    void loginRequestParameters_data()
    {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("with a client id") << QStringLiteral("c0ffee")
                                          << QStringList{QStringLiteral("interfaceVersion"), QStringLiteral("p1"),
                                                         QStringLiteral("p2"), QStringLiteral("p3")};
        QTest::newRow("no client id yet") << QString()
                                          << QStringList{QStringLiteral("interfaceVersion"), QStringLiteral("p1"),
                                                         QStringLiteral("p3")};
        QTest::newRow("empty client id is sent")
            << QStringLiteral("") << QStringList{QStringLiteral("interfaceVersion"), QStringLiteral("p1"),
                                                 QStringLiteral("p2"), QStringLiteral("p3")};
    }
    void loginRequestParameters()
    {
        QFETCH(QString, clientId);
        QFETCH(QStringList, keys);
        // The constructor arguments map to p1, p2 and p3 in order; interfaceVersion is fixed
        // whatever the arguments are.
        LoginMemberAPI api(QStringLiteral("cipher"), clientId, QStringLiteral("DEVICE"));
        QCOMPARE(api.requestUrl(), QStringLiteral("tMemberLogin.thtml"));
        const KXParameters parameters = api.requestParameters();
        QCOMPARE(parameters.keys(), keys);
        QCOMPARE(parameters.string(QStringLiteral("interfaceVersion")), QStringLiteral("20160304"));
        QCOMPARE(parameters.string(QStringLiteral("p1")), QStringLiteral("cipher"));
        QCOMPARE(parameters.string(QStringLiteral("p3")), QStringLiteral("DEVICE"));
    }
};

// Registers the class with the test runner; the moc include is needed because a Q_OBJECT class is
// declared in this .cpp.
REGISTER_TEST(LoginViewTest);
#include "LoginViewTest.moc"
