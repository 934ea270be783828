/*
 * Tests the invitation form's recommender look-up screen and the login-number chooser. init pushes
 * an InviteFriendVC over a plain root screen; tapping its recommender row opens
 * ChangeRecommanderVC, whose successful look-up writes the member back into the form and pops. The
 * chooser is pushed directly with a callback that collects chosen codes; it loads the code list
 * when its view loads and again on a pull-down refresh. Replies delayed by a few milliseconds let
 * tests tap and confirm while a refresh is still running. Recommender errors stay on screen for 3
 * s, chooser messages for 1 s.
 */
#include "InviteFixture.h"
#include "TestRegistry.h"

#include "security/AccentButton.h"
#include "security/ChangeRecommanderVC.h"
#include "security/IFTextfield.h"
#include "security/InviteFriendVC.h"
#include "security/InviteFriendView.h"
#include "security/LoginNumberCell.h"
#include "security/LoginNumberListVC.h"

using namespace SecurityFixture;
using namespace InviteFixture;

namespace {
// Endpoint names, used both to stage replies and to look up recorded requests.
const QString kRecommenderAndLoginNumberRecommender = QStringLiteral("tuMemberRecommenderGet.tuhtml");
const QString kRecommenderAndLoginNumberCodes = QStringLiteral("tuLoginCodeList.tuhtml");
const QString kRecommenderAndLoginNumberInvite = QStringLiteral("tuMemberInvite.tuhtml");
// The toast shown when confirming with no row marked.
const QString kNoMark = QStringLiteral("请您选择一个登录编号");

// A successful look-up with a complete recommender; the tests check that memberId, realName,
// theName and loginCode each reach the form.
QJsonObject found()
{
    QJsonObject reply = success(QStringLiteral("查询成功"));
    reply.insert(QStringLiteral("recommender"),
                 QJsonObject{{QStringLiteral("memberId"), QStringLiteral("10000")},
                             {QStringLiteral("realName"), QStringLiteral("李大伟")},
                             {QStringLiteral("theName"), QStringLiteral("大伟")},
                             {QStringLiteral("loginCode"), QStringLiteral("A10000")}});
    return reply;
}
} // namespace

class RecommenderAndLoginNumberTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    QPointer<InviteFriendVC> m_form;

    // The form row that opens the look-up screen and shows the current recommender.
    IFTextfield *recommenderRow() const { return m_form->inviteView()->recommendedTextfield(); }

    ChangeRecommanderVC *openRecommender()
    {
        // Tapping through the window applies real hit-testing; the result is null if no
        // ChangeRecommanderVC ends up on top, and only then is the view left unloaded.
        tapThroughWindow(recommenderRow());
        auto *screen = m_world->top<ChangeRecommanderVC>();
        if (screen)
            screen->loadViewIfNeeded();
        return screen;
    }

    LoginNumberListVC *openChooser(QStringList *handedBack)
    {
        // The callback appends each code that is handed back, so a test can tell one delivery from
        // two.
        auto *chooser = new LoginNumberListVC([handedBack](const QString &code) { *handedBack << code; });
        m_world->stack->pushViewController(chooser, false);
        chooser->loadViewIfNeeded();
        return chooser;
    }

    // Taps the chooser's save button.
    void confirm(LoginNumberListVC *chooser) { QTest::mouseClick(chooser->saveButton(), Qt::LeftButton); }

    QList<bool> marks(LoginNumberListVC *chooser) const
    {
        QList<bool> shown;
        // Reads each visible cell's mark in display order; every visible cell is taken to be a
        // LoginNumberCell.
        for (TableViewCell *cell : chooser->loginNumberListTableView()->visibleCells())
            shown << qobject_cast<LoginNumberCell *>(cell)->isMarked();
        return shown;
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        m_world->showInStack(new ViewController);
        m_form = new InviteFriendVC;
        m_world->stack->pushViewController(m_form, false);
        m_form->loadViewIfNeeded();
    }
    void cleanup() { m_world.reset(); }

    // ---- recommender ----

    void theLookUpOpensFilledAndWaitsForAnEdit()
    {
        ChangeRecommanderVC *screen = openRecommender();
        QVERIFY(screen);
        // The field opens holding the current recommender's login code and takes the focus.
        QCOMPARE(screen->theTextField()->text(), QStringLiteral("A10086"));
        QVERIFY(screen->theTextField()->hasFocus());
        // The field took the focus before the button listened: still disabled.
        QVERIFY(!screen->theConfirmButton()->isEnabled());
        screen->theTextField()->selectAll();
        QTest::keyClick(screen->theTextField(), Qt::Key_Backspace);
        // Emptying the field leaves confirm disabled; a single character enables it.
        QVERIFY(!screen->theConfirmButton()->isEnabled());
        QTest::keyClicks(screen->theTextField(), QStringLiteral("A"));
        QVERIFY(screen->theConfirmButton()->isEnabled());
    }

    void aFoundMemberBecomesTheRecommenderOnce()
    {
        m_world->reply(kRecommenderAndLoginNumberRecommender, found());
        m_world->reply(kRecommenderAndLoginNumberInvite, success());
        QPointer<ChangeRecommanderVC> screen = openRecommender(); // popped and deleted on success
        screen->theTextField()->selectAll();
        // selectAll first, so the typed number replaces the prefilled code instead of being
        // appended.
        QTest::keyClicks(screen->theTextField(), QStringLiteral("13900001111"));
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        QVERIFY(m_world->service->waitForRequests(1));
        const RecordedRequest request = m_world->service->requestsTo(kRecommenderAndLoginNumberRecommender).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160219"));
        // p1 carries the typed text exactly.
        QCOMPARE(request.field(QStringLiteral("p1")), QStringLiteral("13900001111"));
        QTRY_COMPARE(m_world->stack->topViewController(), m_form.data());
        // The screen is either gone or has dropped its callback, so the found member is delivered
        // only once.
        QVERIFY(!screen || !screen->hasValueBlock());

        // The row shows theName(loginCode) with bidi isolates, while the form keeps memberId,
        // realName and loginCode separately.
        QCOMPARE(recommenderRow()->textValue(), QStringLiteral("\u2068大伟\u2069(\u2068A10000\u2069)"));
        QCOMPARE(m_form->theRecommendMemberId(), QStringLiteral("10000"));
        QCOMPARE(m_form->theRecommendRealName(), QStringLiteral("李大伟"));
        QCOMPARE(m_form->theRecommendLoginCode(), QStringLiteral("A10000"));

        ChangeRecommanderVC *again = openRecommender();
        // Reopening prefills the new recommender's login code.
        QCOMPARE(again->theTextField()->text(), QStringLiteral("A10000"));
        m_world->stack->popViewControllerAnimated(false);

        // The invitation now names the found member.
        InviteFriendView *form = m_form->inviteView();
        // Fills every other field the invitation needs; clearing the phone field's focus ends
        // editing before the send button is tapped.
        form->loginNumberTextfield()->setTextValue(QStringLiteral("A20168"));
        for (IFTextfield *row : {form->loginPwdTextfield(), form->conformLoginPwdTextfield(), form->safePwdTextfield(),
                                 form->conformSafePwdTextfield()})
            typeInto(row->contentTextField(), QStringLiteral("abc123"));
        typeInto(form->phoneTextfield()->contentTextField(), QStringLiteral("13812345678"));
        form->phoneTextfield()->contentTextField()->clearFocus();
        QTest::mouseClick(form->sendButton(), Qt::LeftButton);
        // The send asks for confirmation in an alert; button 1 goes ahead.
        QVERIFY(tapAlertButton(1));
        QVERIFY(m_world->service->waitForRequests(2));
        QCOMPARE(m_world->service->requestsTo(kRecommenderAndLoginNumberInvite).value(0).field(QStringLiteral("p1")), QStringLiteral("10000"));
    }

    void aFailedLookUpChangesNothing_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("shown");
        // A refusal shows the service's message, while a success with no recommender, a
        // recommender given as text, or one without memberId all show a data error.
        QTest::newRow("refused") << failure(QStringLiteral("推荐人不存在")) << QStringLiteral("推荐人不存在");
        QTest::newRow("success without the member") << success(QStringLiteral("查询成功"))
                                                    << QStringLiteral("数据错误");
        QJsonObject wrongKind = success();
        wrongKind.insert(QStringLiteral("recommender"), QStringLiteral("A10000"));
        QTest::newRow("the member as text") << wrongKind << QStringLiteral("数据错误");
        QJsonObject noId = success();
        noId.insert(QStringLiteral("recommender"), QJsonObject{{QStringLiteral("theName"), QStringLiteral("大伟")}});
        QTest::newRow("the member without its id") << noId << QStringLiteral("数据错误");
    }
    void aFailedLookUpChangesNothing()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, shown);
        m_world->reply(kRecommenderAndLoginNumberRecommender, reply);
        ChangeRecommanderVC *screen = openRecommender();
        // No selectAll here, so the "0" is appended to the prefilled A10086.
        QTest::keyClicks(screen->theTextField(), QStringLiteral("0"));
        QTest::mouseClick(screen->theConfirmButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(shown));
        // The look-up screen stays on top with its callback, its text is kept, and the form still
        // shows the old recommender.
        QCOMPARE(hudSeconds(shown), 3);
        QCOMPARE(m_world->stack->topViewController(), screen);
        QVERIFY(screen->hasValueBlock());
        QCOMPARE(screen->theTextField()->text(), QStringLiteral("A100860"));
        QCOMPARE(recommenderRow()->textValue(), QStringLiteral("\u2068小明\u2069(\u2068A10086\u2069)"));
        QCOMPARE(m_form->theRecommendMemberId(), QStringLiteral("10086"));
    }

    void goingBackChangesNothing()
    {
        ChangeRecommanderVC *screen = openRecommender();
        // Popping without confirming sends no request and leaves the form as it was.
        QTest::keyClicks(screen->theTextField(), QStringLiteral("9"));
        m_world->stack->popViewControllerAnimated(false);
        QCOMPARE(recommenderRow()->textValue(), QStringLiteral("\u2068小明\u2069(\u2068A10086\u2069)"));
        QCOMPARE(m_world->service->requestCount(), 0);
    }

    // ---- login numbers ----

    void confirmWithoutAMarkOnlyToasts()
    {
        m_world->reply(kRecommenderAndLoginNumberCodes, loginCodes({QStringLiteral("A20168"), QStringLiteral("A20188")}));
        QStringList handedBack;
        LoginNumberListVC *chooser = openChooser(&handedBack);
        // The loading HUD appears at once when the list is requested and is removed when the reply
        // arrives.
        QVERIFY(shownHudWithText(QStringLiteral("加载中...")));
        QTRY_COMPARE(chooser->dataSource().size(), 2);
        QVERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        const RecordedRequest request = m_world->service->requestsTo(kRecommenderAndLoginNumberCodes).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160120"));
        confirm(chooser);
        QVERIFY(shownHudWithText(kNoMark));
        // The no-mark toast stays for 1 s, and the chooser stays on top.
        QCOMPARE(hudSeconds(kNoMark), 1);
        QCOMPARE(m_world->stack->topViewController(), chooser);
        QVERIFY(handedBack.isEmpty());
    }

    void theMarkedCodeGoesBackOnce()
    {
        m_world->reply(kRecommenderAndLoginNumberCodes, loginCodes({QStringLiteral("A20168"), QStringLiteral("A20188"), QStringLiteral("A20256")}));
        QStringList handedBack;
        LoginNumberListVC *chooser = openChooser(&handedBack);
        QTRY_COMPARE(chooser->dataSource().size(), 3);
        // Marking is single: tapping row 0 and then row 2 leaves only row 2 marked, and the
        // table's own selection is cleared after each tap.
        QVERIFY(tapRow(chooser->loginNumberListTableView(), 0));
        QVERIFY(tapRow(chooser->loginNumberListTableView(), 2));
        QCOMPARE(marks(chooser), (QList<bool>{false, false, true}));
        QVERIFY(!chooser->loginNumberListTableView()->indexPathForSelectedRow());
        confirm(chooser);
        // Confirm hands back the marked code once, clears the callback and pops the chooser.
        QCOMPARE(handedBack, QStringList{QStringLiteral("A20256")});
        QVERIFY(!chooser->hasValueBlock());
        QTRY_VERIFY(m_world->stack->topViewController() != chooser);
    }

    void aPullDownClearsTheMarkAtOnce()
    {
        m_world->reply(kRecommenderAndLoginNumberCodes, loginCodes({QStringLiteral("A20168"), QStringLiteral("A20188")}));
        QStringList handedBack;
        LoginNumberListVC *chooser = openChooser(&handedBack);
        QTRY_COMPARE(chooser->dataSource().size(), 2);
        QVERIFY(tapRow(chooser->loginNumberListTableView(), 1));
        // The new reply is delayed 300 ms, so the refresh is still running when confirm is tapped.
        m_world->reply(kRecommenderAndLoginNumberCodes, loginCodes({QStringLiteral("B1"), QStringLiteral("B2")}), 300);
        chooser->loginNumberListTableView()->refreshHeader()->beginRefreshing();
        // beginRefreshing drops the mark at once, before any new data arrives.
        QCOMPARE(chooser->selectedIndex(), -1);
        confirm(chooser);
        QVERIFY(shownHudWithText(kNoMark));
        QVERIFY(handedBack.isEmpty());
        QCOMPARE(m_world->stack->topViewController(), chooser);
    }

    void aMarkMadeDuringTheReloadGoesWithTheOldBatch()
    {
        m_world->reply(kRecommenderAndLoginNumberCodes, loginCodes({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
        QStringList handedBack;
        LoginNumberListVC *chooser = openChooser(&handedBack);
        QTRY_COMPARE(chooser->dataSource().size(), 3);
        // Delayed 200 ms, so row 2 can be marked while the refresh is in flight.
        m_world->reply(kRecommenderAndLoginNumberCodes, loginCodes({QStringLiteral("B1")}), 200);
        RefreshHeader *header = chooser->loginNumberListTableView()->refreshHeader();
        header->beginRefreshing();
        QVERIFY(tapRow(chooser->loginNumberListTableView(), 2));
        QCOMPARE(chooser->selectedIndex(), 2);
        // When the new batch arrives the mark resets to −1, so an index chosen in the old batch is
        // never applied to the new one.
        QTRY_COMPARE(chooser->dataSource(), QStringList{QStringLiteral("B1")});
        QVERIFY(!header->isRefreshing());
        QCOMPARE(chooser->selectedIndex(), -1);
        confirm(chooser);
        QVERIFY(shownHudWithText(kNoMark));
        QVERIFY(handedBack.isEmpty());
    }

    void repliesThatKeepTheBatch_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("shown"); // an error HUD, or null
        // An empty list, a missing list, a list given as text and a refusal all keep the old A1,
        // A2 batch; only the last two show a HUD.
        QTest::newRow("empty list") << loginCodes({}) << QString();
        QTest::newRow("no list") << success() << QString();
        QJsonObject text = success();
        text.insert(QStringLiteral("loginCodeList"), QStringLiteral("A1,A2"));
        QTest::newRow("a text for the list") << text << QStringLiteral("数据错误");
        QTest::newRow("refused") << failure(QStringLiteral("编号已用完")) << QStringLiteral("编号已用完");
    }
    void repliesThatKeepTheBatch()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, shown);
        m_world->reply(kRecommenderAndLoginNumberCodes, loginCodes({QStringLiteral("A1"), QStringLiteral("A2")}));
        QStringList handedBack;
        LoginNumberListVC *chooser = openChooser(&handedBack);
        QTRY_COMPARE(chooser->dataSource().size(), 2);
        QVERIFY(tapRow(chooser->loginNumberListTableView(), 1));
        // A 100 ms delay keeps isRefreshing observable before the reply ends it.
        m_world->reply(kRecommenderAndLoginNumberCodes, reply, 100);
        RefreshHeader *header = chooser->loginNumberListTableView()->refreshHeader();
        header->beginRefreshing();
        QVERIFY(header->isRefreshing());
        QTRY_VERIFY(!header->isRefreshing());
        QCOMPARE(chooser->dataSource(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        QCOMPARE(chooser->loginNumberListTableView()->numberOfRows(), 2);
        if (!shown.isNull()) {
            QVERIFY(shownHudWithText(shown));
            QCOMPARE(hudSeconds(shown), 1);
        }
        confirm(chooser);
        // The mark made before the refresh was dropped by beginRefreshing, so nothing is handed
        // back even though the old rows remain.
        QVERIFY(handedBack.isEmpty());
    }

    void codesThatAreNotTexts()
    {
        // Numbers become their decimal text, objects are dropped, and the remaining entries keep
        // their order.
        QJsonObject reply = success();
        reply.insert(QStringLiteral("loginCodeList"),
                     QJsonArray{QStringLiteral("A1"), 20168, QJsonObject{{QStringLiteral("code"), QStringLiteral("X")}},
                                QStringLiteral("A2")});
        m_world->reply(kRecommenderAndLoginNumberCodes, reply);
        QStringList handedBack;
        LoginNumberListVC *chooser = openChooser(&handedBack);
        QTRY_COMPARE(chooser->dataSource(),
                     (QStringList{QStringLiteral("A1"), QStringLiteral("20168"), QStringLiteral("A2")}));
        auto *cell = qobject_cast<LoginNumberCell *>(
            chooser->loginNumberListTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0)));
        QCOMPARE(cell->loginNumberLabel()->text(), QStringLiteral("20168"));
    }

    void aFailedFirstLoadLeavesAnEmptyList()
    {
        // A failed first load shows the message for 1 s and leaves the table with no rows.
        m_world->reply(kRecommenderAndLoginNumberCodes, failure(QStringLiteral("网络繁忙")));
        QStringList handedBack;
        LoginNumberListVC *chooser = openChooser(&handedBack);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("网络繁忙")));
        QCOMPARE(hudSeconds(QStringLiteral("网络繁忙")), 1);
        QCOMPARE(chooser->loginNumberListTableView()->numberOfRows(), 0);
        // Waits up to 2.5 s for the error HUD to go, so the no-mark toast that follows can be told
        // apart from it.
        QTRY_VERIFY_WITH_TIMEOUT(!shownHudWithText(QStringLiteral("网络繁忙")), 2500);
        confirm(chooser);
        QVERIFY(shownHudWithText(kNoMark));
    }
};

// Adds the class to the test registry; the moc include supplies the Q_OBJECT code for a class
// declared in a .cpp file.
REGISTER_TEST(RecommenderAndLoginNumberTest);
#include "RecommenderAndLoginNumberTest.moc"
