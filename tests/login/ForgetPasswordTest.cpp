/*
 * Drives the three-step forgotten-password flow that starts from the login screen. The steps are
 * an account check, the security answers, and a new password, and each one is a controller pushed
 * onto the fixture's navigation stack. Each test builds a fresh ActivationFixture with a
 * LoginController as its root. It then reaches a step either through real taps and stubbed server
 * replies, or by pushing that step's controller directly with the model it needs. The cases cover
 * when each button becomes enabled, the local password rules that stop a request, the exact fields
 * sent to each endpoint, failures that keep the typed text, and the back navigation that restores
 * earlier screens.
 */
#include "ActivationTestSupport.h"
#include "TestRegistry.h"

#include "login/CheckAccountController.h"
#include "login/CheckAccountView.h"
#include "login/CheckPasswordView.h"
#include "login/CheckSecurityController.h"
#include "login/CheckSecurityView.h"
#include "login/ForgetPasswordController.h"
#include "login/LoginController.h"
#include "login/LoginInputView.h"
#include "platform/Label.h"
#include "login/LoginStyle.h"
#include "login/LoginView.h"
#include "login/PillButton.h"
#include "login/ResetPasswordHeaderView.h"
#include "platform/Timer.h"
#include "session/Encrypt.h"
#include "ui/HUD.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QToolButton>

namespace {

// Builds a successful first-step reply carrying three security questions, the first of which holds
// markup so a test can check it is shown as plain text. The default memberId "M1" is what step two
// later sends back as p1, and a null QString leaves the key out entirely.
QJsonObject firstReply(const QString &memberId = QStringLiteral("M1"))
{
    QJsonObject reply = success({{QStringLiteral("questionOne"), QStringLiteral("<b>您母亲的姓名是？</b>")},
                                 {QStringLiteral("questionTwo"), QStringLiteral("您的出生地是？")},
                                 {QStringLiteral("questionThree"), QStringLiteral("您小学班主任的名字是？")}});
    // isNull rather than isEmpty, so an empty but non-null id is still inserted into the reply.
    if (!memberId.isNull())
        reply.insert(QStringLiteral("memberId"), memberId);
    return reply;
}

} // namespace

// One fixture per test function: init builds it and cleanup drops it, so the stack, the fake
// service and any stubbed replies never carry over between data rows.
class ForgetPasswordTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ActivationFixture> f;
    // Guarded pointer to the fixture's root, assigned inside the root factory in init; it turns
    // null if the fixture destroys that controller.
    QPointer<LoginController> login;

    // Taps the login screen's forgotten-password button and returns whatever
    // CheckAccountController is then on top. Callers rely on the push happening during the click
    // itself, with no waiting.
    CheckAccountController *openStepOne()
    {
        QTest::mouseClick(login->loginView()->forgetPasswordButton(), Qt::LeftButton);
        return f->top<CheckAccountController>();
    }
    // Reaches step two the way a user would: it stubs the first endpoint with the given reply,
    // types "A10086", taps next, and waits for the security controller to be pushed. The result
    // comes from waitForTop, so callers QVERIFY it before use.
    CheckSecurityController *reachStepTwo(const QJsonObject &reply = firstReply())
    {
        f->reply(QStringLiteral("tMemberForgetPasswordFirst.thtml"), reply);
        CheckAccountController *one = openStepOne();
        typeInto(one->checkAccountView()->accountTextField(), QStringLiteral("A10086"));
        QTest::mouseClick(one->checkAccountView()->nextButton(), Qt::LeftButton);
        return f->waitForTop<CheckSecurityController>();
    }
    // Skips both earlier requests by pushing the password step directly with the member id that
    // step two would have passed on.
    ForgetPasswordController *pushStepThree(const QString &memberId)
    {
        auto *three = new ForgetPasswordController;
        three->setMemberId(memberId);
        return f->push(three);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    // The lambda assigns login as a side effect, so the test keeps a guarded pointer to the root
    // the fixture creates. Both views are loaded up front so field and button lookups work before
    // any tap.
    void init()
    {
        f = std::make_unique<ActivationFixture>([this] { return login = new LoginController; });
        f->stack->loadViewIfNeeded();
        login->loadViewIfNeeded();
    }
    void cleanup() { f.reset(); }

    // Each row gives the step, the texts for its fields in order, and whether the button should
    // end up enabled. Rows with only spaces expect the button enabled, so the enable check counts
    // whitespace as filled in and trims nothing.
    void buttonsNeedEveryField_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("account empty") << 1 << QStringList{""} << false;
        QTest::newRow("account of spaces") << 1 << QStringList{"   "} << true;
        QTest::newRow("first answer empty") << 2 << QStringList{"", "b", "c"} << false;
        QTest::newRow("second answer empty") << 2 << QStringList{"a", "", "c"} << false;
        QTest::newRow("third answer empty") << 2 << QStringList{"a", "b", ""} << false;
        QTest::newRow("three answers, one of spaces") << 2 << QStringList{"a", " ", "c"} << true;
        QTest::newRow("new password empty") << 3 << QStringList{"", "secret1"} << false;
        QTest::newRow("confirmation empty") << 3 << QStringList{"secret1", ""} << false;
        QTest::newRow("both passwords") << 3 << QStringList{"x", "y"} << true;
    }
    void buttonsNeedEveryField()
    {
        QFETCH(int, step);
        QFETCH(QStringList, texts);
        QFETCH(bool, enabled);
        QList<TextField *> fields;
        PillButton *button = nullptr;
        // Steps two and three are pushed directly with the data they need, so only step one
        // involves a tap on the login screen.
        if (step == 1) {
            CheckAccountController *one = openStepOne();
            fields = {one->checkAccountView()->accountTextField()};
            button = one->checkAccountView()->nextButton();
        } else if (step == 2) {
            auto *two = new CheckSecurityController;
            two->setForgetPwdFirstModel(MemberForgetPasswordFirstModel(firstReply()));
            f->push(two);
            CheckSecurityView *view = two->checkSecurityView();
            fields = {view->answerOneTextField(), view->answerTwoTextField(), view->answerThreeTextField()};
            button = view->nextButton();
        } else {
            CheckPasswordView *view = pushStepThree(QStringLiteral("M2"))->checkPasswordView();
            fields = {view->newPassowrdTextField(), view->conformPasswordTextField()};
            // Both password fields must mask their input, whatever the row.
            QVERIFY(view->newPassowrdTextField()->isSecureTextEntry());
            QVERIFY(view->conformPasswordTextField()->isSecureTextEntry());
            button = view->conformButton();
        }
        // Every step starts with its button disabled before anything is typed.
        QVERIFY(!button->isEnabled());
        for (int i = 0; i < fields.size(); ++i) {
            // Empty entries are skipped rather than typed, so those fields keep their initial
            // empty text.
            if (!texts.at(i).isEmpty())
                typeInto(fields.at(i), texts.at(i));
        }
        QCOMPARE(button->isEnabled(), enabled);
        // The title colour follows the enabled state: white when enabled,
        // LoginStyle::kDisabledTitle otherwise.
        QCOMPARE(button->titleColor(), enabled ? QColor(Qt::white) : LoginStyle::kDisabledTitle);
    }

    // Filling all three answers enables next; emptying one through its clear button must disable
    // it again and restore the disabled title colour, so the state tracks clears as well as typed
    // keys.
    void theClearButtonEmptiesAnAnswerAndDisablesTheButton()
    {
        auto *two = new CheckSecurityController;
        two->setForgetPwdFirstModel(MemberForgetPasswordFirstModel(firstReply()));
        f->push(two);
        CheckSecurityView *view = two->checkSecurityView();
        typeInto(view->answerOneTextField(), QStringLiteral("a"));
        typeInto(view->answerTwoTextField(), QStringLiteral("b"));
        typeInto(view->answerThreeTextField(), QStringLiteral("c"));
        QVERIFY(view->nextButton()->isEnabled());
        // The field is given focus first, and the test waits with QTRY_VERIFY for its QToolButton
        // child to become visible before clicking it.
        view->answerTwoTextField()->setFocus(Qt::MouseFocusReason);
        QToolButton *clear = view->answerTwoTextField()->findChild<QToolButton *>();
        QVERIFY(clear);
        QTRY_VERIFY(clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(view->answerTwoTextField()->text().isEmpty());
        QVERIFY(!view->nextButton()->isEnabled());
        QCOMPARE(view->nextButton()->titleColor(), LoginStyle::kDisabledTitle);
    }

    // Each row is a password, its confirmation, and the toast expected instead of a request. Five
    // and twenty-one characters sit just outside the 6 to 20 length the format message names, and
    // a space or a Chinese character breaks the character rule. "abc" against "xyz" fails both
    // rules yet shows the format toast, so format is checked before equality. The last row shows
    // the equality check is case sensitive.
    void newPasswordChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("toast");
        const QString format = QStringLiteral("密码由6~20位字母、数字或符号组成");
        const QString mismatch = QStringLiteral("登录密码两次输入不一致，请重新输入");
        QTest::newRow("five characters") << "abc12" << "abc12" << format;
        QTest::newRow("twenty-one characters") << "abcdefghij0123456789x" << "abcdefghij0123456789x" << format;
        QTest::newRow("a space inside") << "abc 123" << "abc 123" << format;
        QTest::newRow("a Chinese character") << "abc123密" << "abc123密" << format;
        QTest::newRow("format before equality") << "abc" << "xyz" << format;
        QTest::newRow("confirmation differs in case") << "Secret12" << "secret12" << mismatch;
    }
    void newPasswordChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, toast);
        CheckPasswordView *view = pushStepThree(QStringLiteral("M2"))->checkPasswordView();
        typeInto(view->newPassowrdTextField(), password);
        typeInto(view->conformPasswordTextField(), confirmation);
        QTest::mouseClick(view->conformButton(), Qt::LeftButton);
        // This toast stays for 3000 ms, unlike the 1000 ms failure toasts elsewhere. Waiting for
        // transfers to end and then finding no recorded request proves the check stopped the flow
        // before any request was sent.
        ProgressHUD *hud = shownHudWithText(toast);
        QVERIFY(hud);
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QVERIFY(f->service->requests().isEmpty());
    }

    // Runs the whole flow once with all three endpoints stubbed, then checks every recorded
    // request field by field. An old password is typed on the login screen first so the end can
    // show it was cleared.
    void oneRunSendsEachStepWhatItNeeds()
    {
        login->loginView()->passwordInputTextField()->inputTextFiled()->setText(QStringLiteral("old"));
        f->reply(QStringLiteral("tMemberForgetPasswordFirst.thtml"), firstReply(QStringLiteral("M1")));
        f->reply(QStringLiteral("tMemberForgetPasswordSecond.thtml"), success({{QStringLiteral("memberId"), QStringLiteral("M2")}}));
        f->reply(QStringLiteral("tMemberForgetPasswordThird.thtml"), success());

        CheckAccountController *one = openStepOne();
        QVERIFY(one);
        QVERIFY(!f->stack->isNavigationBarHidden());
        // The header starts at y 64, below the bar, spans the 375-wide screen and is 40 tall.
        QCOMPARE(one->headerView()->geometry(), QRect(0, 64, 375, 40));
        QCOMPARE(one->headerView()->accountNumberLabel()->palette().color(QPalette::WindowText), LoginStyle::kAccent);
        // The surrounding spaces are deliberate: the first request below must carry " A10086 "
        // untrimmed.
        typeInto(one->checkAccountView()->accountTextField(), QStringLiteral(" A10086 "));
        QTest::mouseClick(one->checkAccountView()->nextButton(), Qt::LeftButton);

        auto *two = f->waitForTop<CheckSecurityController>();
        QVERIFY(two);
        CheckSecurityView *answers = two->checkSecurityView();
        // Texts from the server stay plain text.
        QCOMPARE(answers->questionLabel(1)->textFormat(), Qt::PlainText);
        QCOMPARE(answers->questionLabel(1)->text(), QStringLiteral("<b>您母亲的姓名是？</b>"));
        QCOMPARE(answers->questionLabel(3)->text(), QStringLiteral("您小学班主任的名字是？"));
        // A padded answer, an ampersand and an equals sign check that the second request carries
        // each answer exactly as typed, with nothing lost to trimming or form encoding.
        typeInto(answers->answerOneTextField(), QStringLiteral(" 王 "));
        typeInto(answers->answerTwoTextField(), QStringLiteral("a&b"));
        typeInto(answers->answerThreeTextField(), QStringLiteral("c=d "));
        QTest::mouseClick(answers->nextButton(), Qt::LeftButton);

        auto *three = f->waitForTop<ForgetPasswordController>();
        QVERIFY(three);
        // The password step takes its id from the second reply ("M2"), not the first ("M1").
        QCOMPARE(three->memberId(), QStringLiteral("M2"));
        typeInto(three->checkPasswordView()->newPassowrdTextField(), QStringLiteral("New!pass9"));
        typeInto(three->checkPasswordView()->conformPasswordTextField(), QStringLiteral("New!pass9"));
        QTest::mouseClick(three->checkPasswordView()->conformButton(), Qt::LeftButton);
        // Success pops back to the root, leaving the login controller as the only entry on the
        // stack.
        QTRY_COMPARE(f->stack->viewControllers().size(), 1);
        // "修改成功" outlives the step that went: on the key window, for its full second.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgressHUD *done = ScreenTest::keyWindowHudWithText(QStringLiteral("修改成功"));
        QVERIFY(done);
        QCOMPARE(done->pendingHide()->interval(), 1000);

        // Every endpoint is sent interfaceVersion 20160118. The second request's p1 is the first
        // reply's memberId, and p2 to p4 are the three answers in order.
        const RecordedRequest first = f->service->requestsTo(QStringLiteral("tMemberForgetPasswordFirst.thtml")).value(0);
        QCOMPARE(first.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160118"));
        QCOMPARE(first.field(QStringLiteral("p1")), QStringLiteral(" A10086 "));
        const RecordedRequest second = f->service->requestsTo(QStringLiteral("tMemberForgetPasswordSecond.thtml")).value(0);
        QCOMPARE(second.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160118"));
        QCOMPARE(second.field(QStringLiteral("p1")), QStringLiteral("M1"));
        QCOMPARE(second.field(QStringLiteral("p2")), QStringLiteral(" 王 "));
        QCOMPARE(second.field(QStringLiteral("p3")), QStringLiteral("a&b"));
        QCOMPARE(second.field(QStringLiteral("p4")), QStringLiteral("c=d "));
        const RecordedRequest third = f->service->requestsTo(QStringLiteral("tMemberForgetPasswordThird.thtml")).value(0);
        QCOMPARE(third.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160118"));
        QCOMPARE(third.field(QStringLiteral("p1")), QStringLiteral("M2"));
        // p2 and p3 both carry Encrypt::md5Encrypt of the new password rather than the password
        // itself, and the raw body must not contain even part of the plain text.
        QCOMPARE(third.field(QStringLiteral("p2")), Encrypt::md5Encrypt(QStringLiteral("New!pass9")));
        QCOMPARE(third.field(QStringLiteral("p3")), third.field(QStringLiteral("p2")));
        QVERIFY(isHexDigest(third.field(QStringLiteral("p2"))));
        QVERIFY(!third.body.contains("pass9"));

        // Back on the login screen alone, its bar hidden and its password field empty.
        QCOMPARE(f->stack->topViewController(), login.data());
        QVERIFY(f->stack->isNavigationBarHidden());
        QVERIFY(login->loginView()->passwordInputTextField()->inputTextFiled()->text().isEmpty());
    }

    // For each step there are three failures: a refusal, shown with its own info text; a JSON
    // reply that is not an object, shown as "数据错误"; and an HTTP 500, shown as "网络错误". Row tags
    // start with the step number, for example "2: refused".
    void failuresKeepTheFields_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        for (int step = 1; step <= 3; ++step) {
            const QByteArray tag = QByteArray::number(step);
            QTest::newRow(tag + ": refused") << step << QByteArray(R"({"result":"fail","info":"答案错误"})") << 200
                                             << QStringLiteral("答案错误");
            QTest::newRow(tag + ": no JSON object") << step << QByteArray("[1]") << 200 << QStringLiteral("数据错误");
            QTest::newRow(tag + ": server error") << step << QByteArray("{}") << 500 << QStringLiteral("网络错误");
        }
    }
    // After a failed request the step stays on top, keeps every typed text and its enabled button,
    // and shows the message for 1000 ms. Once the message is hidden, a second tap sends the same
    // endpoint again.
    void failuresKeepTheFields()
    {
        QFETCH(int, step);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString endpoints[] = {QStringLiteral("tMemberForgetPasswordFirst.thtml"),
                                     QStringLiteral("tMemberForgetPasswordSecond.thtml"),
                                     QStringLiteral("tMemberForgetPasswordThird.thtml")};
        // endpoints[step - 1] maps steps 1 to 3 onto the first to third endpoint, so only that
        // step's request receives the failing reply.
        f->service->setJsonReply(endpoints[step - 1], reply, status);
        ViewController *screen = nullptr;
        QList<TextField *> fields;
        PillButton *button = nullptr;
        if (step == 1) {
            auto *one = openStepOne();
            screen = one;
            fields = {one->checkAccountView()->accountTextField()};
            button = one->checkAccountView()->nextButton();
        } else if (step == 2) {
            auto *two = new CheckSecurityController;
            two->setForgetPwdFirstModel(MemberForgetPasswordFirstModel(firstReply()));
            screen = f->push(two);
            fields = {two->checkSecurityView()->answerOneTextField(), two->checkSecurityView()->answerTwoTextField(),
                      two->checkSecurityView()->answerThreeTextField()};
            button = two->checkSecurityView()->nextButton();
        } else {
            auto *three = pushStepThree(QStringLiteral("M2"));
            screen = three;
            fields = {three->checkPasswordView()->newPassowrdTextField(), three->checkPasswordView()->conformPasswordTextField()};
            button = three->checkPasswordView()->conformButton();
        }
        // "secret12" suits every field: it is a usable account text, a usable answer, and an
        // 8-character password matching its confirmation. Only the server reply can therefore
        // cause the failure.
        for (TextField *field : fields)
            typeInto(field, QStringLiteral("secret12"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(message));
        QCOMPARE(shownHudWithText(message)->pendingHide()->interval(), 1000);
        QCOMPARE(f->stack->topViewController(), screen);
        for (TextField *field : fields)
            QCOMPARE(field->text(), QStringLiteral("secret12"));
        QVERIFY(button->isEnabled());
        // The button works again once the message has gone.
        HUD::hideHud(screen);
        QTRY_VERIFY(shownHudTexts().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        // The count reaching 2 proves the retry really sent a new request rather than being
        // swallowed.
        QTRY_COMPARE(f->service->requestCount(endpoints[step - 1]), 2);
    }

    // A bare success with neither questions nor memberId still opens step two. All three question
    // labels are empty, next still needs all three answers, and the second request leaves p1 out
    // rather than sending an empty one.
    void aReplyWithoutItsFieldsIsPassedOn()
    {
        QJsonObject bare = success();
        CheckSecurityController *two = reachStepTwo(bare);
        QVERIFY(two);
        CheckSecurityView *view = two->checkSecurityView();
        for (int slot = 1; slot <= 3; ++slot)
            QVERIFY(view->questionLabel(slot)->text().isEmpty());
        typeInto(view->answerOneTextField(), QStringLiteral("a"));
        typeInto(view->answerTwoTextField(), QStringLiteral("b"));
        QVERIFY(!view->nextButton()->isEnabled());
        typeInto(view->answerThreeTextField(), QStringLiteral("c"));
        // A refusal is stubbed for step two so the test can inspect the request without moving on
        // to step three.
        f->reply(QStringLiteral("tMemberForgetPasswordSecond.thtml"), failure(QStringLiteral("会员不存在")));
        QTest::mouseClick(view->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("会员不存在")));
        const RecordedRequest second = f->service->requestsTo(QStringLiteral("tMemberForgetPasswordSecond.thtml")).value(0);
        QVERIFY(!second.hasField(QStringLiteral("p1")));
        QCOMPARE(second.field(QStringLiteral("p4")), QStringLiteral("c"));
    }

    // Forty copies of one wide character plus a question mark is more than the label can show. The
    // label must keep the full text but lay it out on a single line.
    void aLongQuestionStaysOnOneLine()
    {
        const QString longText = QString(40, QChar(0x957f)) + QStringLiteral("？");
        QJsonObject reply = firstReply();
        reply.insert(QStringLiteral("questionOne"), longText);
        CheckSecurityController *two = reachStepTwo(reply);
        QVERIFY(two);
        auto *label = qobject_cast<Label *>(two->checkSecurityView()->questionLabel(1));
        QVERIFY(label);
        QVERIFY(!label->wordWrap());
        QCOMPARE(label->text(), longText); // the label holds the whole question
        // linesForWidth gives the lines as drawn within the contents width. One line, ending in
        // U+2026 and measuring no wider than the label, shows the text is elided rather than
        // wrapped or clipped.
        const QStringList shown = label->linesForWidth(label->contentsRect().width());
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(shown.first()) <= label->width());
    }

    // The security view starts at y 64, under the bar. Going back after typing in step two
    // restores step one with its account text and enabled button as they were left, and a second
    // back returns to the login screen with the bar hidden again.
    void backShowsTheEarlierStepAsItWasLeft()
    {
        CheckSecurityController *two = reachStepTwo();
        QVERIFY(two);
        QCOMPARE(two->checkSecurityView()->geometry().top(), 64);
        typeInto(two->checkSecurityView()->answerOneTextField(), QStringLiteral("a"));
        // The back handler is called directly with no sender instead of tapping a bar button.
        two->leftbarButtonItemOnclick(nullptr);
        auto *one = f->waitForTop<CheckAccountController>();
        QVERIFY(one);
        QCOMPARE(one->checkAccountView()->accountTextField()->text(), QStringLiteral("A10086"));
        QVERIFY(one->checkAccountView()->nextButton()->isEnabled());
        one->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), login.data());
        QVERIFY(f->stack->isNavigationBarHidden());
    }
};

// Registers the class with the test registry; the moc include supplies the code for its Q_OBJECT
// macro.
REGISTER_TEST(ForgetPasswordTest);
#include "ForgetPasswordTest.moc"
