#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

// Counts the focus-ins a widget is told of, by reason.
class FocusLog final : public QObject
{
public:
    QList<Qt::FocusReason> reasons;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            reasons << static_cast<QFocusEvent *>(event)->reason();
        return false;
    }
};

// A normal window with a text field (the hidden screen) and, over it, an alert-level
// window with two fields (a lock screen), not yet shown.
struct Layers
{
    std::unique_ptr<Window> main = std::make_unique<Window>();
    std::unique_ptr<Window> alert = std::make_unique<Window>();
    QLineEdit *beneath = new QLineEdit(main.get());
    QLineEdit *first = new QLineEdit(alert.get());
    QLineEdit *second = new QLineEdit(alert.get());
    FocusLog beneathLog;

    Layers()
    {
        beneath->setObjectName(QStringLiteral("beneath"));
        beneath->setGeometry(20, 100, 200, 30);
        first->setGeometry(20, 100, 200, 30);
        second->setGeometry(20, 150, 200, 30);
        beneath->installEventFilter(&beneathLog);
        alert->setWindowLevel(Window::LevelAlert);
        main->makeKeyAndVisible();
        Screen::mainScreen()->show();
        Screen::mainScreen()->activateWindow();
    }
    ~Layers() { Keyboard::resignFirstResponder(); }
};

bool inside(const QWidget *window, const QWidget *widget)
{
    return widget && (widget == window || window->isAncestorOf(widget));
}

void deactivateAndComeBack(QWidget *other)
{
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    Screen::mainScreen()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
}

} // namespace

class KeyWindowTest final : public QObject
{
    Q_OBJECT
private slots:
    void keyWindowTakesTheFocus()
    {
        TestEnvironment env;
        Layers l;
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        l.beneath->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), l.beneath);

        l.alert->makeKeyAndVisible();
        // The alert window holds the focus itself: no field of it begins editing.
        QCOMPARE(QApplication::focusWidget(), l.alert.get());
        QVERIFY(!Keyboard::instance().isVisible());

        // Closing it hands key status and focus back, again to the window only.
        l.alert->setVisible(false);
        QCOMPARE(Screen::mainScreen()->keyWindow(), l.main.get());
        QCOMPARE(QApplication::focusWidget(), l.main.get());
    }

    void nothingBeneathAnAlertKeyWindowGetsInput()
    {
        TestEnvironment env;
        Layers l;
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        l.alert->makeKeyAndVisible();
        l.beneathLog.reasons.clear();

        // Keys and clicks sent straight at the field beneath go nowhere.
        QTest::keyClicks(l.beneath, QStringLiteral("abc"));
        QTest::mouseClick(l.beneath, Qt::LeftButton);
        QCOMPARE(l.beneath->text(), QString());
        QTRY_VERIFY(inside(l.alert.get(), QApplication::focusWidget()));
        QVERIFY(l.beneathLog.reasons.isEmpty());

        // Focus that a screen beneath takes by itself is given back to the key window.
        l.beneath->setFocus();
        QTRY_VERIFY(inside(l.alert.get(), QApplication::focusWidget()));
        QVERIFY(l.beneathLog.reasons.isEmpty());

        // Tab goes round the alert window's own fields only.
        QTest::mouseClick(l.first, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), l.first);
        QList<QWidget *> visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, (QList<QWidget *>{l.second, l.first, l.second, l.first}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), l.second);

        // Typing lands in the alert window's field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pw"));
        QCOMPARE(l.second->text(), QStringLiteral("pw"));
        QCOMPARE(l.beneath->text(), QString());
        QVERIFY(l.beneathLog.reasons.isEmpty());

        // Once it has gone, the window beneath takes input again.
        l.alert->setVisible(false);
        QTest::mouseClick(l.beneath, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), l.beneath);
        QTest::keyClicks(l.beneath, QStringLiteral("x"));
        QCOMPARE(l.beneath->text(), QStringLiteral("x"));
    }

    void firstClickAfterActivationBeginsEditing()
    {
        TestEnvironment env;
        Layers l;
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        QWidget other;
        other.resize(100, 100);

        // Activation gives the focus back to the key window, not to the first field.
        deactivateAndComeBack(&other);
        QVERIFY(!inside(l.beneath, QApplication::focusWidget()));
        l.beneathLog.reasons.clear();
        QTest::mouseClick(l.beneath, Qt::LeftButton);
        QCOMPARE(l.beneathLog.reasons, QList<Qt::FocusReason>{Qt::MouseFocusReason});

        // Editing ended: the next activation again leaves the field alone.
        Keyboard::resignFirstResponder();
        QTRY_COMPARE(QApplication::focusWidget(), l.main.get());
        deactivateAndComeBack(&other);
        QCOMPARE(QApplication::focusWidget(), l.main.get());
        l.beneathLog.reasons.clear();
        QTest::mouseClick(l.beneath, Qt::LeftButton);
        QCOMPARE(l.beneathLog.reasons, QList<Qt::FocusReason>{Qt::MouseFocusReason});
    }
};

REGISTER_TEST(KeyWindowTest);
#include "KeyWindowTest.moc"
