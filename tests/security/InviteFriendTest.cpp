/*
 * Drives the friend-invitation screen inside a fresh security World for each test. init pushes an
 * InviteFriendVC over a plain root controller. The helpers fill the form's rows and press send,
 * and each slot checks what the screen shows or what the fake service recorded. Sending opens a
 * confirmation alert: button 1 goes on and button 0 cancels, so sendAndConfirm taps that alert
 * before it waits for the single request to the invite endpoint. Replies are primed with
 * World::reply before the form is sent, because the request leaves as soon as the alert is
 * confirmed.
 */
#include "InviteFixture.h"
#include "TestRegistry.h"

#include "archive/PersonalInformationVC.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "security/AccentButton.h"
#include "security/ChangeRecommanderVC.h"
#include "security/IFTextfield.h"
#include "security/InviteFriendVC.h"
#include "security/InviteFriendView.h"
#include "security/InviteSuccessVC.h"
#include "security/LoginNumberListVC.h"
#include "security/MemberInviteAPI.h"
#include "shell/BaseNavigationController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

using namespace SecurityFixture;
using namespace InviteFixture;

namespace {
// Endpoint names that the fake service uses to key its primed replies and its recorded requests.
// kCodes feeds the login-number chooser's list.
const QString kInvite = QStringLiteral("tuMemberInvite.tuhtml");
const QString kRecommender = QStringLiteral("tuMemberRecommenderGet.tuhtml");
const QString kCodes = QStringLiteral("tuLoginCodeList.tuhtml");
// Exact HUD texts for the local checks, compared whole, so any change in wording or punctuation
// fails the comparison.
const QString kFormatError = QStringLiteral("密码的长度必须在6-20之间");
const QString kLoginMismatch = QStringLiteral("登录密码两次输入不一致，请重新输入");
const QString kSafeMismatch = QStringLiteral("安全密码两次输入不一致，请重新输入");
} // namespace

// Qt Test runs every private slot in turn on one instance. init and cleanup rebuild the World
// around each slot, so no slot sees another slot's screens or replies.
class InviteFriendTest : public QObject
{
    Q_OBJECT
private:
    // The World is owned here and dropped in cleanup. The two QPointers read null instead of
    // dangling once their controllers are deleted.
    std::unique_ptr<World> m_world;
    QPointer<ViewController> m_root;
    QPointer<InviteFriendVC> m_screen;

    InviteFriendView *form() const { return m_screen->inviteView(); }
    TextField *field(IFTextfield *row) const { return row->contentTextField(); }
    bool sendEnabled() const { return form()->sendButton()->isEnabled(); }

    // Fills every row the member types; the login number as the chooser would write it.
    void fill(const QString &login, const QString &login2, const QString &safe, const QString &safe2,
              const QString &phoneDigits = QStringLiteral("13812345678"))
    {
        // The login number is written straight onto the row, the way the chooser writes it,
        // instead of being typed. The request then carries it as loginCode.
        form()->loginNumberTextfield()->setTextValue(QStringLiteral("A20168"));
        typeInto(field(form()->loginPwdTextfield()), login);
        typeInto(field(form()->conformLoginPwdTextfield()), login2);
        typeInto(field(form()->safePwdTextfield()), safe);
        typeInto(field(form()->conformSafePwdTextfield()), safe2);
        typeInto(field(form()->phoneTextfield()), phoneDigits);
        field(form()->phoneTextfield())->clearFocus(); // its editing ends: the rule runs
    }
    void send() { QTest::mouseClick(form()->sendButton(), Qt::LeftButton); }

    // Returns an empty RecordedRequest when there is not exactly one showing alert, when it has no
    // button 1, or when no request arrives. The caller's field comparisons then fail instead of
    // this helper aborting the slot.
    RecordedRequest sendAndConfirm()
    {
        send();
        if (!tapAlertButton(1))
            return {};
        // Waits for the request that the confirmation starts, since the tap returns before the
        // transfer is made.
        if (!m_world->service->waitForRequests(1))
            return {};
        return m_world->service->requestsTo(kInvite).value(0);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    // Every slot starts with the invitation screen on top of a two-controller stack. Slots that
    // need another stack shape tear this World down and build their own.
    void init()
    {
        m_world = std::make_unique<World>();
        m_root = new ViewController;
        m_world->showInStack(m_root);
        m_screen = m_world->push(new InviteFriendVC);
    }
    void cleanup() { m_world.reset(); }

    // The recommender row shows the logged-in member's name and login code, each wrapped in
    // Unicode isolate marks (U+2068 … U+2069). Send starts disabled, the password rows mask input,
    // and the phone row uses the number pad.
    void opensWithTheMemberAsRecommender()
    {
        QCOMPARE(form()->recommendedTextfield()->textValue(), QStringLiteral("\u2068小明\u2069(\u2068A10086\u2069)"));
        QCOMPARE(m_screen->theRecommendMemberId(), QStringLiteral("10086"));
        QCOMPARE(m_screen->theRecommendLoginCode(), QStringLiteral("A10086"));
        QVERIFY(!sendEnabled());
        QVERIFY(field(form()->loginPwdTextfield())->isSecureTextEntry());
        QVERIFY(!field(form()->phoneTextfield())->isSecureTextEntry());
        QCOMPARE(field(form()->phoneTextfield())->keyboardType(), TextField::KeyboardType::NumberPad);
    }

    // The personal page pushes a new InviteFriendVC rather than reusing the one init placed on the
    // stack.
    void theBannerOfThePersonalPageOpensTheInvitation()
    {
        auto *personal = new PersonalInformationVC;
        m_world->stack->pushViewController(personal, false);
        personal->inviteFriend();
        QVERIFY(m_world->top<InviteFriendVC>());
        QVERIFY(m_world->top<InviteFriendVC>() != m_screen);
    }

    void chooserRowsOpenTheirScreensWithoutAKeyboard_data()
    {
        QTest::addColumn<bool>("recommender");
        QTest::newRow("recommender") << true;
        QTest::newRow("login number") << false;
    }
    // A chooser row takes a tap over its field without giving that field focus, so no keyboard
    // appears; its own screen is pushed instead. The recommender screen receives the current
    // recommender's login code.
    void chooserRowsOpenTheirScreensWithoutAKeyboard()
    {
        QFETCH(bool, recommender);
        IFTextfield *row = recommender ? form()->recommendedTextfield() : form()->loginNumberTextfield();
        QVERIFY(row->arrowView());
        // Right of the title, over the field itself.
        tapThroughWindow(row, field(row)->geometry().center());
        QVERIFY(!field(row)->hasFocus());
        if (recommender) {
            auto *next = m_world->top<ChangeRecommanderVC>();
            QVERIFY(next);
            QCOMPARE(next->theLoginCode(), QStringLiteral("A10086"));
        } else {
            QVERIFY(m_world->top<LoginNumberListVC>());
        }
    }

    // The phone row has neither an arrow nor a cover button, so a tap edits it in place. Typing
    // twelve digits keeps the first eleven and groups them 3-4-4: "138123456789" is shown as
    // "138-1234-5678".
    void thePhoneRowGroupsAndTakesNoTap()
    {
        IFTextfield *phone = form()->phoneTextfield();
        QVERIFY(!phone->arrowView());
        QVERIFY(!phone->coverButton());
        typeInto(field(phone), QStringLiteral("138123456789"));
        QCOMPARE(phone->textValue(), QStringLiteral("138-1234-5678"));
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
    }

    // Each row pastes over a selected "139". Spaces are dropped and the digits are grouped. Any
    // other character, a dash included, or more than eleven digits refuses the whole paste and
    // leaves "139" unchanged.
    void pastesIntoThePhoneRow_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("spaces dropped") << "138 1234 5678" << "138-1234-5678";
        QTest::newRow("a dash refuses all") << "138-1234-5678" << "139";
        QTest::newRow("a plus refuses all") << "+8613812345678" << "139";
        QTest::newRow("letters refuse all") << "138abcd" << "139";
        QTest::newRow("twelve digits refused") << "138123456789" << "139";
    }
    void pastesIntoThePhoneRow()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        TextField *phone = field(form()->phoneTextfield());
        typeInto(phone, QStringLiteral("139"));
        // Selecting everything first makes an accepted paste replace the "139", so the shown text
        // reflects only the pasted value.
        phone->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(phone->text(), shown);
    }

    void localChecksInOrder_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("login2");
        QTest::addColumn<QString>("safe");
        QTest::addColumn<QString>("safe2");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("error"); // an error HUD rather than a toast
        const QString ok = QStringLiteral("abc123");
        // The "safe 5 long" row pairs a short safe password with a mismatched login confirmation
        // and still gets the format error. So both passwords' format is checked before either
        // mismatch, and "both mismatched" shows that the login mismatch comes before the safe one.
        QTest::newRow("login 5 long") << "abc12" << "x" << ok << ok << kFormatError << true;
        QTest::newRow("login 21 long") << QString(21, QLatin1Char('a')) << "x" << ok << ok << kFormatError << true;
        QTest::newRow("login with a blank") << "abc 123" << "abc 123" << ok << ok << kFormatError << true;
        QTest::newRow("login with Chinese") << QStringLiteral("abc密码12") << "y" << ok << ok << kFormatError << true;
        QTest::newRow("safe 5 long") << ok << "x" << "12345" << "y" << kFormatError << true;
        QTest::newRow("both mismatched") << ok << "abc124" << "123456" << "123457" << kLoginMismatch << false;
        QTest::newRow("safe mismatched") << ok << ok << "123456" << "123457" << kSafeMismatch << false;
    }
    // Send is already enabled once every row has text; the rules run only on the tap. A failed
    // check shows exactly one HUD for three seconds and opens no alert. It sends nothing and
    // leaves the typed password and the button as they were.
    void localChecksInOrder()
    {
        QFETCH(QString, login);
        QFETCH(QString, login2);
        QFETCH(QString, safe);
        QFETCH(QString, safe2);
        QFETCH(QString, shown);
        QFETCH(bool, error);
        fill(login, login2, safe, safe2);
        QVERIFY(sendEnabled());
        send();
        QCOMPARE(shownHudTexts(), QStringList{shown});
        ProgressHUD *hud = shownHudWithText(shown);
        // A format error uses a HUD mode other than text, while a mismatch is a text-only toast.
        QCOMPARE(hud->mode() == ProgressHUD::Mode::Text, !error);
        QCOMPARE(hudSeconds(shown), 3);
        QVERIFY(shownAlerts().isEmpty());
        // Letting every transfer finish first makes the zero request count mean nothing was sent,
        // not merely that nothing has arrived yet.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(), 0);
        QCOMPARE(field(form()->loginPwdTextfield())->text(), login);
        QVERIFY(sendEnabled());
    }

    // Button 0 of the confirmation alert dismisses it with no request, and the invitation screen
    // stays on top.
    void cancelSendsNothing()
    {
        fill(QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("654321"), QStringLiteral("654321"));
        send();
        QCOMPARE(shownAlerts().size(), 1);
        QCOMPARE(shownAlerts().first()->detailText(),
                 QStringLiteral("您好，请仔细检查注册信息，确保真实准确有效，恶意注册将予以封号!"));
        QVERIFY(tapAlertButton(0));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(), 0);
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
    }

    void theFormAsTheServiceReceivesIt()
    {
        m_world->reply(kInvite, success(QStringLiteral("邀请成功")));
        fill(QStringLiteral("Abc!23"), QStringLiteral("Abc!23"), QStringLiteral("654321"), QStringLiteral("654321"));
        const RecordedRequest request = sendAndConfirm();
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160219"));
        QCOMPARE(request.field(QStringLiteral("p1")), QStringLiteral("10086"));
        QCOMPARE(request.field(QStringLiteral("loginCode")), QStringLiteral("A20168"));
        QCOMPARE(request.field(QStringLiteral("loginPassword")), md5(QStringLiteral("Abc!23")));
        QCOMPARE(request.field(QStringLiteral("payPassword")), md5(QStringLiteral("654321")));
        QVERIFY(request.field(QStringLiteral("payPassword")) != md5(md5(QStringLiteral("654321"))));
        QCOMPARE(request.field(QStringLiteral("phoneNumber")), QStringLiteral("13812345678"));
        for (const QString &numbered : {QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4")})
            QVERIFY(!request.hasField(numbered));
        QTRY_VERIFY(m_world->top<InviteSuccessVC>());
    }

    // A phone shorter than eleven digits passes the local checks and is sent exactly as typed.
    void aShortPhoneIsSentAsTyped()
    {
        fill(QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("654321"), QStringLiteral("654321"),
             QStringLiteral("138"));
        QCOMPARE(sendAndConfirm().field(QStringLiteral("phoneNumber")), QStringLiteral("138"));
    }

    // Builds the invitation parameters without any screen. Fields left unset on InviteFriendForm,
    // here the pay password and login code, are absent from the parameters, while a set password
    // is hashed.
    void aMissingPasswordIsLeftOutRatherThanHashed()
    {
        InviteFriendForm form;
        form.recommedMemberId = QStringLiteral("1");
        form.loginPwd = QStringLiteral("abc123");
        const MemberInviteAPI api(form);
        const KXParameters parameters = api.requestParameters();
        QCOMPARE(std::get<QString>(parameters.value(QStringLiteral("loginPassword"))), md5(QStringLiteral("abc123")));
        QVERIFY(!parameters.contains(QStringLiteral("payPassword")));
        QVERIFY(!parameters.contains(QStringLiteral("loginCode")));
    }

    // A refusal shows the server's text for one second. It leaves the screen on top with the
    // grouped phone and the enabled send button intact, so the member can retry.
    void aRefusedInvitationKeepsTheForm()
    {
        m_world->reply(kInvite, failure(QStringLiteral("该登录编号已被使用")));
        fill(QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("654321"), QStringLiteral("654321"));
        sendAndConfirm();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("该登录编号已被使用")));
        QCOMPARE(hudSeconds(QStringLiteral("该登录编号已被使用")), 1);
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(form()->phoneTextfield()->textValue(), QStringLiteral("138-1234-5678"));
        QVERIFY(sendEnabled());
    }

    void aLoginNumberChosenLastWaitsForTheNextEdit()
    {
        m_world->reply(kCodes, loginCodes({QStringLiteral("A20168"), QStringLiteral("A20188")}));
        fill(QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("654321"), QStringLiteral("654321"));
        // Clearing the login number alone does not re-run the enable rule. Focusing and then
        // unfocusing a password row ends an edit, and that edit disables send.
        form()->loginNumberTextfield()->setTextValue(QString());
        field(form()->loginPwdTextfield())->setFocus();
        field(form()->loginPwdTextfield())->clearFocus();
        QVERIFY(!sendEnabled());

        tapThroughWindow(form()->loginNumberTextfield());
        auto *chooser = m_world->top<LoginNumberListVC>();
        QVERIFY(chooser);
        // The chooser fills its list from the primed kCodes reply, so the test waits for both
        // codes before tapping row 1 ("A20188").
        QTRY_COMPARE(chooser->dataSource().size(), 2);
        QVERIFY(tapRow(chooser->loginNumberListTableView(), 1));
        QTest::mouseClick(chooser->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(form()->loginNumberTextfield()->textValue(), QStringLiteral("A20188"));
        // Choosing a number from the chooser shows it on the row but leaves send disabled. Only
        // the next editing event on the form, here focusing the safe password row, runs the rule
        // and enables it.
        QVERIFY(!sendEnabled());
        field(form()->safePwdTextfield())->setFocus();
        QVERIFY(sendEnabled());
    }

    void theSuccessPageHasNoWayBackButItsButton()
    {
        // The tab stacks' own controller puts a back item on every pushed screen.
        m_world.reset();
        m_world = std::make_unique<World>();
        m_root = new ViewController;
        // The stack is built by hand with BaseNavigationController instead of showInStack, so the
        // success page gets the back item that this controller adds.
        auto *stack = new BaseNavigationController(m_root);
        m_world->stack = stack;
        m_world->window = new Window;
        m_world->window->setRootViewController(stack);
        m_world->window->makeKeyAndVisible();
        m_screen = new InviteFriendVC;
        stack->pushViewController(m_screen, false);
        m_world->reply(kInvite, success());
        // Loading the view now creates the form rows before fill reaches them.
        m_screen->loadViewIfNeeded();
        fill(QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("654321"), QStringLiteral("654321"));
        sendAndConfirm();
        QTRY_VERIFY(m_world->top<InviteSuccessVC>());
        auto *page = m_world->top<InviteSuccessVC>();
        // After a success the stack holds root, invitation and success page, so the invitation
        // screen is not replaced.
        QCOMPARE(stack->viewControllers().size(), 3);

        BarButtonItem *left = page->navigationItem()->leftBarButtonItem();
        QVERIFY(left);
        auto *leftButton = qobject_cast<QPushButton *>(left->widget());
        QVERIFY(leftButton);
        QCOMPARE(leftButton->text(), QString());
        // The left item is a blank button that leaves the page where it is. The short wait gives
        // any pop time to happen before the top controller is checked.
        QTest::mouseClick(leftButton, Qt::LeftButton);
        QTest::qWait(30);
        QCOMPARE(stack->topViewController(), page);

        QCOMPARE(page->backButton()->text(), QStringLiteral("回到首页"));
        // The page's own button pops the invitation and the success page together and returns to
        // the root.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QTRY_COMPARE(stack->viewControllers().size(), 1);
        QCOMPARE(stack->topViewController(), m_root.data());
    }
};

REGISTER_TEST(InviteFriendTest);
#include "InviteFriendTest.moc"
