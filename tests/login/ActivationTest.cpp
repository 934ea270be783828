/*
 * Drives the three-step account activation wizard (bank card, base info with security questions,
 * safe password) against a FakeService that answers each endpoint with a scripted reply. A fresh
 * ActivationFixture is built in init and dropped in cleanup, so each test gets its own service,
 * folders and key window. logIn puts a not-yet-activated member with a token into MemberManager;
 * pushLastStep starts a test directly on the last step with a chosen form, and activate types a
 * password and taps the activate button. Replies must be scripted before the click that sends the
 * request. The tests check the fields sent to tuMemberActivate, the session and root screen after
 * success, failure, late and orphaned replies, the diagnostic log, and how the button tracks the
 * field.
 */
#include "ActivationTestSupport.h"
#include "LogLines.h"
#include "TestRegistry.h"

#include "login/BankcardInfoFormView.h"
#include "login/BaseInfoFormView.h"
#include "login/ImageButton.h"
#include "login/LoginStyle.h"
#include "login/PerfectBankcardInfoController.h"
#include "login/PerfectBaseInfoController.h"
#include "login/PillButton.h"
#include "login/SafePasswordVerityController.h"
#include "login/SafePasswordVerityView.h"
#include "login/SecurityProtectionFormView.h"
#include "login/SelectAreaController.h"
#include "login/SelectBandController.h"
#include "login/SelectProvinceController.h"
#include "login/SelectQuestionController.h"
#include "login/SetSecurityProtectionController.h"
#include "platform/Timer.h"
#include "ui/HUD.h"
#include "session/Encrypt.h"
#include "shell/BaseTabBarController.h"
#include "store/MessageModel.h"
#include "store/PayOrderMessageManager.h"

#include <optional>

namespace {

// Member JSON placed under "member" in success replies; theState 1 is what the tests read back as
// activated.
QJsonObject activatedMember(const QString &memberId)
{
    return {{QStringLiteral("memberId"), memberId}, {QStringLiteral("theState"), 1}, {QStringLiteral("theName"), QStringLiteral("小明")}};
}

// The session as the login left it for a member who is not activated yet.
std::shared_ptr<Member> logIn()
{
    // The id 4711 matches the id in the scripted replies, and theState 0 marks the member as not
    // activated, as checked after a failure.
    Member member;
    member.memberId = QStringLiteral("4711");
    member.theState = 0;
    MemberManager::shareInstance()->setMember(member);
    MemberManager::shareInstance()->setToken(QStringLiteral("session-token"));
    // Returns the pointer the manager now holds, so a test can restore it or check that it was not
    // replaced.
    return MemberManager::shareInstance()->member();
}

} // namespace

class ActivationTest : public QObject
{
    Q_OBJECT
private:
    // Built in init and reset in cleanup, so nothing the fake service or window held leaks into
    // the next test.
    std::unique_ptr<ActivationFixture> f;

    // Skips steps 1 and 2; the form is shared, so the test can read what the last step writes into
    // it.
    SafePasswordVerityController *pushLastStep(const BankInformationFormPtr &form)
    {
        auto *last = new SafePasswordVerityController;
        last->setBankInfoForm(form);
        return f->push(last);
    }
    void activate(SafePasswordVerityController *last, const QString &password)
    {
        // Focus and select-all make the typed text replace whatever the field held, so a second
        // try sends "right" and not "wrongright".
        TextField *field = last->safePasswordView()->safePasswordTextField();
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, password);
        QTest::mouseClick(last->safePasswordView()->activeButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    // The main screen is shown once for the whole suite; each fixture adds its own window to it.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { f = std::make_unique<ActivationFixture>(); }
    // Resets the status bar style that a successful activation changes, and reloads the message
    // manager after the session is cleared so a row counted by one test does not carry into the
    // next.
    void cleanup()
    {
        f.reset();
        Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default);
        PayOrderMessageManager::shareInstance()->reloadData();
    }

    void aFullRunSendsTheWholeFormOnce()
    {
        logIn();
        f->reply(QStringLiteral("tBankList.thtml"),
                 success({{QStringLiteral("bankList"), QJsonArray{QJsonObject{{QStringLiteral("theName"), QStringLiteral("招商银行")}}}}}));
        f->reply(QStringLiteral("tProvinceList.thtml"),
                 success({{QStringLiteral("provinceList"),
                           QJsonArray{QJsonObject{{QStringLiteral("areaCode"), QStringLiteral("110000")},
                                                  {QStringLiteral("isDirect"), true},
                                                  {QStringLiteral("theName"), QStringLiteral("北京市")}}}}}));
        f->reply(QStringLiteral("tAreaList.thtml"),
                 success({{QStringLiteral("areaList"), QJsonArray{QJsonObject{{QStringLiteral("areaCode"), QStringLiteral("110108")},
                                                                               {QStringLiteral("theName"), QStringLiteral("海淀区")}}}}}));
        // Question ids come as text and as a number (12); the request must carry all three as
        // text, "11", "12" and "13".
        f->reply(QStringLiteral("tSecurityQuestionList.thtml"),
                 success({{QStringLiteral("questionList"),
                           QJsonArray{QJsonObject{{QStringLiteral("tableId"), QStringLiteral("11")}, {QStringLiteral("theName"), QStringLiteral("Q11")}},
                                      QJsonObject{{QStringLiteral("tableId"), 12}, {QStringLiteral("theName"), QStringLiteral("Q12")}},
                                      QJsonObject{{QStringLiteral("tableId"), QStringLiteral("13")}, {QStringLiteral("theName"), QStringLiteral("Q13")}}}}}));
        f->reply(QStringLiteral("tMemberActivateCheckFirst.thtml"), success());
        f->reply(QStringLiteral("tMemberActivateCheckSecond.thtml"), success());
        f->reply(QStringLiteral("tuMemberActivate.tuhtml"), success({{QStringLiteral("member"), activatedMember(QStringLiteral("4711"))}}));

        // Step 1.
        auto *bankcard = f->push(new PerfectBankcardInfoController);
        // Closes any alert already showing, so the single-alert check at the end counts only what
        // the activation shows.
        closeAlerts();
        BankcardInfoFormView *card = bankcard->bankcardInfoView();
        QTest::mouseClick(card->bankTypeRowButton(), Qt::LeftButton);
        auto *banks = f->top<SelectBandController>();
        // QTRY because the bank list arrives from the service after the screen opens.
        QTRY_COMPARE(banks->bandListTableView()->numberOfRows(), 1);
        QVERIFY(tapRow(banks->bandListTableView(), 0));
        // Choosing a bank pops back to the bank card step.
        QTRY_COMPARE(f->stack->topViewController(), bankcard);
        QTest::mouseClick(card->bankAddressRowButton(), Qt::LeftButton);
        auto *provinces = f->top<SelectProvinceController>();
        QTRY_COMPARE(provinces->provinceTableView()->numberOfRows(), 1);
        QVERIFY(tapRow(provinces->provinceTableView(), 0));
        // The area list is pushed only after tapping a province, so the test waits for it; the
        // address sent is the province name followed by the area name.
        auto *areas = f->waitForTop<SelectAreaController>();
        QVERIFY(areas);
        QVERIFY(tapRow(areas->areaListTableView(), 0));
        QTRY_COMPARE(f->stack->topViewController(), bankcard);
        typeInto(card->bankNameTextField(), QStringLiteral("中关村支行"));
        typeInto(card->bankNumberTextField(), QStringLiteral("6214830100223344"));
        typeInto(card->phoneNumberTextField(), QStringLiteral("13912345678"));
        QTest::mouseClick(card->nextButton(), Qt::LeftButton);

        // Step 2.
        auto *base = f->waitForTop<PerfectBaseInfoController>();
        QVERIFY(base);
        BaseInfoFormView *info = base->baseInfoView();
        typeInto(info->theRealNameTextField(), QStringLiteral("王小明"));
        typeInto(info->userNickTextField(), QStringLiteral("小明"));
        typeInto(info->emailTextField(), QStringLiteral("xm@example.com"));
        typeInto(info->aliPayNumberTextField(), QStringLiteral("xm@alipay.cn"));
        typeInto(info->identifyTextField(), QStringLiteral("12345X"));
        QTest::mouseClick(info->securityRowButton(), Qt::LeftButton);
        auto *questions = f->top<SetSecurityProtectionController>();
        QVERIFY(questions);
        // Slot n picks row n-1, so questions 11, 12 and 13 land in slots one, two and three in
        // that order.
        for (int slot = 1; slot <= 3; ++slot) {
            QTest::mouseClick(questions->securityProtectionView()->questionButton(slot), Qt::LeftButton);
            auto *picker = f->top<SelectQuestionController>();
            QTRY_COMPARE(picker->questionListTableVIew()->numberOfRows(), 3);
            QVERIFY(tapRow(picker->questionListTableVIew(), slot - 1));
            QTRY_COMPARE(f->stack->topViewController(), questions);
        }
        // Leading, trailing and inner spaces must reach the request unchanged.
        typeInto(questions->securityProtectionView()->answerOneTextField(), QStringLiteral(" 答 案一 "));
        // '&' and '=' must arrive intact inside one field value rather than splitting it.
        typeInto(questions->securityProtectionView()->answerTwoTextField(), QStringLiteral("a&b=c"));
        typeInto(questions->securityProtectionView()->answerThreeTextField(), QStringLiteral("three"));
        QTest::mouseClick(questions->securityProtectionView()->conformButton(), Qt::LeftButton);
        // Confirming the questions pops back to the base info step.
        QTRY_COMPARE(f->stack->topViewController(), base);
        // The next button must be enabled once every base field and all three questions are
        // filled.
        QVERIFY(info->nextButton()->isEnabled());
        QTest::mouseClick(info->nextButton(), Qt::LeftButton);

        // Step 3.
        auto *last = f->waitForTop<SafePasswordVerityController>();
        QVERIFY(last);
        activate(last, QStringLiteral("safe pass"));
        // Success replaces the window's root with the tab frame.
        QTRY_VERIFY(qobject_cast<BaseTabBarController *>(f->window->rootViewController()));

        // Exactly one activation request must have gone out.
        const QList<RecordedRequest> sent = f->service->requestsTo(QStringLiteral("tuMemberActivate.tuhtml"));
        QCOMPARE(sent.size(), 1);
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("interfaceVersion"), QStringLiteral("20160219")},
            {QStringLiteral("bankName"), QStringLiteral("招商银行")},
            {QStringLiteral("address"), QStringLiteral("北京市海淀区")},
            {QStringLiteral("bankBranchName"), QStringLiteral("中关村支行")},
            {QStringLiteral("cardNumber"), QStringLiteral("6214830100223344")},
            {QStringLiteral("bankPhone"), QStringLiteral("13912345678")},
            {QStringLiteral("theName"), QStringLiteral("小明")},
            {QStringLiteral("realName"), QStringLiteral("王小明")},
            {QStringLiteral("email"), QStringLiteral("xm@example.com")},
            {QStringLiteral("idNumber"), QStringLiteral("12345X")},
            {QStringLiteral("alipay"), QStringLiteral("xm@alipay.cn")},
            {QStringLiteral("questionOneIndex"), QStringLiteral("11")},
            {QStringLiteral("answerOne"), QStringLiteral(" 答 案一 ")},
            {QStringLiteral("questionTwoIndex"), QStringLiteral("12")},
            {QStringLiteral("answerTwo"), QStringLiteral("a&b=c")},
            {QStringLiteral("questionThreeIndex"), QStringLiteral("13")},
            {QStringLiteral("answerThree"), QStringLiteral("three")},
            {QStringLiteral("payPassword"), Encrypt::md5Encrypt(QStringLiteral("safe pass"))},
        };
        QList<QPair<QString, QString>> own;
        // These fields are added to every request outside the form, so they are left out of the
        // comparison; the token is checked on its own below.
        const QStringList builtIn{QStringLiteral("skey"), QStringLiteral("phoneType"), QStringLiteral("token"), QStringLiteral("memberId")};
        for (const auto &field : sent.at(0).fields) {
            if (!builtIn.contains(field.first))
                own << field;
        }
        // Sorting both lists makes the comparison ignore field order while still catching extra,
        // missing or repeated fields.
        std::sort(own.begin(), own.end());
        QList<QPair<QString, QString>> sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        QCOMPARE(own, sortedExpected);
        const QString digest = sent.at(0).field(QStringLiteral("payPassword"));
        // The password goes out as 32 upper-case hex digits.
        QVERIFY(isHexDigest(digest));
        QVERIFY(digest != Encrypt::md5Encrypt(digest));
        // No image was chosen, so the field is absent altogether, not sent empty.
        QVERIFY(!sent.at(0).hasField(QStringLiteral("alipayImagePath")));
        // The raw body must not contain the plain password "safe pass".
        QVERIFY(!sent.at(0).body.contains("safe"));
        QCOMPARE(sent.at(0).field(QStringLiteral("token")), QStringLiteral("session-token"));
        // Exactly one alert shows after activation, with that text.
        QCOMPARE(shownAlertTexts(), QStringList{QStringLiteral("为了您的账户安全，请您及时修改密码")});
    }

    void successTakesTheMemberAndOpensTheTabFrame()
    {
        // A stored row for the member: a manager started again would count it.
        std::shared_ptr<Member> member = logIn();
        MessageModel row;
        row.setTheMemberId(QStringLiteral("4711"));
        row.setTheMessageType(1);
        row.setTheFatherOrderId(QStringLiteral("R1"));
        row.setTheChildOrderId(QStringLiteral("C1"));
        PayOrderMessageManager::shareInstance()->insertCacheMessage(row);
        // Reloading while no member is set leaves the count at 0; putting the member back does not
        // reload, so the stored row stays uncounted.
        MemberManager::shareInstance()->setMember(nullptr);
        PayOrderMessageManager::shareInstance()->reloadData();
        MemberManager::shareInstance()->setMember(member);
        QCOMPARE(PayOrderMessageManager::shareInstance()->theTotalMessageValue(), 0);

        f->reply(QStringLiteral("tuMemberActivate.tuhtml"), success({{QStringLiteral("member"), activatedMember(QStringLiteral("4711"))}}));
        auto form = std::make_shared<BankInformationForm>();
        SafePasswordVerityController *last = pushLastStep(form);
        // With the field empty the activate button starts disabled.
        QVERIFY(!last->safePasswordView()->activeButton()->isEnabled());
        activate(last, QStringLiteral("x"));
        QTRY_VERIFY(qobject_cast<BaseTabBarController *>(f->window->rootViewController()));
        // The state and name come from the reply's member; the token, absent from the reply, stays
        // as the login left it.
        QCOMPARE(MemberManager::shareInstance()->member()->theState, 1);
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("小明"));
        QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("session-token"));
        QCOMPARE(Screen::mainScreen()->statusBarStyle(), Screen::StatusBarStyle::LightContent);
        QCOMPARE(shownAlertTexts(), QStringList{QStringLiteral("为了您的账户安全，请您及时修改密码")});
        // Still 0, so a successful activation does not reload the message manager.
        QCOMPARE(PayOrderMessageManager::shareInstance()->theTotalMessageValue(), 0);
        // The wizard went with the old root; only the one form field was written.
        QTRY_VERIFY(!f->stack);
        // The step writes the MD5 digest of the password into the shared form.
        QCOMPARE(form->safePassword, Encrypt::md5Encrypt(QStringLiteral("x")));
        // email was never set, so it stays null.
        QVERIFY(form->email.isNull());
        // A success shows no HUD.
        QVERIFY(shownHudTexts().isEmpty());
    }

    void aFailureKeepsTheStepAndASecondTrySendsTheNewDigest()
    {
        logIn();
        f->reply(QStringLiteral("tuMemberActivate.tuhtml"), failure(QStringLiteral("安全密码错误")));
        auto form = std::make_shared<BankInformationForm>();
        // An empty but non-null email, to tell an empty value apart from a field never written.
        form->email = QStringLiteral("");
        SafePasswordVerityController *last = pushLastStep(form);
        activate(last, QStringLiteral("wrong"));
        QTRY_VERIFY(shownHudWithText(QStringLiteral("安全密码错误")));
        // The error HUD hides itself after 1000 ms.
        QCOMPARE(shownHudWithText(QStringLiteral("安全密码错误"))->pendingHide()->interval(), 1000);
        // After a failure the step stays on top, keeps the typed text and leaves the member not
        // activated.
        QCOMPARE(f->stack->topViewController(), last);
        QCOMPARE(last->safePasswordView()->safePasswordTextField()->text(), QStringLiteral("wrong"));
        QCOMPARE(MemberManager::shareInstance()->member()->theState, 0);

        // Scripted before the second click so the retry gets a success.
        f->reply(QStringLiteral("tuMemberActivate.tuhtml"), success({{QStringLiteral("member"), activatedMember(QStringLiteral("4711"))}}));
        // The message has had its second.
        HUD::hideHud(last);
        // Waits until no HUD is showing, so the next check cannot see the old error.
        QTRY_VERIFY(shownHudTexts().isEmpty());
        activate(last, QStringLiteral("right"));
        QTRY_VERIFY(qobject_cast<BaseTabBarController *>(f->window->rootViewController()));
        const QList<RecordedRequest> sent = f->service->requestsTo(QStringLiteral("tuMemberActivate.tuhtml"));
        QCOMPARE(sent.size(), 2);
        // Each try sends the digest of its own text.
        QCOMPARE(sent.at(0).field(QStringLiteral("payPassword")), Encrypt::md5Encrypt(QStringLiteral("wrong")));
        QCOMPARE(sent.at(1).field(QStringLiteral("payPassword")), Encrypt::md5Encrypt(QStringLiteral("right")));
        // An empty text goes out empty; a field never written stays out.
        QVERIFY(sent.at(1).hasField(QStringLiteral("email")));
        QCOMPARE(sent.at(1).field(QStringLiteral("email")), QStringLiteral(""));
        QVERIFY(!sent.at(1).hasField(QStringLiteral("realName")));
    }

    // The reply is delayed 300 ms so the step can be left while the request is still in flight.
    void aSuccessAfterTheStepWasLeftStillActivates()
    {
        logIn();
        ScriptedReply late;
        late.body = QJsonDocument(success({{QStringLiteral("member"), activatedMember(QStringLiteral("4711"))}})).toJson();
        late.delayMs = 300;
        f->service->setReply(QStringLiteral("tuMemberActivate.tuhtml"), late);
        QPointer<SafePasswordVerityController> last = pushLastStep(std::make_shared<BankInformationForm>());
        activate(last, QStringLiteral("x"));
        // Waits until the service has the request, so leaving happens after it was sent.
        QVERIFY(f->service->waitForRequests(1));
        last->leftbarButtonItemOnclick(nullptr);
        // The QPointer turns null once the step controller is destroyed.
        QTRY_VERIFY(!last);
        // The reply still activates the member and switches the root, though its screen is gone.
        QTRY_VERIFY(qobject_cast<BaseTabBarController *>(f->window->rootViewController()));
        QCOMPARE(MemberManager::shareInstance()->member()->theState, 1);
        QCOMPARE(shownAlertTexts(), QStringList{QStringLiteral("为了您的账户安全，请您及时修改密码")});
    }

    // The session is cleared while the reply is delayed; once it arrives, nothing from it may be
    // applied.
    void aSessionEndedBeforeTheReplyTakesNothing()
    {
        logIn();
        ScriptedReply late;
        late.body = QJsonDocument(success({{QStringLiteral("member"), activatedMember(QStringLiteral("4711"))}})).toJson();
        late.delayMs = 300;
        f->service->setReply(QStringLiteral("tuMemberActivate.tuhtml"), late);
        SafePasswordVerityController *last = pushLastStep(std::make_shared<BankInformationForm>());
        activate(last, QStringLiteral("x"));
        QVERIFY(f->service->waitForRequests(1));
        // A forced logout clears the session meanwhile.
        MemberManager::shareInstance()->setMember(nullptr);
        MemberManager::shareInstance()->setToken(QString());
        // Waits until the delayed reply has been delivered and handled.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QVERIFY(!MemberManager::shareInstance()->member());
        // The root is still the login stack and no alert showed.
        QCOMPARE(f->window->rootViewController(), f->stack.data());
        QVERIFY(shownAlertTexts().isEmpty());
    }

    // A "success" that names no member is a failure: the session and the wizard stay.
    void aSuccessWithoutMemberKeepsTheWizard_data()
    {
        // Three replies marked success: one with no member, one whose member is plain text, and
        // one whose member id is a single space.
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("no member") << success();
        QTest::newRow("member as text") << success({{QStringLiteral("member"), QStringLiteral("4711")}});
        QTest::newRow("member without id") << success({{QStringLiteral("member"), activatedMember(QStringLiteral(" "))}});
    }
    void aSuccessWithoutMemberKeepsTheWizard()
    {
        QFETCH(QJsonObject, reply);
        const std::shared_ptr<Member> member = logIn();
        f->reply(QStringLiteral("tuMemberActivate.tuhtml"), reply);
        SafePasswordVerityController *last = pushLastStep(std::make_shared<BankInformationForm>());
        activate(last, QStringLiteral("x"));
        // Each case shows the same error HUD, which hides after 1000 ms.
        QTRY_VERIFY(shownHudWithText(QStringLiteral("数据错误")));
        QCOMPARE(shownHudWithText(QStringLiteral("数据错误"))->pendingHide()->interval(), 1000);
        QCOMPARE(f->window->rootViewController(), f->stack.data());
        QCOMPARE(f->stack->topViewController(), last);
        // The same member object is kept, not replaced by one from the reply.
        QCOMPARE(MemberManager::shareInstance()->member(), member);
        QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("session-token"));
        QVERIFY(shownAlertTexts().isEmpty());
    }

    // The log tells what happened, not which objects went: leaving the step writes nothing.
    // The step's lifetime line is a developer diagnostic: off in the log unless asked for.
    void leavingTheStepWritesItsDiagnosticLine_data()
    {
        QTest::addColumn<bool>("diagnostics");
        QTest::newRow("default log") << false;
        QTest::newRow("diagnostics shown") << true;
    }
    // Runs without logIn; only the leaving of the step is logged.
    void leavingTheStepWritesItsDiagnosticLine()
    {
        QFETCH(bool, diagnostics);
        QPointer<SafePasswordVerityController> last = pushLastStep(std::make_shared<BankInformationForm>());
        // DiagnosticsShown is alive only when emplaced, and stays so until the test ends.
        std::optional<DiagnosticsShown> shown;
        if (diagnostics)
            shown.emplace();
        // Created after the push, so only lines written from here on are captured.
        const LogLines log;
        last->leftbarButtonItemOnclick(nullptr);
        QTRY_VERIFY(!last);
        QCOMPARE(log.linesOf("client.login"), QStringList{});
        // The diagnostic line appears only when diagnostics are shown.
        QCOMPARE(log.linesOf("client.diagnostics"),
                 diagnostics ? QStringList{"SafePasswordVerityController dealloc"} : QStringList{});
    }

    // The button's state and title color follow whether the field holds any text.
    void theButtonFollowsTheField()
    {
        SafePasswordVerityController *last = pushLastStep(std::make_shared<BankInformationForm>());
        TextField *field = last->safePasswordView()->safePasswordTextField();
        // The password field hides what is typed.
        QVERIFY(field->isSecureTextEntry());
        PillButton *button = last->safePasswordView()->activeButton();
        typeInto(field, QStringLiteral("a"));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->titleColor(), QColor(Qt::white));
        // Deleting the only character empties the field and disables the button again.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->titleColor(), LoginStyle::kDisabledTitle);
    }
};

// Registers the class with the shared test runner so its slots run with the other suites.
REGISTER_TEST(ActivationTest);
#include "ActivationTest.moc"
