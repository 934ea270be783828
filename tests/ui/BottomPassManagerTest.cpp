/*
 * Drives BottomPassManager's password sheet on a staged window. showPassToolView takes a callback
 * and shows a cover widget plus a PassToolBar holding a password field and confirm and cancel
 * buttons. Each test builds its own TestEnvironment and ComponentStage and requires stage.ready()
 * before using the manager. The tests cover: confirm tracking the field; the callback receiving
 * the text while the sheet still shows, followed by hiding and clearing; cancel skipping the
 * callback; the bar following keyboard frame notifications; the touch-outside setting being paused
 * while the sheet is shown; and teardown when the manager, its parent or the window goes first.
 */
#include "ComponentStage.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/NotificationCenter.h"
#include "ui/BottomPassManager.h"
#include "ui/PassToolBar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class BottomPassManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Confirm is enabled only while the field holds text, and input is masked as a password.
    void confirmFollowsTheField()
    {
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        BottomPassManager manager;
        manager.showPassToolView([](const QString &) {});
        PassToolBar *bar = manager.theToolBar();
        QPushButton *confirm = bar->theConfirmButton();
        QLineEdit *field = bar->theInputTextField();
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QVERIFY(!confirm->isEnabled());
        typeText(field, QStringLiteral("7"));
        QVERIFY(confirm->isEnabled());
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(field->text().isEmpty());
        QVERIFY(!confirm->isEnabled());
        // The return key neither confirms nor closes.
        typeText(field, QStringLiteral("7"));
        // After Return, the sheet must still be showing.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(manager.isShowing());
    }

    void confirmHandsOverThePlainTextThenHides()
    {
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        BottomPassManager manager;
        QStringList received;
        bool shownDuringBlock = false;
        // Records each text it receives, plus whether the manager still reports showing while the
        // callback runs.
        manager.showPassToolView([&](const QString &text) {
            received << text;
            shownDuringBlock = manager.isShowing();
        });
        QWidget *cover = manager.theContentControl();
        QVERIFY(cover);
        // The cover is a child of the stage window and spans the full main screen.
        QCOMPARE(cover->parentWidget(), static_cast<QWidget *>(stage.window.get()));
        QCOMPARE(cover->geometry(), Screen::mainScreen()->bounds());
        QLineEdit *field = manager.theToolBar()->theInputTextField();
        QVERIFY(field->hasFocus());
        // The leading and trailing spaces and the non-ASCII character must reach the callback
        // untrimmed and unchanged.
        typeText(field, QStringLiteral(" a 密1 "));
        QTest::mouseClick(manager.theToolBar()->theConfirmButton(), Qt::LeftButton);
        QCOMPARE(received, QStringList{QStringLiteral(" a 密1 ")});
        QVERIFY(shownDuringBlock);
        QVERIFY(!manager.isShowing());
        QVERIFY(!manager.theContentControl());
        // After confirm, the sheet is hidden, the cover is gone, and the completion callback is
        // cleared.
        QVERIFY(!manager.thePassManagerPasswordComplete());
        // The secret does not stay in the bar once it hides.
        QVERIFY(field->text().isEmpty());
        QVERIFY(!Keyboard::instance().isVisible());
    }

    // Cancel hides the sheet, closes the keyboard and empties the field without calling the
    // callback.
    void cancelTellsNothing()
    {
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        BottomPassManager manager;
        int calls = 0;
        manager.showPassToolView([&](const QString &) { ++calls; });
        typeText(manager.theToolBar()->theInputTextField(), QStringLiteral("secret"));
        QVERIFY(Keyboard::instance().isVisible());
        QTest::mouseClick(manager.theToolBar()->theCancelButton(), Qt::LeftButton);
        QCOMPARE(calls, 0);
        QVERIFY(!manager.isShowing());
        QVERIFY(!Keyboard::instance().isVisible());
        QVERIFY(manager.theToolBar()->theInputTextField()->text().isEmpty());
    }

    void barRidesOnTheKeyboard_data()
    {
        QTest::addColumn<int>("keyboardHeight");
        QTest::newRow("216") << 216;
        QTest::newRow("260") << 260;
    }

    void barRidesOnTheKeyboard()
    {
        QFETCH(int, keyboardHeight);
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        BottomPassManager manager;
        manager.showPassToolView([](const QString &) {});
        const int screenHeight = Screen::mainScreen()->height();
        // For example, with a 667-high screen and a 216 keyboard, the keyboard top is 451, so the
        // bar's y must be 451 - 120 = 331.
        const QRect end(0, screenHeight - keyboardHeight, Screen::mainScreen()->width(), keyboardHeight);
        NotificationCenter::defaultCenter().postNotificationName(
            QLatin1String(Keyboard::WillChangeFrameNotification), {},
            {{QLatin1String(Keyboard::FrameEndUserInfoKey), end}});
        QCOMPARE(manager.theToolBar()->y(), screenHeight - keyboardHeight - 120);
        QCOMPARE(manager.theToolBar()->height(), 120);
        // On hide, the bar moves to y equal to the screen height, just below the bottom edge.
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(Keyboard::WillHideNotification));
        QCOMPARE(manager.theToolBar()->y(), screenHeight);
    }

    // With the keyboard's own frame (it takes no room) the bar rests on the bottom edge:
    // no empty band is left under it.
    void barRestsOnTheBottomEdge()
    {
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        BottomPassManager manager;
        manager.showPassToolView([](const QString &) {});
        // No frame notification is posted here, so the bar is placed from the keyboard's own
        // state: 667 - 120 = 547 on a 375 by 667 screen.
        QTRY_VERIFY(Keyboard::instance().isVisible());
        QCOMPARE(manager.theToolBar()->geometry(), QRect(0, 667 - 120, 375, 120));
    }

    void touchesOutsideStayOffWhileShown()
    {
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        // Set to true first, so the test can see that showing turns it off and cancel turns it
        // back on.
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(true);
        BottomPassManager manager;
        manager.showPassToolView([](const QString &) {});
        QVERIFY(!KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // A touch on the cover neither closes the keyboard nor the sheet.
        QTest::mouseClick(manager.theContentControl(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(manager.isShowing());
        QVERIFY(Keyboard::instance().isVisible());
        QTest::mouseClick(manager.theToolBar()->theCancelButton(), Qt::LeftButton);
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
    }

    void managerGoneWhileShownTakesItsCover()
    {
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        // A plain QObject parent; deleting it deletes the manager while the sheet is still
        // showing.
        auto *screen = new QObject;
        auto *manager = new BottomPassManager(screen);
        manager->showPassToolView([](const QString &) {});
        QPointer<QWidget> cover = manager->theContentControl();
        QVERIFY(cover && cover->isVisible());
        delete screen;
        // The cover is hidden at once, and the touch-outside setting is restored.
        QVERIFY(!cover || !cover->isVisible());
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // Runs pending deleteLater calls, after which the cover must be gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cover);
    }

    void managerDroppedInsideItsBlock()
    {
        TestEnvironment env;
        ComponentStage stage;
        QVERIFY(stage.ready());
        auto *manager = new BottomPassManager;
        QPointer<BottomPassManager> guard(manager);
        QString received;
        // The manager is deleted inside its own callback, so the confirm handling must finish
        // without touching it afterwards.
        manager->showPassToolView([&](const QString &text) {
            received = text;
            delete manager;
        });
        QPointer<QWidget> cover = manager->theContentControl();
        typeText(manager->theToolBar()->theInputTextField(), QStringLiteral("123456"));
        QTest::mouseClick(manager->theToolBar()->theConfirmButton(), Qt::LeftButton);
        QCOMPARE(received, QStringLiteral("123456"));
        QVERIFY(!guard);
        QVERIFY(!cover || !cover->isVisible());
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // Flushes deferred deletes so the cover does not outlive this test's environment.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void keyWindowGoneFirst()
    {
        TestEnvironment env;
        auto stage = std::make_unique<ComponentStage>();
        QVERIFY(stage->ready());
        BottomPassManager manager;
        manager.showPassToolView([](const QString &) {});
        // With the window and cover already destroyed, theContentControl must read null and hiding
        // must still work.
        stage.reset(); // the window and the cover in it go first
        QVERIFY(!manager.theContentControl());
        manager.hideContentViewAnnimated(false);
        QVERIFY(!manager.isShowing());
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
    }
};

// Adds this class to the suite that the test registry runs.
REGISTER_TEST(BottomPassManagerTest);
#include "BottomPassManagerTest.moc"
