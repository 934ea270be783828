/*
 * Checks how the keyboard follows focus, window activation, resigning and taps outside an input,
 * and which notifications it sends. KeyboardFixture puts a window with inputs on the main screen
 * and logs every keyboard notification. Each test builds a fixture and calls ready(), which waits
 * for the screen to be active, ends any editing and empties the log. The test then moves focus,
 * switches activation or clicks, and compares the logged names, the frames in their user info,
 * keyboard visibility and the first responder. The fixture's destructor ends editing and switches
 * off resigning on a touch outside, so the next test starts from the same state.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Keyboard.h"
#include "platform/KeyboardManager.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <memory>

// A shown, active screen with a window holding two text inputs, a read-only field,
// a button and a plain area; every keyboard notification is logged by name.
struct KeyboardFixture
{
    // The owner that all six observers are registered under; each lambda captures the fixture and
    // appends to names and notes.
    QObject observer;
    // Both lists are appended together, so one index names the same notification in each until one
    // of them is cleared alone.
    QStringList names;
    QList<Notification> notes;
    std::unique_ptr<Window> window = std::make_unique<Window>();
    QLineEdit *field = new QLineEdit(window.get());
    QTextEdit *text = new QTextEdit(window.get());
    QLineEdit *readOnly = new QLineEdit(window.get());
    QPushButton *button = new QPushButton(QStringLiteral("ok"), window.get());
    QWidget *area = new QWidget(window.get());

    KeyboardFixture()
    {
        // The inputs sit at separate heights, so a click at a point inside one widget reaches only
        // that widget.
        field->setGeometry(10, 100, 200, 30);
        text->setGeometry(10, 140, 200, 60);
        readOnly->setGeometry(10, 210, 200, 30);
        readOnly->setReadOnly(true);
        button->setGeometry(10, 250, 80, 30);
        button->setFocusPolicy(Qt::StrongFocus);
        area->setGeometry(0, 300, 375, 200);
        // Registers all six notification names, so any show, hide or frame change lands in the log
        // in the order it arrives.
        for (const char *name : {Keyboard::WillShowNotification, Keyboard::DidShowNotification,
                                 Keyboard::WillHideNotification, Keyboard::DidHideNotification,
                                 Keyboard::WillChangeFrameNotification, Keyboard::DidChangeFrameNotification}) {
            NotificationCenter::defaultCenter().addObserver(&observer, QLatin1String(name), [this](const Notification &n) {
                names << n.name;
                notes << n;
            });
        }
        // The window is made key before the screen is shown and activated, which lets activation
        // find a key window to give focus to.
        window->makeKeyAndVisible();
        Screen *screen = Screen::mainScreen();
        screen->show();
        screen->activateWindow();
    }

    // Waits for the screen to be active and starts from no focused input and an empty log
    // (activation may focus the first input by itself).
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(Screen::mainScreen()))
            return false;
        // Editing is resigned before the lists are cleared, so any hide notifications that
        // resigning sends are dropped. ready() fails when the screen never becomes active or the
        // keyboard is still visible.
        Keyboard::resignFirstResponder();
        names.clear();
        notes.clear();
        return !Keyboard::instance().isVisible();
    }

    ~KeyboardFixture()
    {
        Keyboard::resignFirstResponder();
        // Resets the touch-outside setting that tapOutside changes.
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(false);
    }
};

class KeyboardTest final : public QObject
{
    Q_OBJECT
private slots:
    void focusShowsAndHidesTheKeyboard()
    {
        TestEnvironment env;
        KeyboardFixture f;
        QVERIFY(f.ready());

        f.field->setFocus();
        QTRY_VERIFY(Keyboard::instance().isVisible());
        // Each will/did pair is preceded by its frame-change notification.
        const QStringList show{Keyboard::WillChangeFrameNotification, Keyboard::WillShowNotification,
                               Keyboard::DidChangeFrameNotification, Keyboard::DidShowNotification};
        QCOMPARE(f.names, show);
        // A hardware keyboard takes no room: its frame is a strip of height 0 on the bottom edge.
        const QVariantMap info = f.notes.at(1).userInfo;
        // Index 1 is WillShow in the order above; its begin and end frames are equal.
        QCOMPARE(info.value(QLatin1String(Keyboard::FrameEndUserInfoKey)).toRect(), QRect(0, 667, 375, 0));
        QCOMPARE(info.value(QLatin1String(Keyboard::FrameBeginUserInfoKey)).toRect(), QRect(0, 667, 375, 0));
        QCOMPARE(Keyboard::firstResponder(), f.field);

        // Moving between text inputs keeps the keyboard up: one frame change, no hide.
        f.names.clear();
        f.notes.clear();
        f.text->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.text);
        const QStringList change{Keyboard::WillChangeFrameNotification, Keyboard::DidChangeFrameNotification};
        QCOMPARE(f.names, change);
        // The end frame reported while moving between inputs is the frame of the shown keyboard.
        QCOMPARE(f.notes.at(0).userInfo.value(QLatin1String(Keyboard::FrameEndUserInfoKey)).toRect(),
                 Keyboard::shownFrame());
        QVERIFY(Keyboard::instance().isVisible());

        f.names.clear();
        f.notes.clear();
        // The button is no text input, so the keyboard goes down with the mirror of the show
        // sequence.
        f.button->setFocus();
        QTRY_VERIFY(!Keyboard::instance().isVisible());
        const QStringList hide{Keyboard::WillChangeFrameNotification, Keyboard::WillHideNotification,
                               Keyboard::DidChangeFrameNotification, Keyboard::DidHideNotification};
        QCOMPARE(f.names, hide);
        // Index 1 is now WillHide; it ends back at the zero-height strip.
        QCOMPARE(f.notes.at(1).userInfo.value(QLatin1String(Keyboard::FrameEndUserInfoKey)).toRect(),
                 QRect(0, 667, 375, 0));

        // A read-only field brings no keyboard.
        f.names.clear();
        f.readOnly->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.readOnly);
        // The keyboard is already down after the button, so a read-only field sends nothing at
        // all.
        QVERIFY(f.names.isEmpty());
    }

    void deactivationIsNoHide()
    {
        TestEnvironment env;
        KeyboardFixture f;
        QVERIFY(f.ready());
        f.field->setFocus();
        QTRY_VERIFY(Keyboard::instance().isVisible());
        f.names.clear();

        // The member clicks another program, then comes back.
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // With another window active, the keyboard stays up and the field keeps first-responder
        // status.
        QVERIFY(!Screen::mainScreen()->isActiveWindow());
        QVERIFY(Keyboard::instance().isVisible());
        QCOMPARE(Keyboard::firstResponder(), f.field);
        Screen::mainScreen()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        QTRY_COMPARE(QApplication::focusWidget(), f.field);
        QVERIFY(Keyboard::instance().isVisible());
        // On failure, the message lists every notification name that arrived.
        QVERIFY2(f.names.isEmpty(), qPrintable(f.names.join(QLatin1Char(' '))));

        // Ending editing while away still takes the keyboard down.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Resigning while inactive still hides the keyboard, with exactly one WillHide.
        Keyboard::resignFirstResponder();
        QVERIFY(!Keyboard::instance().isVisible());
        QCOMPARE(f.names.count(QLatin1String(Keyboard::WillHideNotification)), 1);
        Screen::mainScreen()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        // Reactivation does not restore the field, and no show follows.
        QTRY_VERIFY(!Keyboard::firstResponder());
        QCOMPARE(f.names.count(QLatin1String(Keyboard::WillShowNotification)), 0);
    }

    void resignEndsEditing()
    {
        TestEnvironment env;
        KeyboardFixture f;
        QVERIFY(f.ready());
        f.field->setFocus();
        QTRY_VERIFY(Keyboard::instance().isVisible());
        f.names.clear();
        Keyboard::resignFirstResponder();
        QVERIFY(!Keyboard::instance().isVisible());
        QVERIFY(f.names.contains(QLatin1String(Keyboard::WillHideNotification)));
        // Exactly one WillHide arrives, so resigning sends no duplicate hide.
        QCOMPARE(f.names.count(QLatin1String(Keyboard::WillHideNotification)), 1);
        QVERIFY(!Keyboard::firstResponder());
    }

    void tapOutside_data()
    {
        QTest::addColumn<bool>("resignOnTouchOutside");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("stillEditing");
        // Only a tap on the plain area with the setting on ends editing. A tap in the edited field
        // or in another text input keeps the keyboard up.
        QTest::newRow("off: tap on area") << false << "area" << true;
        QTest::newRow("on: tap on area") << true << "area" << false;
        QTest::newRow("on: tap in the field itself") << true << "field" << true;
        QTest::newRow("on: tap on another input") << true << "text" << true;
    }

    void tapOutside()
    {
        QFETCH(bool, resignOnTouchOutside);
        QFETCH(QString, target);
        QFETCH(bool, stillEditing);
        TestEnvironment env;
        KeyboardFixture f;
        QVERIFY(f.ready());
        KeyboardManager::sharedManager().setEnable(true);
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(resignOnTouchOutside);
        f.field->setFocus();
        QTRY_VERIFY(Keyboard::instance().isVisible());

        // A QTextEdit is clicked through its viewport, the widget that gets its mouse events. The
        // cast gives the conditional's branches one type.
        QWidget *widget = target == QLatin1String("area") ? f.area
                          : target == QLatin1String("field") ? static_cast<QWidget *>(f.field)
                                                             : f.text->viewport();
        // Clicks at (5, 5), inside each target widget's own rectangle.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Keyboard::instance().isVisible(), stillEditing);
    }
};

REGISTER_TEST(KeyboardTest);
#include "KeyboardTest.moc"
