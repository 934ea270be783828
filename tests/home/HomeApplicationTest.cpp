/*
 * Drives the home screen's pay (share) and gain (harvest) flows end to end against a fake service,
 * through the real HomeController, its handlers, the bottom amount sheets and the password sheet.
 * Each test builds a fresh Stage in init. showHome logs a member in, stubs the parameter request
 * and installs a HomeController inside a NavigationController as the window root; cleanup destroys
 * the stage and resets the session. Replies are stubbed by request path before the tap that
 * triggers them. Each handler's wait timer is fired by hand, so the header and HUD can be checked
 * before and after the reply is applied.
 */
#include "ApplicationTestSupport.h"
#include "TestRegistry.h"

#include "home/CustomWalletButton.h"
#include "home/HomeController.h"
#include "home/HomeHeadView.h"
#include "home/HomeOperationButton.h"
#include "home/HomeOperationView.h"
#include "home/WalletToolView.h"
#include "platform/NavigationController.h"
#include "platform/Timer.h"
#include "ui/BottomPassManager.h"
#include "ui/PassToolBar.h"
#include "wallet/BottomGainManager.h"
#include "wallet/BottomPayManager.h"
#include "wallet/GainToolBar.h"
#include "wallet/HomeGainHandler.h"
#include "wallet/HomePayHandler.h"
#include "wallet/PayToolBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ApplicationTestSupport;
using HomeTestSupport::failure;
using HomeTestSupport::json;
using HomeTestSupport::logIn;
using HomeTestSupport::shownAlert;
using HomeTestSupport::shownHudWithText;

namespace {

// Request paths of the pay and gain handlers; the tests stub a reply on these before the flow
// starts.
const QString kHomeApplicationPayoutPath = QStringLiteral("tuWalletPayoutGAdd.tuhtml");
const QString kHomeApplicationHarvestGPath = QStringLiteral("tuWalletHarvestGAdd.tuhtml");

// Reads the ticket count in the header's wallet strip, the value a successful share replaces with
// the reply's tTicket.
QString ticketText(HomeController *home)
{
    return home->homeHeadView()->theWalletToolView()->theTicketButton()->theMoneyLabel()->text();
}

// Reads the G wallet amount in the header strip; a refused harvest must leave it as it was.
QString gWalletText(HomeController *home)
{
    return home->homeHeadView()->theWalletToolView()->theGWalletButton()->theMoneyLabel()->text();
}

// Types a password into the password sheet and confirms it. Callers use it only after the amount
// sheet's confirm, because the password sheet is reached through that step.
void confirmPassword(BottomPassManager *pass)
{
    typeText(pass->theToolBar()->theInputTextField(), QStringLiteral("123456"));
    QTest::mouseClick(pass->theToolBar()->theConfirmButton(), Qt::LeftButton);
}

} // namespace

class HomeApplicationTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Stage> m_stage;
    // Held as a QPointer so it turns null, rather than dangling, once the window deletes the
    // controller along with the stage.
    QPointer<HomeController> m_home;

    FakeService *service() const { return m_stage->service(); }

    // Logs in and stubs the parameter request before the controller is built, so both are in place
    // when the home screen first loads.
    HomeController *showHome(const Member &member)
    {
        logIn(member);
        service()->setJsonReply(QStringLiteral("tParameterGet.thtml"), HomeTestSupport::success());
        m_home = new HomeController;
        m_stage->window->setRootViewController(new NavigationController(m_home));
        return m_home;
    }

private Q_SLOTS:
    void init()
    {
        m_stage = std::make_unique<Stage>();
        // A stage that failed to start aborts the test here instead of failing later on null
        // views.
        QVERIFY(m_stage->ready());
    }
    void cleanup()
    {
        m_stage.reset();
        HomeTestSupport::resetSession();
    }

    void shareFromTheHomeTab()
    {
        // The last value is the ticket count, shown as "6" until the share reply sets it to 4.
        HomeController *home = showHome(memberWith(12500, 3680.5, 920.25, 6));
        service()->setJsonReply(kHomeApplicationPayoutPath,
                                json({{"result", "success"}, {"info", "分享申请已提交"}, {"tTicket", 4}}));
        QTest::mouseClick(home->homeOperationView()->thePayButton(), Qt::LeftButton);
        HomePayHandler *handler = home->thePayHandler();
        QVERIFY(handler);
        PayToolBar *bar = handler->thePayManager()->theToolBar();
        QVERIFY(bar->isVisible());
        // With tickets available, the amount sheet opens with its hint label shown.
        QVERIFY(bar->theHintLabel()->isVisible());
        typeText(bar->theInputTextField(), QStringLiteral("2000"));
        QTest::mouseClick(bar->theConfirmButton(), Qt::LeftButton);
        confirmPassword(handler->thePassManager());
        // After the password the loading HUD is up, but the header still shows 6 because the reply
        // is applied only once the wait timer fires.
        QVERIFY(shownHudWithText(QStringLiteral("加载中...")));
        QCOMPARE(ticketText(home), QStringLiteral("6"));
        // Fires the handler's wait timer at once instead of waiting for it, which lets the reply
        // go through.
        handler->theWaitTimer()->fire();
        QTRY_VERIFY(shownAlert());
        CustomAlertView *alert = shownAlert();
        QCOMPARE(alert->detailText(), QStringLiteral("分享申请已提交"));
        // A success alert has no title and a single dismiss button, with the reply's info as its
        // text.
        QVERIFY(alert->titleText().isEmpty());
        QCOMPARE(alert->cancelButtonTitle(), QStringLiteral("知道了"));
        QVERIFY(alert->otherButtonTitles().isEmpty());
        // The header showed the new count before the alert came.
        QCOMPARE(ticketText(home), QStringLiteral("4"));
        // By the time the alert shows, the loading HUD is gone.
        QVERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        QTest::mouseClick(alert->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownAlert());
    }

    // Two refusals: with 0 tickets the tap itself is refused; with 1 ticket the sheet opens and
    // the amount 2000 is refused.
    void refusalsShowOnlyTheErrorHud_data()
    {
        QTest::addColumn<int>("tickets");
        QTest::addColumn<QString>("message");
        QTest::newRow("no ticket") << 0 << QStringLiteral("分享券不足");
        QTest::newRow("amount refused") << 1 << QStringLiteral("请输入正确的分享数额");
    }
    void refusalsShowOnlyTheErrorHud()
    {
        QFETCH(int, tickets);
        QFETCH(QString, message);
        HomeController *home = showHome(memberWith(12500, 3680.5, 920.25, tickets));
        QTest::mouseClick(home->homeOperationView()->thePayButton(), Qt::LeftButton);
        // With no tickets there may be no amount sheet, so the amount is typed only when one
        // exists; either way the only sign must be the error HUD.
        if (BottomPayManager *sheet = home->thePayHandler()->thePayManager()) {
            typeText(sheet->theToolBar()->theInputTextField(), QStringLiteral("2000"));
            QTest::mouseClick(sheet->theToolBar()->theConfirmButton(), Qt::LeftButton);
        }
        ProgressHUD *hud = shownHudWithText(message);
        QVERIFY(hud);
        // The refusal HUD uses custom view mode, unlike the loading HUD, which must not appear at
        // all.
        QCOMPARE(hud->mode(), ProgressHUD::Mode::CustomView);
        QVERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        // A refusal leaves the ticket count untouched, e.g. "0" or "1".
        QCOMPARE(ticketText(home), QString::number(tickets));
    }

    void harvestFailureFromTheService()
    {
        // The second value, 3000, is the G wallet amount checked unchanged after the failed
        // harvest.
        HomeController *home = showHome(memberWith(100, 3000, 0, 6));
        service()->setJsonReply(kHomeApplicationHarvestGPath, failure(QStringLiteral("今日收获次数已满")));
        QTest::mouseClick(home->homeOperationView()->theGainButton(), Qt::LeftButton);
        HomeGainHandler *handler = home->theGainHandler();
        GainToolBar *bar = handler->theGainManager()->currentGainToolBar();
        // The gain sheet starts with the G wallet as the source, shown on its switch button.
        QCOMPARE(bar->theButton()->text(), QStringLiteral("从G钱包中收获，更换 >"));
        typeText(bar->theInputTextField(), QStringLiteral("1200"));
        QTest::mouseClick(bar->theConfirmButton(), Qt::LeftButton);
        confirmPassword(handler->thePassManager());
        // After the timer fires, the service's failure message appears as a HUD, not an alert, and
        // the loading HUD is gone.
        handler->theWaitTimer()->fire();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("今日收获次数已满")));
        QVERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        QVERIFY(!shownAlert());
        QCOMPARE(gWalletText(home), QStringLiteral("3000"));
    }

    void eachTapMakesANewHandler()
    {
        HomeController *home = showHome(memberWith(12500, 3680.5, 920.25, 6));
        QTest::mouseClick(home->homeOperationView()->theGainButton(), Qt::LeftButton);
        QPointer<HomeGainHandler> first = home->theGainHandler();
        // The member closes the sheet; the handler stays until the next tap.
        QTest::mouseClick(first->theGainManager()->theContentControl(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(first);
        // The closed sheet's handler still holds its blocks, since it lives until the next tap
        // replaces it.
        QVERIFY(first->hasBlocks());
        QTest::mouseClick(home->homeOperationView()->theGainButton(), Qt::LeftButton);
        // The second tap deleted the old handler, so the QPointer is null, and the new handler's
        // sheet is showing.
        QVERIFY(!first);
        QVERIFY(home->theGainHandler());
        QVERIFY(home->theGainHandler()->theGainManager()->isShowing());
    }
};

REGISTER_TEST(HomeApplicationTest);
#include "HomeApplicationTest.moc"
