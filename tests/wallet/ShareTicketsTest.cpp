/*
 * Drives the share-ticket ledger, its header and rows, the receiver look-up and the transfer
 * operation screen against the FakeService in a fresh World per test. Ledger pages come from
 * kTickets, the look-up from kLookUp and transfers from kTransfer; replies are either fixed JSON
 * or queued in order, some delayed to stage races. The member's tTicket count is shared state the
 * ledger shows and overwrites from replies, read through memberTickets. Many checks read HUD
 * texts, so tests wait for the loading HUD to clear before tapping, since it takes the taps.
 */
#include "LedgerFixture.h"
#include "TestRegistry.h"

#include "platform/EmptyPlaceholder.h"
#include "ui/BottomPassManager.h"
#include "ui/HUD.h"
#include "ui/CustomAlertView.h"
#include "ui/PassToolBar.h"
#include "wallet/LedgerStyle.h"
#include "wallet/ShareTicketsCell.h"
#include "wallet/ShareTicketsHeaderView.h"
#include "wallet/ShareTicketsOperationVC.h"
#include "wallet/ShareTicketsSearchMemberVC.h"
#include "wallet/ShareTicketsVC.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextDocument>

using namespace LedgerFixture;

namespace {
const QString kTickets = QStringLiteral("tuWalletFlowTListForMe.tuhtml");
const QString kLookUp = QStringLiteral("tuWalletFlowTAddForInputLoginCode.tuhtml");
const QString kTransfer = QStringLiteral("tuWalletFlowTAdd.tuhtml");

// Every row counts "+1" with a description of p<page>-<i>, so rows from different pages can be
// told apart.
QJsonObject ticketItem(int page, int i)
{
    return {{QStringLiteral("theCount"), QStringLiteral("+1")},
            {QStringLiteral("datetime"), QStringLiteral("1797213600000")},
            {QStringLiteral("theDescription"), QStringLiteral("p%1-%2").arg(page).arg(i)}};
}

// Builds a ledger page with the fixture's page(); tickets becomes the page's top-level tTicket
// member, 12 unless given.
QByteArray ticketPage(int pageNumber, int totalPage, int count, int tickets = 12)
{
    return page(QStringLiteral("walletFlowTList"), pageNumber, totalPage, count, ticketItem,
                {{QStringLiteral("tTicket"), tickets}});
}

// Reads the shared member record the ledger writes from each accepted reply, not the label.
int memberTickets()
{
    return MemberManager::shareInstance()->member()->tTicket;
}

// The label's characters with their font sizes, e.g. "12" at 30 and " 张" at 15.
QList<QPair<QString, int>> runs(const QLabel *label)
{
    // The label's font is the default so text without its own size reports the label's pixel size.
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    QList<QPair<QString, int>> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QFont font = fragment.charFormat().font();
            // QFont::pixelSize() is -1 for a font sized in points, which would fail the size
            // comparisons.
            out.append({fragment.text(), font.pixelSize()});
        }
    }
    return out;
}

// The first alert currently showing, or null; dismissed alerts may still be children of the main
// screen.
CustomAlertView *shownAlert()
{
    const QList<CustomAlertView *> alerts = Screen::mainScreen()->findChildren<CustomAlertView *>();
    for (CustomAlertView *alert : alerts) {
        if (alert->isShowing())
            return alert;
    }
    return nullptr;
}

// The p1 field of each ledger request in send order, which carries the page number asked for.
QStringList ticketPagesAsked(FakeService *service)
{
    QStringList pages;
    for (const RecordedRequest &request : service->requestsTo(kTickets))
        pages << request.field(QStringLiteral("p1"));
    return pages;
}
} // namespace

class ShareTicketsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    // A QPointer because the stack belongs to the World and may be deleted while the test still
    // holds it.
    QPointer<NavigationController> m_stack;

    ShareTicketsVC *openTickets()
    {
        auto *screen = new ShareTicketsVC;
        m_stack = m_world->push(screen);
        return screen;
    }
    bool waitForTicketRequests(int count)
    {
        // Counts every ledger request since the World was built, so callers pass a running total;
        // gives up after 5 s.
        return QTest::qWaitFor([&] { return m_world->service->requestCount(kTickets) >= count; }, 5000);
    }
    // The ledger's load has been answered (it shows no indicator but the HUD).
    void waitForTicketReply(int count)
    {
        // A request alone is not enough: the loading HUD disappears only when the reply has been
        // handled.
        QVERIFY(waitForTicketRequests(count));
        QTRY_VERIFY(!shownHudTexts().contains(QStringLiteral("加载中...")));
    }
    // The operation screen for receiver 20002, pushed over the ledger and the look-up.
    ShareTicketsOperationVC *openOperation()
    {
        // Builds the real stack order: ledger, look-up, operation. viewControllers().at(1) later
        // finds the ledger.
        m_world->service->setJsonReply(kTickets, ticketPage(1, 1, 2));
        openTickets();
        waitForTicketReply(1);
        m_stack->pushViewController(new ShareTicketsSearchMemberVC, false);
        auto *operation = new ShareTicketsOperationVC;
        ToMember member;
        member.memberId = QStringLiteral("20002");
        member.theName = QStringLiteral("小何");
        member.loginCode = QStringLiteral("D40001");
        // The receiver is set before the push so the screen has it when it first appears.
        operation->setTheToMemberInfo(member);
        m_stack->pushViewController(operation, false);
        return operation;
    }
    void typeCount(ShareTicketsOperationVC *operation, const QString &count)
    {
        // Cleared first so the new count replaces the old text instead of appending to it.
        operation->theInputTextField()->clear();
        operation->theInputTextField()->insert(count);
    }
    void confirmPassword(ShareTicketsOperationVC *operation, const QString &password)
    {
        // The password sheet must already be showing, which happens only after an accepted count.
        QVERIFY(operation->thePassManager() && operation->thePassManager()->isShowing());
        PassToolBar *bar = operation->thePassManager()->theToolBar();
        QTest::keyClicks(bar->theInputTextField(), password);
        QTest::mouseClick(bar->theConfirmButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        // A widget shown on its own by an earlier test may hold the activation.
        Screen::mainScreen()->activateWindow();
        // Waiting for activation keeps later focus checks, such as the look-up field's, from
        // depending on test order.
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
    }
    void cleanup() { m_world.reset(); }

    void headerCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("enabled");
        // The count is shown as it is, even negative; the transfer button is enabled only when the
        // count is above zero.
        QTest::newRow("none") << 0 << QStringLiteral("0") << false;
        QTest::newRow("one") << 1 << QStringLiteral("1") << true;
        QTest::newRow("twelve") << 12 << QStringLiteral("12") << true;
        QTest::newRow("below zero") << -3 << QStringLiteral("-3") << false;
    }
    void headerCount()
    {
        QFETCH(int, count);
        QFETCH(QString, number);
        QFETCH(bool, enabled);
        ShareTicketsHeaderView header(QRect(0, 0, 375, 140));
        header.updateTicketsValue(count);
        const QList<QPair<QString, int>> parts = runs(header.theContentLabel());
        QCOMPARE(parts.size(), 2);
        // Two runs: the number at 30px, then the suffix at 15px.
        QCOMPARE(parts.at(0), qMakePair(number, 30));
        QCOMPARE(parts.at(1), qMakePair(QStringLiteral(" 张"), 15));
        QCOMPARE(header.theConfirmButton()->isEnabled(), enabled);
        QCOMPARE(header.theConfirmButton()->text(), QStringLiteral("转出分享券"));
        // Light red while disabled, white otherwise.
        header.show();
        // Grabs the rendered button and scans every pixel for the exact disabled light red and the
        // enabled white.
        const QImage shot = header.theConfirmButton()->grab().toImage();
        bool light = false;
        bool white = false;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                light |= c == QColor(255, 169, 156);
                white |= c == QColor(Qt::white);
            }
        }
        QCOMPARE(light, !enabled);
        QCOMPARE(white, enabled);
    }

    void rowsShowDateAndSignedColour_data()
    {
        QTest::addColumn<QString>("theCount");
        QTest::addColumn<bool>("green");
        // Green whenever the text contains a plus, even trailing as in "5+"; plain, negative and
        // empty counts are red.
        QTest::newRow("+5") << QStringLiteral("+5") << true;
        QTest::newRow("plus behind") << QStringLiteral("5+") << true;
        QTest::newRow("-2") << QStringLiteral("-2") << false;
        QTest::newRow("plain") << QStringLiteral("2") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void rowsShowDateAndSignedColour()
    {
        QFETCH(QString, theCount);
        QFETCH(bool, green);
        ShareTicketsCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        WalletFlowTList item;
        item.theCount = theCount;
        item.theDescription = QStringLiteral("系统赠送");
        // 23:59:59 in Shanghai: the date of that day, no time of day.
        item.datetime = QString::number(
            QDateTime::fromString(QStringLiteral("2026-12-13T23:59:59.999+08:00"), Qt::ISODateWithMs).toMSecsSinceEpoch());
        cell.updateCellInfoWithModel(item);
        QCOMPARE(cell.theRightValueLabel()->text(), theCount);
        QCOMPARE(LedgerStyle::textColor(cell.theRightValueLabel()), green ? QColor(78, 198, 120) : QColor(255, 77, 33));
        QCOMPARE(cell.theTimeLabel()->text(), QStringLiteral("2026-12-13"));
        QCOMPARE(cell.theNameLabel()->text(), QStringLiteral("系统赠送"));
    }

    void everyAppearanceShowsTheHudAndReloadsPageOne()
    {
        m_world->service->setJsonReply(kTickets, ticketPage(1, 1, 3, 12));
        ShareTicketsVC *screen = openTickets();
        // The member's stored count shows before any reply.
        QCOMPARE(runs(screen->theHeaderView()->theContentLabel()).value(0).first, QStringLiteral("6"));
        QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("加载中...")});
        QVERIFY(waitForTicketRequests(1));
        QTRY_VERIFY(shownHudTexts().isEmpty());
        QVERIFY(waitForIdle(screen->theTableView()));
        QCOMPARE(screen->theTableView()->numberOfRows(), qint64(3));
        QCOMPARE(runs(screen->theHeaderView()->theContentLabel()).value(0).first, QStringLiteral("12"));
        QCOMPARE(memberTickets(), 12);

        m_world->service->setJsonReply(kTickets, ticketPage(1, 1, 1, 0));
        // A push and pop makes the ledger appear again, which must show the HUD and reload page 1.
        m_stack->pushViewController(new ViewController, false);
        m_stack->popViewControllerAnimated(false);
        QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("加载中...")});
        QVERIFY(waitForTicketRequests(2));
        QTRY_VERIFY(shownHudTexts().isEmpty());
        // Both loads ask for page 1: reappearing restarts paging instead of continuing it.
        QCOMPARE(ticketPagesAsked(m_world->service.get()), (QStringList{"1", "1"}));
        QTRY_COMPARE(memberTickets(), 0);
        // The reply's tTicket of 0 disables the transfer button.
        QVERIFY(!screen->theHeaderView()->theConfirmButton()->isEnabled());
        QCOMPARE(screen->theTableView()->numberOfRows(), qint64(1));
    }

    // Only a JSON number or a numeric text updates the count; any other value, or no key, keeps
    // the previous 9.
    void aReplyWithoutACountKeepsIt_data()
    {
        QTest::addColumn<QByteArray>("count"); // the page's "tTicket" member, if any
        QTest::addColumn<int>("after");
        QTest::newRow("no key") << QByteArray() << 9;
        QTest::newRow("null") << QByteArray(R"("tTicket":null,)") << 9;
        QTest::newRow("a text") << QByteArray(R"("tTicket":"many",)") << 9;
        QTest::newRow("an empty text") << QByteArray(R"("tTicket":"",)") << 9;
        QTest::newRow("an object") << QByteArray(R"("tTicket":{"n":3},)") << 9;
        QTest::newRow("a list") << QByteArray(R"("tTicket":[3],)") << 9;
        QTest::newRow("a number") << QByteArray(R"("tTicket":7,)") << 7;
        QTest::newRow("a numeric text") << QByteArray(R"("tTicket":"7",)") << 7;
    }
    void aReplyWithoutACountKeepsIt()
    {
        QFETCH(QByteArray, count);
        QFETCH(int, after);
        // Page 1 has 20 rows of 2 pages and tTicket 9; page 2 adds one row, so 21 rows in all.
        m_world->service->enqueueReply(kTickets, reply(ticketPage(1, 2, 20, 9)));
        m_world->service->enqueueReply(
            kTickets, reply(R"({"result":"success","pageNumber":2,"totalPage":2,)" + count +
                            R"("walletFlowTList":[{"theCount":"+1"}]})"));
        ShareTicketsVC *screen = openTickets();
        waitForTicketReply(1);
        QTRY_COMPARE(memberTickets(), 9);
        screen->theFooterBeginToRefresh();
        QVERIFY(waitForTicketRequests(2));
        QVERIFY(waitForIdle(screen->theTableView()));
        QTRY_COMPARE(screen->theTableView()->numberOfRows(), qint64(21));
        QCOMPARE(memberTickets(), after);
        QCOMPARE(runs(screen->theHeaderView()->theContentLabel()).value(0).first, QString::number(after));
        QCOMPARE(screen->theHeaderView()->theConfirmButton()->isEnabled(), after > 0);
    }

    // The page counter moves only after a page succeeds; a failed page is asked for again and
    // nothing is sent past the last page.
    void pagesAreCountedAsRequested()
    {
        m_world->service->enqueueReply(kTickets, reply(ticketPage(1, 2, 20)));
        m_world->service->enqueueReply(kTickets, reply(R"({"result":"fail","info":"服务繁忙"})"));
        m_world->service->enqueueReply(kTickets, reply(ticketPage(2, 2, 5)));
        ShareTicketsVC *screen = openTickets();
        TableView *table = screen->theTableView();
        waitForTicketReply(1);
        QTRY_VERIFY(shownHudTexts().isEmpty());

        // A failed page 2 leaves page 1 and the counter; the next pull-up asks for it again.
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForTicketRequests(2));
        QVERIFY(waitForIdle(table));
        QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("服务繁忙")));
        QCOMPARE(screen->theCurrentPage(), 1);
        QCOMPARE(table->numberOfRows(), qint64(20));
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForTicketRequests(3));
        QVERIFY(waitForIdle(table));
        QCOMPARE(table->numberOfRows(), qint64(25));
        QCOMPARE(screen->theCurrentPage(), 2);
        // Pages asked 1, 2, 2: the failed page 2 is retried, not skipped.
        QCOMPARE(ticketPagesAsked(m_world->service.get()), (QStringList{"1", "2", "2"}));

        // Past the last page: the error HUD, twice, and nothing sent.
        for (int i = 0; i < 2; ++i) {
            // Page 2 of 2 is loaded, so the footer ends at once with the no-more-data HUD instead
            // of sending a request.
            table->loadMoreFooter()->beginRefreshing();
            QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("无更多数据")});
            QCOMPARE(HUD::progressHUD(screen)->mode(), ProgressHUD::Mode::CustomView);
            QVERIFY(!table->loadMoreFooter()->isRefreshing());
        }
        // Waits until no transfer is in flight, so the count below cannot miss a late request.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(kTickets), 3);
    }

    // The fourth reply succeeds but holds walletFlowTList as an object, not a list, and must be
    // treated as a data error.
    void aFailedReloadKeepsRowsAndCounter()
    {
        m_world->service->enqueueReply(kTickets, reply(ticketPage(1, 3, 20)));
        m_world->service->enqueueReply(kTickets, reply(ticketPage(2, 3, 20)));
        m_world->service->enqueueReply(kTickets, reply(R"({"result":"fail","info":"网络繁忙"})"));
        m_world->service->enqueueReply(
            kTickets, reply(R"({"result":"success","pageNumber":1,"totalPage":1,"tTicket":1,"walletFlowTList":{}})"));
        ShareTicketsVC *screen = openTickets();
        TableView *table = screen->theTableView();
        waitForTicketReply(1);
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForTicketRequests(2));
        QVERIFY(waitForIdle(table));
        QCOMPARE(screen->theCurrentPage(), 2);

        // The first reload fails with the server's info text, the second with the data-error text
        // for the malformed list; both leave the 40 rows, page 2 of 3 and 12 tickets.
        for (const QString &message : {QStringLiteral("网络繁忙"), QStringLiteral("数据错误")}) {
            table->refreshHeader()->beginRefreshing();
            QTRY_VERIFY(shownHudTexts().contains(message));
            QVERIFY(waitForIdle(table));
            QCOMPARE(table->numberOfRows(), qint64(40));
            QCOMPARE(screen->theCurrentPage(), 2);
            QCOMPARE(screen->theMaxPages(), 3);
            QCOMPARE(memberTickets(), 12);
        }
    }

    void anEmptyFirstPageShowsThePlaceholder()
    {
        // Zero pages and zero rows make the placeholder show; a pull-to-refresh over it still
        // sends a request.
        m_world->service->setJsonReply(kTickets, ticketPage(1, 0, 0));
        ShareTicketsVC *screen = openTickets();
        waitForTicketReply(1);
        QTRY_VERIFY(screen->theTableView()->isEmptyPlaceholderShown());
        QCOMPARE(screen->theTableView()->emptyPlaceholder()->title(), QStringLiteral("您的分享劵明细还空着"));
        screen->theTableView()->refreshHeader()->beginRefreshing();
        QVERIFY(waitForTicketRequests(2));
    }

    void aLatePageTwoIsDroppedAfterAReload()
    {
        m_world->service->enqueueReply(kTickets, reply(ticketPage(1, 2, 20)));
        // Page 2 is delayed 500 ms so the reload's page 1 is asked for while it is still in
        // flight.
        m_world->service->enqueueReply(kTickets, reply(ticketPage(2, 2, 20, 30), 500));
        m_world->service->enqueueReply(kTickets, reply(ticketPage(1, 2, 3, 4)));
        ShareTicketsVC *screen = openTickets();
        TableView *table = screen->theTableView();
        waitForTicketReply(1);
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForTicketRequests(2));
        table->refreshHeader()->beginRefreshing();
        QVERIFY(waitForTicketRequests(3));
        QTRY_COMPARE(table->numberOfRows(), qint64(3));
        QVERIFY(waitForIdle(table));
        // After the delayed page 2 has arrived it must be dropped: 3 rows, page 1 and 4 tickets,
        // not its 30.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(table->numberOfRows(), qint64(3));
        QCOMPARE(screen->theCurrentPage(), 1);
        QCOMPARE(memberTickets(), 4);
    }

    void theTransferButtonOpensTheLookUp()
    {
        m_world->service->setJsonReply(kTickets, ticketPage(1, 1, 1, 3));
        ShareTicketsVC *screen = openTickets();
        // Waits for the count to enable the button and for the HUD to clear, since the HUD takes
        // the taps.
        QTRY_VERIFY(screen->theHeaderView()->theConfirmButton()->isEnabled());
        QTRY_VERIFY(shownHudTexts().isEmpty());
        QTest::mouseClick(screen->theHeaderView()->theConfirmButton(), Qt::LeftButton);
        auto *search = qobject_cast<ShareTicketsSearchMemberVC *>(m_stack->topViewController());
        QVERIFY(search);
        // The look-up is pushed and its field takes focus, which needs the active window set up in
        // init.
        QTRY_COMPARE(QApplication::focusWidget(), search->theTextField());
    }

    void theLookUpButtonFollowsTheField()
    {
        auto *search = new ShareTicketsSearchMemberVC;
        m_world->push(search);
        QLineEdit *field = search->theTextField();
        QPushButton *button = search->theConfirmButton();
        QCOMPARE(button->text(), QStringLiteral("确认转让"));
        QCOMPARE(field->placeholderText(), QStringLiteral("请输入对方登录编号"));
        // The button follows the field: disabled while empty, enabled from the first character,
        // disabled again after deleting it.
        QVERIFY(!button->isEnabled());
        QTest::keyClicks(field, QStringLiteral("A"));
        QVERIFY(button->isEnabled());
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!button->isEnabled());
    }

    // The receiver opens only for a toMember object with a memberId; other successful replies show
    // the data-error text and a fail reply shows its info text.
    void theLookUpPushesTheReceiver_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: the operation screen opens
        QTest::newRow("found")
            << QByteArray(R"({"result":"success","toMember":{"memberId":"20002","theName":"小何","loginCode":"D40001"}})")
            << QString();
        QTest::newRow("no member") << QByteArray(R"({"result":"success","info":""})") << QStringLiteral("数据错误");
        QTest::newRow("member without id")
            << QByteArray(R"({"result":"success","toMember":{"theName":"小何"}})") << QStringLiteral("数据错误");
        QTest::newRow("member is a text")
            << QByteArray(R"({"result":"success","toMember":"20002"})") << QStringLiteral("数据错误");
        QTest::newRow("refused") << QByteArray(R"({"result":"fail","info":"会员不存在"})") << QStringLiteral("会员不存在");
    }
    void theLookUpPushesTheReceiver()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        m_world->service->setJsonReply(kLookUp, body);
        auto *search = new ShareTicketsSearchMemberVC;
        NavigationController *stack = m_world->push(search);
        QTest::keyClicks(search->theTextField(), QStringLiteral("D4 0001"));
        QTest::mouseClick(search->theConfirmButton(), Qt::LeftButton);
        QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("加载中...")});
        QVERIFY(m_world->service->waitForRequests(1));
        // The login code is sent exactly as typed, inner blank included.
        QCOMPARE(m_world->service->requestsTo(kLookUp).value(0).field(QStringLiteral("p1")), QStringLiteral("D4 0001"));
        if (error.isEmpty()) {
            QTRY_VERIFY(qobject_cast<ShareTicketsOperationVC *>(stack->topViewController()));
            auto *operation = qobject_cast<ShareTicketsOperationVC *>(stack->topViewController());
            QCOMPARE(operation->theToMemberInfo().memberId, QStringLiteral("20002"));
            QCOMPARE(operation->theNameLabel()->text(), QStringLiteral("\u2068小何\u2069(\u2068D40001\u2069)"));
            QVERIFY(shownHudTexts().isEmpty() || !shownHudTexts().contains(QStringLiteral("加载中...")));
        } else {
            QTRY_VERIFY(shownHudTexts().contains(error));
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(stack->topViewController(), search);
            // On error the look-up stays on top and keeps the typed text for another try.
            QCOMPARE(search->theTextField()->text(), QStringLiteral("D4 0001"));
        }
    }

    // The count must be ASCII digits with a value above zero; leading zeros and values past 32
    // bits pass and are sent as typed.
    void theCountIsCheckedBeforeThePassword_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("3") << QStringLiteral("3") << true;
        QTest::newRow("leading zeros") << QStringLiteral("0001") << true;
        QTest::newRow("beyond 32 bits") << QStringLiteral("99999999999") << true;
        QTest::newRow("zero") << QStringLiteral("0") << false;
        QTest::newRow("zeros") << QStringLiteral("000") << false;
        QTest::newRow("digits then a letter") << QStringLiteral("12a") << false;
        QTest::newRow("arabic-indic three") << QStringLiteral("٣") << false;
        QTest::newRow("negative") << QStringLiteral("-1") << false;
        QTest::newRow("blank inside") << QStringLiteral("1 2") << false;
    }
    void theCountIsCheckedBeforeThePassword()
    {
        QFETCH(QString, count);
        QFETCH(bool, accepted);
        m_world->service->setJsonReply(kTransfer, R"({"result":"success","info":"转让成功"})");
        ShareTicketsOperationVC *operation = openOperation();
        QVERIFY(!operation->theConfirmButton()->isEnabled());
        typeCount(operation, count);
        // Any non-empty text enables the button; the count is checked only on tap.
        QVERIFY(operation->theConfirmButton()->isEnabled());
        QTest::mouseClick(operation->theConfirmButton(), Qt::LeftButton);
        if (!accepted) {
            QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("请输入正确的分享券数量")});
            // A rejected count never creates the password sheet.
            QVERIFY(!operation->thePassManager());
            return;
        }
        confirmPassword(operation, QStringLiteral("123456"));
        QTRY_COMPARE(m_world->service->requestCount(kTransfer), 1);
        const RecordedRequest sent = m_world->service->requestsTo(kTransfer).first();
        QCOMPARE(sent.field(QStringLiteral("p1")), QStringLiteral("20002"));
        QCOMPARE(sent.field(QStringLiteral("p2")), count);
        // The third field carries a fixed uppercase hex text for the password typed, and the body
        // must not contain the typed password.
        QCOMPARE(sent.field(QStringLiteral("p3")), QStringLiteral("E10ADC3949BA59ABBE56E057F20F883E"));
        QVERIFY(!sent.body.contains("123456"));
    }

    void aCancelledPasswordSendsNothing()
    {
        ShareTicketsOperationVC *operation = openOperation();
        typeCount(operation, QStringLiteral("2"));
        QTest::mouseClick(operation->theConfirmButton(), Qt::LeftButton);
        // Kept in a QPointer so the second sheet can be compared with it, whether or not it still
        // exists.
        QPointer<BottomPassManager> first = operation->thePassManager();
        QVERIFY(first && first->isShowing());
        QTest::mouseClick(first->theToolBar()->theCancelButton(), Qt::LeftButton);
        QVERIFY(!first->isShowing());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(kTransfer), 0);

        // Confirming again asks again, on a new sheet.
        QTest::mouseClick(operation->theConfirmButton(), Qt::LeftButton);
        QVERIFY(operation->thePassManager() && operation->thePassManager()->isShowing());
        QVERIFY(operation->thePassManager() != first.data());
    }

    void aRefusedTransferStaysForAnotherTry()
    {
        // Queued in order: the first transfer is refused and the second succeeds.
        m_world->service->enqueueReply(kTransfer, reply(R"({"result":"fail","info":"分享券不足"})"));
        m_world->service->enqueueReply(kTransfer, reply(R"({"result":"success","info":"转让成功"})"));
        ShareTicketsOperationVC *operation = openOperation();
        typeCount(operation, QStringLiteral("500"));
        QTest::mouseClick(operation->theConfirmButton(), Qt::LeftButton);
        confirmPassword(operation, QStringLiteral("123456"));
        QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("分享券不足")));
        QCOMPARE(m_stack->topViewController(), operation);
        QCOMPARE(operation->theInputTextField()->text(), QStringLiteral("500"));
        // A refusal shows only the HUD with the server's text; the screen and typed count stay for
        // another try.
        QVERIFY(!shownAlert());

        // The error HUD takes the taps while it shows.
        HUD::hideHud(operation);
        // Hidden first, since the error HUD takes the taps while it shows.
        QTest::mouseClick(operation->theConfirmButton(), Qt::LeftButton);
        confirmPassword(operation, QStringLiteral("654321"));
        QTRY_VERIFY(shownAlert());
        // Both confirmations reached the service, each after its own password.
        QCOMPARE(m_world->service->requestCount(kTransfer), 2);
    }

    void aFinishedTransferReturnsToTheReloadedLedger()
    {
        // The success alert shows the server's info text with a single dismiss button.
        m_world->service->setJsonReply(kTransfer, R"({"result":"success","info":"分享券转让成功"})");
        ShareTicketsOperationVC *operation = openOperation();
        QVERIFY(waitForTicketRequests(1));
        auto *ledger = qobject_cast<ShareTicketsVC *>(m_stack->viewControllers().at(1));
        QVERIFY(ledger);
        typeCount(operation, QStringLiteral("2"));
        QTest::mouseClick(operation->theConfirmButton(), Qt::LeftButton);
        confirmPassword(operation, QStringLiteral("123456"));
        QTRY_VERIFY(shownAlert());
        CustomAlertView *alert = shownAlert();
        QCOMPARE(alert->titleText(), QStringLiteral("提示"));
        QCOMPARE(alert->detailText(), QStringLiteral("分享券转让成功"));
        QCOMPARE(alert->cancelButtonTitle(), QStringLiteral("知道了"));
        QVERIFY(alert->otherButtonTitles().isEmpty());
        QVERIFY(!shownHudTexts().contains(QStringLiteral("加载中...")));

        // Scripted before the tap so the ledger's reload gets the new page and count.
        m_world->service->setJsonReply(kTickets, ticketPage(1, 1, 2, 4));
        QTest::mouseClick(alert->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(m_stack->topViewController(), ledger);
        // Dismissing the alert returns to the ledger, removing the look-up and operation screens
        // both.
        QCOMPARE(m_stack->viewControllers().size(), 2);
        QVERIFY(shownHudTexts().contains(QStringLiteral("加载中...")));
        QVERIFY(waitForTicketRequests(2));
        QCOMPARE(ticketPagesAsked(m_world->service.get()).last(), QStringLiteral("1"));
        QTRY_COMPARE(memberTickets(), 4);
        QCOMPARE(runs(ledger->theHeaderView()->theContentLabel()).value(0).first, QStringLiteral("4"));
    }

    void aTransferEndingAfterTheScreenWentShowsNothing()
    {
        // The transfer reply is delayed 300 ms so the screen can be popped while it is in flight.
        m_world->service->setReply(kTransfer, ScriptedReply(200, R"({"result":"success","info":"转让成功"})", "application/json", 300));
        ShareTicketsOperationVC *operation = openOperation();
        typeCount(operation, QStringLiteral("2"));
        QTest::mouseClick(operation->theConfirmButton(), Qt::LeftButton);
        confirmPassword(operation, QStringLiteral("123456"));
        // Two requests: the ledger's first page and the transfer.
        QVERIFY(m_world->service->waitForRequests(2));
        QPointer<ShareTicketsOperationVC> gone(operation);
        m_stack->popViewControllerAnimated(false);
        QTRY_VERIFY(!gone);
        QVERIFY(FakeService::waitForTransfersToEnd());
        // The reply reaches a destroyed screen and must show no alert.
        QVERIFY(!shownAlert());
        QCOMPARE(m_world->service->requestCount(kTransfer), 1);
    }
};

// REGISTER_TEST adds this class to the run; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
REGISTER_TEST(ShareTicketsTest);
#include "ShareTicketsTest.moc"
