/*
 * Tests for the signature screen (SignInfoEditVC), pushed over a plain screen with a delegate that
 * records each reported signature. Its rules are covered one by one: the confirm button follows
 * whether the text is empty, typing that brings the text to 20 characters closes the keyboard with
 * a 3-second length toast, and text still being composed counts before the input method commits
 * it. At submit, the format check refuses anything other than 1 to 20 Chinese characters with a
 * 2-second toast and sends nothing. An unchanged text pops with no check, and the service's
 * success or failure decides whether the delegate is told, even after the screen is gone. init
 * gives each test a fresh World and delegate, and cleanup drops both.
 */
#include "ProfileFixture.h"
#include "TestRegistry.h"

#include "archive/SignInfoEditVC.h"
#include "platform/Timer.h"
#include "security/SubmitButton.h"
#include "ui/HUD.h"

#include <QClipboard>

using namespace ProfileFixture;

namespace {
// Stores each signature reported, in order, so tests can check it was told exactly once or never.
class RecordingSignDelegate final : public QObject, public SignInfoEditDelegate
{
public:
    QStringList signs;
    void didUpdateSign(const QString &sign) override { signs << sign; }
};

// The length toast shows while typing at the 20-character limit; the format toast shows when a
// submit fails the check.
const QString kLengthToast = QStringLiteral("个性签名最多允许20字");
const QString kFormatToast = QStringLiteral("个性签名最多允许20位汉字");
} // namespace

class SignInfoEditTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    std::unique_ptr<RecordingSignDelegate> m_delegate;
    QPointer<NavigationController> m_stack;

    // A screen under the signature screen, as the editor would be.
    SignInfoEditVC *open(const QString &sign)
    {
        m_stack = m_world->showInStack(new ViewController);
        auto *screen = new SignInfoEditVC(sign);
        screen->setDelegate(m_delegate.get());
        m_stack->pushViewController(screen, false);
        // Forces the view to load, so the text view and button exist before the test reads them.
        screen->loadViewIfNeeded();
        return screen;
    }
    // False as well when the stack has been destroyed.
    bool isOnTop(SignInfoEditVC *screen) const { return m_stack && m_stack->topViewController() == screen; }
    // Hides the current HUD, so the next hudSeconds reads a newly shown toast, not the previous
    // one.
    static void clearHud(SignInfoEditVC *screen) { HUD::hideHud(screen); }
    static int hudSeconds(const QString &text)
    {
        ProgressHUD *hud = shownHudWithText(text);
        // The auto-hide interval in whole seconds, e.g. 3000 ms gives 3; -1 when no HUD has that
        // text or it has no pending hide.
        return hud && hud->pendingHide() ? hud->pendingHide()->interval() / 1000 : -1;
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        m_delegate = std::make_unique<RecordingSignDelegate>();
    }
    void cleanup()
    {
        m_world.reset();
        m_delegate.reset();
    }

    void entryFillsTheTextAndTheButtonFollowsIt_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::newRow("with a signature") << QStringLiteral("诚信交易");
        QTest::newRow("without") << QString();
        QTest::newRow("empty") << QString("");
    }
    void entryFillsTheTextAndTheButtonFollowsIt()
    {
        QFETCH(QString, sign);
        SignInfoEditVC *screen = open(sign);
        TextView *text = screen->theInputTextView();
        // A null signature is shown as an empty text.
        QCOMPARE(text->text(), sign.isNull() ? QString("") : sign);
        QCOMPARE(text->placeholderText(), QStringLiteral("请填写您的个性签名"));
        // The button is enabled only for a non-empty text; appending one character enables it and
        // clearing the text disables it again.
        QCOMPARE(screen->theConfirmButton()->isEnabled(), !sign.isEmpty());
        QCOMPARE(screen->theConfirmButton()->text(), QStringLiteral("确定修改"));

        text->becomeFirstResponder();
        text->replaceRange(text->text().size(), 0, QStringLiteral("好"));
        QVERIFY(screen->theConfirmButton()->isEnabled());
        text->replaceRange(0, text->text().size(), QString());
        QVERIFY(!screen->theConfirmButton()->isEnabled());
    }

    void theTwentiethCharacterClosesTheKeyboardAndMoreIsRefused()
    {
        SignInfoEditVC *screen = open(chinese(19));
        TextView *text = screen->theInputTextView();
        text->becomeFirstResponder();
        // Character 20 is accepted; reaching the limit closes the keyboard and shows the length
        // toast for 3 seconds.
        commitText(text, QStringLiteral("勤"));
        QCOMPARE(text->text().size(), 20);
        QVERIFY(!text->isEditing());
        QCOMPARE(hudSeconds(kLengthToast), 3);

        // A 21st is refused, with the toast again.
        clearHud(screen);
        text->becomeFirstResponder();
        commitText(text, QStringLiteral("一"));
        // The 21st character is refused and the text keeps its 20.
        QCOMPARE(text->text(), chinese(19) + QStringLiteral("勤"));
        QVERIFY(!text->isEditing());
        QCOMPARE(hudSeconds(kLengthToast), 3);

        // A replacement that does not grow the text passes.
        clearHud(screen);
        text->becomeFirstResponder();
        // Replacing two characters with two keeps the length at 20, so it passes, and the toast
        // shows again because the length is 20.
        QVERIFY(text->replaceRange(0, 2, QStringLiteral("天道")));
        QCOMPARE(text->text().size(), 20);
        QCOMPARE(hudSeconds(kLengthToast), 3); // still 20 after the change

        // Deleting is accepted; below 20 no toast.
        clearHud(screen);
        text->becomeFirstResponder();
        // Backspace to 19 keeps the keyboard open and shows no toast.
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->text().size(), 19);
        QVERIFY(text->isEditing());
        QVERIFY(!shownHudWithText(kLengthToast));
    }

    void aPasteFromBelowTwentyPassesAndTheSubmitRefusesIt()
    {
        SignInfoEditVC *screen = open(chinese(15));
        TextView *text = screen->theInputTextView();
        text->becomeFirstResponder();
        QApplication::clipboard()->setText(chinese(10));
        // A paste that starts below 20 passes even though the result is 15 + 10 = 25; the keyboard
        // still closes with the toast.
        text->paste();
        QCOMPARE(text->text().size(), 25);
        QVERIFY(!text->isEditing());
        QCOMPARE(hudSeconds(kLengthToast), 3);

        // Each deletion that leaves 20 or more closes the keyboard with the toast again.
        clearHud(screen);
        text->becomeFirstResponder();
        // At 24 the text is still 20 or more, so the keyboard closes again.
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->text().size(), 24);
        QVERIFY(!text->isEditing());
        QCOMPARE(hudSeconds(kLengthToast), 3);

        clearHud(screen);
        // Submitting 24 characters fails the format check: a 2-second toast, the screen stays, and
        // no request is sent.
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        QCOMPARE(hudSeconds(kFormatToast), 2);
        QVERIFY(isOnTop(screen));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(kSignature), 0);
    }

    void composingLettersCountBeforeAChangeNotAfter()
    {
        SignInfoEditVC *screen = open(chinese(19));
        TextView *text = screen->theInputTextView();
        text->becomeFirstResponder();
        // While the input method composes, no length test runs after the change.
        composeText(text, QStringLiteral("ab"));
        // Marked text keeps the keyboard open with no toast while composing.
        QVERIFY(text->hasMarkedText());
        QVERIFY(text->isEditing());
        QVERIFY(!shownHudWithText(kLengthToast));
        // Before the commit the letters count: 19 + 2 is past the limit, and three characters
        // for two letters would grow the text.
        commitText(text, QStringLiteral("天道酬"));
        // The commit is refused, so the text keeps its 19 characters, yet the keyboard closes with
        // the toast.
        QCOMPARE(text->text(), chinese(19));
        QVERIFY(!text->isEditing());
        QCOMPARE(hudSeconds(kLengthToast), 3);

        // One character for two letters does not grow it: it passes and reaches 20.
        clearHud(screen);
        text->becomeFirstResponder();
        composeText(text, QStringLiteral("ab"));
        commitText(text, QStringLiteral("天"));
        // Commit of one character for two letters passes: 19 + 1 = 20, which closes the keyboard.
        QCOMPARE(text->text(), chinese(19) + QStringLiteral("天"));
        QVERIFY(!text->isEditing());
        QCOMPARE(hudSeconds(kLengthToast), 3);
    }

    void theDoneKeyOnlyClosesTheKeyboard()
    {
        SignInfoEditVC *screen = open(QStringLiteral("诚信"));
        TextView *text = screen->theInputTextView();
        text->becomeFirstResponder();
        // Return closes the keyboard without changing the text, submitting or popping.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(text->text(), QStringLiteral("诚信"));
        QVERIFY(!text->isEditing());
        QVERIFY(isOnTop(screen));
        // A pasted line break is no Done key: only the exact replacement is.
        text->becomeFirstResponder();
        // The two-character replacement is taken as text, so it enters the text and nothing is
        // sent.
        QVERIFY(text->replaceRange(2, 0, QStringLiteral("\n好")));
        QCOMPARE(text->text(), QStringLiteral("诚信\n好"));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(), 0);
    }

    void theSubmitChecksTheFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        // Only Chinese characters, from 1 to 20, are sent; each row breaks the rule in one way,
        // including a 21-character text and a leading space.
        QTest::newRow("a space") << QStringLiteral("诚信 交易") << false;
        QTest::newRow("a digit") << QStringLiteral("诚信1") << false;
        QTest::newRow("a letter") << QStringLiteral("诚信a") << false;
        QTest::newRow("punctuation") << QStringLiteral("诚信，交易") << false;
        QTest::newRow("an emoji") << QStringLiteral("诚信😀") << false;
        QTest::newRow("21 characters") << chinese(21) << false;
        QTest::newRow("a leading space") << QStringLiteral(" 诚信") << false;
        QTest::newRow("one character") << QStringLiteral("诚") << true;
        QTest::newRow("20 characters") << chinese(20) << true;
    }
    void theSubmitChecksTheFormat()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        m_world->service->setJsonReply(kSignature, success(QStringLiteral("修改成功")));
        SignInfoEditVC *screen = open(QStringLiteral("旧签名"));
        // setText puts the text in directly, without the typing limits, so a 21-character text
        // reaches the submit.
        screen->theInputTextView()->setText(typed);
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        if (!sent) {
            QCOMPARE(hudSeconds(kFormatToast), 2);
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(m_world->service->requestCount(kSignature), 0);
            QVERIFY(isOnTop(screen));
            QVERIFY(m_delegate->signs.isEmpty());
            return;
        }
        QTRY_COMPARE(m_world->service->requestCount(kSignature), 1);
        const RecordedRequest request = m_world->service->requestsTo(kSignature).first();
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160119"));
        // p1 carries the text exactly as typed, and the delegate is told once with that same text.
        QCOMPARE(request.field(QStringLiteral("p1")), typed);
        QTRY_COMPARE(m_delegate->signs, QStringList{typed});
    }

    void anUnchangedTextPopsWithoutACheckOrRequest()
    {
        // The stored signature would fail the format; unchanged, it is not looked at.
        SignInfoEditVC *screen = open(QStringLiteral("hello world"));
        QPointer<SignInfoEditVC> guard(screen);
        // Unchanged, the confirm tap only pops: no toast, no request, no delegate call.
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        QVERIFY(!isOnTop(screen));
        QVERIFY(!shownHudWithText(kFormatToast));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(), 0);
        QVERIFY(m_delegate->signs.isEmpty());
    }

    void aSuccessTellsTheDelegateAndStaysOnTheKeyWindow()
    {
        m_world->service->setJsonReply(kSignature, success(QStringLiteral("个性签名修改成功")));
        SignInfoEditVC *screen = open(QStringLiteral("诚信"));
        screen->theInputTextView()->setText(QStringLiteral("天道酬勤"));
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        // On success the delegate is told first, then the screen pops.
        QTRY_COMPARE(m_delegate->signs, QStringList{QStringLiteral("天道酬勤")});
        QTRY_VERIFY(!isOnTop(screen));
        ProgressHUD *hud = shownHudWithText(QStringLiteral("个性签名修改成功"));
        QVERIFY(hud);
        // The HUD is in the world's window rather than in the popped screen, and hides after 3000
        // ms.
        QVERIFY(hudIsIn(hud, m_world->window));
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        // The screen never writes the record itself.
        QCOMPARE(MemberManager::shareInstance()->member()->personalSignature, sampleMember().personalSignature);
    }

    void aFailureKeepsTheScreenAndTellsNobody_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A fail result shows its info text; a fail without info shows a fallback message, and an
        // HTTP 500 with an empty body shows another.
        QTest::newRow("refused") << failure(QStringLiteral("签名含有敏感词")) << 200 << QStringLiteral("签名含有敏感词");
        QTest::newRow("refused without info") << QByteArray(R"({"result":"fail"})") << 200 << QStringLiteral("数据错误");
        QTest::newRow("server error") << QByteArray() << 500 << QStringLiteral("网络错误");
    }
    void aFailureKeepsTheScreenAndTellsNobody()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        m_world->service->setJsonReply(kSignature, reply, status);
        SignInfoEditVC *screen = open(QStringLiteral("诚信"));
        screen->theInputTextView()->setText(QStringLiteral("天道酬勤"));
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        // When the check fails, the texts of all shown HUDs are printed, joined by '|'.
        QTRY_VERIFY2(shownHudWithText(message), qPrintable(shownHudTexts().join(QLatin1Char('|'))));
        QCOMPARE(hudSeconds(message), 3);
        // On failure the screen stays with the typed text, and the delegate hears nothing.
        QVERIFY(isOnTop(screen));
        QCOMPARE(screen->theInputTextView()->text(), QStringLiteral("天道酬勤"));
        QVERIFY(m_delegate->signs.isEmpty());
    }

    void aSuccessAfterGoingBackStillReachesTheDelegate()
    {
        // A delayed success reply, so the screen can be popped while the request is on its way.
        ScriptedReply slow(200, success(QStringLiteral("个性签名修改成功")), "application/json", 300);
        m_world->service->setReply(kSignature, slow);
        SignInfoEditVC *screen = open(QStringLiteral("诚信"));
        QPointer<SignInfoEditVC> guard(screen);
        screen->theInputTextView()->setText(QStringLiteral("天道酬勤"));
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        // Pops only once the request has been sent, so it cannot be cancelled before it starts.
        QVERIFY(m_world->service->waitForRequests(1));
        m_stack->popViewControllerAnimated(false);
        QTRY_VERIFY(!guard);
        // The delegate is told and the HUD shows even though the screen is destroyed, and nothing
        // is pushed again onto the stack.
        QTRY_COMPARE(m_delegate->signs, QStringList{QStringLiteral("天道酬勤")});
        QVERIFY(shownHudWithText(QStringLiteral("个性签名修改成功")));
        QCOMPARE(m_stack->viewControllers().size(), 1);
    }
};

// Registers the class with TestRegistry; the moc file is included at the end because the Q_OBJECT
// class is declared in this source file.
REGISTER_TEST(SignInfoEditTest);
#include "SignInfoEditTest.moc"
