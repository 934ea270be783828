/*
 * Drives the launched client through changes of window activation and through the lock screen,
 * checking which field gets keyboard focus and clicks, and which icon is highlighted, on the login
 * form. Each test gets a fresh client: init sets it up, launches it, activates the main screen and
 * requires a login view, and cleanup deletes any lock screen before tearing the client down.
 * loginView walks from the delegate's root navigation controller to the top LoginController's
 * LoginView and returns null at the first missing step. deactivateAndComeBack hands activation to
 * a throwaway window and then back to the main screen.
 */
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "login/HighlightedImageView.h"
#include "login/LoginController.h"
#include "login/LoginInputView.h"
#include "login/LoginView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/SoundPlayer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/AppDelegate.h"
#include "shell/LockScreenView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The launched client as the member meets it: the login screen in the key window,
// the desktop window losing and regaining activation, the lock screen over it all.
class KeyWindowFocusTest : public QObject, private ShellFixture
{
    Q_OBJECT
private:
    // Guarded pointer: it reads null when no lock screen was made in this test or the view was
    // already deleted, so cleanup's delete is then a no-op.
    QPointer<LockScreenView> m_lock;

    LoginView *loginView() const
    {
        // Each step is checked before the next, so a root that is not a navigation controller, or
        // a top controller that is not a LoginController, gives null rather than a crash.
        auto *navigation = qobject_cast<NavigationController *>(m_delegate->window()->rootViewController());
        auto *login = navigation ? qobject_cast<LoginController *>(navigation->topViewController()) : nullptr;
        return login ? login->view()->findChild<LoginView *>() : nullptr;
    }

    static void deactivateAndComeBack()
    {
        // The throwaway window is local, so it is destroyed on return, after activation has moved
        // back to the main screen.
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        Screen::mainScreen()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done once for all tests; every launch reuses the shown main screen, with sound muted
        // throughout.
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    void init()
    {
        QVERIFY(setUpClient());
        QVERIFY(launchClient());
        // Every test starts with the main screen active, so focus changes inside a test come only
        // from the steps it takes.
        Screen::mainScreen()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        QVERIFY(loginView());
    }
    void cleanup()
    {
        delete m_lock.data();
        tearDownClient();
    }

    void firstClickAfterActivationBeginsEditing_data()
    {
        // Row false activates the window and then clicks; row true clicks the inactive window and
        // activates it afterwards.
        QTest::addColumn<bool>("clickActivates");
        QTest::newRow("window activated, then the click") << false;
        QTest::newRow("the click activates the window") << true;
    }

    void firstClickAfterActivationBeginsEditing()
    {
        QFETCH(bool, clickActivates);
        LoginView *view = loginView();
        LoginInputView *number = view->numberInputTextField();
        LoginInputView *password = view->passwordInputTextField();
        if (clickActivates) {
            // A desktop click on an inactive window: the press comes first, the
            // activation after it hands the focus over.
            QWidget other;
            other.resize(100, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QTest::mouseClick(number->inputTextFiled(), Qt::LeftButton);
            Screen::mainScreen()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        } else {
            deactivateAndComeBack();
            // Coming back alone must not put the number field in edit mode, so the click below is
            // what begins editing.
            QVERIFY(!number->inputTextFiled()->hasFocus());
            QTest::mouseClick(number->inputTextFiled(), Qt::LeftButton);
        }
        QVERIFY(number->inputTextFiled()->hasFocus());
        QVERIFY(number->inputTextFiled()->isClearButtonEnabled());
        QVERIFY(number->tagImageView()->isHighlighted());

        // Ending with text keeps the highlighted icon.
        QTest::keyClicks(number->inputTextFiled(), QStringLiteral("A10086"));
        // Clicking the password row ends the number row's editing with "A10086" left in it.
        QTest::mouseClick(password->inputTextFiled(), Qt::LeftButton);
        QVERIFY(number->tagImageView()->isHighlighted());
        QVERIFY(!number->inputTextFiled()->isClearButtonEnabled());
        QVERIFY(password->tagImageView()->isHighlighted());

        // Away and back while editing: the password row keeps editing, nothing ends.
        deactivateAndComeBack();
        // Focus comes back through activation events, so this polls instead of checking once.
        QTRY_VERIFY(password->inputTextFiled()->hasFocus());
        QVERIFY(password->inputTextFiled()->isClearButtonEnabled());
        QVERIFY(password->tagImageView()->isHighlighted());
    }

    void lockScreenOwnsTheKeys()
    {
        Member member;
        member.memberId = QStringLiteral("4711");
        member.loginCode = QStringLiteral("A10086");
        MemberManager::shareInstance()->setMember(member);
        LoginView *view = loginView();
        QLineEdit *number = view->numberInputTextField()->inputTextFiled();
        QLineEdit *password = view->passwordInputTextField()->inputTextFiled();
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClicks(number, QStringLiteral("A1"));

        // The login form keeps "A1" in its number field and has focus there when the lock screen
        // takes over.
        m_lock = new LockScreenView;
        m_lock->showAnimation();
        // Right after showAnimation, the lock screen's container must already be the key window.
        QCOMPARE(Screen::mainScreen()->keyWindow(), m_lock->containerWindow());

        // Whatever is typed and tabbed goes to the lock screen, never to the login form.
        for (int i = 0; i < 3; ++i) {
            // Keys go to whatever widget holds application focus, so three rounds of typing and
            // tabbing check that neither typing nor tab traversal reaches the login fields.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Keys aimed straight at the login fields must leave them as they were: "A1" typed before
        // the lock and an empty password.
        QTest::keyClicks(number, QStringLiteral("zz"));
        QTest::keyClicks(password, QStringLiteral("zz"));
        QCOMPARE(number->text(), QStringLiteral("A1"));
        QCOMPARE(password->text(), QString());
        QVERIFY(!view->passwordInputTextField()->tagImageView()->isHighlighted());

        QLineEdit *lockField = m_lock->thePasswordTextField();
        // Cleared so that the comparison below is exactly the typed text.
        lockField->clear();
        QTest::mouseClick(lockField, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
        QCOMPARE(lockField->text(), QStringLiteral("secret"));
        QCOMPARE(number->text(), QStringLiteral("A1"));
        QCOMPARE(password->text(), QString());

        // Away and back: the keys still go to the lock screen.
        deactivateAndComeBack();
        // The "!" lands after "secret" only if focus returned to the lock field once the window
        // was active again.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
        QCOMPARE(lockField->text(), QStringLiteral("secret!"));
        QCOMPARE(number->text(), QStringLiteral("A1"));
    }
};

REGISTER_TEST(KeyWindowFocusTest);
#include "KeyWindowFocusTest.moc"
