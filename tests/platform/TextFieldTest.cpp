/*
 * Tests TextField's change hook, its editing events, its handling of Return and its secure entry,
 * all inside a shown window. Each test builds a FieldFixture, which shows a Window holding the
 * field under test and a second field, and installs a RecordingDelegate. The delegate logs every
 * shouldChangeCharactersInRange call along with the text the field held at that moment. Tests then
 * drive the field with simulated keys, clipboard pastes, input-method events or direct calls. They
 * compare the logged offers, the resulting text and QSignalSpy counts on the field's signals. A
 * fresh TestEnvironment is created before each test slot and dropped after it.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Screen.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// One call of the change hook: the range refers to the text as it was before the change, and
// replacement is the string offered in its place.
struct Offer
{
    int location;
    int length;
    QString replacement;
    QString textSeen; // the field's text while the hook ran
};

// Records what the field asks and tells; lets every change through unless told not to,
// or rewrites it when given a rewrite.
struct RecordingDelegate final : TextFieldDelegate
{
    // Appended in call order, so tests check both the number of calls and each call's contents by
    // index.
    QList<Offer> offers;
    int began = 0;
    int ended = 0;
    // Returned by the hook when no rewrite is set; setting it to false makes the hook refuse every
    // edit.
    bool allow = true;
    bool allowReturn = true;
    // Counts textFieldShouldReturn calls, so a test can prove the delegate was asked exactly once
    // per key.
    int returnAsks = 0;
    // When set, the hook builds the edited text itself, passes it through this function, stores
    // the result with setText and refuses the field's own change.
    std::function<QString(const QString &candidate)> rewrite;

    bool textFieldShouldReturn(TextField *) override
    {
        ++returnAsks;
        return allowReturn;
    }

    void textFieldDidBeginEditing(TextField *) override { ++began; }
    void textFieldDidEndEditing(TextField *) override { ++ended; }
    bool shouldChangeCharactersInRange(TextField *field, qint64 location, qint64 length,
                                       const QString &replacement) override
    {
        // Logging happens before the decision, so refused and rewritten changes are recorded as
        // well; textSeen holds the text before anything is applied.
        offers.append({int(location), int(length), replacement, field->text()});
        if (rewrite) {
            // The replace runs on a copy of the current text. For example, with text "A" and a "b"
            // offered at location 1, length 0, the candidate is "Ab", and an upper-casing rewrite
            // stores "AB".
            field->setText(rewrite(QString(field->text()).replace(int(location), int(length), replacement)));
            // False keeps the field from applying its own change on top of the text setText just
            // stored.
            return false;
        }
        return allow;
    }
};

// A shown window with the field under test and a second field to move the focus to.
struct FieldFixture
{
    // Members initialise in declaration order, so the window exists before the two fields are
    // created as its children; deleting the window deletes the fields with it.
    std::unique_ptr<Window> window = std::make_unique<Window>();
    TextField *field = new TextField(window.get());
    TextField *other = new TextField(window.get());
    RecordingDelegate delegate;
    // These references alias the delegate's members, so tests can write f.offers and f.allow
    // directly.
    QList<Offer> &offers = delegate.offers;
    bool &allow = delegate.allow;

    FieldFixture()
    {
        field->setGeometry(10, 100, 300, 30);
        other->setGeometry(10, 140, 300, 30);
        window->makeKeyAndVisible();
        QApplication::setActiveWindow(Screen::mainScreen());
        field->setDelegate(&delegate);
    }
    // Focus may arrive after setFocus returns, so QTRY_VERIFY polls until the field reports it has
    // focus.
    void focus()
    {
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
    }
};

// Counts the key presses that reach the object it filters.
class KeyCounter final : public QObject
{
public:
    explicit KeyCounter(int *count) : m_count(count) {}
    // Returning false lets every event continue to the filtered object; the filter only counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++*m_count;
        return false;
    }

private:
    int *m_count;
};

// Counts the input-method queries sent to the object it filters.
class QueryCounter final : public QObject
{
public:
    int count = 0;
    // Counts input-method queries without consuming them, so the field still answers each one.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethodQuery)
            ++count;
        return false;
    }
};

} // namespace

class TextFieldTest : public QObject
{
    Q_OBJECT
private:
    // Recreated for each test in init and released in cleanup.
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // Each row gives the start text, a cursor or selection, an action written as a kind with an
    // optional ":argument", the single offer the action should produce, and the final text.
    void everyEditIsOfferedAsRangeAndReplacement_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");

        QTest::newRow("typing at the end") << "ab" << 2 << 0 << "type:c" << 2 << 0 << "c" << "abc";
        QTest::newRow("typing in the middle") << "ac" << 1 << 0 << "type:b" << 1 << 0 << "b" << "abc";
        QTest::newRow("typing over a selection") << "abcd" << 1 << 2 << "type:x" << 1 << 2 << "x" << "axd";
        // Backspace with the cursor at 3 in "abcc" removes the character at index 2, which is
        // offered as location 2, length 1 and leaves "abc".
        QTest::newRow("backspace after a repeated letter") << "abcc" << 3 << 0 << "backspace" << 2 << 1 << "" << "abc";
        QTest::newRow("forward delete") << "abcc" << 2 << 0 << "delete" << 2 << 1 << "" << "abc";
        QTest::newRow("backspace on a selection") << "abcd" << 1 << 2 << "backspace" << 1 << 2 << "" << "ad";
        QTest::newRow("paste at the cursor") << "12" << 1 << 0 << "paste:3 4" << 1 << 0 << "3 4" << "13 42";
        QTest::newRow("paste over everything") << "12" << 0 << 2 << "paste:99" << 0 << 2 << "99" << "99";
        QTest::newRow("input-method commit") << "我" << 1 << 0 << "commit:们好" << 1 << 0 << "们好" << "我们好";
        // The clear button offers the whole text (location 0, length 4) no matter where the cursor
        // sits.
        QTest::newRow("clear button") << "1234" << 2 << 0 << "clear" << 0 << 4 << "" << "";
    }
    void everyEditIsOfferedAsRangeAndReplacement()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, selectionLength);
        QFETCH(QString, action);
        FieldFixture f;
        // The clear button must be visible for the "clear" row; in this mode it shows only while
        // the field is being edited.
        f.field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
        f.field->setText(start);
        f.focus();
        // The spy starts after setText and focus, so only the action under test is counted.
        QSignalSpy changed(f.field, &TextField::editingChanged);
        if (selectionLength > 0)
            f.field->setSelection(cursor, selectionLength);
        else
            f.field->setCursorPosition(cursor);

        if (action.startsWith(QLatin1String("type:"))) {
            // The offsets 5, 6 and 7 passed to mid skip the "type:", "paste:" and "commit:"
            // prefixes.
            QTest::keyClicks(f.field, action.mid(5));
        } else if (action == QLatin1String("backspace")) {
            QTest::keyClick(f.field, Qt::Key_Backspace);
        } else if (action == QLatin1String("delete")) {
            QTest::keyClick(f.field, Qt::Key_Delete);
        } else if (action.startsWith(QLatin1String("paste:"))) {
            QGuiApplication::clipboard()->setText(action.mid(6));
            QTest::keySequence(f.field, QKeySequence::Paste);
        } else if (action.startsWith(QLatin1String("commit:"))) {
            // Composing preedit text creates marked text but must offer nothing; the later commit
            // is offered at the cursor with length 0, so the preedit never appears in the range.
            QInputMethodEvent compose(QStringLiteral("ni"), {});
            QApplication::sendEvent(f.field, &compose);
            QVERIFY(f.field->hasMarkedText());
            QVERIFY(f.offers.isEmpty());
            QInputMethodEvent commit;
            commit.setCommitString(action.mid(7));
            QApplication::sendEvent(f.field, &commit);
            QVERIFY(!f.field->hasMarkedText());
        } else if (action == QLatin1String("clear")) {
            // The clear button is looked up as the field's QToolButton child, and the test waits
            // until it becomes visible before clicking it.
            QToolButton *button = f.field->findChild<QToolButton *>();
            QVERIFY(button);
            QTRY_VERIFY(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        }

        // Each action yields exactly one offer; a multi-character paste or commit arrives as a
        // single replacement.
        QCOMPARE(f.offers.size(), 1);
        QTEST(f.offers.at(0).location, "location");
        QTEST(f.offers.at(0).length, "length");
        QTEST(f.offers.at(0).replacement, "replacement");
        // The hook sees the text before the change.
        QCOMPARE(f.offers.at(0).textSeen, start);
        QTEST(f.field->text(), "result");
        // One accepted edit emits editingChanged exactly once.
        QCOMPARE(changed.size(), 1);
    }

    // As the member types Chinese: the field has the focus of the active window, so the
    // toolkit asks it about its input state while the input method's commit is applied.
    void anInputMethodCommitInTheActiveWindowIsOffered_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("composeFirst");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("result");
        // In the third row, the text "ab" with the cursor at 1 first gets the preedit "zhong"; the
        // commit "中" is then offered at 1 with length 0 and gives "a中b".
        QTest::newRow("into an empty field") << "" << 0 << false << "你好" << 0 << "你好";
        QTest::newRow("after text") << "我" << 1 << false << "们好" << 1 << "我们好";
        QTest::newRow("in the middle, after composing") << "ab" << 1 << true << "中" << 1 << "a中b";
    }
    void anInputMethodCommitInTheActiveWindowIsOffered()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(bool, composeFirst);
        QFETCH(QString, commit);
        FieldFixture f;
        f.field->setText(start);
        // The main screen must be the active window so the field becomes the application's focus
        // object; the toolkit sends input-method queries only to that object.
        Screen::mainScreen()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        f.focus();
        QCOMPARE(QGuiApplication::focusObject(), f.field);
        f.field->setCursorPosition(cursor);
        QSignalSpy changed(f.field, &TextField::editingChanged);

        if (composeFirst) {
            QInputMethodEvent compose(QStringLiteral("zhong"), {});
            QApplication::sendEvent(f.field, &compose);
            QVERIFY(f.field->hasMarkedText());
        }
        // The filter is installed only around the commit, so it counts just the queries sent while
        // the commit is applied.
        QueryCounter queries;
        f.field->installEventFilter(&queries);
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(f.field, &event);
        f.field->removeEventFilter(&queries);
        QVERIFY(queries.count > 0); // the toolkit did ask while the commit was applied

        QCOMPARE(f.offers.size(), 1);
        QTEST(f.offers.at(0).location, "location");
        QCOMPARE(f.offers.at(0).length, 0);
        QCOMPARE(f.offers.at(0).replacement, commit);
        QCOMPARE(f.offers.at(0).textSeen, start);
        QTEST(f.field->text(), "result");
        QCOMPARE(changed.size(), 1);

        // Refused, the commit leaves the text as it was and sends nothing.
        f.allow = false;
        QInputMethodEvent refused;
        refused.setCommitString(QStringLiteral("再"));
        QApplication::sendEvent(f.field, &refused);
        // The refused commit is still logged as a second offer, but the text keeps the row's
        // result and the spy stays at 1.
        QCOMPARE(f.offers.size(), 2);
        QTEST(f.field->text(), "result");
        QCOMPARE(changed.size(), 1);
    }

    // Both a typed character and a backspace are offered and refused; the text, the cursor at 2
    // and the signal count all stay unchanged.
    void aRefusedChangeLeavesTheTextAndRaisesNoEvent()
    {
        FieldFixture f;
        f.field->setText(QStringLiteral("12"));
        f.focus();
        f.field->setCursorPosition(2);
        f.allow = false;
        QSignalSpy changed(f.field, &TextField::editingChanged);
        QTest::keyClicks(f.field, QStringLiteral("a"));
        QTest::keyClick(f.field, Qt::Key_Backspace);
        QCOMPARE(f.offers.size(), 2);
        QCOMPARE(f.field->text(), QStringLiteral("12"));
        QCOMPARE(f.field->cursorPosition(), 2);
        QCOMPARE(changed.size(), 0);
    }

    void theHookMaySetTheTextItself()
    {
        FieldFixture f;
        f.delegate.rewrite = [](const QString &candidate) { return candidate.toUpper(); };
        f.focus();
        QSignalSpy changed(f.field, &TextField::editingChanged);
        // Each keystroke is rewritten to upper case by the hook, which stores the text with
        // setText; that path emits no editingChanged, so the spy stays at 0.
        QTest::keyClicks(f.field, QStringLiteral("ab"));
        QCOMPARE(f.field->text(), QStringLiteral("AB"));
        QCOMPARE(changed.size(), 0);
        // The next edit is offered against the hook's text.
        QTest::keyClick(f.field, Qt::Key_Backspace);
        // The backspace candidate is built from "AB", the hook's own text, and upper-casing "A"
        // keeps it "A".
        QCOMPARE(f.field->text(), QStringLiteral("A"));
    }

    // replaceRange works without focus, goes through the same hook and returns whether the change
    // was applied.
    void replaceRangeAsksAndPlacesTheCursor()
    {
        FieldFixture f;
        f.field->setText(QStringLiteral("abcd"));
        QSignalSpy changed(f.field, &TextField::editingChanged);
        QVERIFY(f.field->replaceRange(1, 2, QStringLiteral("XYZ")));
        QCOMPARE(f.field->text(), QStringLiteral("aXYZd"));
        // The cursor lands after the inserted text: location 1 plus the 3 characters of "XYZ"
        // gives 4.
        QCOMPARE(f.field->cursorPosition(), 4);
        QCOMPARE(changed.size(), 1);
        f.allow = false;
        QVERIFY(!f.field->replaceRange(0, 1, QString()));
        QCOMPARE(f.field->text(), QStringLiteral("aXYZd"));
        // The refused call still logged an offer, making two in total.
        QCOMPARE(f.offers.size(), 2);
    }

    // setText and clear never call the hook and never emit editingChanged.
    void programmaticTextPassesNoHook()
    {
        FieldFixture f;
        QSignalSpy changed(f.field, &TextField::editingChanged);
        f.field->setText(QStringLiteral("set by the program"));
        f.field->clear();
        QVERIFY(f.offers.isEmpty());
        QCOMPARE(changed.size(), 0);
        // An edit after a programmatic text is offered against that text.
        f.field->setText(QStringLiteral("xy"));
        f.focus();
        f.field->setCursorPosition(2);
        QTest::keyClicks(f.field, QStringLiteral("z"));
        // value(0) yields a default Offer rather than failing if nothing was logged, so the
        // comparison reports the mismatch instead.
        QCOMPARE(f.offers.value(0).location, 2);
        QCOMPARE(f.offers.value(0).textSeen, QStringLiteral("xy"));
    }

    // Editing begins on focus, and the clear button shows only while editing. Return ends editing
    // with the exit signal and drops focus; moving focus to the other field ends the second
    // session.
    void editingEventsFollowTheFocusAndTheReturnKey()
    {
        FieldFixture f;
        QSignalSpy began(f.field, &TextField::editingDidBegin);
        QSignalSpy ended(f.field, &TextField::editingDidEnd);
        QSignalSpy exited(f.field, &TextField::editingDidEndOnExit);
        f.field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
        f.field->setText(QStringLiteral("x"));
        QVERIFY(!f.field->isClearButtonShown());
        f.focus();
        QCOMPARE(began.size(), 1);
        QCOMPARE(f.delegate.began, 1);
        QVERIFY(f.field->isEditing());
        QVERIFY(f.field->isClearButtonShown());
        // Activation of the window alone neither ends nor begins editing.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(f.field, &out);
        QCOMPARE(ended.size(), 0);
        QTest::keyClick(f.field, Qt::Key_Return);
        QCOMPARE(exited.size(), 1);
        QCOMPARE(ended.size(), 1);
        QVERIFY(!f.field->hasFocus());
        f.field->setText(QStringLiteral("x"));
        // Once editing has ended, setting text does not bring the clear button back.
        QVERIFY(!f.field->isClearButtonShown());
        f.focus();
        // Moving focus to the second field with Tab ends the second session, giving two begins,
        // two ends and two delegate end calls.
        f.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(began.size(), 2);
        QCOMPARE(ended.size(), 2);
        QCOMPARE(f.delegate.ended, 2);
    }

    // Return and Enter are expected to behave the same, each both allowed and refused by the
    // delegate.
    void theDelegateDecidesWhatReturnDoes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("allowReturn");
        QTest::newRow("return allowed") << int(Qt::Key_Return) << true;
        QTest::newRow("enter allowed") << int(Qt::Key_Enter) << true;
        QTest::newRow("return refused") << int(Qt::Key_Return) << false;
        QTest::newRow("enter refused") << int(Qt::Key_Enter) << false;
    }

    void theDelegateDecidesWhatReturnDoes()
    {
        QFETCH(int, key);
        QFETCH(bool, allowReturn);
        FieldFixture f;
        f.delegate.allowReturn = allowReturn;
        QSignalSpy exited(f.field, &TextField::editingDidEndOnExit);
        QSignalSpy ended(f.field, &TextField::editingDidEnd);
        QSignalSpy returned(f.field, &QLineEdit::returnPressed);
        // Whether the key went on to the field's parents.
        int reachedWindow = 0;
        // The window's filter sees only key presses that the field leaves unhandled and passes up
        // to its parent.
        KeyCounter counter(&reachedWindow);
        f.window->installEventFilter(&counter);
        f.field->setText(QStringLiteral("123456"));
        f.focus();

        QTest::keyClick(f.field, Qt::Key(key));

        QCOMPARE(f.delegate.returnAsks, 1);
        QCOMPARE(exited.size(), allowReturn ? 1 : 0);
        QCOMPARE(returned.size(), allowReturn ? 1 : 0);
        QCOMPARE(ended.size(), allowReturn ? 1 : 0);
        // A refused Return keeps focus and editing, emits nothing and stops the key at the field.
        // An allowed one emits returnPressed, the exit signal and editingDidEnd, and lets the key
        // reach the window.
        QCOMPARE(f.field->hasFocus(), !allowReturn);
        QCOMPARE(f.field->isEditing(), !allowReturn);
        QCOMPARE(reachedWindow, allowReturn ? 1 : 0);
        // Neither key ever changes the text or produces an offer.
        QCOMPARE(f.field->text(), QStringLiteral("123456"));
        QVERIFY(f.offers.isEmpty());
    }

    void secureEntryHidesTheTextAndKeepsItOffTheClipboard()
    {
        FieldFixture f;
        f.field->setSecureTextEntry(true);
        QVERIFY(f.field->isSecureTextEntry());
        f.focus();
        QTest::keyClicks(f.field, QStringLiteral("secret"));
        QCOMPARE(f.field->text(), QStringLiteral("secret"));
        // The clipboard is filled beforehand, so any write by Copy or Cut would show as a
        // different value.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        f.field->selectAll();
        QTest::keySequence(f.field, QKeySequence::Copy);
        // Cut is expected to remove nothing while secure entry is on; the text stays "secret".
        QTest::keySequence(f.field, QKeySequence::Cut);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(f.field->text(), QStringLiteral("secret"));
        // Only the displayed text is masked; text() still returns what was typed.
        QVERIFY(f.field->displayText() != QStringLiteral("secret"));
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
REGISTER_TEST(TextFieldTest);
#include "TextFieldTest.moc"
