/*
 * Checks that the payout and harvest request detail lists, and the taken-over order detail screen,
 * open the report, appeal, evaluation and order detail screens with the right order, member, side
 * and delegate. Each helper call stubs a JSON reply on the fixture's fake service before pushing a
 * screen, then waits for that screen to fill its rows or model. Only then does it call the button
 * handlers by row index. The fixture is restarted for every test function by init and cleanup, so
 * stubbed replies and the navigation stack never carry over between rows.
 */
#include "DisputesFixture.h"
#include "TestRegistry.h"

#include "disputes/AppealVC.h"
#include "disputes/OrderEvaluationListVC.h"
#include "disputes/ReportVC.h"
#include "disputes/SubmitAppealView.h"
#include "orders/HarvestDetailVC.h"
#include "orders/OrderPayDetailController.h"
#include "orders/PayDetailListVC.h"
#include "orders/TakeoverOrderDetailVC.h"
#include "orders/WalletListRecord.h"
#include "platform/RefreshHeader.h"
#include "store/GainOrderMessageManager.h"
#include "store/PayOrderMessageManager.h"

#include <QJsonArray>

using namespace DisputesTest;

// The request detail lists open the report, appeal and evaluation screens for a card.
class DetailListWiringTest final : public QObject
{
    Q_OBJECT
private:
    // Owns the fake service and the navigation stack that every test pushes onto and inspects
    // through topViewController.
    Fixture m_fx;

    // Builds a list with exactly one order row (tableId OD8, member M8) and returns it once that
    // row is shown, or nullptr after 5000 ms so the caller's QVERIFY fails instead of tapping an
    // empty table.
    RequestDetailListVC *pushList(bool payout, int isEvaluated)
    {
        const QJsonObject order{{"tableId", "OD8"}, {"memberId", "M8"}, {"realName", "周婷"}, {"loginCode", "C31002"},
                                {"theState", 3}, {"isEvaluated", isEvaluated}};
        const QJsonObject record{{"tableId", "WP8"}, {"finishedCount", 100}, {"theCount", 300}, {"theState", 3}};
        const QString endpoint = payout ? QStringLiteral("tuOrderDivisionListForPayout.tuhtml")
                                        : QStringLiteral("tuOrderDivisionListForHarvest.tuhtml");
        // The reply is registered before the push because the list only shows its row after the
        // fetch. The payload keys follow the side, for example orderDivisionForPayoutList with
        // walletPayout for payout.
        m_fx.service->setJsonReply(endpoint,
                                   json({{"result", "success"},
                                         {payout ? "orderDivisionForPayoutList" : "orderDivisionForHarvestList",
                                          QJsonArray{order}},
                                         {payout ? "walletPayout" : "walletHarvest", record}}));
        RequestDetailListVC *list = nullptr;
        if (payout) {
            auto *pay = new PayDetailListVC([] {});
            // The wallet model is built from the same record that the stubbed reply returns.
            pay->setWalletPayoutModel(WalletPayoutList(WalletListRecord(record)));
            list = pay;
        } else {
            auto *harvest = new HarvestDetailVC([] {});
            harvest->setWalletHarvestModel(WalletHarvestList(WalletListRecord(record)));
            list = harvest;
        }
        m_fx.stack->pushViewController(list, false);
        // qWaitFor keeps processing events while it polls, so the reply can arrive and the table
        // can reload during the wait.
        if (!QTest::qWaitFor([&] { return list->listTableView()->numberOfRows() == 1; }, 5000))
            return nullptr;
        return list;
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        // A failed start aborts this test function before any manager or reply is set up.
        QVERIFY(m_fx.start());
        PayOrderMessageManager::shareInstance()->start();
        GainOrderMessageManager::shareInstance()->start();
        // Default replies let the report and evaluation screens finish loading.
        // theAppealCardOpensThePayersOrderDetail replaces the report reply after init.
        m_fx.service->setJsonReply(kReportDetail, R"({"result":"success"})");
        m_fx.service->setJsonReply(kEvaluationList, R"({"result":"success","pageNumber":1,"totalPage":1})");
    }
    void cleanup() { m_fx.stop(); }

    // Each side gets report, appeal and evaluate rows with isEvaluated 0, plus an evaluate row
    // with isEvaluated 1, giving 2 × 4 = 8 rows.
    void cardsOpenTheDisputeScreens_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("isEvaluated");
        for (bool payout : {true, false}) {
            for (const char *action : {"report", "appeal", "evaluate"})
                QTest::addRow("%s %s", payout ? "payout" : "harvest", action) << payout << action << 0;
            QTest::addRow("%s evaluate evaluated", payout ? "payout" : "harvest") << payout << "evaluate" << 1;
        }
    }
    void cardsOpenTheDisputeScreens()
    {
        QFETCH(bool, payout);
        QFETCH(QString, action);
        QFETCH(int, isEvaluated);
        RequestDetailListVC *list = pushList(payout, isEvaluated);
        QVERIFY(list);
        auto *pay = qobject_cast<PayDetailListVC *>(list);
        auto *harvest = qobject_cast<HarvestDetailVC *>(list);
        // The expected reportType names the side the list belongs to.
        const QString side = payout ? QStringLiteral("payoutMember") : QStringLiteral("harvestMember");
        if (action == QLatin1String("report")) {
            // Index 0 is the single row loaded by pushList.
            payout ? pay->payTheReportButtonDidonclick(0) : harvest->harvestTheReportButtonDidonclick(0);
            auto *report = qobject_cast<ReportVC *>(m_fx.stack->topViewController());
            QVERIFY(report);
            QCOMPARE(report->orderId(), QStringLiteral("OD8"));
            QCOMPARE(report->memberId(), QStringLiteral("M8"));
            QCOMPARE(report->reportType(), side);
            // The pushed screen must hold the list itself as its refresh delegate, compared
            // through the delegate interface pointer.
            QCOMPARE(report->delegate(), static_cast<RefreshPayHarvestListDelegate *>(list));
        } else if (action == QLatin1String("appeal")) {
            payout ? pay->payTheAppealButtonDidonclick(0) : harvest->harvestTheAppealButtonDidonclick(0);
            auto *appeal = qobject_cast<AppealVC *>(m_fx.stack->topViewController());
            QVERIFY(appeal);
            QCOMPARE(appeal->orderId(), QStringLiteral("OD8"));
            QCOMPARE(appeal->reportType(), side);
            QCOMPARE(appeal->delegate(), static_cast<RefreshPayHarvestListDelegate *>(list));
            // QTRY is used because the appeal view receives its member id only after the screen
            // has loaded.
            QTRY_COMPARE(appeal->appealView()->memberId(), QStringLiteral("M8"));
        } else {
            payout ? pay->payTheEvaluateButtonDidonclick(0) : harvest->harvestTheEvaluateButtonDidonclick(0);
            auto *evaluations = qobject_cast<OrderEvaluationListVC *>(m_fx.stack->topViewController());
            QVERIFY(evaluations);
            QCOMPARE(evaluations->memberId(), QStringLiteral("M8"));
            // The int column maps to the screen's bool flag: 0 gives false and 1 gives true.
            QCOMPARE(evaluations->isEvaluated(), isEvaluated != 0);
            QCOMPARE(evaluations->orderType(), payout ? QStringLiteral("payout") : QStringLiteral("harvest"));
            QVERIFY(evaluations->orderDetailModel());
        }
        // A row that is gone opens nothing.
        m_fx.stack->popViewControllerAnimated(false);
        // The depth is recorded after popping back to the list, so an extra push would show up as
        // a larger count.
        const int depth = m_fx.stack->viewControllers().size();
        // Index 4 is past the single row, so the handler must push nothing.
        payout ? pay->payTheReportButtonDidonclick(4) : harvest->harvestTheAppealButtonDidonclick(4);
        QCOMPARE(m_fx.stack->viewControllers().size(), depth);
    }

    // One row taps report and one taps appeal on the same stubbed order.
    void theTakenOverOrderReportsAndAppealsAsThePayer_data()
    {
        QTest::addColumn<bool>("appeal");
        QTest::newRow("report") << false;
        QTest::newRow("appeal") << true;
    }
    void theTakenOverOrderReportsAndAppealsAsThePayer()
    {
        QFETCH(bool, appeal);
        const QString endpoint = QStringLiteral("tuOrderDivisionForTakingOverDetail.tuhtml");
        // The takeover detail reply carries order OT4 with member R4.
        m_fx.service->setJsonReply(endpoint, json({{"result", "success"},
                                                   {"orderDivision", QJsonObject{{"tableId", "OT4"},
                                                                                 {"memberId", "R4"},
                                                                                 {"theState", 2},
                                                                                 {"reportAndComplain", 2}}}}));
        auto *screen = new TakeoverOrderDetailVC([] {});
        screen->setOrderId(QStringLiteral("OT4"));
        m_fx.stack->pushViewController(screen, false);
        // Waits until the detail model exists, because the button handlers read the order and
        // member from it.
        QTRY_VERIFY(screen->orderDetailModel().has_value());
        if (appeal) {
            screen->payTheAppealButtonDidonclick(0);
            auto *vc = qobject_cast<AppealVC *>(m_fx.stack->topViewController());
            QVERIFY(vc);
            QCOMPARE(vc->orderId(), QStringLiteral("OT4"));
            // A taken-over order always reports and appeals as the payout side, checked here for
            // both rows.
            QCOMPARE(vc->reportType(), QStringLiteral("payoutMember"));
            QCOMPARE(vc->delegate(), static_cast<RefreshPayHarvestListDelegate *>(screen));
            QTRY_COMPARE(vc->appealView()->memberId(), QStringLiteral("R4"));
            // Both the member and the order id must reach the appeal view, not just the screen.
            QCOMPARE(vc->appealView()->orderId(), QStringLiteral("OT4"));
        } else {
            screen->payTheReportButtonDidonclick(0);
            auto *vc = qobject_cast<ReportVC *>(m_fx.stack->topViewController());
            QVERIFY(vc);
            QCOMPARE(vc->orderId(), QStringLiteral("OT4"));
            QCOMPARE(vc->memberId(), QStringLiteral("R4"));
            QCOMPARE(vc->reportType(), QStringLiteral("payoutMember"));
            QCOMPARE(vc->delegate(), static_cast<RefreshPayHarvestListDelegate *>(screen));
        }
    }

    // The card opens the payer's view of the order whichever side appeals.
    void theAppealCardOpensThePayersOrderDetail()
    {
        // This reply includes an orderReport, so the appeal screen has a report to load for the
        // card.
        m_fx.service->setJsonReply(kReportDetail, R"({"result":"success","orderReport":{"theReason":"其他"}})");
        RequestDetailListVC *list = pushList(false, 0);
        QVERIFY(list);
        qobject_cast<HarvestDetailVC *>(list)->harvestTheAppealButtonDidonclick(0);
        auto *vc = qobject_cast<AppealVC *>(m_fx.stack->topViewController());
        QVERIFY(vc);
        QTRY_COMPARE(vc->appealView()->orderId(), QStringLiteral("OD8"));
        // Waiting until no HUD text remains ensures loading has finished before the card is
        // clicked.
        QTRY_VERIFY(hudText(vc).isNull());
        // Even though the list is on the harvest side, the card must open the payer's order detail
        // for OD8.
        QTest::mouseClick(vc->appealView()->cardButton(), Qt::LeftButton);
        auto *detail = qobject_cast<OrderPayDetailController *>(m_fx.stack->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->theOrderId(), QStringLiteral("OD8"));
    }
};

// Registers the class with the test runner. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
REGISTER_TEST(DetailListWiringTest);
#include "DetailListWiringTest.moc"
