/*
 * Tests the security-question screen against a fake service that serves a seven-question list and
 * accepts or refuses the save. open pushes a fresh ModifySecurityVC whose three slots start from
 * the current member's saved questions. pick opens a slot's SelectQuestionController, waits for
 * the list and taps a row; the picker closes only when it takes the row. A save sends the question
 * ids as p1 to p3, the answers as p4 to p6 and the hashed safe password as p7. On success the
 * member's saved questions are replaced, and later screens read them.
 */
#include "SecurityFixture.h"
#include "TestRegistry.h"

#include "login/SelectQuestionController.h"
#include "platform/NavigationBar.h"
#include "platform/ViewTag.h"
#include "security/CancelAccountVC.h"
#include "security/MPTextFieldView.h"
#include "security/ModifySecurityQuestionListVC.h"
#include "security/ModifySecurityVC.h"
#include "security/ModifySecurityView.h"
#include "ui/HUD.h"
#include "security/SubmitButton.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace SecurityFixture;

namespace {
// The list endpoint is primed in init for every slot. The save endpoint is primed by each slot
// that submits.
const QString kModifySecurityEndpoint = QStringLiteral("tuMemberUpdateSaveQuestion.tuhtml");
const QString kListEndpoint = QStringLiteral("tSecurityQuestionList.thtml");

// The server's list: ids "1" to "7"; the sample member holds "1", "4" and "7".
const QStringList kQuestions{QStringLiteral("您母亲的姓名是？"),       QStringLiteral("您父亲的姓名是？"),
                             QStringLiteral("您配偶的姓名是？"),       QStringLiteral("您的出生地是？"),
                             QStringLiteral("您高中班主任的名字是？"), QStringLiteral("您最喜欢的一本书是？"),
                             QStringLiteral("您小学班主任的名字是？")};

// Row i of the list has tableId i + 1, so tapping picker row r chooses id r + 1: row 1 is id "2"
// and row 5 is id "6".
QJsonObject questionList()
{
    QJsonArray list;
    for (int i = 0; i < kQuestions.size(); ++i)
        list.append(QJsonObject{{QStringLiteral("tableId"), QString::number(i + 1)},
                                {QStringLiteral("theName"), kQuestions.at(i)}});
    QJsonObject reply = success(QStringLiteral(""));
    reply.insert(QStringLiteral("questionList"), list);
    return reply;
}
} // namespace

class ModifySecurityTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    QPointer<ViewController> m_root;
    QPointer<ModifySecurityVC> m_screen;

    ModifySecurityView *form() const { return m_screen->modifySecurityView(); }
    // Slots are numbered 1 to 3 for the form's accessors.
    TextField *answer(int slot) const { return form()->answerTextFieldView(slot)->contentTextField(); }
    TextField *question(int slot) const { return form()->questionTextFieldView(slot)->contentTextField(); }
    TextField *safePassword() const { return form()->safePwdTextFieldView()->contentTextField(); }

    // Can be called again after a pop to get a new screen that reads the member afresh. Loading
    // the view builds the slots before they are read.
    void open()
    {
        m_screen = new ModifySecurityVC;
        m_world->stack->pushViewController(m_screen, false);
        m_screen->loadViewIfNeeded();
    }
    SelectQuestionController *openPicker(int slot)
    {
        // The cover button over the question field takes the tap and pushes the picker.
        QTest::mouseClick(form()->questionTextFieldView(slot)->coverButton(), Qt::LeftButton);
        auto *picker = m_world->top<SelectQuestionController>();
        if (picker)
            static_cast<void>(QTest::qWaitFor(
                [picker] { return picker->questionListTableVIew()->numberOfRows() == kQuestions.size(); }));
        return picker;
    }
    // Opens the picker of the slot and taps the row; true when the picker took it.
    bool pick(int slot, int row)
    {
        SelectQuestionController *picker = openPicker(slot);
        if (!picker || !tapRow(picker->questionListTableVIew(), row))
            return false;
        // A refused row leaves the picker on top. Popping it lets the next pick start from the
        // form again.
        if (m_world->stack->topViewController() == picker) {
            m_world->stack->popViewControllerAnimated(false);
            return false;
        }
        return true;
    }
    void replaceText(TextField *field, const QString &text)
    {
        // Selecting all and deleting empties the field first, so an empty text leaves it blank.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeInto(field, text);
    }
    void submit() { QTest::mouseClick(form()->saveButton(), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        // Primed before any screen opens, so every picker gets the seven rows.
        m_world->reply(kListEndpoint, questionList());
        m_root = new ViewController;
        // No screen is pushed here, because some slots change the member before calling open.
        m_world->showInStack(m_root);
    }
    void cleanup() { m_world.reset(); }

    void prefilledAnswersPlainPasswordMaskedAndDisabled()
    {
        open();
        for (int slot = 1; slot <= 3; ++slot) {
            // Slots are tagged 101 to 103.
            QCOMPARE(ViewTag::tag(form()->questionTextFieldView(slot)), 100 + slot);
            // Plain entries, open to the input method, so a Chinese answer can be typed.
            QVERIFY(!answer(slot)->isSecureTextEntry());
            QCOMPARE(answer(slot)->echoMode(), QLineEdit::Normal);
            QVERIFY(answer(slot)->testAttribute(Qt::WA_InputMethodEnabled));
        }
        QCOMPARE(question(1)->text(), QStringLiteral("您母亲的姓名是？"));
        QCOMPARE(question(3)->text(), QStringLiteral("您小学班主任的名字是？"));
        QCOMPARE(answer(1)->text(), QStringLiteral("王"));
        QCOMPARE(answer(2)->text(), QStringLiteral("北京"));
        QVERIFY(safePassword()->isSecureTextEntry());
        QVERIFY(!safePassword()->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(safePassword()->text().isEmpty());
        // Save needs the safe password and all three answers. The answers are prefilled, so typing
        // the password enables it, and emptying answer 3 disables it again.
        QVERIFY(!form()->saveButton()->isEnabled());
        typeInto(safePassword(), QStringLiteral("123456"));
        QVERIFY(form()->saveButton()->isEnabled());
        replaceText(answer(3), QString());
        QVERIFY(!form()->saveButton()->isEnabled());
    }

    void theFormAsTheServiceReceivesIt_data()
    {
        QTest::addColumn<bool>("saved");          // the member has saved questions
        QTest::addColumn<QStringList>("picks");   // "slot:row"
        QTest::addColumn<QStringList>("answers"); // null: left as it was
        QTest::addColumn<QStringList>("sent");    // p1 .. p6
        // The saved ids are 1, 4 and 7, and unchanged answers go as prefilled. In "no saved
        // questions", picks 1:2, 2:0 and 3:5 send ids 3, 1 and 6.
        QTest::newRow("answers only") << true << QStringList() << QStringList{"a1", "a2", "a3"}
                                      << QStringList{"1", "4", "7", "a1", "a2", "a3"};
        QTest::newRow("one slot changed")
            << true << QStringList{"2:1"} << QStringList{QString(), QString(), QString()}
            << QStringList{"1", "2", "7", QStringLiteral("王"), QStringLiteral("北京"), QStringLiteral("李")};
        QTest::newRow("trailing space kept")
            << true << QStringList() << QStringList{QString(), "beijing ", QString()}
            << QStringList{"1", "4", "7", QStringLiteral("王"), "beijing ", QStringLiteral("李")};
        QTest::newRow("no saved questions")
            << false << QStringList{"1:2", "2:0", "3:5"} << QStringList{"x", "y", "z"}
            << QStringList{"3", "1", "6", "x", "y", "z"};
    }
    void theFormAsTheServiceReceivesIt()
    {
        QFETCH(bool, saved);
        QFETCH(QStringList, picks);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, sent);
        // A member without saved questions opens the screen with all three slots empty.
        if (!saved) {
            Member member = sampleMember();
            member.saveQuestion.reset();
            MemberManager::shareInstance()->setMember(member);
        }
        m_world->reply(kModifySecurityEndpoint, success(QStringLiteral("密保问题修改成功")));
        open();
        if (!saved) {
            for (int slot = 1; slot <= 3; ++slot)
                QVERIFY(question(slot)->text().isEmpty() && answer(slot)->text().isEmpty());
        }
        for (const QString &pickText : std::as_const(picks))
            QVERIFY(pick(pickText.section(QLatin1Char(':'), 0, 0).toInt(),
                         pickText.section(QLatin1Char(':'), 1).toInt()));
        for (int slot = 1; slot <= 3; ++slot) {
            if (!answers.at(slot - 1).isNull())
                replaceText(answer(slot), answers.at(slot - 1));
        }
        // The space is part of what is hashed into p7.
        typeInto(safePassword(), QStringLiteral("pay 123"));
        QVERIFY(form()->saveButton()->isEnabled());
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kModifySecurityEndpoint), 1);
        const RecordedRequest request = m_world->service->requestsTo(kModifySecurityEndpoint).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160125"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(request.field(QStringLiteral("p%1").arg(i + 1)), sent.at(i));
        QCOMPARE(request.field(QStringLiteral("p7")), md5(QStringLiteral("pay 123")));
        QTRY_COMPARE(m_world->stack->topViewController(), m_root.data());
    }

    void thePickerGreysTheThreeSlots()
    {
        open();
        SelectQuestionController *picker = openPicker(1);
        QVERIFY(picker);
        // The picker shares the screen's own questionForm, so a picked id lands directly in the
        // screen's form.
        QCOMPARE(picker->bankInfoForm(), m_screen->questionForm());
        for (int row = 0; row < kQuestions.size(); ++row)
            QCOMPARE(picker->isQuestionInUse(picker->questionArray().at(row)),
                     row == 0 || row == 3 || row == 6);
        // The slot's own question and the other two refuse a tap.
        for (int row : {0, 3, 6}) {
            QVERIFY(tapRow(picker->questionListTableVIew(), row));
            QCOMPARE(m_world->stack->topViewController(), picker);
        }
        m_world->stack->popViewControllerAnimated(false);
        QCOMPARE(question(1)->text(), QStringLiteral("您母亲的姓名是？"));
        QCOMPARE(m_screen->questionForm()->questionOneId, QStringLiteral("1"));
        QCOMPARE(answer(1)->text(), QStringLiteral("王"));
    }

    void aQuestionMovesOnlyOnceItsSlotTookAnother()
    {
        open();
        // Id 1 is still held by slot 1, so slot 2 cannot take it. Once slot 1 moves to row 1 (id
        // 2), slot 2 can take id 1.
        QVERIFY(!pick(2, 0)); // A ("1") is still in slot 1
        QCOMPARE(m_screen->questionForm()->questionTwoId, QStringLiteral("4"));
        QVERIFY(pick(1, 1));
        QVERIFY(pick(2, 0));
        QCOMPARE(m_screen->questionForm()->questionOneId, QStringLiteral("2"));
        QCOMPARE(m_screen->questionForm()->questionTwoId, QStringLiteral("1"));
        QCOMPARE(question(2)->text(), kQuestions.at(0));
        // The slot keeps its old answer, and the caret goes there.
        QCOMPARE(answer(2)->text(), QStringLiteral("北京"));
        QVERIFY(answer(2)->hasFocus());
    }

    void thePickerLeavesTheBarAsItFoundIt()
    {
        NavigationBar *bar = m_world->stack->navigationBar();
        bar->setTranslucent(false);
        open();
        QVERIFY(pick(1, 1));
        // Picking a question restores the bar's translucency as it was before the picker opened.
        QVERIFY(!bar->isTranslucent());
    }

    void aFailingListLeavesTheSlot()
    {
        // When the list fails, the picker shows the server's text. Going back leaves the slot's
        // question and id untouched.
        m_world->reply(kListEndpoint, failure(QStringLiteral("系统繁忙")));
        open();
        QTest::mouseClick(form()->questionTextFieldView(1)->coverButton(), Qt::LeftButton);
        QVERIFY(m_world->top<SelectQuestionController>());
        QTRY_VERIFY(shownHudWithText(QStringLiteral("系统繁忙")));
        m_world->stack->popViewControllerAnimated(false);
        QCOMPARE(question(1)->text(), QStringLiteral("您母亲的姓名是？"));
        QCOMPARE(m_screen->questionForm()->questionOneId, QStringLiteral("1"));
    }

    void aRefusalKeepsTheForm()
    {
        m_world->reply(kModifySecurityEndpoint, failure(QStringLiteral("安全密码错误")));
        open();
        // Row 2 is id "3". After the refusal the screen still shows that pick, while the member's
        // record keeps the old id "7".
        QVERIFY(pick(3, 2));
        typeInto(safePassword(), QStringLiteral("000000"));
        submit();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("安全密码错误")));
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(question(3)->text(), kQuestions.at(2));
        QCOMPARE(m_screen->questionForm()->questionThreeId, QStringLiteral("3"));
        QVERIFY(form()->saveButton()->isEnabled());
        // The record keeps what it had.
        QCOMPARE(MemberManager::shareInstance()->member()->saveQuestion->questionThreeIndex,
                 QStringLiteral("7"));
    }

    void aSuccessBecomesTheSavedQuestions()
    {
        m_world->reply(kModifySecurityEndpoint, success());
        open();
        // Row 1 puts id "2" into slot 1. Slot 2 keeps id "4" and its answer, and both are written
        // into the member's saved questions.
        QVERIFY(pick(1, 1));
        replaceText(answer(1), QStringLiteral("张三"));
        typeInto(safePassword(), QStringLiteral("123456"));
        submit();
        QTRY_COMPARE(m_world->stack->topViewController(), m_root.data());

        const SaveQuestion saved = *MemberManager::shareInstance()->member()->saveQuestion;
        QCOMPARE(saved.questionOneIndex, QStringLiteral("2"));
        QCOMPARE(saved.questionOne, kQuestions.at(1));
        QCOMPARE(saved.answerOne, QStringLiteral("张三"));
        QCOMPARE(saved.questionTwoIndex, QStringLiteral("4"));
        QCOMPARE(saved.answerTwo, QStringLiteral("北京"));

        // Reopened, the screen shows the new questions.
        open();
        QCOMPARE(question(1)->text(), kQuestions.at(1));
        QCOMPARE(answer(1)->text(), QStringLiteral("张三"));
        QCOMPARE(m_screen->questionForm()->questionOneId, QStringLiteral("2"));
        m_world->stack->popViewControllerAnimated(false);

        // The safe-password chooser offers them (once the success message, which takes the
        // window's touches while it shows, has gone).
        HUD::hideHud(Screen::mainScreen()->keyWindow());
        SecurityQuestionModel offered;
        auto *chooser =
            new ModifySecurityQuestionListVC([&offered](const SecurityQuestionModel &q) { offered = q; });
        m_world->stack->pushViewController(chooser, false);
        chooser->loadViewIfNeeded();
        QVERIFY(tapRow(chooser->theTabelView(), 0));
        // Row 0 of the chooser is the member's first saved question, now id "2"; choosing it pops
        // back to the root.
        QCOMPARE(offered.theId, QStringLiteral("2"));
        QCOMPARE(offered.theName, kQuestions.at(1));
        QTRY_COMPARE(m_world->stack->topViewController(), m_root.data());

        // The cancellation sends the new ids.
        m_world->service->clearRequests();
        auto *cancel = new CancelAccountVC;
        m_world->stack->pushViewController(cancel, false);
        cancel->loadViewIfNeeded();
        QCOMPARE(cancel->theSecurityQuestionOneLabel()->text(), kQuestions.at(1));
        // Every field gets text so the confirm button sends a request.
        for (TextField *field :
             {cancel->theSecurityCodeTextField(), cancel->theSecurityAnswerOneTextField(),
              cancel->theSecurityAnswerTwoTextField(), cancel->theSecurityAnswerThreeTextField(),
              cancel->theIdentityNumberTextField()})
            typeInto(field, QStringLiteral("x"));
        m_world->reply(QStringLiteral("tuMemberCancel.tuhtml"), failure(QStringLiteral("不能注销")));
        QTest::mouseClick(cancel->theConfirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_world->service->requestCount(QStringLiteral("tuMemberCancel.tuhtml")), 1);
        const RecordedRequest request =
            m_world->service->requestsTo(QStringLiteral("tuMemberCancel.tuhtml")).value(0);
        // The cancellation carries the new first and second saved ids as p2 and p5.
        QCOMPARE(request.field(QStringLiteral("p2")), QStringLiteral("2"));
        QCOMPARE(request.field(QStringLiteral("p5")), QStringLiteral("4"));
        QTRY_VERIFY(shownHudWithText(QStringLiteral("不能注销")));
    }

    void aSuccessAfterGoingBackStillCounts()
    {
        // The reply is held back for 300 ms so the screen can be popped and deleted before it
        // arrives.
        m_world->reply(kModifySecurityEndpoint, success(QStringLiteral("ok")), 300);
        open();
        QVERIFY(pick(2, 1));
        typeInto(safePassword(), QStringLiteral("123456"));
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kModifySecurityEndpoint), 1);
        m_world->stack->popViewControllerAnimated(false);
        // The success still replaces the member's slot-2 id even though no screen is left to
        // receive it.
        QTRY_VERIFY(!m_screen);
        QTRY_COMPARE(MemberManager::shareInstance()->member()->saveQuestion->questionTwoIndex,
                     QStringLiteral("2"));
    }

    // A delayed success that arrives after another member (id "20000") has logged in leaves that
    // member's saved answers as they were. The screen still returns to the root.
    void aLateSuccessAfterAnotherLoginWritesNothing()
    {
        m_world->reply(kModifySecurityEndpoint, success(), 300);
        open();
        typeInto(safePassword(), QStringLiteral("123456"));
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kModifySecurityEndpoint), 1);
        Member other = sampleMember();
        other.memberId = QStringLiteral("20000");
        MemberManager::shareInstance()->setMember(other);
        QTRY_COMPARE(m_world->stack->topViewController(), m_root.data());
        QCOMPARE(MemberManager::shareInstance()->member()->saveQuestion->answerOne, QStringLiteral("王"));
        QCOMPARE(MemberManager::shareInstance()->member()->memberId, QStringLiteral("20000"));
    }
};

REGISTER_TEST(ModifySecurityTest);
#include "ModifySecurityTest.moc"
