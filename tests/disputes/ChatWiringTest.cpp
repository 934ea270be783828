/*
 * Checks that the chat button on an order card opens the order's conversation with the right
 * receiver and side. Each test serves scripted list or detail replies from a fake service, which
 * init installs as the app's base address; init also logs in a member and mutes sounds. A
 * navigation stack is put in a shown window, the screen under test is pushed, and the button is
 * clicked once the data has loaded. The chat then on top of the stack is checked against the order
 * fields in the reply.
 */
#include "ChatTestSupport.h"
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "disputes/ConversationController.h"
#include "network/AppConfig.h"
#include "orders/CMButton.h"
#include "orders/HarvestDetailVC.h"
#include "orders/InteractiveButtonView.h"
#include "orders/OrderCardCell.h"
#include "orders/PayDetailListVC.h"
#include "orders/TakeoverOrderDetailVC.h"
#include "orders/WalletListRecord.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"

#include <QApplication>
#include <QTest>

using namespace ChatTestSupport;

// The chat buttons of the request detail lists' cards open the order's chat.
class ChatWiringTest final : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    QPointer<Window> m_window;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        // Every request of the screens below goes to the fake service from here on.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        // A chat opened by a click asks for its history at once, so an empty page is ready for it.
        m_service->setJsonReply(kList, page(QJsonArray{}));
        Member member;
        member.memberId = kMember;
        MemberManager::shareInstance()->setMember(member);
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    void cleanup()
    {
        // The window owns the stack and everything pushed on it, so deleting it tears them down
        // before the member and the service go. The QPointer is null if no window was made, and
        // deleting null does nothing.
        delete m_window.data();
        MemberManager::shareInstance()->setMember(nullptr);
        m_service.reset();
        m_env.reset();
    }

    void aCardsChatButtonOpensTheChat_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::addColumn<QString>("side");
        // The side handed to the chat depends on the list the card comes from: payout gives
        // "payoutMember", harvest gives "harvestMember".
        QTest::newRow("payout list") << true << "payoutMember";
        QTest::newRow("harvest list") << false << "harvestMember";
    }
    void aCardsChatButtonOpensTheChat()
    {
        QFETCH(bool, payout);
        QFETCH(QString, side);
        const QJsonObject order{{"tableId", "OD7"}, {"memberId", "M42"}, {"realName", "陈晨"},
                                {"theCount", 1000}, {"theState", 2}, {"reportAndComplain", 0}};
        const QJsonObject wallet{{"tableId", "WP1"}, {"finishedCount", 0}, {"theCount", 1000}, {"theState", 3}};
        const QString endpoint = payout ? QStringLiteral("tuOrderDivisionListForPayout.tuhtml")
                                        : QStringLiteral("tuOrderDivisionListForHarvest.tuhtml");
        // The reply's list and wallet keys follow the same choice as the endpoint, so each list
        // finds its own data.
        m_service->setJsonReply(endpoint, QJsonDocument(QJsonObject{
                                                            {"result", "success"},
                                                            {payout ? "orderDivisionForPayoutList" : "orderDivisionForHarvestList",
                                                             QJsonArray{order}},
                                                            {payout ? "walletPayout" : "walletHarvest", wallet}})
                                              .toJson(QJsonDocument::Compact));
        auto *stack = new NavigationController(new ViewController);
        m_window = new Window;
        m_window->setRootViewController(stack);
        m_window->makeKeyAndVisible();
        RequestDetailListVC *list = nullptr;
        if (payout) {
            auto *pay = new PayDetailListVC([] {});
            // Each list screen gets the same wallet record through its own setter before it is
            // pushed.
            pay->setWalletPayoutModel(WalletPayoutList(WalletListRecord(wallet)));
            list = pay;
        } else {
            auto *harvest = new HarvestDetailVC([] {});
            harvest->setWalletHarvestModel(WalletHarvestList(WalletListRecord(wallet)));
            list = harvest;
        }
        stack->pushViewController(list, false);
        // Waits first for the row, then for the refresh header to stop, so the cell clicked is the
        // one built from the reply.
        QTRY_COMPARE(list->listTableView()->numberOfRows(), 1);
        QTRY_VERIFY(!list->listTableView()->refreshHeader()->isRefreshing());
        auto *cell = qobject_cast<OrderCardCell *>(list->listTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        QVERIFY(cell);
        QTest::mouseClick(cell->buttonView()->conversationButton(), Qt::LeftButton);
        auto *chat = qobject_cast<ConversationController *>(stack->topViewController());
        QVERIFY(chat);
        // The chat is keyed by the order's tableId, and its receiver is the order's memberId and
        // realName.
        QCOMPARE(chat->theOrderTableId(), QStringLiteral("OD7"));
        QCOMPARE(chat->theReceiverMemberId(), QStringLiteral("M42"));
        QCOMPARE(chat->theReceiverName(), QStringLiteral("陈晨"));
        QCOMPARE(chat->thereportMemeberType(), side);
        // Opening the chat asked for its history page exactly once.
        QTRY_COMPARE(m_service->requestCount(kList), 1);
    }

    // The taken-over order's chat button opens its chat as the payer.
    void theTakeoverChatButtonOpensTheChat()
    {
        // theCount is a string here, unlike the number in the list test; the screen still loads
        // the order and shows the chat button.
        const QJsonObject order{{"tableId", "OD9"}, {"memberId", "M77"}, {"realName", "高远"},
                                {"theCount", "3000"}, {"theState", 1}, {"reportAndComplain", 0}};
        m_service->setJsonReply(QStringLiteral("tuOrderDivisionForTakingOverDetail.tuhtml"),
                                QJsonDocument(QJsonObject{{"result", "success"}, {"orderDivision", order}})
                                    .toJson(QJsonDocument::Compact));
        auto *stack = new NavigationController(new ViewController);
        m_window = new Window;
        m_window->setRootViewController(stack);
        m_window->makeKeyAndVisible();
        auto *screen = new TakeoverOrderDetailVC([] {});
        screen->setOrderId(QStringLiteral("OD9"));
        stack->pushViewController(screen, false);
        // The button is clicked only after the detail model has arrived and the button is visible.
        QTRY_VERIFY(screen->orderDetailModel().has_value());
        QTRY_VERIFY(screen->buttonView()->conversationButton()->isVisible());
        QTest::mouseClick(screen->buttonView()->conversationButton(), Qt::LeftButton);
        auto *chat = qobject_cast<ConversationController *>(stack->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->theOrderTableId(), QStringLiteral("OD9"));
        QCOMPARE(chat->theReceiverMemberId(), QStringLiteral("M77"));
        QCOMPARE(chat->theReceiverName(), QStringLiteral("高远"));
        // The taken-over detail opens its chat on the payout side.
        QCOMPARE(chat->thereportMemeberType(), QStringLiteral("payoutMember"));
    }
};

REGISTER_TEST(ChatWiringTest);
#include "ChatWiringTest.moc"
