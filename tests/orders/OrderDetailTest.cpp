/*
 * Drives the order detail screens, their header and proof-group cells, and the list screens that
 * open them, against a local fake service that answers by endpoint. Each test gets a fresh
 * environment, fake service, signed-in member and dial hook from init, and cleanup tears them down
 * again. Screen-level tests first build a window and navigation stack and register the reply for
 * the detail endpoint. They then push a payer or harvester detail screen and wait for its single
 * request to finish before checking table, header or HUD. Header and cell tests skip the stack and
 * feed views OrderDivision or ProofList records built from JSON.
 */
#include "FakeService.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/ImageViewCache.h"
#include "network/AppConfig.h"
#include "platform/Images.h"
#include "network/OrderDivision.h"
#include "orders/HarvestDetailVC.h"
#include "orders/OrderDetailColumnView.h"
#include "orders/OrderGainDetailCell.h"
#include "orders/OrderGainDetailController.h"
#include "orders/OrderGainDetailControllerHeaderView.h"
#include "orders/OrderPayDetailCell.h"
#include "orders/OrderPayDetailController.h"
#include "orders/OrderPayDetailControllerHeaderView.h"
#include "orders/PayDetailListVC.h"
#include "platform/Dialer.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "store/GainOrderMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "ui/HUD.h"
#include "ui/PBPhotoBrowserVC.h"
#include "ui/ProgressHUD.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Endpoint name the fake service keys detail replies on, and that request checks look up again.
const QString kDetail = QStringLiteral("tuOrderDivisionDetail.tuhtml");

// Builds one proof-group object with a fixed name and login code; photos sets how many images it
// holds, each an https path numbered from 0, so photos 5 yields paths p0 to p4.
QJsonObject group(int theType, int photos, const QString &phone = QStringLiteral("13812345678"))
{
    QJsonArray images;
    for (int i = 0; i < photos; ++i)
        images.append(QJsonObject{{"tableId", QString::number(i)}, {"imagePath", QStringLiteral("https://img.example.com/p%1.png").arg(i)}});
    return QJsonObject{{"realNme", "王小明"}, {"loginCode", "A10086"}, {"phoneNumber", phone}, {"theType", theType}, {"imageList", images}};
}

// Returns the HUD detail text only while a HUD exists and is shown, and an empty string otherwise,
// so a test can compare against QString() to mean no message.
QString hudDetail(ViewController *screen)
{
    ProgressHUD *hud = HUD::progressHUD(screen);
    return hud && hud->isShown() ? hud->detailText() : QString();
}

} // namespace

class OrderDetailTest final : public QObject
{
    Q_OBJECT
private:
    // Created fresh in init and reset last in cleanup, after the fake service.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    QPointer<Window> m_window;
    QPointer<NavigationController> m_stack;
    // URLs the dial hook received during the current test; cleared in init so each test starts
    // with none.
    QList<QUrl> m_dialled;

    // Creates a new window whose root is a navigation stack over a blank screen; the window is
    // deleted only in cleanup, so each test builds at most one.
    void showStack()
    {
        m_stack = new NavigationController(new ViewController);
        m_window = new Window;
        m_window->setRootViewController(m_stack);
        m_window->makeKeyAndVisible();
    }

    // Pushes a payer or harvester detail screen for order OD7 and waits for its load. The reply
    // must be registered before the push, since the push sends the request that waitForRequests
    // counts. A null return means no request arrived or its transfer did not end, which callers
    // turn into a failure with QVERIFY.
    OrderDetailController *pushDetail(bool payer, const QByteArray &reply)
    {
        showStack();
        m_service->setJsonReply(kDetail, reply);
        OrderDetailController *screen = payer ? static_cast<OrderDetailController *>(new OrderPayDetailController)
                                              : new OrderGainDetailController;
        screen->setTheOrderId(QStringLiteral("OD7"));
        m_stack->pushViewController(screen, false);
        if (!m_service->waitForRequests(1) || !FakeService::waitForTransfersToEnd())
            return nullptr;
        return screen;
    }

private Q_SLOTS:
    // Shows the main screen once for the whole run rather than per test.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        // Points the app's base URL at the fake service, so every request made during the test
        // lands there.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        // Signs in a member with a fixed id before the order message managers start.
        Member member;
        member.memberId = QStringLiteral("4711");
        MemberManager::shareInstance()->setMember(member);
        PayOrderMessageManager::shareInstance()->start();
        GainOrderMessageManager::shareInstance()->start();
        m_dialled.clear();
        // Replaces the dial opener: each dialled URL is recorded instead of opened, and returning
        // true reports success to the caller.
        Dialer::setOpener([this](const QUrl &url) {
            m_dialled << url;
            return true;
        });
    }
    void cleanup()
    {
        // Drops the hook first so nothing run during teardown adds to this test's list.
        Dialer::setOpener({});
        delete m_window.data();
        // Gives queued events and deferred deletions left by the deleted window a moment to run
        // before the member, service and environment go away.
        QTest::qWait(20);
        MemberManager::shareInstance()->setMember(nullptr);
        m_service.reset();
        m_env.reset();
    }

    // Each row pairs a raw state and dispute code with the text both headers show and the chip
    // colour each uses. Only the customer-service and dispute rows differ between headers: plain
    // red for the payer header, a darker red for the harvester one.
    void stateRow_data()
    {
        QTest::addColumn<int>("theState");
        QTest::addColumn<int>("dispute");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("payer");
        QTest::addColumn<QColor>("harvester");
        const QColor amber(236, 179, 55), green(127, 197, 124), grey(164, 164, 164), red(255, 77, 33), dark(222, 78, 40);
        QTest::newRow("1") << 1 << 0 << "等待确定" << amber << amber;
        QTest::newRow("2") << 2 << 0 << "等待批准" << amber << amber;
        QTest::newRow("3") << 3 << 0 << "订单完成" << green << green;
        QTest::newRow("4") << 4 << 0 << "订单取消" << grey << grey;
        QTest::newRow("5") << 5 << 0 << "客服处理中" << red << dark;
        // With state 2 the dispute code decides the text: code 1 gives the sharer report, 3 the
        // harvester report, 4 the sharer appeal and 2 the harvester appeal.
        QTest::newRow("6") << 2 << 1 << "分享方举报" << red << dark;
        QTest::newRow("7") << 2 << 3 << "收获方举报" << red << dark;
        QTest::newRow("8") << 2 << 4 << "分享方申诉" << red << dark;
        QTest::newRow("9") << 2 << 2 << "收获方申诉" << red << dark;
    }
    void stateRow()
    {
        QFETCH(int, theState);
        QFETCH(int, dispute);
        QFETCH(QString, text);
        QFETCH(QColor, payer);
        QFETCH(QColor, harvester);
        // Both header kinds read the same record, so one order checks both.
        const OrderDivision order(QJsonObject{{"theState", theState}, {"reportAndComplain", dispute}});
        OrderPayDetailControllerHeaderView pay(QRect(0, 0, 375, 211));
        OrderGainDetailControllerHeaderView gain(QRect(0, 0, 375, 211));
        pay.updateHeaderContentInfo(&order);
        gain.updateHeaderContentInfo(&order);
        QCOMPARE(pay.theStateView()->theSubTitleLabel()->text(), text);
        QCOMPARE(gain.theStateView()->theSubTitleLabel()->text(), text);
        // The colour is read from the label's chipColor property, not from its palette.
        QCOMPARE(pay.theStateView()->theSubTitleLabel()->property("chipColor").value<QColor>(), payer);
        QCOMPARE(gain.theStateView()->theSubTitleLabel()->property("chipColor").value<QColor>(), harvester);
    }

    // Deadlines are millisecond stamps relative to the test clock's start. The expected text
    // floors to whole minutes, pads hours and minutes to two digits once the remainder is
    // positive, and reads past or present deadlines as zero. For 3 h 5 min 59 s the 59 seconds
    // drop, giving 03 hours 05 minutes; 125 hours is not capped and shows three digits.
    void headerValues_data()
    {
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("residual");
        const qint64 now = TestEnvironment::defaultNow().toMSecsSinceEpoch();
        const auto fromNow = [now](qint64 ms) { return QString::number(now + ms); };
        QTest::newRow("past") << fromNow(-60000) << "0小时0分";
        QTest::newRow("now") << fromNow(0) << "0小时0分";
        QTest::newRow("3 h 5 min 59 s") << fromNow((3 * 3600 + 5 * 60 + 59) * 1000) << "03小时05分";
        QTest::newRow("125 h") << fromNow(125 * 3600 * 1000LL) << "125小时00分";
        // No date can hold these: they read as no deadline, never as a saturated figure.
        QTest::newRow("30 digits") << "123456789012345678901234567890" << "0小时0分";
        // A text beyond the double range, infinity and an empty text all read as no deadline as
        // well.
        QTest::newRow("beyond every number") << "1e400" << "0小时0分";
        QTest::newRow("inf") << "inf" << "0小时0分";
        QTest::newRow("empty") << "" << "0小时0分";
    }
    void headerValues()
    {
        QFETCH(QString, timeout);
        QFETCH(QString, residual);
        const qint64 now = TestEnvironment::defaultNow().toMSecsSinceEpoch();
        // Times are millisecond stamps as text: creation lies one day before the test clock and
        // the applied time 59999 ms after it.
        const OrderDivision order(QJsonObject{{"theState", 1},
                                              {"flowNumber", "D1"},
                                              {"datetime", QString::number(now + 59999)},
                                              {"createDatetime", QString::number(now - 86400000)},
                                              {"timeoutDatetime", timeout},
                                              {"theCount", 99.6},
                                              {"realName", "陈晨"}});
        OrderPayDetailControllerHeaderView pay(QRect(0, 0, 375, 211));
        OrderGainDetailControllerHeaderView gain(QRect(0, 0, 375, 211));
        // Seven rows share the 211-point header, about 30.14 points each.
        QCOMPARE(pay.itemHeight(), 211 / 7.0);
        // Payer and harvester headers must show every shared row the same way.
        for (OrderDetailHeaderView *header : {static_cast<OrderDetailHeaderView *>(&pay), static_cast<OrderDetailHeaderView *>(&gain)}) {
            header->updateHeaderContentInfo(&order);
            QCOMPARE(header->theOrderNumberView()->theSubTitleLabel()->text(), QStringLiteral("D1"));
            // A stamp ending in 999 stays in its own second.
            QCOMPARE(header->theApplyTimeView()->theSubTitleLabel()->text(), QStringLiteral("2026.12.14 10:00"));
            QCOMPARE(header->theCreateTimeView()->theSubTitleLabel()->text(), QStringLiteral("2026.12.13 10:00"));
            QCOMPARE(header->theResidualTimeView()->theSubTitleLabel()->text(), residual);
            // A count of 99.6 shows rounded to the whole number 100.
            QCOMPARE(header->theMoneyView()->theSubTitleLabel()->text(), QStringLiteral("100"));
            // The name sits between Unicode directional isolate marks, followed by the empty login
            // code in parentheses.
            QCOMPARE(header->otherPartyView()->theSubTitleLabel()->text(), QStringLiteral("\u2068陈晨\u2069()"));
        }
        // Only the other-party title differs: the payer header names the harvester, the harvester
        // header the sharer.
        QCOMPARE(pay.otherPartyView()->theTitleLabel()->text(), QStringLiteral("收获方"));
        QCOMPARE(gain.otherPartyView()->theTitleLabel()->text(), QStringLiteral("分享方"));
        // The remaining time is computed once: the row does not tick.
        m_env->advanceSeconds(3600);
        QCOMPARE(pay.theResidualTimeView()->theSubTitleLabel()->text(), residual);
    }

    // The largest 64-bit stamp must overflow neither into a wrong date nor into a huge remainder:
    // the applied time stays blank and the remainder reads zero.
    void datesNearTheLimitShowNothingWrong()
    {
        const OrderDivision order(QJsonObject{{"theState", 0}, {"datetime", "9223372036854775807"}, {"timeoutDatetime", "9223372036854775807"}});
        OrderPayDetailControllerHeaderView pay(QRect(0, 0, 375, 211));
        pay.updateHeaderContentInfo(&order);
        QCOMPARE(pay.theApplyTimeView()->theSubTitleLabel()->text(), QString());
        QCOMPARE(pay.theResidualTimeView()->theSubTitleLabel()->text(), QStringLiteral("0小时0分"));
    }

    // Expected heights for one proof group by photo count at two screen widths. Thumbnails go
    // three to a row, each of height t = (width - 40) / 3 / 1.18; rows add t each, 10 between
    // rows, plus fixed 62 and 65. At 320 points t is about 79.10, so one row gives 206.10 and two
    // rows 295.19; no photos gives a flat 102.
    void rowHeights_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("photos");
        QTest::addColumn<double>("height");
        for (double width : {320.0, 375.0}) {
            const double t = (width - 40) / 3 / 1.18;
            // The expected value is passed through float, so it carries single-precision rounding.
            auto rowsHeight = [t](int rows) { return double(float((10.0 * rows - 10) + (rows * t + 62) + 65)); };
            QTest::addRow("%g: 0", width) << width << 0 << 102.0;
            QTest::addRow("%g: 1", width) << width << 1 << rowsHeight(1);
            QTest::addRow("%g: 3", width) << width << 3 << rowsHeight(1);
            QTest::addRow("%g: 4", width) << width << 4 << rowsHeight(2);
            QTest::addRow("%g: 6", width) << width << 6 << rowsHeight(2);
            QTest::addRow("%g: 12", width) << width << 12 << rowsHeight(4);
            // Only twelve thumbnails show: the row fits those.
            QTest::addRow("%g: 13", width) << width << 13 << rowsHeight(4);
        }
    }
    void rowHeights()
    {
        QFETCH(double, width);
        QFETCH(int, photos);
        QFETCH(double, height);
        const double got = OrderDetailController::cellHeightCalculation(ProofList(group(1, photos)), width);
        QCOMPARE(got, height);
        // Checks the 320-point figures against fixed numbers as well, independently of the formula
        // above.
        if (width == 320.0 && photos == 1)
            QVERIFY(qAbs(got - 206.10) < 0.01);
        if (width == 320.0 && photos == 4)
            QVERIFY(qAbs(got - 295.19) < 0.01);
    }

    // Type 1 confirms, 2 and 3 report, 4 and 5 appeal; types outside 1 to 5 give neither a label
    // nor a caption. The caption counts the group's photos, two in every row here.
    void proofKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0") << 0 << QString() << QString();
        QTest::newRow("1") << 1 << "确定分享" << "确定凭证(2)";
        QTest::newRow("2") << 2 << "分享方举报" << "举报凭证(2)";
        QTest::newRow("3") << 3 << "收获方举报" << "举报凭证(2)";
        QTest::newRow("4") << 4 << "分享方申诉" << "申诉凭证(2)";
        QTest::newRow("5") << 5 << "收获方申诉" << "申诉凭证(2)";
        QTest::newRow("6") << 6 << QString() << QString();
    }
    void proofKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        OrderPayDetailCell pay(QStringLiteral("cell"));
        OrderGainDetailCell gain(QStringLiteral("cell"));
        // Both cell kinds share the ProofGroupCell base, so one loop checks both against the same
        // rows.
        for (ProofGroupCell *cell : {static_cast<ProofGroupCell *>(&pay), static_cast<ProofGroupCell *>(&gain)}) {
            // Reused from a report group: another kind keeps nothing of it.
            cell->updateContentInfoWithModel(ProofList(group(3, 1)));
            cell->updateContentInfoWithModel(ProofList(group(kind, 2)));
            QCOMPARE(cell->theHeaderView()->theStateLabel()->text(), label);
            QCOMPARE(cell->theVoucherLabel()->text(), caption);
            // Name and login code are each wrapped in directional isolate marks; the phone shows
            // in groups of three, four and four digits.
            QCOMPARE(cell->theHeaderView()->theNameLabel()->text(), QStringLiteral("\u2068王小明\u2069(\u2068A10086\u2069)"));
            QCOMPARE(cell->theHeaderView()->thePhoneLabel()->text(), QStringLiteral("138-1234-5678"));
        }
    }

    void gridShowsTheGroupsPhotos()
    {
        OrderPayDetailCell cell(QStringLiteral("cell"));
        cell.updateContentInfoWithModel(ProofList(group(2, 4)));
        ProofImageGrid *grid = cell.theContentImageListView();
        // Slots carry tags from 100 upward; with four photos only the first four are visible.
        for (int i = 0; i < ProofImageGrid::kSlotCount; ++i)
            QCOMPARE(!grid->slotWithTag(100 + i)->isHidden(), i < 4);
        const double t = ProofImageGrid::thumbnailHeight(Screen::mainScreen()->size().width());
        // Two rows of thumbnails plus 30 points, allowing one point for rounding.
        QVERIFY(qAbs(grid->gridHeight() - (30 + 2 * t)) <= 1);
        QCOMPARE(cell.theVoucherLabel()->text(), QStringLiteral("举报凭证(4)"));
        // Only http(s) addresses load: anything else keeps the placeholder.
        QJsonObject unsafe = group(1, 0);
        unsafe.insert("imageList", QJsonArray{QJsonObject{{"imagePath", "file:///etc/passwd"}}, QJsonObject{{"imagePath", "javascript:x"}}});
        cell.updateContentInfoWithModel(ProofList(unsafe));
        // Both images are compared in one pixel format, so a format difference alone cannot fail
        // the check.
        const QImage placeholder = Images::named(QStringLiteral("conversation_default")).convertToFormat(QImage::Format_ARGB32);
        for (int tag : {100, 101}) {
            QVERIFY(!grid->slotWithTag(tag)->isHidden());
            // Waits for any pending load, so the check sees the settled image of the slot.
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(ImageViewCache::shownImage(grid->slotWithTag(tag)).convertToFormat(QImage::Format_ARGB32), placeholder);
        }
        // More than twelve: twelve slots show.
        cell.updateContentInfoWithModel(ProofList(group(1, 13)));
        // Tag 111 is the twelfth slot; the URL list still keeps all thirteen paths.
        QVERIFY(!grid->slotWithTag(111)->isHidden());
        QCOMPARE(grid->theImageUrlArray().size(), 13);
    }

    // A number with country code, spaces, dashes and a trailing letter dials as
    // tel:+8613812345678, keeping the plus and dropping everything but digits, once the prompt is
    // confirmed. An empty number raises no prompt, so exactly one URL ends up recorded.
    void dialUsesTheNumberAsSent()
    {
        OrderGainDetailCell cell(QStringLiteral("cell"));
        cell.updateContentInfoWithModel(ProofList(group(1, 0, QStringLiteral("+86 138-1234 5678x"))));
        cell.theHeaderView()->thePhoneButton()->click();
        QVERIFY(ScreenTest::confirmDialPrompt());
        cell.updateContentInfoWithModel(ProofList(group(1, 0, QString())));
        cell.theHeaderView()->thePhoneButton()->click();
        QVERIFY(!ScreenTest::confirmDialPrompt());
        QCOMPARE(m_dialled, QList<QUrl>{QUrl(QStringLiteral("tel:+8613812345678"))});
    }

    // Each row taps a different slot in each screen kind: the third thumbnail on the payer screen
    // and the fifth on the harvester screen.
    void thumbnailTapsOpenTheBrowser_data()
    {
        QTest::addColumn<bool>("payer");
        QTest::addColumn<int>("slot");
        QTest::newRow("payer third") << true << 2;
        QTest::newRow("harvester fifth") << false << 4;
    }
    void thumbnailTapsOpenTheBrowser()
    {
        QFETCH(bool, payer);
        QFETCH(int, slot);
        const QJsonObject reply{{"result", "success"},
                                {"orderDivision", QJsonObject{{"theState", 3}, {"proofList", QJsonArray{group(1, 5), group(2, 0)}}}}};
        // The reply has a five-photo confirm group and an empty report group, so the table shows
        // two rows.
        OrderDetailController *screen = pushDetail(payer, QJsonDocument(reply).toJson());
        QVERIFY(screen);
        QTRY_COMPARE(screen->theTableView()->numberOfRows(), 2);
        auto *cell = qobject_cast<ProofGroupCell *>(screen->theTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        QVERIFY(cell);
        // The slot index is also the page the browser must open on.
        QLabel *thumbnail = cell->theContentImageListView()->slotWithTag(100 + slot);
        QTest::mouseClick(thumbnail, Qt::LeftButton, {}, thumbnail->rect().center());
        auto *browser = m_stack->findChild<PBPhotoBrowserVC *>();
        QVERIFY(browser);
        QCOMPARE(browser->imagePathsArray().size(), 5);
        QCOMPARE(browser->imagePathsArray().at(4), QStringLiteral("https://img.example.com/p4.png"));
        QCOMPARE(browser->currentPage(), slot);
        // The page label counts from one: slot 4 shows 5/5.
        QCOMPARE(browser->pageNumberLabel()->text(), QStringLiteral("%1/5").arg(slot + 1));
    }

    void loadsOnceWithItsType_data()
    {
        QTest::addColumn<bool>("payer");
        QTest::newRow("payer") << true;
        QTest::newRow("harvester") << false;
    }
    void loadsOnceWithItsType()
    {
        QFETCH(bool, payer);
        const QJsonObject reply{{"result", "success"},
                                {"orderDivision", QJsonObject{{"theState", 3}, {"flowNumber", "D7"}, {"proofList", QJsonArray{group(1, 1)}}}}};
        OrderDetailController *screen = pushDetail(payer, QJsonDocument(reply).toJson());
        QVERIFY(screen);
        // The single detail request carries the interface version, the order id in p1 and the
        // side, payout or harvest, in p2.
        const RecordedRequest sent = m_service->requestsTo(kDetail).first();
        QCOMPARE(sent.field("interfaceVersion"), QStringLiteral("20160322"));
        QCOMPARE(sent.field("p1"), QStringLiteral("OD7"));
        QCOMPARE(sent.field("p2"), payer ? QStringLiteral("payout") : QStringLiteral("harvest"));
        QTRY_COMPARE(screen->theHeaderView()->theOrderNumberView()->theSubTitleLabel()->text(), QStringLiteral("D7"));
        // With a group present the section header is 30 points high; failed loads give 0.
        QCOMPARE(screen->heightForHeaderInSection(screen->theTableView(), 0), 30.0);
        // Coming back into view loads nothing more.
        m_stack->pushViewController(new ViewController, false);
        m_stack->popViewControllerAnimated(false);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(kDetail), 1);
    }

    // Rows cover a refusal with its info text, a success without an order, a proof list that is no
    // array, and an image entry that is no object.
    void failuresLeaveTheTitlesAndNoGroups_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusal") << QByteArray(R"({"result":"fail","info":"订单不存在"})") << "订单不存在";
        QTest::newRow("no order") << QByteArray(R"({"result":"success","info":""})") << QString();
        QTest::newRow("groups that are no list")
            << QByteArray(R"({"result":"success","orderDivision":{"theState":3,"flowNumber":"D7","proofList":"x"}})") << "数据错误";
        QTest::newRow("photo that is no object")
            << QByteArray(R"({"result":"success","orderDivision":{"theState":3,"flowNumber":"D7","proofList":[{"theType":1,"imageList":["x",{"imagePath":"javascript:x"}]}]}})")
            << QString();
    }
    void failuresLeaveTheTitlesAndNoGroups()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        OrderDetailController *screen = pushDetail(true, reply);
        QVERIFY(screen);
        QCOMPARE(hudDetail(screen), message);
        // Only the refusal schedules a hide; its 3000 ms timer is fired by hand rather than waited
        // out.
        if (message == QLatin1String("订单不存在")) {
            // Three seconds of message: shown until its hide falls due, gone once it has.
            ProgressHUD *hud = HUD::progressHUD(screen);
            QVERIFY(hud && hud->pendingHide());
            QCOMPARE(hud->pendingHide()->interval(), 3000);
            QCOMPARE(hudDetail(screen), message);
            hud->pendingHide()->fire();
            QTRY_VERIFY(hudDetail(screen).isEmpty());
        }
        // A photo entry that is no object is dropped while the order still loads: one group keeps
        // the one remaining image, whose javascript path stays in the model.
        if (reply.contains("javascript")) {
            QCOMPARE(screen->theDataArray().size(), 1);
            QCOMPARE(screen->theDataArray().first().imageList.size(), 1);
            return;
        }
        // In every other case no group rows appear, the titles stay and the order number stays
        // blank.
        QCOMPARE(screen->theTableView()->numberOfRows(), 0);
        QCOMPARE(screen->heightForHeaderInSection(screen->theTableView(), 0), 0.0);
        QCOMPARE(screen->theHeaderView()->theStateView()->theTitleLabel()->text(), QStringLiteral("状态"));
        QCOMPARE(screen->theHeaderView()->theOrderNumberView()->theSubTitleLabel()->text(), QString());
    }

    void detailListRowsOpenTheirScreen_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::newRow("payout") << true;
        QTest::newRow("harvest") << false;
    }
    // The list reply holds two orders, state 2 and state 4, and a bare detail reply is ready.
    // Selecting the state-4 row leaves the list on top; selecting the state-2 row pushes a detail
    // screen of the matching kind for that order's id.
    void detailListRowsOpenTheirScreen()
    {
        QFETCH(bool, payout);
        const QString endpoint = payout ? QStringLiteral("tuOrderDivisionListForPayout.tuhtml")
                                        : QStringLiteral("tuOrderDivisionListForHarvest.tuhtml");
        const QJsonArray orders{QJsonObject{{"tableId", "OD1"}, {"theState", 2}}, QJsonObject{{"tableId", "OD2"}, {"theState", 4}}};
        // The list key differs between payout and harvest replies.
        const QJsonObject reply{{"result", "success"}, {payout ? "orderDivisionForPayoutList" : "orderDivisionForHarvestList", orders}};
        m_service->setJsonReply(endpoint, QJsonDocument(reply).toJson());
        // A bare success reply lets the pushed detail screen finish its load.
        m_service->setJsonReply(kDetail, R"({"result":"success"})");
        showStack();
        RequestDetailListVC *list = nullptr;
        if (payout) {
            auto *pay = new PayDetailListVC({});
            pay->setWalletPayoutModel(WalletPayoutList(WalletListRecord(QJsonObject{{"tableId", "WP1"}})));
            list = pay;
        } else {
            auto *harvest = new HarvestDetailVC({});
            harvest->setWalletHarvestModel(WalletHarvestList(WalletListRecord(QJsonObject{{"tableId", "WH1"}})));
            list = harvest;
        }
        m_stack->pushViewController(list, false);
        QTRY_COMPARE(list->listTableView()->numberOfRows(), 2);
        list->didSelectRowAtIndexPath(list->listTableView(), IndexPath{0, 1});
        QCOMPARE(m_stack->topViewController(), list);
        list->didSelectRowAtIndexPath(list->listTableView(), IndexPath{0, 0});
        auto *detail = qobject_cast<OrderDetailController *>(m_stack->topViewController());
        QVERIFY(detail);
        QCOMPARE(bool(qobject_cast<OrderPayDetailController *>(detail)), payout);
        QCOMPARE(bool(qobject_cast<OrderGainDetailController *>(detail)), !payout);
        QCOMPARE(detail->theOrderId(), QStringLiteral("OD1"));
    }
};

REGISTER_TEST(OrderDetailTest);
#include "OrderDetailTest.moc"
