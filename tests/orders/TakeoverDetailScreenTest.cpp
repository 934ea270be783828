/*
 * Tests the takeover order detail screen against a fake HTTP service. Each test scripts replies
 * for the detail endpoint, and for the confirm endpoint where needed, then pushes the screen onto
 * a fresh navigation stack in a key window. It then checks labels, banner colours, the button
 * row's captions, navigation and layout. init logs in a fixed member, points the base URL at the
 * fake service, starts the takeover message store and captures dialled URLs; cleanup undoes each
 * of these and restores the screen size. waitForLoads is the sync point for every check: a load
 * counts as applied once its request has been seen and the loading text has left the HUD.
 */
#include "FakeService.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "orders/CMButton.h"
#include "orders/InteractiveButtonView.h"
#include "orders/OrderConformVC.h"
#include "orders/OrderPayDetailController.h"
#include "orders/TakeoverDetailHeaderView.h"
#include "orders/TakeoverHarvestDetialView.h"
#include "orders/TakeoverOrderDetailVC.h"
#include "orders/TakeoverOrderDetailView.h"
#include "platform/Dialer.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"
#include "store/MessageModel.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/HUD.h"
#include "ui/ProgressHUD.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Member logged in by init and stamped on every stored message row, so the store's counts for this
// member are the ones the screen reads.
const QString kTakeoverDetailScreenMember = QStringLiteral("4711");
// Endpoint names are the keys the fake service uses for scripted replies and request counts.
const QString kDetail = QStringLiteral("tuOrderDivisionForTakingOverDetail.tuhtml");
const QString kConfirm = QStringLiteral("tuOrderDivisionConfirm.tuhtml");
// The id the list gives the screen; the reply's order carries its own.
const QString kListOrderId = QStringLiteral("T-OD7002");

// Builds one order record as the detail endpoint returns it. theState and dispute (sent as
// reportAndComplain) decide the banner and the buttons. Every other field is fixed so labels can
// be compared exactly. tableId differs from kListOrderId, so tests can tell which id the screen
// sends or passes on.
QJsonObject order(int theState, int dispute = 0)
{
    return QJsonObject{{"tableId", "OD7002"},
                       {"flowNumber", "D20261213702"},
                       {"realName", "高远"},
                       {"loginCode", "D40002"},
                       {"phoneNumber", "13500002222"},
                       {"alipay", "gaoyuan@example.com"},
                       {"bank", "中国建设银行"},
                       {"bankBranchName", "武汉江汉支行"},
                       {"cardNumber", "6217000099887766001"},
                       {"reportAndComplain", dispute},
                       {"theState", theState},
                       {"theCount", "3000"},
                       {"memberId", "M40002"},
                       {"applyDatetime", "1797210000000"},
                       {"createDatetime", "1797211800000"},
                       // Two hours and ten minutes after the test's now.
                       {"timeoutDatetime", "1797221400000"},
                       {"recommemderName", "周强"},
                       {"recommemderLoginCode", "A10000"},
                       {"recommemderPhone", "+86 137-0000-7777"}};
}

// Wraps an order in a success envelope and serialises it compactly as a reply body.
QByteArray reply(const QJsonObject &orderDivision)
{
    return QJsonDocument(QJsonObject{{"result", "success"}, {"info", ""}, {"orderDivision", orderDivision}})
        .toJson(QJsonDocument::Compact);
}

// Text of the screen's progress HUD while it is shown, otherwise empty. Tests use it both to read
// messages and as the signal that a load has finished.
QString hudText(ViewController *screen)
{
    ProgressHUD *hud = HUD::progressHUD(screen);
    // A missing HUD and a hidden one both give an empty string.
    return hud && hud->isShown() ? hud->detailText() : QString();
}

// The captions of the row's shown buttons, right to left.
QStringList shownButtons(const InteractiveButtonView *row)
{
    // A slot button that is hidden or has zero width counts as not offered.
    QList<CMButton *> shown;
    for (CMButton *button : row->slotButtons()) {
        if (button->width() > 0 && !button->isHidden())
            shown << button;
    }
    // Sorted by x, largest first, so the first caption is the rightmost button: {"确定", "会话"} means
    // the confirm button sits right of the chat button.
    std::sort(shown.begin(), shown.end(), [](CMButton *a, CMButton *b) { return a->x() > b->x(); });
    QStringList titles;
    for (CMButton *button : shown)
        titles << button->title();
    return titles;
}

} // namespace

// Each test gets a new environment, service, window and stack from init and the helpers, so no
// state carries from one test to the next.
class TakeoverDetailScreenTest final : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    // Guarded pointers read null once their objects are destroyed, so cleanup's delete does
    // nothing when no window was shown.
    QPointer<Window> m_window;
    QPointer<NavigationController> m_stack;
    // URLs the dialer opener received, in order. The opener returns true, so a dial counts as done
    // without leaving the test.
    QList<QUrl> m_dialled;
    // Runs of the block the screen receives at construction; the back-button test expects exactly
    // one.
    int m_blockRuns = 0;

    void showStack()
    {
        // A plain root controller puts the detail screen second on the stack, so popping it
        // returns to the root.
        m_stack = new NavigationController(new ViewController);
        // Opaque like the app's bars: the screen's view starts under the bar.
        m_stack->navigationBar()->setTranslucent(false);
        m_window = new Window;
        m_window->setRootViewController(m_stack);
        m_window->makeKeyAndVisible();
    }

    // Waits until the service has seen that many loads and the newest has been applied.
    bool waitForLoads(TakeoverOrderDetailVC *screen, int count)
    {
        // Waits on the request count first, because the HUD only shows the loading text once the
        // request is under way; checking the HUD alone could pass before the load even started.
        if (!QTest::qWaitFor([&] { return m_service->requestCount(kDetail) >= count; }, 5000))
            return false;
        // A failure message and an empty HUD both end this wait; only the loading text keeps it
        // going.
        return QTest::qWaitFor([&] { return hudText(screen) != QStringLiteral("加载中..."); }, 5000);
    }

    // The screen pushed as the takeover list pushes it, its first load done.
    TakeoverOrderDetailVC *pushScreen(const QString &orderId = kListOrderId)
    {
        showStack();
        // Same constructor call the list makes; the block only counts its runs.
        auto *screen = new TakeoverOrderDetailVC([this] { ++m_blockRuns; });
        screen->setOrderId(orderId);
        // Request counts add up over the whole test, so the wait is relative to the count before
        // the push.
        const int before = m_service->requestCount(kDetail);
        m_stack->pushViewController(screen, false);
        // A timeout gives null, which every caller checks with QVERIFY.
        if (!waitForLoads(screen, before + 1))
            return nullptr;
        return screen;
    }

    // Stores the order's message rows, chats first (type 9) and then others (type 8), all for the
    // test member. For example, 2 chats and 1 other give a conversation count of 2 and a total of
    // 3.
    void storeRows(const QString &orderId, int chats, int others)
    {
        for (int i = 0; i < chats + others; ++i) {
            MessageModel message;
            message.setTheMemberId(kTakeoverDetailScreenMember);
            message.setTheMessageType(i < chats ? 9 : 8);
            message.setTheChildOrderId(orderId);
            TakeOverOrderMessageManager::shareInstance()->insertMessage(message);
        }
    }

private Q_SLOTS:
    // Shown once for the whole run; cleanup only resets its size.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        // QVERIFY in init skips the test if the fake service fails to start.
        QVERIFY(m_service->start());
        // Sends every request the screen makes to the fake service.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        Member member;
        member.memberId = kTakeoverDetailScreenMember;
        MemberManager::shareInstance()->setMember(member);
        // Started after the member is set, so the store works for that member.
        TakeOverOrderMessageManager::shareInstance()->start();
        m_dialled.clear();
        // Replaces the system opener so a dial is only recorded.
        Dialer::setOpener([this](const QUrl &url) {
            m_dialled << url;
            return true;
        });
        m_blockRuns = 0;
    }
    void cleanup()
    {
        // Teardown order: the opener is restored first, then the window and the screens under it
        // are deleted. The short wait lets pending events and deferred deletions run before the
        // member and the service go away.
        Dialer::setOpener({});
        delete m_window.data();
        QTest::qWait(20);
        // Restores the default size that the layout test changes.
        Screen::mainScreen()->setScreenSize(QSize(Screen::kDefaultWidth, Screen::kDefaultHeight));
        MemberManager::shareInstance()->setMember(nullptr);
        m_service.reset();
        m_env.reset();
    }

    // Every appearance loads the order under the progress HUD and redraws banner, blocks and
    // row; the request names the order the list gave.
    void loadsOnEveryAppearance()
    {
        // The first reply is held back 300 ms so the loading text can be seen; later loads get the
        // standing state-3 reply.
        ScriptedReply first{200, reply(order(1))};
        first.delayMs = 300;
        m_service->enqueueReply(kDetail, first);
        m_service->setJsonReply(kDetail, reply(order(3)));
        showStack();
        auto *screen = new TakeoverOrderDetailVC([this] { ++m_blockRuns; });
        screen->setOrderId(kListOrderId);
        m_stack->pushViewController(screen, false);
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kDetail) == 1; }, 5000));
        // The first request has gone out but its reply is still held, so the HUD shows the loading
        // text.
        QCOMPARE(hudText(screen), QStringLiteral("加载中..."));
        // Until the first load the row offers nothing.
        QCOMPARE(shownButtons(screen->buttonView()), QStringList());
        QVERIFY(waitForLoads(screen, 1));
        const RecordedRequest sent = m_service->requestsTo(kDetail).first();
        QCOMPARE(sent.field("p1"), kListOrderId);
        // The request also carries the fixed interface version field.
        QCOMPARE(sent.field("interfaceVersion"), QStringLiteral("20160330"));
        QCOMPARE(hudText(screen), QString());
        QCOMPARE(screen->orderDetailModel()->tableId, QStringLiteral("OD7002"));
        QCOMPARE(screen->headerView()->titleLabel()->text(), QStringLiteral("等待分享方确定 >"));
        QCOMPARE(screen->harvestInfoView()->nameLabel()->text(), QStringLiteral("\u2068高远\u2069(\u2068D40002\u2069)"));
        QCOMPARE(screen->orderInfoView()->payMoneyLabel()->text(), QStringLiteral("3000"));
        // The order times out two hours and ten minutes after the test clock's now, hence 02小时10分.
        QCOMPARE(screen->orderInfoView()->restTimeLabel()->text(), QStringLiteral("02小时10分"));
        QCOMPARE(shownButtons(screen->buttonView()), (QStringList{"确定", "会话"}));

        // A screen pushed over it and popped again: the order comes anew.
        m_env->advanceSeconds(600);
        auto *cover = new ViewController;
        // Pushing another screen on top sends no request.
        m_stack->pushViewController(cover, false);
        QCOMPARE(m_service->requestCount(kDetail), 1);
        // Popping makes the screen appear again, which starts the second load.
        m_stack->popViewControllerAnimated(false);
        QVERIFY(waitForLoads(screen, 2));
        QCOMPARE(m_service->requestsTo(kDetail).at(1).field("p1"), kListOrderId);
        QCOMPARE(screen->headerView()->titleLabel()->text(), QStringLiteral("订单完成 >"));
        // Ten minutes later against the same timeout: 2h10m − 10m gives 02小时00分.
        QCOMPARE(screen->orderInfoView()->restTimeLabel()->text(), QStringLiteral("02小时00分"));
        // State 3 leaves only the chat button.
        QCOMPARE(shownButtons(screen->buttonView()), QStringList{"会话"});
    }

    // A failed load shows the message for 3 seconds and keeps what the screen showed: the
    // first look before any success, the last order after one.
    void failuresKeepTheScreen_data()
    {
        // Each row gives the failing body, its HTTP status, and the message the HUD must show.
        QTest::addColumn<QByteArray>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusal") << QByteArray(R"({"result":"fail","info":"订单不存在"})") << 200 << "订单不存在";
        // A success without an orderDivision object counts as a data error, just like a refusal.
        QTest::newRow("no order in a success") << QByteArray(R"({"result":"success","info":""})") << 200 << "数据错误";
        QTest::newRow("order that is no object")
            << QByteArray(R"({"result":"success","orderDivision":"OD7002"})") << 200 << "数据错误";
        // A non-200 status shows the network error whatever the body says.
        QTest::newRow("server error") << QByteArray("oops") << 500 << "网络错误";
    }
    void failuresKeepTheScreen()
    {
        QFETCH(QByteArray, failure);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Reply queue: the first load (the push) fails, the second explicit load gets state 2, and
        // every later load falls back to the standing failing reply.
        m_service->enqueueReply(kDetail, {status, failure});
        m_service->enqueueReply(kDetail, {200, reply(order(2, 0))});
        m_service->setReply(kDetail, {status, failure});
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        QCOMPARE(hudText(screen), message);
        // The failure message hides itself through a pending timer of 3000 ms.
        QVERIFY(HUD::progressHUD(screen)->pendingHide());
        QCOMPARE(HUD::progressHUD(screen)->pendingHide()->interval(), 3000);
        // With no success yet, the screen keeps its first look: no model, empty labels, the grey
        // banner and no buttons.
        QVERIFY(!screen->orderDetailModel());
        QVERIFY(screen->headerView()->titleLabel()->text().isEmpty());
        QCOMPARE(screen->headerView()->backgroundColor(), QColor(240, 239, 245));
        QVERIFY(screen->harvestInfoView()->nameLabel()->text().isEmpty());
        QVERIFY(screen->orderInfoView()->orderNumberLabel()->text().isEmpty());
        QCOMPARE(shownButtons(screen->buttonView()), QStringList());

        // Calls the same request the screen makes on appearance.
        screen->requestTakeoverOrderDetail();
        QVERIFY(waitForLoads(screen, 2));
        QCOMPARE(screen->headerView()->titleLabel()->text(), QStringLiteral("等待收获方批准 >"));
        screen->requestTakeoverOrderDetail();
        QVERIFY(waitForLoads(screen, 3));
        QTRY_COMPARE(hudText(screen), message);
        // The third load failed, but everything from the second load stays, including the model
        // and the report and chat buttons.
        QCOMPARE(screen->headerView()->titleLabel()->text(), QStringLiteral("等待收获方批准 >"));
        QCOMPARE(screen->harvestInfoView()->nameLabel()->text(), QStringLiteral("\u2068高远\u2069(\u2068D40002\u2069)"));
        QCOMPARE(screen->orderDetailModel()->payState(), quint64(2));
        QCOMPARE(shownButtons(screen->buttonView()), (QStringList{"举报", "会话"}));
        // A failed load never pops the screen.
        QCOMPARE(m_stack->topViewController(), screen);
    }

    // A reply of a load that a newer one has overtaken changes nothing.
    void anOvertakenLoadIsDropped()
    {
        // Serves the first load only; the two loads after it come from the queue.
        m_service->setJsonReply(kDetail, reply(order(1)));
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        // Second load: state 5, held back 400 ms. Third load: state 3, immediate. The third load's
        // reply therefore arrives first.
        ScriptedReply slow{200, reply(order(5))};
        slow.delayMs = 400;
        m_service->enqueueReply(kDetail, slow);
        m_service->enqueueReply(kDetail, {200, reply(order(3))});
        screen->requestTakeoverOrderDetail();
        // Waits until the second request has been seen, so the queue hands out replies in request
        // order.
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kDetail) == 2; }, 5000));
        screen->requestTakeoverOrderDetail();
        // The newer (third) load's state 3 is applied first.
        QTRY_COMPARE(screen->headerView()->titleLabel()->text(), QStringLiteral("订单完成 >"));
        QVERIFY(FakeService::waitForTransfersToEnd()); // the slow answer came too
        // After the held-back state-5 reply has also arrived, the header and model still show
        // state 3.
        QCOMPARE(screen->headerView()->titleLabel()->text(), QStringLiteral("订单完成 >"));
        QCOMPARE(screen->orderDetailModel()->theState, 3);
    }

    // The banner opens the order's detail with the id the list gave (not the reply's), in
    // every look: a cancelled order after a waiting one puts it back to its first look and
    // the row to no buttons. Coming back loads the order again.
    void bannerOpensTheOrderDetail_data()
    {
        // Each row gives the second load's reply and the banner text expected after it.
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("text");
        // State 4 after state 1 returns the banner to its empty first look and removes the row's
        // buttons.
        QTest::newRow("cancelled") << reply(order(4)) << QString();
        QTest::newRow("waiting") << reply(order(1)) << QStringLiteral("等待分享方确定 >");
        // A failed second load keeps the waiting banner from the first.
        QTest::newRow("failed") << QByteArray(R"({"result":"fail","info":"系统繁忙"})")
                                << QStringLiteral("等待分享方确定 >");
    }
    void bannerOpensTheOrderDetail()
    {
        QFETCH(QByteArray, second);
        QFETCH(QString, text);
        // The first load (the push) is always state 1; the row's reply serves the explicit second
        // load and later loads.
        m_service->enqueueReply(kDetail, {200, reply(order(1))});
        m_service->setJsonReply(kDetail, second);
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        screen->requestTakeoverOrderDetail();
        QVERIFY(waitForLoads(screen, 2));
        TakeoverDetailHeaderView *banner = screen->headerView();
        QCOMPARE(banner->titleLabel()->text(), text);
        // The empty banner keeps the default grey; a filled banner uses the yellow background with
        // brown text.
        if (text.isEmpty()) {
            QCOMPARE(banner->backgroundColor(), QColor(240, 239, 245));
            QCOMPARE(shownButtons(screen->buttonView()), QStringList());
        } else {
            QCOMPARE(banner->backgroundColor(), QColor(255, 211, 125));
            QCOMPARE(banner->textColor(), QColor(103, 39, 0));
        }
        HUD::hideHud(screen);
        // Clicks just inside the button's top-left corner.
        QTest::mouseClick(banner->checkButton(), Qt::LeftButton, {}, QPoint(3, 3));
        auto *detail = qobject_cast<OrderPayDetailController *>(m_stack->topViewController());
        QVERIFY(detail);
        // The banner passes the id the list gave, not the reply's tableId.
        QCOMPARE(detail->theOrderId(), kListOrderId);
        QCOMPARE(detail->detailType(), QStringLiteral("payout"));
        m_stack->popViewControllerAnimated(false);
        // Popping the detail makes the screen appear again, so a third load goes out.
        QVERIFY(waitForLoads(screen, 3));
        QCOMPARE(m_stack->topViewController(), screen);
    }

    // The evaluate button never shows here, whatever the state.
    void noEvaluationInAnyState()
    {
        // The network serves only the first load; the loop then feeds models straight to the
        // handler, without requests.
        m_service->setJsonReply(kDetail, reply(order(2, 0)));
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        // Pairs of (theState, dispute): states 0 to 5 with no dispute, then state 2 with dispute
        // codes 1 to 4.
        const QList<QPair<int, int>> codes = {{1, 0}, {0, 0}, {3, 0}, {4, 0}, {5, 0}, {2, 1}, {2, 3}, {2, 4}, {2, 2}};
        for (const auto &[theState, dispute] : codes) {
            OrderDivisionForTakingOverDetail model(order(theState, dispute));
            // Marks each model as evaluated, so an evaluated caption would show if the screen
            // offered one.
            model.isEvaluated = 1;
            screen->handleTakeoverOrderDetailInfo(model);
            const QStringList shown = shownButtons(screen->buttonView());
            QVERIFY2(!shown.contains(QStringLiteral("评价")) && !shown.contains(QStringLiteral("已评价")),
                     qPrintable(shown.join(',')));
            // The chat button shows in every listed state except 4.
            QCOMPARE(shown.contains(QStringLiteral("会话")), theState != 4);
        }
    }

    // "确定" opens the confirmation for the order with the screen as its delegate; its
    // success reloads nothing until the screen shows again.
    void confirmation()
    {
        m_service->setJsonReply(kDetail, reply(order(1)));
        // Standing success for the confirm endpoint; the test checks only that it leads to no
        // detail reload.
        m_service->setJsonReply(kConfirm, R"({"result":"success","info":"确认成功"})");
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        // The confirm button is the one captioned "确定".
        QTest::mouseClick(screen->buttonView()->conformButton(), Qt::LeftButton);
        auto *conform = qobject_cast<OrderConformVC *>(m_stack->topViewController());
        QVERIFY(conform);
        // Unlike the banner, the confirmation receives the reply's tableId, not the list's id.
        QCOMPARE(conform->orderId(), QStringLiteral("OD7002"));
        QCOMPARE(conform->delegate(), static_cast<RefreshPayHarvestListDelegate *>(screen));

        // The member has gone on past the confirmation when its success comes.
        auto *cover = new ViewController;
        m_stack->pushViewController(cover, false);
        // Sends the confirmation directly while the cover is on top; the password is passed
        // MD5-hashed.
        OrderConformVC::requestOrderDivisionConfirm(conform, conform->orderId(), screen, screen,
                                                    QStringLiteral("http://a/1.png"), Encrypt::md5Encrypt("123456"));
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kConfirm) == 1; }, 5000));
        QVERIFY(FakeService::waitForTransfersToEnd());
        // The confirmation's success leaves the detail request count at one.
        QCOMPARE(m_service->requestCount(kDetail), 1);
        // Root, detail screen, confirmation and cover: four controllers.
        QCOMPARE(m_stack->viewControllers().size(), 4);
        // Returning to the screen is an appearance, and it brings the second load.
        m_stack->popToViewController(screen, false);
        QVERIFY(waitForLoads(screen, 2));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(kDetail), 2);
    }

    // The chat tap clears the row's count only: the stored rows and counts stay until the
    // back button's block runs. The count is read once per screen.
    void chatTapClearsOnlyTheRow()
    {
        // Two chat rows and one other row for the list's order id.
        storeRows(kListOrderId, 2, 1);
        m_service->setJsonReply(kDetail, reply(order(1)));
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        CMButton *chat = screen->buttonView()->conversationButton();
        // The chat badge counts only the chat rows: 2 of the 3 stored.
        QCOMPARE(chat->badgeNumber(), 2);
        QVERIFY(chat->isBadgeShown());
        QTest::mouseClick(chat, Qt::LeftButton);
        QCOMPARE(chat->badgeNumber(), 0);
        QVERIFY(!chat->isBadgeShown());
        // Rereads the store so the counts below come from the stored rows, not from the screen.
        TakeOverOrderMessageManager::shareInstance()->reloadData();
        const auto entry = TakeOverOrderMessageManager::shareInstance()->badgeValueModelFromTheTakeOverSet(kListOrderId);
        QVERIFY(entry);
        QCOMPARE(entry->theConversationBadgeValue(), 2);
        QCOMPARE(entry->theTotalBadgeValue(), 3);
        // The tap opened the order's chat; coming back from it does not read the store again.
        QVERIFY(m_stack->topViewController() != screen);
        m_stack->popViewControllerAnimated(false);
        // The reappearance loads the order again, yet the badge stays at 0.
        QVERIFY(waitForLoads(screen, 2));
        QCOMPARE(chat->badgeNumber(), 0);
    }

    // The back button runs the opener's block once and pops; a late reply after that is dropped.
    void backRunsTheBlockOnce()
    {
        // The first load (the push) is immediate; every later load is held back 300 ms.
        ScriptedReply slow{200, reply(order(1))};
        slow.delayMs = 300;
        m_service->enqueueReply(kDetail, {200, reply(order(1))});
        m_service->setReply(kDetail, slow);
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        QPointer<TakeoverOrderDetailVC> guard(screen);
        // The second load is still in flight when back is tapped.
        screen->requestTakeoverOrderDetail();
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kDetail) == 2; }, 5000));
        // The first tap runs the block and pops. A second tap is made only if the screen still
        // exists, and the block count must still be 1.
        screen->leftbarButtonItemOnclick(nullptr);
        if (guard)
            guard->leftbarButtonItemOnclick(nullptr);
        QCOMPARE(m_blockRuns, 1);
        // Only the root controller is left.
        QCOMPARE(m_stack->viewControllers().size(), 1);
        // The popped screen is eventually destroyed.
        QTRY_VERIFY(!guard);
        QVERIFY(FakeService::waitForTransfersToEnd()); // the slow answer came to no screen
        // The late reply reaches no screen and does not run the block again.
        QCOMPARE(m_blockRuns, 1);
    }

    // Dial and copy pass the stored values; a dialled number keeps its digits and one
    // leading "+"; nothing is copied before an order has loaded.
    void dialAndCopy()
    {
        // The second load's order has no digits in its phone number.
        QJsonObject first = order(1);
        first.insert("phoneNumber", "abc");
        // The first load fails, so no order is stored when the buttons are first tapped.
        m_service->enqueueReply(kDetail, {200, R"({"result":"fail","info":"系统繁忙"})"});
        m_service->enqueueReply(kDetail, {200, reply(first)});
        m_service->setJsonReply(kDetail, reply(order(1)));
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        TakeoverHarvestDetialView *block = screen->harvestInfoView();
        // Seeds the clipboard so any copy would show.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Hides the failure message so the empty-HUD check below means no copy message appeared.
        HUD::hideHud(screen);
        QTest::mouseClick(block->alipayCopyButton(), Qt::LeftButton);
        QTest::mouseClick(block->bankCopyButton(), Qt::LeftButton);
        QTest::mouseClick(block->phoneDialButton(), Qt::LeftButton);
        QCOMPARE(Pasteboard::string(), QStringLiteral("before"));
        QVERIFY(hudText(screen).isEmpty());
        QVERIFY(m_dialled.isEmpty());

        // A phone number without digits dials nothing.
        screen->requestTakeoverOrderDetail();
        QVERIFY(waitForLoads(screen, 2));
        QTest::mouseClick(block->phoneDialButton(), Qt::LeftButton);
        QVERIFY(m_dialled.isEmpty());

        screen->requestTakeoverOrderDetail();
        QVERIFY(waitForLoads(screen, 3));
        // The label shows the number grouped 3-4-4, but the dial uses the stored digits.
        QCOMPARE(block->userPhoneLabel()->text(), QStringLiteral("135-0000-2222"));
        QTest::mouseClick(block->phoneDialButton(), Qt::LeftButton);
        // Each dial first shows a prompt; the opener is called only once the prompt is confirmed.
        QVERIFY(ScreenTest::confirmDialPrompt());
        QTest::mouseClick(block->parentDialButton(), Qt::LeftButton);
        QVERIFY(ScreenTest::confirmDialPrompt());
        // The parent's number "+86 137-0000-7777" keeps its leading "+" and digits:
        // tel:+8613700007777.
        QCOMPARE(m_dialled, (QList<QUrl>{QUrl("tel:13500002222"), QUrl("tel:+8613700007777")}));
        QTest::mouseClick(block->bankCopyButton(), Qt::LeftButton);
        QCOMPARE(Pasteboard::string(), QStringLiteral("6217000099887766001"));
        QCOMPARE(hudText(screen), QStringLiteral("复制成功"));
        HUD::hideHud(screen);
        QTest::mouseClick(block->alipayCopyButton(), Qt::LeftButton);
        QCOMPARE(Pasteboard::string(), QStringLiteral("gaoyuan@example.com"));
        QCOMPARE(hudText(screen), QStringLiteral("复制成功"));
    }

    // Tall screens show everything at once with the row on the bottom edge; at 480 points the
    // content scrolls and the row follows the order block 41.5 points below it.
    void layout_data()
    {
        // One tall screen and one short one, which is the only size that scrolls.
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("375 x 667") << QSize(375, 667);
        QTest::newRow("320 x 480") << QSize(320, 480);
    }
    void layout()
    {
        QFETCH(QSize, screenSize);
        // Set before the push so the screen lays out at that size; cleanup restores the default.
        Screen::mainScreen()->setScreenSize(screenSize);
        m_service->setJsonReply(kDetail, reply(order(1)));
        TakeoverOrderDetailVC *screen = pushScreen();
        QVERIFY(screen);
        QWidget *view = screen->view();
        const int width = screenSize.width();
        // Frames are taken in the screen view's coordinates, so nesting inside a scroll area does
        // not change them.
        auto frame = [view](QWidget *w) { return QRect(w->mapTo(view, QPoint(0, 0)), w->size()); };
        // The blocks stack with no gaps: header 0–37, harvest 37–259, order 259–491.
        QCOMPARE(frame(screen->headerView()), QRect(0, 0, width, 37));
        QCOMPARE(frame(screen->harvestInfoView()), QRect(0, 37, width, 222));
        QCOMPARE(frame(screen->orderInfoView()), QRect(0, 259, width, 232));
        const QRect row = frame(screen->buttonView());
        const QRect line = frame(screen->lineView());
        QCOMPARE(row.height(), 44);
        QCOMPARE(row.width(), width);
        // The line view sits directly on top of the row.
        QCOMPARE(line.bottom() + 1, row.top());
        QVERIFY(screen->buttonView()->isVisible());
        if (screenSize.height() > 480) {
            QVERIFY(!screen->scrollView());
            // For example, at 667 the view is 603 high and the row ends at 603.
            QCOMPARE(view->height(), screenSize.height() - 64);
            QCOMPARE(row.bottom() + 1, view->height());
        } else {
            QScrollArea *scroll = screen->scrollView();
            QVERIFY(scroll);
            // The scroll area fills the whole view, with no visible vertical bar.
            QCOMPARE(scroll->geometry(), view->rect());
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
            QCOMPARE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // 41.5 points, in whole pixels.
            QVERIFY(qAbs(row.top() - 491 - 41.5) <= 0.5);
            // The scrolled content ends exactly at the row's bottom.
            QCOMPARE(scroll->widget()->height(), row.bottom() + 1);
            // At the bottom of the scroll range the whole row is inside the viewport.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QVERIFY(scroll->viewport()->rect().contains(
                screen->buttonView()->mapTo(scroll->viewport(), screen->buttonView()->rect().bottomRight())));
        }
    }
};

// Registers the class with the runner.
REGISTER_TEST(TakeoverDetailScreenTest);
#include "TakeoverDetailScreenTest.moc"
