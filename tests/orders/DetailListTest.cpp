/*
 * Tests the payout and harvest order-detail list screens, the payment-confirmation screen with its
 * photo grid, and the password-sheet flows, against a FakeService whose replies each test scripts
 * per endpoint. Each test slot gets a fresh environment, service, URL overrides, logged-in member
 * and started message managers from init(), and cleanup() tears them down again. pushList() puts a
 * list on a new navigation stack and waits for its first request and for the refresh header to
 * stop. reload() repeats a load and waits for transfers to end. The password flows are driven
 * through the bottom sheet, then request fields, the hashed password, HUD texts and hide
 * intervals, and the opener delegate's calls are checked.
 */
#include "DetailRecorder.h"
#include "FakeService.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "orders/CMButton.h"
#include "orders/EvidenceSubmission.h"
#include "orders/HarvestDetailCell.h"
#include "orders/HarvestDetailVC.h"
#include "orders/InteractiveButtonView.h"
#include "orders/OrderConformVC.h"
#include "orders/OrderConformView.h"
#include "orders/PHStateImageView.h"
#include "orders/PayDetailCell.h"
#include "orders/PayDetailListVC.h"
#include "orders/PayHarvestHeadView.h"
#include "platform/Dialer.h"
#include "platform/NavigationController.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"
#include "store/FatherBadgeModel.h"
#include "store/GainOrderMessageManager.h"
#include "store/MessageModel.h"
#include "store/PayOrderMessageManager.h"
#include "ui/BottomPassManager.h"
#include "ui/PassToolBar.h"
#include "ui/ProgressHUD.h"
#include "ui/PyxoImagePickerController.h"
#include "ui/SelectPhotoView.h"
#include "ui/HUD.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Member id given to the logged-in member and to stored chat messages, so the message managers
// count those messages for this member.
const QString kDetailListMember = QStringLiteral("4711");
// Endpoint names that FakeService keys its replies and request counts on; listEndpoint() picks
// between the two list endpoints by side.
const QString kPayList = QStringLiteral("tuOrderDivisionListForPayout.tuhtml");
const QString kGainList = QStringLiteral("tuOrderDivisionListForHarvest.tuhtml");
const QString kConfirm = QStringLiteral("tuOrderDivisionConfirm.tuhtml");
const QString kApprove = QStringLiteral("tuOrderDivisionApprove.tuhtml");
const QString kToken = QStringLiteral("tQiNiuTokenGet.thtml");
const QString kUpload = QStringLiteral("upload");
// Download base address; the confirmation test checks that every photo address sent in p2 starts
// with it.
const QString kDownload = QStringLiteral("https://cdn.example.com/files/");

// One order row as the server sends it; dispute goes into reportAndComplain. The phone carries
// punctuation and a letter, and the card, alipay and recommemderPhone fields give the dial and
// copy tests their data.
QJsonObject order(const QString &id, int theState, int dispute = 0)
{
    return QJsonObject{{"tableId", id},
                       {"memberId", "M" + id},
                       {"realName", "李娜"},
                       {"loginCode", "B20001"},
                       {"phoneNumber", "138-1234 5678x"},
                       {"alipay", "lina@example.com"},
                       {"cardNumber", "6217000011112222333"},
                       {"theCount", 1000},
                       {"recommemderPhone", "13700007777"},
                       {"theState", theState},
                       {"reportAndComplain", dispute}};
}

// The opener's request record; the head label shows finishedCount over theCount, so request(700)
// reads "700/3000".
QJsonObject request(double finished, int theState = 3)
{
    return QJsonObject{{"tableId", "WP1"}, {"finishedCount", finished}, {"theCount", 3000}, {"theState", theState}};
}

// A list reply; orders or wallet left Undefined are omitted entirely, which is how the "no request
// record" case lacks its wallet key. Key names depend on the side.
QByteArray listReply(bool payout, const QJsonValue &orders, const QJsonValue &wallet = QJsonValue::Undefined)
{
    QJsonObject object{{"result", "success"}, {"info", ""}};
    if (!orders.isUndefined())
        object.insert(payout ? "orderDivisionForPayoutList" : "orderDivisionForHarvestList", orders);
    if (!wallet.isUndefined())
        object.insert(payout ? "walletPayout" : "walletHarvest", wallet);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Sends a press and a release per character, carrying the character as text with key code 0, so
// characters without a Qt key code, such as those in the test password, still reach the field.
void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Empty when there is no HUD or it is hidden, so tests compare against an empty string to mean
// nothing is shown.
QString hudText(ViewController *screen)
{
    ProgressHUD *hud = HUD::progressHUD(screen);
    return hud && hud->isShown() ? hud->detailText() : QString();
}

// Each image differs in width (30 + i) and hue (70 degrees apart), so list comparisons can tell
// them apart; i = 2 gives a 32×20 image at hue 140.
QList<QImage> photos(int count)
{
    QList<QImage> list;
    for (int i = 0; i < count; ++i) {
        QImage image(30 + i, 20, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 70, 200, 200));
        list << image;
    }
    return list;
}

} // namespace

// Qt test object whose private slots QTest runs, with init() before and cleanup() after each slot
// and each data row.
class DetailListTest final : public QObject
{
    Q_OBJECT
private:
    // Created in init() and reset in cleanup(), the service before the environment.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    // Guarded pointers, so cleanup() and later checks see null once the window or stack is
    // deleted.
    QPointer<Window> m_window;
    QPointer<NavigationController> m_stack;
    // URLs handed to the Dialer opener installed in init(); nothing is actually dialled.
    QList<QUrl> m_dialled;
    // Counts runs of the back block given to each list; the back test expects exactly one.
    int m_blockRuns = 0;

    QString listEndpoint(bool payout) const { return payout ? kPayList : kGainList; }

    // A blank root sits under every pushed screen, so popping has somewhere to go and a screen
    // that closed itself leaves one controller on the stack.
    void showStack()
    {
        auto *root = new ViewController;
        m_stack = new NavigationController(root);
        m_window = new Window;
        m_window->setRootViewController(m_stack);
        m_window->makeKeyAndVisible();
    }

    // The list pushed with the opener's record and its first load applied.
    RequestDetailListVC *pushList(bool payout, const QJsonObject &record = request(300))
    {
        showStack();
        RequestDetailListVC *list = nullptr;
        auto block = [this] { ++m_blockRuns; };
        if (payout) {
            auto *pay = new PayDetailListVC(block);
            pay->setWalletPayoutModel(WalletPayoutList(WalletListRecord(record)));
            list = pay;
        } else {
            auto *harvest = new HarvestDetailVC(block);
            harvest->setWalletHarvestModel(WalletHarvestList(WalletListRecord(record)));
            list = harvest;
        }
        // The count is taken before the push because the push itself starts the first load; a
        // timeout returns null so callers fail on QVERIFY(list).
        const int before = m_service->requestCount(listEndpoint(payout));
        m_stack->pushViewController(list, false);
        if (!QTest::qWaitFor([&] { return m_service->requestCount(listEndpoint(payout)) > before; }, 5000))
            return nullptr;
        // The first request being recorded does not mean its reply was applied; the refresh header
        // stopping is the sign that it was.
        if (!QTest::qWaitFor([&] { return !list->listTableView()->refreshHeader()->isRefreshing(); }, 5000))
            return nullptr;
        return list;
    }

    // QVERIFY here only returns from this helper on failure; the calling test still records the
    // failure.
    void reload(RequestDetailListVC *list, bool payout)
    {
        const int before = m_service->requestCount(listEndpoint(payout));
        list->requestOrderDetailList();
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(listEndpoint(payout)) > before; }, 5000));
        QVERIFY(FakeService::waitForTransfersToEnd());
    }

    qint64 rows(RequestDetailListVC *list) { return list->listTableView()->numberOfRows(); }

    // Stores count identical messages for one father/child pair; two messages of type 3 give the
    // chat badge of 2 checked later.
    void storeChat(OrderRequestMessageManager *manager, int type, const QString &father, const QString &child, int count)
    {
        for (int i = 0; i < count; ++i) {
            MessageModel message;
            message.setTheMemberId(kDetailListMember);
            message.setTheMessageType(type);
            message.setTheFatherOrderId(father);
            message.setTheChildOrderId(child);
            manager->insertCacheMessage(message);
        }
    }

    // Only these two screen types own a password sheet; anything else yields null, which makes
    // answerSheet() fail.
    BottomPassManager *passManagerOf(QObject *screen)
    {
        if (auto *conform = qobject_cast<OrderConformVC *>(screen))
            return conform->thePassManager();
        if (auto *harvest = qobject_cast<HarvestDetailVC *>(screen))
            return harvest->thePassManager();
        return nullptr;
    }

    void answerSheet(QObject *screen, const QString &password, bool confirm)
    {
        BottomPassManager *manager = passManagerOf(screen);
        QVERIFY(manager && manager->isShowing());
        // The password goes to the sheet's input field before the chosen button is clicked, so
        // cancel and confirm both see a typed password.
        typeKeys(manager->theToolBar()->theInputTextField(), password);
        QTest::mouseClick(confirm ? manager->theToolBar()->theConfirmButton() : manager->theToolBar()->theCancelButton(),
                          Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        // The service is started before the overrides because the base and upload URLs come from
        // its address.
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        Settings::setOverride(QLatin1String(AppConfig::kUploadUrl), m_service->baseUrl() + kUpload);
        Settings::setOverride(QLatin1String(AppConfig::kDownloadUrl), kDownload);
        Member member;
        member.memberId = kDetailListMember;
        // The member is set before the message managers start.
        MemberManager::shareInstance()->setMember(member);
        PayOrderMessageManager::shareInstance()->start();
        GainOrderMessageManager::shareInstance()->start();
        // Default token and upload replies let photo uploads succeed unless a scenario replaces
        // them.
        m_service->setJsonReply(kToken, R"({"result":"success","upLoadToken":"up-token:1","expires":"3600"})");
        m_service->setJsonReply(kUpload, R"({"hash":"Fh8x","key":"k"})");
        m_dialled.clear();
        // Records each URL and reports success, so dial prompts can be confirmed without leaving
        // the test.
        Dialer::setOpener([this](const QUrl &url) {
            m_dialled << url;
            return true;
        });
        m_blockRuns = 0;
    }
    void cleanup()
    {
        // The window is deleted first; the short wait lets queued events run before the member is
        // cleared and the service is destroyed.
        Dialer::setOpener({});
        delete m_window.data();
        QTest::qWait(20);
        MemberManager::shareInstance()->setMember(nullptr);
        m_service.reset();
        m_env.reset();
    }

    void loadsTheRequestsOrders_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::newRow("payout") << true;
        QTest::newRow("harvest") << false;
    }
    // Three orders load; the head label takes the reply's wallet figure (1000/3000), not the
    // opener's 300.
    void loadsTheRequestsOrders()
    {
        QFETCH(bool, payout);
        m_service->setJsonReply(listEndpoint(payout),
                                listReply(payout, QJsonArray{order("OD1", 1), order("OD2", 4), order("OD3", 2, 1)}, request(1000)));
        RequestDetailListVC *list = pushList(payout);
        QVERIFY(list);
        const RecordedRequest sent = m_service->requestsTo(listEndpoint(payout)).first();
        // p1 carries the request's tableId from the opener's record.
        QCOMPARE(sent.field("p1"), QStringLiteral("WP1"));
        QCOMPARE(sent.field("interfaceVersion"), QStringLiteral("20160330"));
        QCOMPARE(rows(list), 3);
        QCOMPARE(list->headView()->moneyLabel()->text(), QStringLiteral("1000/3000"));
        // Row heights go by the server's state: a cancelled order has no action row.
        const QList<double> heights = payout ? QList<double>{265, 221, 265} : QList<double>{186, 142, 186};
        for (int row = 0; row < 3; ++row)
            QCOMPARE(list->heightForRowAtIndexPath(list->listTableView(), IndexPath{0, row}), heights.at(row));
        // Row 2 is the disputed order; its cell shows the side it belongs to through payParty.
        auto *cell = qobject_cast<OrderCardCell *>(list->listTableView()->cellForRowAtIndexPath(IndexPath{0, 2}));
        QVERIFY(cell);
        QCOMPARE(cell->stateImageView()->state(), quint64(6));
        QCOMPARE(cell->buttonView()->payParty(), payout);
        // Taps on rows, cancelled or not, and on rows that no longer exist change nothing here.
        list->didSelectRowAtIndexPath(list->listTableView(), IndexPath{0, 1});
        list->didSelectRowAtIndexPath(list->listTableView(), IndexPath{0, 9});
        QCOMPARE(m_stack->topViewController(), list);
    }

    // The first load always gives two rows and 1000/3000; the second reply decides. An empty list
    // clears the rows and takes the 2000 wallet. A missing wallet applies the one new row but
    // keeps 1000. A list that is a string or an object keeps the old rows and figures and shows
    // the data-error text, and a refusal shows the server's info text.
    void badReplies_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("message");
        for (bool payout : {true, false}) {
            const char *side = payout ? "payout" : "harvest";
            QTest::addRow("%s empty list", side) << payout << listReply(payout, QJsonArray{}, request(2000)) << 0
                                                 << "2000/3000" << QString();
            QTest::addRow("%s no request record", side)
                << payout << listReply(payout, QJsonArray{order("OD9", 3)}) << 1 << "1000/3000" << QString();
            QTest::addRow("%s list that is no list", side)
                << payout << listReply(payout, QJsonValue("OD1,OD2"), request(2000)) << 2 << "1000/3000" << "数据错误";
            QTest::addRow("%s list as an object", side)
                << payout << listReply(payout, QJsonObject{{"tableId", "OD1"}}, request(2000)) << 2 << "1000/3000"
                << "数据错误";
            QTest::addRow("%s server refusal", side)
                << payout << QByteArray(R"({"result":"fail","info":"系统繁忙"})") << 2 << "1000/3000" << "系统繁忙";
        }
    }
    void badReplies()
    {
        QFETCH(bool, payout);
        QFETCH(QByteArray, second);
        QFETCH(int, rowsAfter);
        QFETCH(QString, money);
        QFETCH(QString, message);
        // The queued reply answers the first load; the standing reply set next answers the reload.
        m_service->enqueueReply(listEndpoint(payout), {200, listReply(payout, QJsonArray{order("OD1", 1), order("OD2", 2)}, request(1000))});
        m_service->setJsonReply(listEndpoint(payout), second);
        RequestDetailListVC *list = pushList(payout);
        QVERIFY(list);
        QCOMPARE(rows(list), 2);
        reload(list, payout);
        // The reload's reply is applied asynchronously, so the row count is polled.
        QTRY_COMPARE(rows(list), rowsAfter);
        QCOMPARE(list->headView()->moneyLabel()->text(), money);
        QCOMPARE(hudText(list), message);
    }

    // A 500 on the first load leaves no rows, keeps the opener's 700/3000 and shows the
    // network-error text, which must clear within 2.5 seconds.
    void aFailedFirstLoadKeepsTheOpenersFigures()
    {
        m_service->setReply(kPayList, {500, "oops"});
        RequestDetailListVC *list = pushList(true, request(700));
        QVERIFY(list);
        QCOMPARE(rows(list), 0);
        QCOMPARE(list->headView()->moneyLabel()->text(), QStringLiteral("700/3000"));
        QCOMPARE(hudText(list), QStringLiteral("网络错误"));
        // The load failure shows for one second.
        QTRY_VERIFY_WITH_TIMEOUT(hudText(list).isEmpty(), 2500);
    }

    // The timer exists only while the list is on top: covering it drops the timer, and popping
    // back restores it and loads again.
    void ticksOnlyWhileVisibleAndBackRunsTheBlockOnce()
    {
        m_service->setJsonReply(kPayList, listReply(true, QJsonArray{order("OD1", 1)}, request(1000)));
        RequestDetailListVC *list = pushList(true);
        QVERIFY(list);
        QVERIFY(list->theCuntDownTimer());
        auto *cover = new ViewController;
        m_stack->pushViewController(cover, false);
        QVERIFY(!list->theCuntDownTimer());
        const int before = m_service->requestCount(kPayList);
        m_stack->popViewControllerAnimated(false);
        QVERIFY(list->theCuntDownTimer());
        // Coming back into view loads again.
        QVERIFY(m_service->waitForRequests(m_service->requestCount() + 0));
        QTRY_COMPARE(m_service->requestCount(kPayList), before + 1);

        // Going back may delete the list, so the guard keeps the final check from touching a dead
        // object.
        QPointer<RequestDetailListVC> guard(list);
        list->leftbarButtonItemOnclick(nullptr);
        QCOMPARE(m_blockRuns, 1);
        // A second back tap must not run the block again.
        list->leftbarButtonItemOnclick(nullptr);
        QCOMPARE(m_blockRuns, 1);
        QTRY_VERIFY(guard.isNull() || m_stack->topViewController() != list);
    }

    void aChatTapClearsOnlyTheCountInMemory_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::newRow("payout") << true;
        QTest::newRow("harvest") << false;
    }
    // Two stored chat messages for WP1/OD1 give the cell a badge of 2. The tap zeroes the cell's
    // badge, while the father total and, after a store reload, the stored child count both stay at
    // 2.
    void aChatTapClearsOnlyTheCountInMemory()
    {
        QFETCH(bool, payout);
        OrderRequestMessageManager *manager = payout ? static_cast<OrderRequestMessageManager *>(PayOrderMessageManager::shareInstance())
                                                     : GainOrderMessageManager::shareInstance();
        storeChat(manager, 3, QStringLiteral("WP1"), QStringLiteral("OD1"), 2);
        m_service->setJsonReply(listEndpoint(payout), listReply(payout, QJsonArray{order("OD1", 2)}, request(1000)));
        RequestDetailListVC *list = pushList(payout);
        QVERIFY(list);
        auto *cell = qobject_cast<OrderCardCell *>(list->listTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        QVERIFY(cell);
        QCOMPARE(cell->buttonView()->conversationButton()->badgeNumber(), 2);
        // The store rebuilds its entries: the list must find the live one at the tap.
        manager->reloadData();
        QTest::mouseClick(cell->buttonView()->conversationButton(), Qt::LeftButton);
        // The cell is fetched again because the tap may rebuild the table's cells.
        cell = qobject_cast<OrderCardCell *>(list->listTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        QCOMPARE(cell->buttonView()->conversationButton()->badgeNumber(), 0);
        QCOMPARE(manager->badgeValueModelWithFatherOrderId(QStringLiteral("WP1"))->theFatherOrderBadgeValue(), 2);
        manager->reloadData();
        QCOMPARE(manager->badgeValueModelWithFatherOrderId(QStringLiteral("WP1"))
                     ->badgeValueModelWithChildOrderId(QStringLiteral("OD1"))->theConversationBadgeValue(), 2);
    }

    // OD2 has no phone or card and empty alipay and parent phone, so its taps must show no prompt;
    // row 7 does not exist at all.
    void dialAndCopy()
    {
        QJsonObject noPhone = order("OD2", 2);
        noPhone.remove("phoneNumber");
        noPhone.insert("alipay", "");
        noPhone.remove("cardNumber");
        noPhone.insert("recommemderPhone", "");
        m_service->setJsonReply(kPayList, listReply(true, QJsonArray{order("OD1", 1), noPhone}, request(1000)));
        auto *list = qobject_cast<PayDetailListVC *>(pushList(true));
        QVERIFY(list);
        list->harvestPhoneButtonDidOnclick(0);
        QVERIFY(ScreenTest::confirmDialPrompt());
        list->harvestParentPhoneButtonDidOnclick(0);
        QVERIFY(ScreenTest::confirmDialPrompt());
        list->harvestPhoneButtonDidOnclick(1);
        QVERIFY(!ScreenTest::confirmDialPrompt());
        list->harvestParentPhoneButtonDidOnclick(1);
        QVERIFY(!ScreenTest::confirmDialPrompt());
        list->harvestPhoneButtonDidOnclick(7); // a row gone since the tap was drawn
        QVERIFY(!ScreenTest::confirmDialPrompt());
        // Only the two confirmed dials from row 0 are recorded, each reduced to the digits of the
        // stored number.
        QCOMPARE(m_dialled, (QList<QUrl>{QUrl("tel:13812345678"), QUrl("tel:13700007777")}));

        // The clipboard is seeded first, so the first comparison shows the copy actually wrote.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        list->payBankCardNumberDidCopyed(0);
        QCOMPARE(Pasteboard::string(), QStringLiteral("6217000011112222333"));
        QCOMPARE(hudText(list), QStringLiteral("复制成功"));
        // The success HUD is hidden, so the empty-HUD check after the failed copies means nothing
        // new was shown.
        HUD::hideHud(list);
        QTRY_VERIFY(hudText(list).isEmpty());
        // Copies from the empty row and from the missing row 5 must leave both the pasteboard and
        // the HUD as they were.
        list->payAlipayAccountDidCopyed(1);
        list->payBankCardNumberDidCopyed(1);
        list->payAlipayAccountDidCopyed(5);
        QCOMPARE(Pasteboard::string(), QStringLiteral("6217000011112222333"));
        QVERIFY(hudText(list).isEmpty());
        list->payAlipayAccountDidCopyed(0);
        QCOMPARE(Pasteboard::string(), QStringLiteral("lina@example.com"));
    }

    // One table for the two password flows: confirming a payment with photos, approving one.
    void passwordFlows_data()
    {
        // Four scenarios for each flow plus three extras: eleven rows.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("scenario");
        for (bool confirm : {true, false}) {
            const char *flow = confirm ? "confirm" : "approve";
            for (const char *scenario : {"cancel", "wrong password", "success", "success after leaving"})
                QTest::addRow("%s %s", flow, scenario) << confirm << QString::fromLatin1(scenario);
        }
        QTest::newRow("confirm token failure") << true << "token failure";
        QTest::newRow("confirm second photo failing") << true << "second photo failing";
        QTest::newRow("approve under a reload") << false << "reload under the sheet";
    }
    void passwordFlows()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, scenario);
        const QString endpoint = confirm ? kConfirm : kApprove;
        const QString password = QStringLiteral("p@ss 密1");
        // Records the delegate calls the confirmation screen makes to its opener.
        DetailRecorder opener;
        QPointer<ViewController> screen;
        HarvestDetailVC *harvest = nullptr;
        if (confirm) {
            showStack();
            auto *conform = new OrderConformVC;
            conform->setOrderId(QStringLiteral("OD1"));
            conform->setDelegate(&opener);
            m_stack->pushViewController(conform, false);
            // Three photos enable the confirm button; the upload checks later expect three uploads
            // and three addresses.
            conform->conformView()->addNewImages(photos(3));
            QVERIFY(conform->conformView()->conformButton()->isEnabled());
            screen = conform;
        } else {
            m_service->setJsonReply(kGainList, listReply(false, QJsonArray{order("OD1", 2), order("OD2", 2)}, request(1000)));
            harvest = qobject_cast<HarvestDetailVC *>(pushList(false));
            QVERIFY(harvest);
            screen = harvest;
        }
        // A refused token means no upload is ever attempted.
        if (scenario == QLatin1String("token failure"))
            m_service->setJsonReply(kToken, R"({"result":"fail","info":"no token"})");
        // The first upload succeeds and the second answers 500, so two uploads are made and the
        // confirmation is never sent.
        if (scenario == QLatin1String("second photo failing")) {
            m_service->enqueueReply(kUpload, {200, R"({"hash":"a"})"});
            m_service->enqueueReply(kUpload, {500, R"({"error":"x"})"});
        }
        const bool refused = scenario == QLatin1String("wrong password");
        ScriptedReply answer(200, refused ? QByteArray(R"({"result":"fail","info":"安全密码错误"})")
                                          : QByteArray(confirm ? R"({"result":"success","info":"确认分享成功"})"
                                                               : R"({"result":"success","info":"批准成功"})"));
        // The delay keeps the answer in flight long enough for the test to leave or cover the
        // screen.
        if (scenario == QLatin1String("success after leaving"))
            answer.delayMs = 400;
        m_service->setReply(endpoint, answer);

        // The tap.
        if (confirm) {
            QTest::mouseClick(qobject_cast<OrderConformVC *>(screen.data())->conformView()->conformButton(), Qt::LeftButton);
        } else {
            auto *cell = qobject_cast<HarvestDetailCell *>(harvest->listTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
            QVERIFY(cell);
            QTest::mouseClick(cell->buttonView()->approvalButton(), Qt::LeftButton);
        }
        // Taken after the tap, so the reload-under-the-sheet scenario adds one load of its own to
        // this count.
        const int listLoads = m_service->requestCount(kGainList);
        // The list is reordered under the open sheet; the approval must still be sent for OD1, the
        // row that was tapped, as the p1 check shows.
        if (scenario == QLatin1String("reload under the sheet")) {
            m_service->setJsonReply(kGainList, listReply(false, QJsonArray{order("OD2", 2), order("OD1", 2)}, request(1000)));
            reload(harvest, false);
            QTRY_COMPARE(harvest->dataSource().first().tableId, QStringLiteral("OD2"));
        }
        // Cancelling sends nothing and does not even fetch an upload token.
        if (scenario == QLatin1String("cancel")) {
            answerSheet(screen, password, false);
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(m_service->requestCount(endpoint), 0);
            QCOMPARE(m_service->requestCount(kToken), 0);
            QVERIFY(hudText(screen).isEmpty());
            return;
        }
        answerSheet(screen, password, true);

        // An upload failure shows the upload-failed text, sends no confirmation and keeps all
        // three photos in the grid.
        if (scenario == QLatin1String("token failure") || scenario == QLatin1String("second photo failing")) {
            QTRY_COMPARE(hudText(screen), QStringLiteral("上传失败"));
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(m_service->requestCount(endpoint), 0);
            QCOMPARE(m_service->requestCount(kUpload), scenario == QLatin1String("token failure") ? 0 : 2);
            QCOMPARE(qobject_cast<OrderConformVC *>(screen.data())->conformView()->photoView()->allImageArray().size(), 3);
            return;
        }
        if (scenario == QLatin1String("success after leaving")) {
            // Waits until the request is on its way, then leaves or covers the screen before the
            // delayed answer arrives.
            QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(endpoint) == 1; }, 5000));
            if (confirm) {
                // The member went back before the answer came.
                m_stack->popViewControllerAnimated(false);
                QTRY_VERIFY(screen.isNull());
            } else {
                // Another screen covers the list when the answer comes.
                m_stack->pushViewController(new ViewController, false);
            }
        }
        QTRY_COMPARE(m_service->requestCount(endpoint), 1);
        const RecordedRequest sent = m_service->requestsTo(endpoint).first();
        // Confirmation sends the order in p1, the comma-joined photo addresses in p2 and the MD5
        // of the password in p3; approval puts the MD5 in p2.
        if (confirm) {
            QCOMPARE(sent.field("interfaceVersion"), QStringLiteral("20160203"));
            QCOMPARE(sent.field("p1"), QStringLiteral("OD1"));
            QCOMPARE(sent.field("p3"), Encrypt::md5Encrypt(password));
            const QStringList addresses = sent.field("p2").split(QLatin1Char(','));
            QCOMPARE(addresses.size(), 3);
            for (const QString &address : addresses)
                QVERIFY2(address.startsWith(kDownload) && address.endsWith(QLatin1String(".png")), qPrintable(address));
            QCOMPARE(m_service->requestCount(kUpload), 3);
        } else {
            QCOMPARE(sent.field("interfaceVersion"), QStringLiteral("20160201"));
            QCOMPARE(sent.field("p1"), QStringLiteral("OD1"));
            QCOMPARE(sent.field("p2"), Encrypt::md5Encrypt(password));
        }
        // The raw password never appears in the request body, only its hash.
        QVERIFY(!sent.body.contains(password.toUtf8()));

        // A refusal keeps the screen on top and its photos, tells the opener nothing and triggers
        // no list reload.
        if (refused) {
            QTRY_COMPARE(hudText(screen), QStringLiteral("安全密码错误"));
            QCOMPARE(m_stack->topViewController(), screen.data());
            if (confirm)
                QCOMPARE(qobject_cast<OrderConformVC *>(screen.data())->conformView()->photoView()->allImageArray().size(), 3);
            QCOMPARE(opener.calls, QStringList());
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(m_service->requestCount(kGainList), listLoads);
            // The confirmation failure shows for two seconds, the approval's for three.
            ProgressHUD *hud = HUD::progressHUD(screen);
            QVERIFY(hud && hud->pendingHide());
            // The pending hide timer gives the refusal text 2000 ms on the confirmation screen and
            // 3000 ms on the approval list.
            QCOMPARE(hud->pendingHide()->interval(), confirm ? 2000 : 3000);
            QCOMPARE(hudText(screen), QStringLiteral("安全密码错误"));
            return;
        }
        // Success tells the opener exactly once and pops back to the blank root, leaving one
        // controller.
        if (confirm) {
            QTRY_COMPARE(opener.calls, QStringList{QStringLiteral("RefreshPayDetailList")});
            QTRY_COMPARE(m_stack->viewControllers().size(), 1);
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(opener.calls.size(), 1);
            // The screen is gone: its success shows on the key window, for its full time.
            ProgressHUD *hud = ScreenTest::keyWindowHudWithText(QStringLiteral("确认分享成功"));
            QVERIFY(hud);
            QCOMPARE(hud->pendingHide()->interval(), 3000);
        } else {
            if (scenario == QLatin1String("success after leaving")) {
                // The covered list took its message and reloads; it was not popped.
                QTRY_VERIFY(m_service->requestCount(kGainList) > listLoads);
                QCOMPARE(m_stack->viewControllers().size(), 3);
            } else {
                QTRY_VERIFY(ScreenTest::keyWindowHudWithText(QStringLiteral("批准成功")));
                // Adding the bool counts the reload already made under the sheet, so the success
                // must cause one more load beyond it.
                QTRY_VERIFY(m_service->requestCount(kGainList) > listLoads + (scenario == QLatin1String("reload under the sheet")));
                QCOMPARE(m_stack->topViewController(), screen.data());
                // The reload that follows takes the list's HUD, not the outcome.
                QTRY_VERIFY(hudText(screen).isEmpty());
                QVERIFY(ScreenTest::keyWindowHudWithText(QStringLiteral("批准成功")));
            }
        }
    }

    // A confirmation belongs to the member who gave the password: when another member (or
    // none) is logged in by the time its photos are up, it is not sent.
    void aConfirmationOfAnEarlierMemberSendsNothing_data()
    {
        QTest::addColumn<bool>("anotherMember");
        QTest::newRow("logged out") << false;
        QTest::newRow("another member") << true;
    }
    void aConfirmationOfAnEarlierMemberSendsNothing()
    {
        QFETCH(bool, anotherMember);
        // The upload is answered after 300 ms, and the member is changed while it is in flight.
        showStack();
        auto *conform = new OrderConformVC;
        conform->setOrderId(QStringLiteral("OD1"));
        m_stack->pushViewController(conform, false);
        conform->conformView()->addNewImages(photos(1));
        m_service->setReply(kUpload, ScriptedReply(200, R"({"hash":"a"})", "application/json", 300));
        m_service->setJsonReply(kConfirm, R"({"result":"success","info":"确认分享成功"})");
        // Waits for the upload's answer, after which the confirmation would have been sent.
        ScreenTest::AnswerWatch upload(kUpload);
        QTest::mouseClick(conform->conformView()->conformButton(), Qt::LeftButton);
        answerSheet(conform, QStringLiteral("123456"), true);
        QTRY_COMPARE(m_service->requestCount(kUpload), 1);
        MemberManager::shareInstance()->setMember(nullptr);
        if (anotherMember) {
            Member other;
            other.memberId = QStringLiteral("20002");
            MemberManager::shareInstance()->setMember(other);
        }
        QVERIFY(upload.wait());
        QVERIFY(ScreenTest::nothingSentTo(*m_service, kConfirm));
    }

    // With no photos the button is disabled with a pale title colour; two photos enable it with
    // white. deleteAllPhoto(false) keeps the photos, while true empties the grid and disables the
    // button again.
    void confirmButtonFollowsTheGrid()
    {
        showStack();
        auto *conform = new OrderConformVC;
        m_stack->pushViewController(conform, false);
        OrderConformView *form = conform->conformView();
        QVERIFY(!form->conformButton()->isEnabled());
        QCOMPARE(form->conformTitleColor(), QColor(255, 181, 169));
        form->addNewImages(photos(2));
        QVERIFY(form->conformButton()->isEnabled());
        QCOMPARE(form->conformTitleColor(), QColor(Qt::white));
        form->deleteAllPhoto(false);
        QVERIFY(form->conformButton()->isEnabled());
        form->deleteAllPhoto(true);
        QVERIFY(!form->conformButton()->isEnabled());
        QCOMPARE(form->conformTitleColor(), QColor(255, 181, 169));
    }

    // The picker offers what the grid of five still takes; its photos join the grid after
    // those already there, in the order they were picked.
    void thePickerTopsTheGridUpToFive_data()
    {
        QTest::addColumn<int>("present");
        QTest::newRow("empty grid") << 0;
        QTest::newRow("two present") << 2;
        QTest::newRow("four present") << 4;
    }
    // The picker offers 5 minus the present count, so two present allows three; the picked images
    // are appended in order after the existing ones.
    void thePickerTopsTheGridUpToFive()
    {
        QFETCH(int, present);
        showStack();
        auto *conform = new OrderConformVC;
        m_stack->pushViewController(conform, false);
        OrderConformView *form = conform->conformView();
        const QList<QImage> before = photos(present);
        if (present > 0)
            form->addNewImages(before);
        form->photoView()->openPhotoAlbumClick();
        auto *picker = qobject_cast<PyxoImagePickerController *>(m_stack->presentedViewController());
        QVERIFY(picker);
        QCOMPARE(picker->maximumImagesCount(), 5 - present);
        QList<QImage> picked;
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        for (int i = 0; i < 5 - present; ++i) {
            QImage image(12, 12, QImage::Format_RGB32);
            image.fill(colours.at(i));
            picked.append(image);
        }
        // Handing over the picked images must also dismiss the picker.
        conform->pyxoImagePickerController(picker, picked);
        QTRY_VERIFY(!m_stack->presentedViewController());
        QCOMPARE(form->photoView()->allImageArray(), before + picked);
        QVERIFY(form->conformButton()->isEnabled());
    }

    void addressesAreJoinedWithoutATrailingComma()
    {
        // One address gives no comma at all; three give two separators and no trailing comma.
        QCOMPARE(EvidenceSubmission::joinedAddresses({"a"}), QStringLiteral("a"));
        QCOMPARE(EvidenceSubmission::joinedAddresses({"a", "b", "c"}), QStringLiteral("a,b,c"));
    }
};

// Registers the test class with the test registry.
REGISTER_TEST(DetailListTest);
#include "DetailListTest.moc"
