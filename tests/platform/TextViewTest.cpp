/*
 * Tests TextView's change hook, how it shows input-method composition as marked text, its editing
 * events tied to first-responder status and the keyboard, and its static height measure. Most
 * tests create a TestEnvironment and a TextViewStage, which shows a window holding the view with a
 * recording delegate. ready() waits until the main screen is active, then makes the view first
 * responder and clears the events logged so far. sendText delivers a key press that carries only
 * text and key code 0, so characters reach the view without a matching key.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <memory>

namespace {
// operator== lets QCOMPARE compare whole lists of recorded hook calls.
struct Change
{
    qint64 location;
    qint64 length;
    QString replacement;
    bool operator==(const Change &other) const
    {
        return location == other.location && length == other.length && replacement == other.replacement;
    }
};

// Records every hook call and event; refuses while `refuse` is set.
class RecordingTextViewDelegate final : public QObject, public TextViewDelegate
{
public:
    // Every shouldChangeTextInRange call, whether accepted or refused, in call order.
    QList<Change> asked;
    // Editing and change notifications as strings; a change entry holds the view's text after that
    // change.
    QStringList events;
    bool refuse = false;
    void textViewDidBeginEditing(TextView *) override { events << QStringLiteral("begin"); }
    bool shouldChangeTextInRange(TextView *, qint64 location, qint64 length, const QString &text) override
    {
        asked.append({location, length, text});
        return !refuse;
    }
    void textViewDidChange(TextView *view) override { events << QStringLiteral("change:") + view->text(); }
    void textViewDidEndEditing(TextView *) override { events << QStringLiteral("end"); }
};

struct TextViewStage
{
    std::unique_ptr<Window> window = std::make_unique<Window>();
    TextView *view = new TextView(window.get());
    RecordingTextViewDelegate delegate;
    TextViewStage()
    {
        view->setGeometry(10, 100, 300, 100);
        view->setDelegate(&delegate);
        window->makeKeyAndVisible();
        Screen::mainScreen()->show();
        Screen::mainScreen()->activateWindow();
    }
    // The keyboard's first responder is resigned so the next test starts with none.
    ~TextViewStage() { Keyboard::resignFirstResponder(); }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(Screen::mainScreen()))
            return false;
        view->becomeFirstResponder();
        // The "begin" caused by becoming first responder is cleared, so tests see only events from
        // their own actions.
        delegate.events.clear();
        return view->hasFocus();
    }
};

void sendText(QWidget *widget, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}
} // namespace

class TextViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyEditPassesTheHook()
    {
        TestEnvironment env;
        TextViewStage stage;
        QVERIFY(stage.ready());
        stage.view->setText(QStringLiteral("abc"));
        QVERIFY(stage.delegate.events.isEmpty()); // setText tells nothing
        sendText(stage.view, QStringLiteral("中"));
        QTest::keyClick(stage.view, Qt::Key_Backspace);
        QTest::keyClick(stage.view, Qt::Key_Left);
        QTest::keyClick(stage.view, Qt::Key_Delete);
        QTest::keyClick(stage.view, Qt::Key_Return);
        QGuiApplication::clipboard()->setText(QStringLiteral("粘贴"));
        QTest::keySequence(stage.view, QKeySequence::Paste);
        QTest::keySequence(stage.view, QKeySequence::SelectAll);
        QTest::keySequence(stage.view, QKeySequence::Cut);
        // Traced from "abc" with the cursor at 3: "中" goes in at 3, backspace removes index 3,
        // Left then Delete removes index 2, Return puts "\n" at 2, the paste lands at 3, and
        // select-all plus cut removes all 5 characters.
        const QList<Change> expected{
            {3, 0, QStringLiteral("中")}, {3, 1, QString()}, {2, 1, QString()},
            {2, 0, QStringLiteral("\n")}, {3, 0, QStringLiteral("粘贴")}, {0, 5, QString()}};
        QCOMPARE(stage.delegate.asked, expected);
        QCOMPARE(stage.view->text(), QString());
        // The cut puts the whole text on the clipboard; the six events are one change per accepted
        // edit.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab\n粘贴"));
        QCOMPARE(stage.delegate.events.size(), 6);
    }

    void refusedEditsLeaveTheText()
    {
        TestEnvironment env;
        TextViewStage stage;
        QVERIFY(stage.ready());
        stage.view->setText(QStringLiteral("keep"));
        stage.delegate.refuse = true;
        sendText(stage.view, QStringLiteral("x"));
        QTest::keyClick(stage.view, Qt::Key_Backspace);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keySequence(stage.view, QKeySequence::Paste);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中文"));
        QApplication::sendEvent(stage.view, &commit);
        QCOMPARE(stage.view->text(), QStringLiteral("keep"));
        // All four edits (typed text, backspace, paste and commit) are asked about and refused, so
        // no change events are logged.
        QCOMPARE(stage.delegate.asked.size(), 4);
        QVERIFY(stage.delegate.events.isEmpty());
    }

    void compositionIsMarkedText()
    {
        TestEnvironment env;
        TextViewStage stage;
        QVERIFY(stage.ready());
        stage.view->setText(QStringLiteral("ab"));
        QInputMethodEvent composing(QStringLiteral("zh"), {});
        QApplication::sendEvent(stage.view, &composing);
        QVERIFY(stage.view->hasMarkedText());
        QCOMPARE(stage.view->markedText(), QStringLiteral("zh"));
        QCOMPARE(stage.view->text(), QStringLiteral("ab"));
        QVERIFY(stage.delegate.asked.isEmpty()); // the preedit is not asked about
        // The preedit raises a change event carrying only the committed text "ab", but it is not
        // offered to the hook.
        QCOMPARE(stage.delegate.events, QStringList{QStringLiteral("change:ab")});

        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中"));
        QApplication::sendEvent(stage.view, &commit);
        QVERIFY(!stage.view->hasMarkedText());
        QCOMPARE(stage.view->text(), QStringLiteral("ab中"));
        // The commit is asked at the cursor, 2, with length 0; the preedit is not part of the
        // range.
        QCOMPARE(stage.delegate.asked, (QList<Change>{{2, 0, QStringLiteral("中")}}));
    }

    void editingEvents()
    {
        TestEnvironment env;
        TextViewStage stage;
        QVERIFY(stage.ready());
        stage.view->resignFirstResponder();
        QVERIFY(!stage.view->isEditing());
        QVERIFY(!Keyboard::instance().isVisible());
        stage.view->becomeFirstResponder();
        QVERIFY(Keyboard::instance().isVisible());
        // Resigning logs "end" and hides the keyboard; becoming first responder again logs "begin"
        // and shows it.
        QCOMPARE(stage.delegate.events, (QStringList{QStringLiteral("end"), QStringLiteral("begin")}));
    }

    void fittingHeightGrowsWithTheText()
    {
        TestEnvironment env;
        QFont font = QApplication::font();
        font.setPixelSize(14);
        const double one = TextView::heightThatFits(QStringLiteral("a"), font, 200);
        // One line at 14 px should be taller than 14. Eighty copies of one wide character at width
        // 200 should be taller than three line heights, where a line height is one minus the top
        // and bottom inset. Empty text measures the same as one line.
        const double many = TextView::heightThatFits(QString(80, QChar(0x4E2D)), font, 200);
        QVERIFY(one > 14);
        QVERIFY(many > 3 * (one - 2 * TextView::kTextInset));
        QCOMPARE(TextView::heightThatFits(QString(), font, 200), one);
    }
};

REGISTER_TEST(TextViewTest);
#include "TextViewTest.moc"
