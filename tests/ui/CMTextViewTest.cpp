/*
 * Tests CMTextView, a text view with a placeholder and a length limit, through a TextStage that
 * shows one view in the key window and records what its delegate is told. Each test builds a
 * TestEnvironment and its own stage, waits for the screen with ready(), and then sends synthetic
 * key, paste and input method events to the inner TextView. It checks the text, colour, editing
 * state, height and the toast that shownToast() finds. focusWith() gives a focused view with
 * preset content and clears the recorded calls, so later checks see only what the step under test
 * caused.
 */
#include "ComponentStage.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "ui/CMTextView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {
// Appends each haveText flag it receives, so a test can compare the whole sequence or just the
// last call.
class RecordingTextDelegate final : public QObject, public CMTextViewDelegate
{
public:
    QList<bool> calls;
    void textViewHappenChanged(bool haveText) override { calls << haveText; }
};

// Placeholder shown while the view is empty and unfocused; typedPlaceholderCountsAsNoText types
// exactly this text.
const QString kPlace = QStringLiteral("请输入举报内容");
// Set as the view's remark text; the tests expect it back as the toast shown at the limit.
const QString kRemark = QStringLiteral("最多输入200字");

// A limited text view of 300 x 80 in the key window, limit 200.
struct TextStage : ComponentStage
{
    // Limit 200, parented to the stage's window, which owns it.
    CMTextView *view = new CMTextView(kPlace, QSizeF(300, 80), 200, window.get());
    RecordingTextDelegate delegate;
    TextStage()
    {
        view->move(10, 100);
        view->setRemarkText(kRemark);
        view->setDelegate(&delegate);
        view->show();
    }
    // Key events go to this inner widget, not to the CMTextView itself.
    TextView *text() const { return view->contentTextView(); }
    // Focuses the view with the text already there (set as if typed earlier).
    void focusWith(const QString &content)
    {
        // Focusing first clears the placeholder, so the content set next is not mixed with it; the
        // calls both steps cause are then dropped.
        text()->becomeFirstResponder();
        text()->setText(content);
        delegate.calls.clear();
    }
};

// Sends a preedit-only event, then a second event that carries only the commit string. A null
// commit stops after composing and leaves marked text; an empty but non-null commit would still be
// sent.
void composeAndCommit(QWidget *target, const QString &preedit, const QString &commit)
{
    QInputMethodEvent composing(preedit, {});
    QApplication::sendEvent(target, &composing);
    if (commit.isNull())
        return;
    QInputMethodEvent committing;
    committing.setCommitString(commit);
    QApplication::sendEvent(target, &committing);
}
} // namespace

class CMTextViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The unfocused view shows the placeholder in grey 147. Focusing clears it, turns the text
    // black and reports false twice. Typing one character reports true. Deleting it and then
    // resigning brings the placeholder back in grey 104 and reports a single false.
    void placeholderComesAndGoes()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        QCOMPARE(stage.text()->text(), kPlace);
        QCOMPARE(stage.text()->textColor(), QColor(147, 147, 147));
        stage.text()->becomeFirstResponder();
        QCOMPARE(stage.text()->text(), QString());
        QCOMPARE(stage.text()->textColor(), QColor(Qt::black));
        QCOMPARE(stage.delegate.calls, (QList<bool>{false, false}));
        typeText(stage.text(), QStringLiteral("好"));
        QCOMPARE(stage.delegate.calls.last(), true);
        QVERIFY(stage.view->haveText());
        QTest::keyClick(stage.text(), Qt::Key_Backspace);
        // Cleared after the backspace so the check below sees only the call made by resigning.
        stage.delegate.calls.clear();
        stage.text()->resignFirstResponder();
        QCOMPARE(stage.text()->text(), kPlace);
        QCOMPARE(stage.text()->textColor(), QColor(104, 104, 104));
        QCOMPARE(stage.delegate.calls, QList<bool>{false});
    }

    // Text equal to the placeholder counts as no text, even when typed while focused.
    void typedPlaceholderCountsAsNoText()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        stage.text()->becomeFirstResponder();
        typeText(stage.text(), kPlace);
        QCOMPARE(stage.text()->text(), kPlace);
        QVERIFY(!stage.view->haveText());
        QCOMPARE(stage.delegate.calls.last(), false);
    }

    // With 199 units, one more character reaches 200: the toast shows, editing ends and the
    // keyboard goes. Refocusing and typing a 201st unit is refused with the same toast. A
    // backspace is accepted, shows no toast and keeps editing.
    void limitEndsEditingWithAToast()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        stage.focusWith(QString(199, QLatin1Char('a')));
        typeText(stage.text(), QStringLiteral("中"));
        QCOMPARE(stage.text()->text().size(), 200);
        QCOMPARE(stage.shownToast(), kRemark);
        QVERIFY(!stage.text()->isEditing());
        QVERIFY(!Keyboard::instance().isVisible());

        // The 201st is refused with the same toast.
        stage.hideToasts();
        stage.text()->becomeFirstResponder();
        typeText(stage.text(), QStringLiteral("b"));
        QCOMPARE(stage.text()->text().size(), 200);
        QCOMPARE(stage.shownToast(), kRemark);
        QVERIFY(!stage.text()->isEditing());

        // Deleting is always allowed.
        stage.hideToasts();
        stage.text()->becomeFirstResponder();
        QTest::keyClick(stage.text(), Qt::Key_Backspace);
        QCOMPARE(stage.text()->text().size(), 199);
        QVERIFY(stage.shownToast().isNull());
        QVERIFY(stage.text()->isEditing());
    }

    // 198 units plus one emoji of 2 UTF-16 units gives 200, so the limit counts QString::size()
    // units, not visible characters.
    void limitCountsUtf16Units()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        stage.focusWith(QString(198, QLatin1Char('a')));
        // One emoji is two UTF-16 units: it reaches the limit of 200.
        typeText(stage.text(), QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(stage.text()->text().size(), 200);
        QCOMPARE(stage.shownToast(), kRemark);
    }

    // 195 + 10 pasted = 205: a paste that starts below the limit goes in whole and overshoots by
    // 5, then brings the toast and ends editing. A second paste at 205 is refused.
    void pasteBelowTheLimitIsKeptWhole()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        stage.focusWith(QString(195, QLatin1Char('a')));
        QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
        QTest::keySequence(stage.text(), QKeySequence::Paste);
        QCOMPARE(stage.text()->text().size(), 205);
        QVERIFY(stage.text()->text().endsWith(QStringLiteral("0123456789")));
        QCOMPARE(stage.shownToast(), kRemark);
        QVERIFY(!stage.text()->isEditing());

        // At the limit a paste is refused.
        stage.hideToasts();
        stage.text()->becomeFirstResponder();
        QTest::keySequence(stage.text(), QKeySequence::Paste);
        QCOMPARE(stage.text()->text().size(), 205);
        QCOMPARE(stage.shownToast(), kRemark);
    }

    void noToastWhileComposing()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        stage.focusWith(QString(199, QLatin1Char('a')));
        // The null commit keeps the preedit as marked text; no toast while composing, even at 199.
        composeAndCommit(stage.text(), QStringLiteral("zhong"), QString());
        QVERIFY(stage.text()->hasMarkedText());
        QVERIFY(stage.shownToast().isNull());
        QVERIFY(stage.text()->isEditing());
        // The commit passes below the limit whole; then the toast.
        composeAndCommit(stage.text(), QStringLiteral("zhongguo"), QStringLiteral("中国"));
        QVERIFY(!stage.text()->hasMarkedText());
        // 199 + 2 committed = 201: the commit is not trimmed to the limit.
        QCOMPARE(stage.text()->text().size(), 201);
        QCOMPARE(stage.shownToast(), kRemark);
    }

    // Return is not inserted into the text; it only ends editing.
    void returnEndsEditing()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        stage.focusWith(QStringLiteral("ab"));
        QTest::keyClick(stage.text(), Qt::Key_Return);
        QCOMPARE(stage.text()->text(), QStringLiteral("ab"));
        QVERIFY(!stage.text()->isEditing());
    }

    void growsThenShrinksToTheDefault()
    {
        TestEnvironment env;
        TextStage stage;
        QVERIFY(stage.ready());
        QCOMPARE(stage.view->height(), 80);
        stage.text()->becomeFirstResponder();
        // 150 wide characters overflow the 80-high box, so the height constraint grows.
        typeText(stage.text(), QString(150, QChar(0x4E2D)));
        QVERIFY(stage.view->heightConstraint() > 80);
        // The widget height is the constraint rounded up; for example, 120.4 gives 121.
        QCOMPARE(stage.view->height(), int(std::ceil(stage.view->heightConstraint())));
        QCOMPARE(stage.text()->height(), stage.view->height());
        for (int i = 0; i < 150; ++i)
            QTest::keyClick(stage.text(), Qt::Key_Backspace);
        QCOMPARE(stage.text()->text(), QString());
        // After every character is deleted, the constraint falls back to exactly the 80 passed at
        // construction.
        QCOMPARE(stage.view->heightConstraint(), 80.0);
        QCOMPARE(stage.view->height(), 80);
    }

    void limitZeroRefusesEverything()
    {
        TestEnvironment env;
        // A plain ComponentStage, because this test needs limit 0 and no delegate.
        ComponentStage stage;
        QVERIFY(stage.ready());
        // Declared after stage, so it is destroyed first and leaves the window's children before
        // the window is destroyed.
        CMTextView view(QString(), QSizeF(300, 80), 0, stage.window.get());
        view.setRemarkText(kRemark);
        view.show();
        view.contentTextView()->becomeFirstResponder();
        typeText(view.contentTextView(), QStringLiteral("a"));
        QCOMPARE(view.contentTextView()->text(), QString());
        QCOMPARE(stage.shownToast(), kRemark);
    }
};

REGISTER_TEST(CMTextViewTest);
#include "CMTextViewTest.moc"
