#include "AnimationClock.h"
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "orders/OrderDetailColumnView.h"
#include "orders/OrderPayDetailController.h"
#include "orders/ProofGroupCell.h"
#include "orders/ProofImageGrid.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/PBPhotoBrowserVC.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

namespace {

// What the desktop window shows at a point of the phone screen: its flushed contents.
QColor shownAt(const QPoint &point)
{
    QWidget *top = Screen::mainScreen()->window();
    const QPixmap shot = top->screen()->grabWindow(top->winId());
    return shot.toImage().pixelColor(top->mapFromGlobal(Screen::mainScreen()->mapToGlobal(point)));
}

} // namespace

// One tap on a proof thumbnail opens the photo browser, which stays until it is tapped.
class ProofBrowserTapTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }

    void oneTapOpensTheBrowserAndItStays()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
        Member member;
        member.memberId = QStringLiteral("4711");
        MemberManager::shareInstance()->setMember(member);
        auto logout = qScopeGuard([] { MemberManager::shareInstance()->setMember(nullptr); });

        QJsonArray images;
        for (int i = 0; i < 4; ++i)
            images.append(QJsonObject{{"tableId", QString::number(i)}, {"imagePath", QStringLiteral("https://img.example.com/p%1.png").arg(i)}});
        const QJsonObject proof{{"realNme", "王小明"}, {"loginCode", "A10086"}, {"phoneNumber", "13812345678"}, {"theType", 1}, {"imageList", images}};
        const QJsonObject reply{{"result", "success"},
                                {"orderDivision", QJsonObject{{"theState", 1}, {"proofList", QJsonArray{proof}}}}};
        service.setJsonReply(QStringLiteral("tuOrderDivisionDetail.tuhtml"), QJsonDocument(reply).toJson());

        auto window = std::make_unique<Window>();
        auto *stack = new NavigationController(new ViewController);
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(Screen::mainScreen()->window()));
        auto *screen = new OrderPayDetailController;
        screen->setTheOrderId(QStringLiteral("OD7"));
        stack->pushViewController(screen, false);
        QTRY_COMPARE(screen->theTableView()->numberOfRows(), 1);
        auto *cell = qobject_cast<ProofGroupCell *>(screen->theTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        QVERIFY(cell);
        QLabel *thumbnail = cell->theContentImageListView()->slotWithTag(101);

        // The member's tap, with the phone's real transitions; they move only as the test
        // moves them, so none is still under way when the test looks, however busy the machine.
        Animation::setInstant(false);
        auto instant = qScopeGuard([] { Animation::setInstant(true); });
        AnimationClock clock;
        QWidget *top = Screen::mainScreen()->window();
        const QPoint at = thumbnail->mapTo(top, thumbnail->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        QPointer<PBPhotoBrowserVC> browser = stack->findChild<PBPhotoBrowserVC *>();
        QVERIFY(browser);

        // Past the wait for a second tap (a timer), with the screen below repainting meanwhile
        // (its countdown), and past the transitions: the browser is still what shows.
        QTest::qWait(QApplication::doubleClickInterval() + 600);
        clock.advanceMs(600);
        QVERIFY(browser);
        QCOMPARE(stack->presentedViewController(), browser.data());
        QVERIFY(browser->view()->isVisible());
        screen->view()->update();
        QTest::qWait(50);
        const QPoint corner(5, 5); // the browser's black page behind the page number
        QCOMPARE(shownAt(corner), QColor(Qt::black));
        QCOMPARE(browser->pageNumberLabel()->text(), QStringLiteral("2/4"));
    }
};

REGISTER_TEST(ProofBrowserTapTest);
#include "ProofBrowserTapTest.moc"
