/*
 * Tests that drive HomePayHandler (share) and HomeGainHandler (harvest) the way a user would. Each
 * test starts a handler with callbacks that record into an Outcome, types an amount into the
 * amount sheet's tool bar and confirms it, then types the password into the pass sheet. It then
 * fires the wait timer that holds the request back. A Stage supplies the fake service, which
 * scripts a reply per path and records each request. The tests check which sheet shows, the
 * keyboard's tap-outside setting, the request's form fields, and how the reply changes the shared
 * MemberManager member. cleanup resets the session after every test function.
 */
#include "ApplicationTestSupport.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/Timer.h"
#include "ui/BottomPassManager.h"
#include "ui/PassToolBar.h"
#include "wallet/BottomGainManager.h"
#include "wallet/BottomPayManager.h"
#include "wallet/GainToolBar.h"
#include "wallet/HomeGainHandler.h"
#include "wallet/HomePayHandler.h"
#include "wallet/PayToolBar.h"
#include "wallet/WalletSelectCell.h"
#include "wallet/WalletSelectView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>

using namespace ApplicationTestSupport;
using HomeTestSupport::failure;
using HomeTestSupport::json;
using HomeTestSupport::logIn;
using HomeTestSupport::success;

namespace {

// Request paths the fake service answers: the share request here, and harvests from the P and G
// wallet on the next two lines, as harvestRequestFollowsTheWallet pairs them with the wallet
// chosen.
const QString kPayoutPath = QStringLiteral("tuWalletPayoutGAdd.tuhtml");
const QString kHarvestPPath = QStringLiteral("tuWalletHarvestPAdd.tuhtml");
const QString kHarvestGPath = QStringLiteral("tuWalletHarvestGAdd.tuhtml");
const QString kPassword = QStringLiteral("123456");
// The p2 value every share or harvest request is expected to carry once kPassword has been typed
// into the pass sheet.
const QString kPasswordDigest = QStringLiteral("E1DB6F0379E148A24BE84916D1457BD0");

// What a handler reported.
struct Outcome
{
    // Number of times the begin callback ran; every test that gets as far as the password expects
    // exactly 1.
    int begins = 0;
    // Texts in the order the callbacks passed them, so comparing with a one-element list also
    // proves there was only one call.
    QStringList successes;
    QStringList failures;
};

// Only declared: the two specializations below are the only definitions, so only those two handler
// types can be started here.
template <class Handler>
void start(Handler *handler, Outcome *outcome);

template <>
void start(HomePayHandler *handler, Outcome *outcome)
{
    // The three lambdas are the begin, success and failure callbacks, in that order, and each
    // writes into the caller's Outcome.
    handler->startPayOperationWithBlock([outcome] { ++outcome->begins; },
                                        [outcome](const QString &text) { outcome->successes << text; },
                                        [outcome](const QString &text) { outcome->failures << text; });
}

template <>
void start(HomeGainHandler *handler, Outcome *outcome)
{
    handler->startGainOperationBegin([outcome] { ++outcome->begins; },
                                     [outcome](const QString &text) { outcome->successes << text; },
                                     [outcome](const QString &text) { outcome->failures << text; });
}

// Null when the handler never built its pay sheet, for example when start was refused.
AmountToolBar *amountBar(HomePayHandler *handler)
{
    return handler->thePayManager() ? handler->thePayManager()->theToolBar() : nullptr;
}

AmountToolBar *amountBar(HomeGainHandler *handler)
{
    // The gain sheet's tool bar depends on the wallet currently selected, so call this again after
    // switchWallet.
    return handler->theGainManager() ? handler->theGainManager()->currentGainToolBar() : nullptr;
}

void confirmAmount(AmountToolBar *bar, const QString &amount)
{
    // typeText sends one key press and release per character, so the field's own input handling
    // sees the amount as typed keys.
    typeText(bar->theInputTextField(), amount);
    QTest::mouseClick(bar->theConfirmButton(), Qt::LeftButton);
}

void confirmPassword(BottomPassManager *pass, const QString &password)
{
    typeText(pass->theToolBar()->theInputTextField(), password);
    QTest::mouseClick(pass->theToolBar()->theConfirmButton(), Qt::LeftButton);
}

bool passSheetShown(BottomPassManager *pass)
{
    // Null-safe: a handler that never built its pass sheet counts as not showing it.
    return pass && pass->isShowing();
}

void switchWallet(HomeGainHandler *handler, int row)
{
    BottomGainManager *sheet = handler->theGainManager();
    // The tool bar's button opens the wallet chooser; the row is then tapped in section 0. Row 1
    // selects the G wallet, matching wallet type 1 in harvestStartingWallet.
    QTest::mouseClick(sheet->currentGainToolBar()->theButton(), Qt::LeftButton);
    WalletSelectView *chooser = sheet->currentWalletSelectView();
    QTest::mouseClick(chooser->theTableView()->cellForRowAtIndexPath(IndexPath{0, row}), Qt::LeftButton);
}

// Returns the request's fields as "name=value" strings in request order, minus the session fields
// skey, phoneType, token and memberId. Only the payload is left to compare: interfaceVersion, p1
// and p2 give three strings.
QStringList formOf(const RecordedRequest &request)
{
    QStringList pairs;
    for (const auto &field : request.fields) {
        if (field.first != QLatin1String("skey") && field.first != QLatin1String("phoneType")
            && field.first != QLatin1String("token") && field.first != QLatin1String("memberId"))
            pairs << field.first + QLatin1Char('=') + field.second;
    }
    return pairs;
}

} // namespace

class ApplicationHandlerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function, so a member logged in by one test never carries over into the
    // next.
    void cleanup() { HomeTestSupport::resetSession(); }

    // Share

    void shareAmountsAgainstTickets_data()
    {
        QTest::addColumn<int>("tickets");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("accepted");
        // The rows show the rule: a multiple of 1000 that is at most tickets × 1000, with 0
        // accepted. With 3 tickets, 1000 to 3000 pass; 4000 is too many, and 2500 and 999 are not
        // multiples. "0001000" still reads as 1000. An amount beyond the 32-bit range is refused.
        QTest::newRow("1000 with 3") << 3 << QStringLiteral("1000") << true;
        QTest::newRow("2000 with 3") << 3 << QStringLiteral("2000") << true;
        QTest::newRow("3000 with 3") << 3 << QStringLiteral("3000") << true;
        QTest::newRow("4000 with 3") << 3 << QStringLiteral("4000") << false;
        QTest::newRow("2500 with 3") << 3 << QStringLiteral("2500") << false;
        QTest::newRow("999 with 3") << 3 << QStringLiteral("999") << false;
        QTest::newRow("0 with 3") << 3 << QStringLiteral("0") << true;
        QTest::newRow("0001000 with 1") << 1 << QStringLiteral("0001000") << true;
        QTest::newRow("beyond 32 bits") << 3 << QStringLiteral("99999999999") << false;
    }
    // Confirming always hides the amount sheet. An accepted amount shows the pass sheet and the
    // handler keeps its blocks, with no begin yet. A refused amount reports one failure and drops
    // the blocks.
    void shareAmountsAgainstTickets()
    {
        QFETCH(int, tickets);
        QFETCH(QString, amount);
        QFETCH(bool, accepted);
        Stage stage;
        QVERIFY(stage.ready());
        // Set on first so the final comparison can tell that the handler switched it off; the
        // Stage's destructor resets it to false.
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(true);
        logIn(memberWith(0, 0, 0, tickets));
        HomePayHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        confirmAmount(amountBar(&handler), amount);
        QVERIFY(!handler.thePayManager()->isShowing());
        QCOMPARE(passSheetShown(handler.thePassManager()), accepted);
        QCOMPARE(outcome.failures, accepted ? QStringList() : QStringList{QStringLiteral("请输入正确的分享数额")});
        QCOMPARE(outcome.begins, 0);
        QCOMPARE(handler.hasBlocks(), accepted);
        // The tap-outside setting is off exactly while the password sheet shows.
        QCOMPARE(KeyboardManager::sharedManager().shouldResignOnTouchOutside(), !accepted);
    }

    void shareWithoutTicketsShowsNoSheet_data()
    {
        // A member with zero tickets and no member at all are refused the same way: the failure
        // comes from start itself and no amount sheet is built.
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("no ticket") << true;
        QTest::newRow("no member") << false;
    }
    void shareWithoutTicketsShowsNoSheet()
    {
        QFETCH(bool, loggedIn);
        Stage stage;
        QVERIFY(stage.ready());
        if (loggedIn)
            logIn(memberWith(12500, 3680, 0, 0));
        HomePayHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        QCOMPARE(outcome.failures, QStringList{QStringLiteral("分享券不足")});
        QVERIFY(!handler.thePayManager());
        QVERIFY(!handler.hasBlocks());
        QCOMPARE(outcome.begins, 0);
    }

    // Shows that confirmation checks the member's current ticket count, not the count seen at
    // start.
    void shareReadsTheTicketsAgainAtConfirmation()
    {
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(0, 0, 0, 3));
        HomePayHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        // Lowering the count from 3 to 1 after start makes 2000 exceed 1 × 1000, so the
        // confirmation is refused.
        MemberManager::shareInstance()->member()->tTicket = 1;
        confirmAmount(amountBar(&handler), QStringLiteral("2000"));
        QCOMPARE(outcome.failures, QStringList{QStringLiteral("请输入正确的分享数额")});
    }

    // After the password, begin runs once and tap-outside is back on. A 2000 ms wait timer is
    // armed, and the request goes out only when that timer fires.
    void shareSendsTwoSecondsAfterThePassword()
    {
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(12500, 3680.5, 920.25, 6));
        stage.service()->setJsonReply(kPayoutPath,
                                      json({{"result", "success"}, {"info", "分享申请已提交"}, {"tTicket", 4}}));
        HomePayHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        confirmAmount(amountBar(&handler), QStringLiteral("2000"));
        confirmPassword(handler.thePassManager(), kPassword);
        QCOMPARE(outcome.begins, 1);
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        Timer *wait = handler.theWaitTimer();
        QVERIFY(wait && wait->isValid());
        QCOMPARE(wait->interval(), 2000);
        // Letting every transfer finish first means the zero count proves nothing was sent, not
        // just that nothing had arrived yet.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(stage.service()->requestCount(kPayoutPath), 0);
        // Fires the timer at once instead of waiting out its interval.
        wait->fire();
        QTRY_COMPARE(outcome.successes, QStringList{QStringLiteral("分享申请已提交")});
        QCOMPARE(stage.service()->requestCount(kPayoutPath), 1);
        // p1 is the confirmed amount and p2 the password digest; the version field comes first.
        QCOMPARE(formOf(stage.service()->requestsTo(kPayoutPath).first()),
                 (QStringList{"interfaceVersion=20160202", "p1=2000", "p2=" + kPasswordDigest}));
        // Only the ticket count changed.
        const Member &member = *MemberManager::shareInstance()->member();
        // The reply's tTicket of 4 replaces the count of 6; the three wallet balances keep their
        // login values.
        QCOMPARE(member.tTicket, 4);
        QCOMPARE(member.pWallet, 12500.0);
        QCOMPARE(member.gWallet, 3680.5);
        QCOMPARE(member.mWallet, 920.25);
        QVERIFY(outcome.failures.isEmpty());
        QVERIFY(!handler.hasBlocks());
        QCOMPARE(outcome.begins, 1);
    }

    void shareOfZeroIsSentAsZero()
    {
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(0, 0, 0, 3));
        stage.service()->setJsonReply(kPayoutPath, success({{"tTicket", 3}}));
        HomePayHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        // "000" is accepted as 0 and sent as "0", so p1 carries the parsed number rather than the
        // typed text.
        confirmAmount(amountBar(&handler), QStringLiteral("000"));
        confirmPassword(handler.thePassManager(), kPassword);
        handler.theWaitTimer()->fire();
        QTRY_COMPARE(outcome.successes.size(), 1);
        QCOMPARE(stage.service()->requestsTo(kPayoutPath).first().field(QStringLiteral("p1")), QStringLiteral("0"));
    }

    // Replies

    void repliesOfAShare_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("succeeded");
        QTest::addColumn<QString>("failed");
        QTest::addColumn<int>("tickets");
        // How the share reply sets tTicket. A number or a numeric string replaces the count, and 0
        // is kept as 0. A missing, non-numeric or null value leaves the 6 from login. 1e12 is
        // clamped to 2147483647. A refusal passes its info text to the failure callback. A
        // non-object body and an HTTP 500 each give their own failure text.
        QTest::newRow("new count") << json({{"result", "success"}, {"info", "好"}, {"tTicket", 2}}) << 200
                                   << QStringLiteral("好") << QString() << 2;
        QTest::newRow("count as text") << json({{"result", "success"}, {"info", "好"}, {"tTicket", "5"}}) << 200
                                       << QStringLiteral("好") << QString() << 5;
        QTest::newRow("count zero") << json({{"result", "success"}, {"info", "好"}, {"tTicket", 0}}) << 200
                                    << QStringLiteral("好") << QString() << 0;
        QTest::newRow("no count") << json({{"result", "success"}, {"info", "好"}}) << 200 << QStringLiteral("好")
                                  << QString() << 6;
        QTest::newRow("count no number") << json({{"result", "success"}, {"info", "好"}, {"tTicket", "abc"}})
                                         << 200 << QStringLiteral("好") << QString() << 6;
        QTest::newRow("count null") << json({{"result", "success"}, {"info", "好"}, {"tTicket", QJsonValue()}})
                                    << 200 << QStringLiteral("好") << QString() << 6;
        QTest::newRow("count beyond 32 bits") << json({{"result", "success"}, {"info", "好"}, {"tTicket", 1e12}})
                                              << 200 << QStringLiteral("好") << QString() << 2147483647;
        QTest::newRow("refused") << failure(QStringLiteral("安全密码错误")) << 200 << QString()
                                 << QStringLiteral("安全密码错误") << 6;
        QTest::newRow("no object") << QByteArray("[1,2]") << 200 << QString() << QStringLiteral("数据错误") << 6;
        QTest::newRow("server error") << QByteArray("oops") << 500 << QString() << QStringLiteral("网络错误") << 6;
    }
    // Every reply ends in exactly one callback, and the handler drops its blocks whatever the
    // outcome.
    void repliesOfAShare()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, succeeded);
        QFETCH(QString, failed);
        QFETCH(int, tickets);
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(0, 0, 0, 6));
        stage.service()->setJsonReply(kPayoutPath, reply, status);
        HomePayHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        confirmAmount(amountBar(&handler), QStringLiteral("1000"));
        confirmPassword(handler.thePassManager(), kPassword);
        handler.theWaitTimer()->fire();
        // Waits for the asynchronous reply; a sum of 1 allows one report of either kind, and the
        // next two lines say which.
        QTRY_COMPARE(outcome.successes.size() + outcome.failures.size(), 1);
        QCOMPARE(outcome.successes, succeeded.isNull() ? QStringList() : QStringList{succeeded});
        QCOMPARE(outcome.failures, failed.isNull() ? QStringList() : QStringList{failed});
        QCOMPARE(MemberManager::shareInstance()->member()->tTicket, tickets);
        QVERIFY(!handler.hasBlocks());
    }

    void noNetwork()
    {
        Stage stage;
        QVERIFY(stage.ready());
        // A port nobody listens on.
        QTcpServer closed;
        // Binding port 0 on localhost lets the system pick a free port. Closing it straight after
        // leaves a port where connections are refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // Points the base URL at that closed port, so the harvest request fails at the connection
        // and reports the network failure text.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), QStringLiteral("http://127.0.0.1:%1/").arg(port));
        logIn(memberWith(800, 3000, 0, 6));
        HomeGainHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        confirmAmount(amountBar(&handler), QStringLiteral("500"));
        confirmPassword(handler.thePassManager(), kPassword);
        handler.theWaitTimer()->fire();
        QTRY_COMPARE(outcome.failures, QStringList{QStringLiteral("网络错误")});
        // A failed harvest leaves the P balance at its login value.
        QCOMPARE(MemberManager::shareInstance()->member()->pWallet, 800.0);
    }

    // Harvest

    void harvestStartingWallet_data()
    {
        QTest::addColumn<double>("pWallet");
        QTest::addColumn<double>("gWallet");
        QTest::addColumn<int>("startType"); // -1: refused
        // The rows show the rule: P qualifies from 500 and G from 1000. P is chosen (type 0)
        // whenever it qualifies, G (type 1) only when P does not, and neither qualifying refuses
        // at start. 499.99 and 999.99 sit just under the two limits.
        QTest::newRow("both too low") << 499.99 << 999.99 << -1;
        QTest::newRow("both qualify") << 500.0 << 5000.0 << 0;
        QTest::newRow("only G") << 100.0 << 1000.0 << 1;
        QTest::newRow("only P") << 600.0 << 10.0 << 0;
        QTest::newRow("negative") << -5000.0 << -1.0 << -1;
    }
    void harvestStartingWallet()
    {
        QFETCH(double, pWallet);
        QFETCH(double, gWallet);
        QFETCH(int, startType);
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(pWallet, gWallet));
        HomeGainHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        if (startType < 0) {
            // A refusal at start builds no gain sheet and keeps no blocks.
            QCOMPARE(outcome.failures, QStringList{QStringLiteral("钱包金额不足")});
            QVERIFY(!handler.theGainManager());
            QVERIFY(!handler.hasBlocks());
            return;
        }
        QVERIFY(outcome.failures.isEmpty());
        QVERIFY(handler.theGainManager()->isShowing());
        // The wallet type is unsigned, hence the conversion of the row's value.
        QCOMPARE(handler.theGainManager()->theWalletSelectedType(), uint(startType));
    }

    void harvestAmounts_data()
    {
        QTest::addColumn<double>("pWallet");
        QTest::addColumn<double>("gWallet");
        QTest::addColumn<int>("switchTo"); // -1: stay on the starting wallet
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("accepted");
        // The rows show the rule: P takes multiples of 500 from 500 and G multiples of 100 from
        // 1000, neither above the balance. With P at 1499.50, 1500 is refused; 700 and 2350 are no
        // multiples. With 800 in P, 1200 is refused until G is chosen. A balance of 5e12 allows
        // 2147483500 (4294967 × 500), but 99999999999 is beyond 32 bits.
        const double p = 1499.50;
        QTest::newRow("P 500") << p << 0.0 << -1 << QStringLiteral("500") << true;
        QTest::newRow("P 1000") << p << 0.0 << -1 << QStringLiteral("1000") << true;
        QTest::newRow("P 1500 beyond the whole balance") << p << 0.0 << -1 << QStringLiteral("1500") << false;
        QTest::newRow("P 700 no multiple") << p << 0.0 << -1 << QStringLiteral("700") << false;
        QTest::newRow("P 0 below the minimum") << p << 0.0 << -1 << QStringLiteral("0") << false;
        // Every hundred from 1000 to 2300 against a G balance of 2350.
        for (int amount = 1000; amount <= 2300; amount += 100)
            QTest::addRow("G %d", amount) << 0.0 << 2350.0 << -1 << QString::number(amount) << true;
        QTest::newRow("G 2350 no multiple") << 0.0 << 2350.0 << -1 << QStringLiteral("2350") << false;
        QTest::newRow("G 900 below the minimum") << 0.0 << 2350.0 << -1 << QStringLiteral("900") << false;
        QTest::newRow("P 800: 1200 refused") << 800.0 << 3000.0 << -1 << QStringLiteral("1200") << false;
        QTest::newRow("switched to G: 1200") << 800.0 << 3000.0 << 1 << QStringLiteral("1200") << true;
        QTest::newRow("beyond 32 bits") << 5e12 << 0.0 << -1 << QStringLiteral("99999999999") << false;
        QTest::newRow("balance beyond 32 bits") << 5e12 << 0.0 << -1 << QStringLiteral("2147483500") << true;
    }
    void harvestAmounts()
    {
        QFETCH(double, pWallet);
        QFETCH(double, gWallet);
        QFETCH(int, switchTo);
        QFETCH(QString, amount);
        QFETCH(bool, accepted);
        Stage stage;
        QVERIFY(stage.ready());
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(true);
        logIn(memberWith(pWallet, gWallet));
        HomeGainHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        if (switchTo >= 0)
            switchWallet(&handler, switchTo);
        confirmAmount(amountBar(&handler), amount);
        // Confirming always hides the gain sheet, whether the amount was accepted or refused.
        QVERIFY(!handler.theGainManager()->isShowing());
        QCOMPARE(passSheetShown(handler.thePassManager()), accepted);
        QCOMPARE(outcome.failures, accepted ? QStringList() : QStringList{QStringLiteral("请输入正确的收获数额")});
        // Off exactly while the password sheet shows; a refusal leaves it on.
        QCOMPARE(KeyboardManager::sharedManager().shouldResignOnTouchOutside(), !accepted);
        if (accepted) {
            // Cancelling the pass sheet turns tap-outside back on. It reports nothing, and the
            // handler still holds its blocks.
            QTest::mouseClick(handler.thePassManager()->theToolBar()->theCancelButton(), Qt::LeftButton);
            QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
            // Cancelled: nothing reported, the blocks kept.
            QCOMPARE(outcome.begins, 0);
            QVERIFY(outcome.failures.isEmpty());
            QVERIFY(handler.hasBlocks());
        }
    }

    void harvestRequestFollowsTheWallet_data()
    {
        QTest::addColumn<int>("switchTo");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("replyKey");
        // The wallet decides both the path the harvest goes to and the reply key written back: P
        // uses its own path and pWallet, and choosing row 1 switches to the G path and gWallet.
        QTest::newRow("P") << -1 << QStringLiteral("500") << kHarvestPPath << QStringLiteral("pWallet");
        QTest::newRow("switched to G") << 1 << QStringLiteral("1200") << kHarvestGPath << QStringLiteral("gWallet");
    }
    void harvestRequestFollowsTheWallet()
    {
        QFETCH(int, switchTo);
        QFETCH(QString, amount);
        QFETCH(QString, path);
        QFETCH(QString, replyKey);
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(800, 3000, 920.25, 6));
        stage.service()->setJsonReply(path, json({{"result", "success"}, {"info", "收获申请已提交"}, {replyKey, 123.5}}));
        HomeGainHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        if (switchTo >= 0)
            switchWallet(&handler, switchTo);
        confirmAmount(amountBar(&handler), amount);
        confirmPassword(handler.thePassManager(), kPassword);
        QCOMPARE(outcome.begins, 1);
        QCOMPARE(handler.theWaitTimer()->interval(), 2000);
        QVERIFY(FakeService::waitForTransfersToEnd());
        // With no path, the count covers every request, so nothing at all left before the timer
        // fired.
        QCOMPARE(stage.service()->requestCount(), 0);
        handler.theWaitTimer()->fire();
        QTRY_COMPARE(outcome.successes, QStringList{QStringLiteral("收获申请已提交")});
        QCOMPARE(stage.service()->requestCount(), 1);
        QCOMPARE(formOf(stage.service()->requestsTo(path).first()),
                 (QStringList{"interfaceVersion=20160202", "p1=" + amount, "p2=" + kPasswordDigest}));
        const Member &member = *MemberManager::shareInstance()->member();
        // The reply's 123.5 replaces only the balance of the wallet harvested from; the other
        // balance, mWallet and tTicket keep their login values.
        QCOMPARE(member.pWallet, replyKey == QLatin1String("pWallet") ? 123.5 : 800.0);
        QCOMPARE(member.gWallet, replyKey == QLatin1String("gWallet") ? 123.5 : 3000.0);
        QCOMPARE(member.mWallet, 920.25);
        QCOMPARE(member.tTicket, 6);
    }

    void harvestReplyWithoutTheBalanceKeepsIt_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // A success reply whose pWallet is missing, non-numeric or null still reports success but
        // leaves the P balance at 800.
        QTest::newRow("missing") << success();
        QTest::newRow("no number") << success({{"pWallet", "abc"}});
        QTest::newRow("null") << success({{"pWallet", QJsonValue()}});
    }
    void harvestReplyWithoutTheBalanceKeepsIt()
    {
        QFETCH(QByteArray, reply);
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(800, 3000));
        stage.service()->setJsonReply(kHarvestPPath, reply);
        HomeGainHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        confirmAmount(amountBar(&handler), QStringLiteral("500"));
        confirmPassword(handler.thePassManager(), kPassword);
        handler.theWaitTimer()->fire();
        QTRY_COMPARE(outcome.successes.size(), 1);
        QCOMPARE(MemberManager::shareInstance()->member()->pWallet, 800.0);
    }

    // Lifetimes

    void releasedHandlerSendsNothing()
    {
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(800, 3000, 0, 6));
        auto *handler = new HomePayHandler;
        Outcome outcome;
        start(handler, &outcome);
        confirmAmount(amountBar(handler), QStringLiteral("1000"));
        confirmPassword(handler->thePassManager(), kPassword);
        // The guarded pointer nulls when the timer is deleted, so the next check shows that
        // deleting the handler takes its wait timer with it.
        QPointer<Timer> wait = handler->theWaitTimer();
        delete handler;
        QVERIFY(!wait);
        QVERIFY(FakeService::waitForTransfersToEnd());
        // With the timer gone, no request is sent, and neither callback runs.
        QCOMPARE(stage.service()->requestCount(), 0);
        QVERIFY(outcome.successes.isEmpty() && outcome.failures.isEmpty());
    }

    void releasedWhileItsSheetShows()
    {
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(800, 3000, 0, 6));
        auto *handler = new HomeGainHandler;
        Outcome outcome;
        start(handler, &outcome);
        // Held through a guarded pointer because deleting the handler may delete this cover as
        // well.
        QPointer<QWidget> cover = handler->theGainManager()->theContentControl();
        delete handler;
        // Passes if the cover is gone or hidden, and tap-outside is back on, although the gain
        // sheet was still showing when the handler was deleted.
        QVERIFY(!cover || !cover->isVisible());
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // Runs any pending deferred deletions now, while the Stage still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void sessionEndedDuringTheWait()
    {
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(800, 3000, 0, 6));
        HomeGainHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        confirmAmount(amountBar(&handler), QStringLiteral("500"));
        confirmPassword(handler.thePassManager(), kPassword);
        // Ending the session between the password and the timer means firing sends nothing and
        // drops the blocks.
        HomeTestSupport::resetSession();
        handler.theWaitTimer()->fire();
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(stage.service()->requestCount(), 0);
        QVERIFY(!handler.hasBlocks());
    }

    void lateReplyWritesToNoOtherMember()
    {
        Stage stage;
        QVERIFY(stage.ready());
        logIn(memberWith(0, 0, 0, 6));
        // The scripted reply is held back, so a different member can log in between the request
        // and its reply.
        stage.service()->setReply(kPayoutPath, ScriptedReply(200, success({{"tTicket", 1}}), "application/json", 200));
        HomePayHandler handler;
        Outcome outcome;
        start(&handler, &outcome);
        confirmAmount(amountBar(&handler), QStringLiteral("1000"));
        confirmPassword(handler.thePassManager(), kPassword);
        handler.theWaitTimer()->fire();
        // Waits until the request is out before switching members.
        QTRY_COMPARE(stage.service()->requestCount(kPayoutPath), 1);
        Member other = memberWith(0, 0, 0, 9);
        other.memberId = QStringLiteral("20001");
        logIn(other);
        QTRY_COMPARE(outcome.successes.size(), 1);
        // The late reply's tTicket of 1 is not written into member 20001, whose count stays 9,
        // although the success is still reported.
        QCOMPARE(MemberManager::shareInstance()->member()->tTicket, 9);
        // A reply after a logout writes nowhere and breaks nothing.
        HomePayHandler second;
        Outcome secondOutcome;
        start(&second, &secondOutcome);
        confirmAmount(amountBar(&second), QStringLiteral("1000"));
        confirmPassword(second.thePassManager(), kPassword);
        second.theWaitTimer()->fire();
        // This time the session ends with the request in flight: the reply still reports success,
        // with no member to write to.
        QTRY_COMPARE(stage.service()->requestCount(kPayoutPath), 2);
        HomeTestSupport::resetSession();
        QTRY_COMPARE(secondOutcome.successes.size(), 1);
    }
};

REGISTER_TEST(ApplicationHandlerTest);
#include "ApplicationHandlerTest.moc"
