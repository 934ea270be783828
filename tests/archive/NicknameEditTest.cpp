/*
 * Tests the nickname editing screen against a fake service, running each case on a fresh World and
 * a fresh recording delegate that are created in init and released in cleanup. open() pushes the
 * screen onto a new stack, over a plain root, with the delegate attached. The tests drive the
 * screen's text field, confirm button and Return key. They then check whether a request went out,
 * what the delegate received, which HUD was shown and where, and whether the screen was popped.
 * The last test walks the whole route from the archive header and back.
 */
#include "ProfileFixture.h"
#include "TestRegistry.h"

#include "archive/AccountInfoHeaderView.h"
#include "archive/ArchiveController.h"
#include "archive/ColumnNickNameView.h"
#include "archive/NicknameEditVC.h"
#include "archive/PersonalInfoEditVC.h"
#include "platform/Timer.h"
#include "security/SubmitButton.h"

#include <QLabel>

using namespace ProfileFixture;

namespace {
// Keeps every nickname the screen reports, in order, so a test can check that the typed text came
// back exactly once or never.
class RecordingNickDelegate final : public QObject, public NicknameEditDelegate
{
public:
    QStringList names;
    void didUpdateNickName(const QString &nickName) override { names << nickName; }
};
} // namespace

class NicknameEditTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    std::unique_ptr<RecordingNickDelegate> m_delegate;
    // A QPointer, so isOnTop answers false instead of touching a destroyed stack.
    QPointer<NavigationController> m_stack;

    // The plain root controller makes the screen a pushed page that can be popped. The push is not
    // animated, so the screen is on top at once. loadViewIfNeeded builds the field and button
    // before the test reads them.
    NicknameEditVC *open(const QString &nickName)
    {
        m_stack = m_world->showInStack(new ViewController);
        auto *screen = new NicknameEditVC(nickName);
        screen->setDelegate(m_delegate.get());
        m_stack->pushViewController(screen, false);
        screen->loadViewIfNeeded();
        return screen;
    }
    // Tests read !isOnTop(screen) as "the screen was popped".
    bool isOnTop(ViewController *screen) const { return m_stack && m_stack->topViewController() == screen; }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        // Each test gets its own World, so replies and request counts set up by one case never
        // carry into the next.
        m_world = std::make_unique<World>();
        m_delegate = std::make_unique<RecordingNickDelegate>();
    }
    void cleanup()
    {
        // The world goes first and the delegate second, since screens shown in the world were
        // handed the raw delegate pointer.
        m_world.reset();
        m_delegate.reset();
    }

    // Each edit is paired with the button state that follows it. In the first row, "小明2" enables
    // the button, the empty text disables it, and restoring the original disables it again. The
    // second row shows that text is not trimmed: a trailing blank is a change, and a lone space
    // counts as non-empty.
    void theButtonWantsADifferentNonEmptyName_data()
    {
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<QStringList>("edits");     // the field's text after each edit
        QTest::addColumn<QList<bool>>("enabled");   // the button after each edit
        QTest::newRow("changed, emptied, restored")
            << QStringLiteral("小明") << QStringList{QStringLiteral("小明2"), QString(""), QStringLiteral("小明")}
            << QList<bool>{true, false, false};
        QTest::newRow("a blank counts as a change")
            << QStringLiteral("小明") << QStringList{QStringLiteral("小明 "), QStringLiteral(" ")}
            << QList<bool>{true, true};
        QTest::newRow("no nickname on entry")
            << QString() << QStringList{QStringLiteral("a"), QString("")} << QList<bool>{true, false};
    }
    void theButtonWantsADifferentNonEmptyName()
    {
        QFETCH(QString, nickName);
        QFETCH(QStringList, edits);
        QFETCH(QList<bool>, enabled);
        NicknameEditVC *screen = open(nickName);
        TextField *field = screen->theInputTextField();
        // A null nickname is expected to show as empty text, so the expected value switches to "".
        QCOMPARE(field->text(), nickName.isNull() ? QString("") : nickName);
        QCOMPARE(field->placeholderText(), QStringLiteral("请输入昵称"));
        QVERIFY(!screen->theConfirmButton()->isEnabled());
        field->becomeFirstResponder();
        // Focusing the field alone must not enable the button.
        QVERIFY(!screen->theConfirmButton()->isEnabled());
        for (int i = 0; i < edits.size(); ++i) {
            // Replacing the whole current range swaps the field's entire text for the edit.
            field->replaceRange(0, field->text().size(), edits.at(i));
            QCOMPARE(field->text(), edits.at(i));
            QCOMPARE(screen->theConfirmButton()->isEnabled(), enabled.at(i));
        }
    }

    // Return never sends the unchanged name: it just pops. An empty field only loses the keyboard.
    // Changed text is sent exactly as typed, blanks included.
    void theDoneKeySubmits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pops");
        QTest::addColumn<int>("requests");
        QTest::newRow("unchanged: pops, no request") << QStringLiteral("小明") << true << 0;
        QTest::newRow("emptied: only the keyboard closes") << QString("") << false << 0;
        QTest::newRow("changed, as typed") << QStringLiteral(" 小明 ") << true << 1;
    }
    void theDoneKeySubmits()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pops);
        QFETCH(int, requests);
        // The reply is set before the screen opens, so whatever request follows receives it.
        m_world->service->setJsonReply(kNickName, success(QStringLiteral("昵称修改成功")));
        NicknameEditVC *screen = open(QStringLiteral("小明"));
        TextField *field = screen->theInputTextField();
        field->becomeFirstResponder();
        field->replaceRange(0, field->text().size(), typed);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!field->isEditing());
        // Retried, because the pop after a changed name waits for the asynchronous reply.
        QTRY_COMPARE(!isOnTop(screen), pops);
        // Waiting for transfers to end lets requestCount see a finished request.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(kNickName), requests);
        if (requests) {
            const RecordedRequest request = m_world->service->requestsTo(kNickName).first();
            QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160125"));
            // p1 carries the typed text untouched, with the surrounding blanks of " 小明 " kept.
            QCOMPARE(request.field(QStringLiteral("p1")), typed);
            QCOMPARE(m_delegate->names, QStringList{typed});
        } else {
            QVERIFY(m_delegate->names.isEmpty());
            QVERIFY(shownHudTexts().isEmpty());
        }
    }

    // The first two characters are the whole original name, so the field ends up holding exactly
    // "大明". The failure message stays for 3000 ms inside the screen's own view. The screen stays
    // on top with the typed text, and the delegate hears nothing.
    void aFailureKeepsTheScreenWithTheTypedText()
    {
        m_world->service->setJsonReply(kNickName, failure(QStringLiteral("昵称已被使用")));
        NicknameEditVC *screen = open(QStringLiteral("小明"));
        screen->theInputTextField()->replaceRange(0, 2, QStringLiteral("大明"));
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("昵称已被使用")));
        ProgressHUD *hud = shownHudWithText(QStringLiteral("昵称已被使用"));
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        QVERIFY(hudIsIn(hud, screen->view()));
        QVERIFY(isOnTop(screen));
        QCOMPARE(screen->theInputTextField()->text(), QStringLiteral("大明"));
        QVERIFY(m_delegate->names.isEmpty());
    }

    // A success reply without a message still reports the name and pops the screen. The HUD left
    // showing is an image-only custom view with empty detail text, placed in the window because
    // the screen is gone.
    void aSuccessWithoutInfoShowsTheImageAlone()
    {
        m_world->service->setJsonReply(kNickName, success());
        NicknameEditVC *screen = open(QStringLiteral("小明"));
        screen->theInputTextField()->replaceRange(0, 2, QStringLiteral("大明"));
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_delegate->names, QStringList{QStringLiteral("大明")});
        QTRY_VERIFY(!isOnTop(screen));
        ProgressHUD *shown = nullptr;
        // If several HUDs are shown, the last one found wins.
        for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>())
            if (hud->isShown())
                shown = hud;
        QVERIFY(shown);
        QCOMPARE(shown->mode(), ProgressHUD::Mode::CustomView);
        QVERIFY(shown->detailText().isEmpty());
        QVERIFY(hudIsIn(shown, m_world->window));
    }

    // The whole way: archive header, editor, nickname screen, and back.
    void aNewNicknameReachesTheEditorTheRecordAndTheHeader()
    {
        m_world->service->setJsonReply(kNickName, success(QStringLiteral("昵称修改成功")));
        auto *archive = new ArchiveController;
        m_stack = m_world->showInStack(archive);
        tapThroughWindow(archive->accountHeaderView()->editButton());
        auto *editor = qobject_cast<PersonalInfoEditVC *>(m_stack->topViewController());
        QVERIFY(editor);
        tapThroughWindow(editor->theNickNameView());
        auto *screen = qobject_cast<NicknameEditVC *>(m_stack->topViewController());
        QVERIFY(screen);
        // The fixture's member starts with the nickname "小明".
        QCOMPARE(screen->theNickName(), QStringLiteral("小明"));
        screen->theInputTextField()->becomeFirstResponder();
        // Typed text is appended after the existing name, giving "小明同学".
        typeText(screen->theInputTextField(), QStringLiteral("同学"));
        QVERIFY(screen->theConfirmButton()->isEnabled());
        tapThroughWindow(screen->theConfirmButton());

        // On success the editor is on top again, and its row, the shared member record and the
        // window HUD all carry the new name.
        QTRY_COMPARE(m_stack->topViewController(), editor);
        auto *row = static_cast<ColumnNickNameView *>(editor->theNickNameView());
        QCOMPARE(row->theContentLabel()->text(), QStringLiteral("小明同学"));
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("小明同学"));
        ProgressHUD *hud = shownHudWithText(QStringLiteral("昵称修改成功"));
        QVERIFY(hud);
        QVERIFY(hudIsIn(hud, m_world->window));
        QCOMPARE(hud->pendingHide()->interval(), 3000);

        m_stack->popViewControllerAnimated(false);
        // The archive header shows the new name once the editor is popped.
        QCOMPARE(archive->accountHeaderView()->nickNameLabel()->text(), QStringLiteral("小明同学"));
        // The message outlives the screens it came from.
        QVERIFY(shownHudWithText(QStringLiteral("昵称修改成功")));
    }
};

REGISTER_TEST(NicknameEditTest);
#include "NicknameEditTest.moc"
