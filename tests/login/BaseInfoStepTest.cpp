/*
 * Drives the base-info step, its security-question screen and the question picker through their
 * widgets. It checks that the fields are validated in a fixed order with one toast for the first
 * failure. It checks which fields the check request carries, and that the shared record passed in
 * is the one handed to the next screen. The security screen counts as set only when all three
 * questions and answers are filled. The picker greys out ids already used in its record and
 * refuses them. init() scripts the question list and pushes a PerfectBaseInfoController that holds
 * the test's own record, so every test reads results straight from that record.
 */
#include "ActivationTestSupport.h"
#include "TestRegistry.h"

#include "login/BaseInfoFormView.h"
#include "login/HighlightedImageView.h"
#include "login/ImageButton.h"
#include "login/PerfectBaseInfoController.h"
#include "login/PillButton.h"
#include "login/SafePasswordVerityController.h"
#include "login/SecurityProtectionFormView.h"
#include "login/SelectQuestionController.h"
#include "login/SetSecurityProtectionController.h"
#include "platform/Timer.h"

#include <QLabel>

namespace {

// Omits tableId when the id is null, which yields the element without an id.
QJsonObject question(const QString &id, const QString &text)
{
    QJsonObject object{{QStringLiteral("theName"), text}};
    if (!id.isNull())
        object.insert(QStringLiteral("tableId"), id);
    return object;
}

// Five questions, four with ids 1 to 4 and one without an id. pick() and the picker tests rely on
// this count of 5.
QJsonObject questionList()
{
    return success({{QStringLiteral("questionList"),
                     QJsonArray{question(QStringLiteral("1"), QStringLiteral("Q1")), question(QStringLiteral("2"), QStringLiteral("Q2")),
                                question(QStringLiteral("3"), QStringLiteral("Q3")), question(QStringLiteral("4"), QStringLiteral("Q4")),
                                question(QString(), QStringLiteral("no id"))}}});
}

// Records what the question picker reports.
class RecordingQuestionDelegate final : public QObject, public SelectQuestionControllerDelegate
{
public:
    // Names in the order the picker reported them; an empty list means the delegate was never
    // called.
    QStringList picked;
    void selectQuestionWith(const QuestionList &question) override { picked << question.theName; }
};

// The colour of a row's title as drawn: the darkest pixel of the rendered row (the
// glyphs' solid cores; their anti-aliased edges and the background are lighter).
QColor rowColor(TableView *table, int row)
{
    // Gives an invalid QColor when there is no cell or its title is empty.
    TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
    if (!cell || cell->textLabel()->text().isEmpty())
        return QColor();
    const QImage image = cell->grab().toImage();
    // Starts from white, so any pixel with a lower grey value replaces it; the darkest pixel found
    // wins.
    QColor darkest = Qt::white;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qGray(pixel.rgb()) < qGray(darkest.rgb()))
                darkest = pixel;
        }
    }
    return darkest.toRgb();
}

bool sameColour(const QColor &a, const QColor &b)
{
    // Allows 12 per channel for rendering differences. For example, (10,10,10) still counts as
    // black, but (13,0,0) does not.
    constexpr int kTolerance = 12;
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance
           && std::abs(a.blue() - b.blue()) <= kTolerance;
}

} // namespace

class BaseInfoStepTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ActivationFixture> f;
    QPointer<PerfectBaseInfoController> step;
    // The record is kept here so tests can read it after the screens that filled it are gone.
    // cleanup() drops it after the fixture.
    BankInformationFormPtr record;

    BaseInfoFormView *form() const { return step->baseInfoView(); }

    // Fills the five text fields; the pay-account field always gets "pay account", which the
    // request check expects as p2.
    void fillBase(const QString &realName, const QString &nick, const QString &email, const QString &id)
    {
        typeInto(form()->theRealNameTextField(), realName);
        typeInto(form()->userNickTextField(), nick);
        typeInto(form()->emailTextField(), email);
        typeInto(form()->aliPayNumberTextField(), QStringLiteral("pay account"));
        typeInto(form()->identifyTextField(), id);
    }

    // Returns null when the security screen is not on top after the tap.
    SetSecurityProtectionController *openQuestions()
    {
        QTest::mouseClick(form()->securityRowButton(), Qt::LeftButton);
        return f->top<SetSecurityProtectionController>();
    }

    // Opens the picker for the slot and taps the row.
    void pick(SetSecurityProtectionController *screen, int slot, int row)
    {
        // Slots are numbered 1 to 3. The picker must show all five scripted rows before a row is
        // tapped, and the helper then waits until the picker has closed.
        QTest::mouseClick(screen->securityProtectionView()->questionButton(slot), Qt::LeftButton);
        auto *picker = f->top<SelectQuestionController>();
        QVERIFY(picker);
        QTRY_COMPARE(picker->questionListTableVIew()->numberOfRows(), 5);
        QVERIFY(tapRow(picker->questionListTableVIew(), row));
        QTRY_COMPARE(f->stack->topViewController(), screen);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        f = std::make_unique<ActivationFixture>();
        f->reply(QStringLiteral("tSecurityQuestionList.thtml"), questionList());
        // A fresh record with only the card number set is given to the controller before the push.
        record = std::make_shared<BankInformationForm>();
        record->bankNumber = QStringLiteral("6222020200112233445");
        step = new PerfectBaseInfoController;
        step->setBankInfoForm(record);
        f->push(step.data());
    }
    void cleanup()
    {
        f.reset();
        record.reset();
    }

    // Only the first failing field gives a toast. The first row has every field wrong yet expects
    // the real-name message alone. Real names are 1 to 4 Chinese characters, nicknames 1 to 6,
    // emails need a dot after the @ and no spaces, and the ID part is exactly 6 characters.
    void theFieldsAreCheckedInOrder_data()
    {
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("toast");
        const QString ok = QString();
        QTest::newRow("five-character real name, all else wrong too")
            << "王小明明明" << "a" << "bad" << "1" << "真实姓名由1~4汉字组成";
        QTest::newRow("real name with a letter") << "王a" << "小明" << "a@b.cn" << "12345X" << "真实姓名由1~4汉字组成";
        QTest::newRow("real name with a space") << "王 明" << "小明" << "a@b.cn" << "12345X" << "真实姓名由1~4汉字组成";
        QTest::newRow("real name with a middle dot") << "王·明" << "小明" << "a@b.cn" << "12345X" << "真实姓名由1~4汉字组成";
        QTest::newRow("seven-character nickname") << "王明" << "一二三四五六七" << "a@b.cn" << "12345X" << "昵称由1~6汉字组成";
        QTest::newRow("nickname with a digit") << "王明" << "小明1" << "a@b.cn" << "12345X" << "昵称由1~6汉字组成";
        QTest::newRow("no dot after the at sign") << "王明" << "小明" << "a@bcn" << "12345X" << "电子邮箱格式不正确";
        QTest::newRow("a space in the address") << "王明" << "小明" << "a b@c.cn" << "12345X" << "电子邮箱格式不正确";
        QTest::newRow("five ID characters") << "王明" << "小明" << "a@b.cn" << "12345" << "身份证后6位输入不正确";
        QTest::newRow("seven ID characters") << "王明" << "小明" << "a@b.cn" << "1234567" << "身份证后6位输入不正确";
        QTest::newRow("all pass: six-character nickname, upper case and plus")
            << "王小明明" << "一二三四五六" << "Xiao.Ming+1@Example.com" << "12345X" << ok;
    }
    void theFieldsAreCheckedInOrder()
    {
        QFETCH(QString, realName);
        QFETCH(QString, nick);
        QFETCH(QString, email);
        QFETCH(QString, id);
        QFETCH(QString, toast);
        f->reply(QStringLiteral("tMemberActivateCheckSecond.thtml"), success());
        fillBase(realName, nick, email, id);
        QVERIFY(!form()->nextButton()->isEnabled());
        // The filled text fields alone leave the button off; marking the questions as set is what
        // turns it on.
        form()->setSafeQuestion(true);
        QVERIFY(form()->nextButton()->isEnabled());
        QTest::mouseClick(form()->nextButton(), Qt::LeftButton);
        if (!toast.isEmpty()) {
            ProgressHUD *hud = shownHudWithText(toast);
            QVERIFY(hud);
            // Validation toasts hide after 2000, and exactly one HUD is shown.
            QCOMPARE(hud->pendingHide()->interval(), 2000);
            QCOMPARE(shownHudTexts(), QStringList{toast});
            QVERIFY(FakeService::waitForTransfersToEnd());
            QVERIFY(f->service->requests().isEmpty());
            return;
        }
        QVERIFY(f->service->waitForRequests(1));
        const RecordedRequest request = f->service->requestsTo(QStringLiteral("tMemberActivateCheckSecond.thtml")).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160215"));
        // p1 carries the email and p2 the pay account.
        QCOMPARE(request.field(QStringLiteral("p1")), email);
        QCOMPARE(request.field(QStringLiteral("p2")), QStringLiteral("pay account"));
        auto *last = f->waitForTop<SafePasswordVerityController>();
        QVERIFY(last);
        // The same record, with the five texts as typed.
        QCOMPARE(last->bankInfoForm(), record);
        QCOMPARE(record->realName, realName);
        QCOMPARE(record->userName, nick);
        QCOMPARE(record->identifyNumber, id);
        QCOMPARE(record->aliPayNumber, QStringLiteral("pay account"));
        QCOMPARE(record->bankNumber, QStringLiteral("6222020200112233445"));
        // The form view holds a different record object from the one passed in.
        QVERIFY(form()->bankInfoForm() != record);
    }

    // A refused check shows the server's text with a 3000 hide interval. It keeps the step on top,
    // the typed email in place and the button enabled.
    void aRefusedCheckKeepsTheInput()
    {
        f->reply(QStringLiteral("tMemberActivateCheckSecond.thtml"), failure(QStringLiteral("该邮箱已被使用")));
        fillBase(QStringLiteral("王明"), QStringLiteral("小明"), QStringLiteral("a@b.cn"), QStringLiteral("12345X"));
        form()->setSafeQuestion(true);
        QTest::mouseClick(form()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("该邮箱已被使用")));
        QCOMPARE(shownHudWithText(QStringLiteral("该邮箱已被使用"))->pendingHide()->interval(), 3000);
        QCOMPARE(f->stack->topViewController(), step.data());
        QCOMPARE(form()->emailTextField()->text(), QStringLiteral("a@b.cn"));
        QVERIFY(form()->nextButton()->isEnabled());
    }

    void questionsCountAsSetOnlyWhenAllSixAreFilled()
    {
        fillBase(QStringLiteral("王明"), QStringLiteral("小明"), QStringLiteral("a@b.cn"), QStringLiteral("12345X"));
        SetSecurityProtectionController *screen = openQuestions();
        QVERIFY(screen);
        // The security screen gets the very record the step holds, so its choices land there.
        QCOMPARE(screen->bankInfoForm(), record);
        SecurityProtectionFormView *questions = screen->securityProtectionView();
        pick(screen, 1, 0);
        QCOMPARE(questions->questionTextField(1)->text(), QStringLiteral("Q1"));
        // The answer of the chosen slot takes the editing.
        QVERIFY(questions->answerOneTextField()->hasFocus());
        QCOMPARE(record->questionOneId, QStringLiteral("1"));
        QCOMPARE(record->questionOne, QStringLiteral("Q1"));
        // Spaces around the answer are kept in the record as typed.
        typeInto(questions->answerOneTextField(), QStringLiteral(" one "));
        pick(screen, 2, 1);
        typeInto(questions->answerTwoTextField(), QStringLiteral("two"));
        QVERIFY(!questions->conformButton()->isEnabled());

        // Back with slot three empty: not set.
        screen->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QVERIFY(!form()->securitySetStateImageView()->isHighlighted());
        QVERIFY(!form()->nextButton()->isEnabled());
        QCOMPARE(record->answerOne, QStringLiteral(" one "));
        // Going back writes the unanswered third slot as an empty, not null, string.
        QVERIFY(record->answerThree.isEmpty() && !record->answerThree.isNull());

        // Again: the earlier choices and answers show, "确定" stays off.
        screen = openQuestions();
        questions = screen->securityProtectionView();
        QCOMPARE(questions->questionTextField(2)->text(), QStringLiteral("Q2"));
        QCOMPARE(questions->answerOneTextField()->text(), QStringLiteral(" one "));
        // Reopening shows the earlier choices and answers, and confirm stays off while slot three
        // is empty.
        QVERIFY(!questions->conformButton()->isEnabled());
        pick(screen, 3, 2);
        typeInto(questions->answerThreeTextField(), QStringLiteral("three"));
        QVERIFY(questions->conformButton()->isEnabled());
        QTest::mouseClick(questions->conformButton(), Qt::LeftButton);
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QVERIFY(form()->securitySetStateImageView()->isHighlighted());
        QVERIFY(form()->nextButton()->isEnabled());
        QCOMPARE(record->answerThree, QStringLiteral("three"));
        QCOMPARE(record->questionThreeId, QStringLiteral("3"));

        // Clearing one answer and going back takes the mark away again.
        screen = openQuestions();
        questions = screen->securityProtectionView();
        // Selecting all and pressing backspace clears the second answer. Going back then writes
        // the empty answer and removes the set mark.
        questions->answerTwoTextField()->setFocus(Qt::MouseFocusReason);
        questions->answerTwoTextField()->selectAll();
        QTest::keyClick(questions->answerTwoTextField(), Qt::Key_Backspace);
        QVERIFY(!questions->conformButton()->isEnabled());
        screen->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QVERIFY(!form()->securitySetStateImageView()->isHighlighted());
        QVERIFY(!form()->nextButton()->isEnabled());
        QVERIFY(record->answerTwo.isEmpty());
    }

    // Ids 1 to 3 are in use, so rows 0 to 2 draw in kUsedColor while rows 3 and 4 stay black.
    // Tapping a used row keeps the picker open and reports nothing.
    void thePickerGreysAndRefusesUsedIds()
    {
        auto form = std::make_shared<BankInformationForm>();
        form->questionOneId = QStringLiteral("1");
        form->questionTwoId = QStringLiteral("2");
        form->questionThreeId = QStringLiteral("3");
        RecordingQuestionDelegate delegate;
        auto *picker = new SelectQuestionController;
        picker->setDelegate(&delegate);
        picker->setBankInfoForm(form);
        QPointer<SelectQuestionController> guard(picker);
        f->push(picker);
        TableView *table = picker->questionListTableVIew();
        QTRY_COMPARE(table->numberOfRows(), 5);
        QCOMPARE(f->service->requestsTo(QStringLiteral("tSecurityQuestionList.thtml")).value(0).field(QStringLiteral("interfaceVersion")),
                 QStringLiteral("20160118"));
        for (int row = 0; row < 3; ++row)
            QVERIFY2(sameColour(rowColor(table, row), SelectQuestionController::kUsedColor),
                     qPrintable(rowColor(table, row).name()));
        QVERIFY2(sameColour(rowColor(table, 3), Qt::black), qPrintable(rowColor(table, 3).name()));
        QVERIFY2(sameColour(rowColor(table, 4), Qt::black), qPrintable(rowColor(table, 4).name()));
        QVERIFY(tapRow(table, 1));
        QCOMPARE(f->stack->topViewController(), picker);
        QVERIFY(delegate.picked.isEmpty());
        // A question without an id is always free.
        QVERIFY(tapRow(table, 4));
        QVERIFY(tapRow(table, 3));
        QCOMPARE(delegate.picked, QStringList{QStringLiteral("no id")});
        QTRY_VERIFY(!guard);
        // The picker never writes to the form.
        QCOMPARE(form->questionOneId, QStringLiteral("1"));
    }

    // With no ids in use, every row is black, and leaving with back never calls the delegate.
    void anEmptyFormGreysNothingAndBackReportsNothing()
    {
        RecordingQuestionDelegate delegate;
        auto *picker = new SelectQuestionController;
        picker->setDelegate(&delegate);
        picker->setBankInfoForm(std::make_shared<BankInformationForm>());
        f->push(picker);
        QTRY_COMPARE(picker->questionListTableVIew()->numberOfRows(), 5);
        for (int row = 0; row < 5; ++row)
            QVERIFY(sameColour(rowColor(picker->questionListTableVIew(), row), Qt::black));
        picker->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QVERIFY(delegate.picked.isEmpty());
    }

    // A failed question list shows the server's text with a 1000 hide interval and leaves zero
    // rows. Only one request is made.
    void aFailedQuestionListLeavesTheTableEmpty()
    {
        f->reply(QStringLiteral("tSecurityQuestionList.thtml"), failure(QStringLiteral("系统繁忙")));
        auto *picker = new SelectQuestionController;
        f->push(picker);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("系统繁忙")));
        QCOMPARE(shownHudWithText(QStringLiteral("系统繁忙"))->pendingHide()->interval(), 1000);
        QCOMPARE(picker->questionListTableVIew()->numberOfRows(), 0);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(f->service->requestCount(QStringLiteral("tSecurityQuestionList.thtml")), 1);
    }
};

REGISTER_TEST(BaseInfoStepTest);
#include "BaseInfoStepTest.moc"
