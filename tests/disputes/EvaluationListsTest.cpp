/*
 * Exercises the evaluation screens against scripted replies from the fake service. It covers
 * paging and refresh of the order evaluation list, how late, malformed or refused replies are
 * handled, row heights for short, long and unbreakable text, and the write button with its add
 * screen. It also covers cell date text, the history list with its more button, and the archive
 * tab that hosts it. Replies are either queued with enqueueReply and used in request order, or set
 * as a standing reply with setJsonReply. Screens are pushed onto the fixture's stack without
 * animation, and results are read back from recorded request fields, data sources and cell
 * widgets.
 */
#include "DisputesFixture.h"
#include "TestRegistry.h"

#include "archive/ArchiveController.h"
#include "archive/BranchNavigationView.h"
#include "disputes/EvaluationDelegate.h"
#include "disputes/HistoricalEvaluationVC.h"
#include "disputes/HistoryEvaluationCell.h"
#include "disputes/OrderEvaluationAddVC.h"
#include "disputes/OrderEvaluationAddView.h"
#include "disputes/OrderEvaluationListVC.h"
#include "network/OrderDivisionForPayoutListModel.h"
#include "platform/BarButtonItem.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Label.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationItem.h"
#include "platform/RefreshHeader.h"
#include "platform/TableViewScrollArea.h"
#include "shell/ArchiveControllerHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <cmath>
#include <QLabel>

using namespace DisputesTest;

namespace {

// One evaluation object with fixed fields; only the name and content vary.
QJsonObject evaluation(const QString &name, const QString &content = QStringLiteral("好评"))
{
    return QJsonObject{{"headImagePath", ""}, {"realName", "真名"}, {"theName", name}, {"loginCode", "A1"},
                       {"datetime", "1797211812345"}, {"theContent", content}};
}

// A page of `count` evaluations named by the page ("p2-0", ...).
QByteArray page(qint64 number, qint64 total, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list << evaluation(QStringLiteral("p%1-%2").arg(number).arg(i));
    QJsonObject reply{{"result", "success"}, {"info", ""}, {"totalPage", total}, {"orderEvaluationList", list}};
    // pageNumber is left out for page 0, which lets a test send a reply without it: page(0, 3, 1)
    // yields one row named p0-0 and no pageNumber.
    if (number > 0)
        reply.insert("pageNumber", number);
    return json(reply);
}

QStringList names(const QList<OrderEvaluationList> &rows)
{
    QStringList list;
    for (const auto &row : rows)
        list << row.theName;
    return list;
}

class RecordingEvaluationDelegate final : public QObject, public EvaluationDelegate
{
public:
    // Counts how often the history screen reports a finished load.
    int told = 0;
    void didFinishLoadEvaluationFromServer() override { ++told; }
};

QAbstractButton *rightButton(ViewController *screen)
{
    BarButtonItem *item = screen->navigationItem()->rightBarButtonItem();
    // Null when there is no right item or its custom view is not a button.
    return item ? qobject_cast<QAbstractButton *>(item->customView()) : nullptr;
}

} // namespace

class EvaluationListsTest final : public QObject
{
    Q_OBJECT
private:
    Fixture m_fx;

    // Pushes a list for member M5 and the payout order OD5; evaluated decides whether the write
    // button is offered.
    OrderEvaluationListVC *pushList(bool evaluated = false)
    {
        auto *list = new OrderEvaluationListVC;
        list->setMemberId(QStringLiteral("M5"));
        list->setIsEvaluated(evaluated);
        OrderDivisionForPayoutListModel order;
        order.tableId = QStringLiteral("OD5");
        order.memberId = QStringLiteral("M5");
        list->setOrderDetailModel(order);
        list->setOrderType(QStringLiteral("payout"));
        m_fx.stack->pushViewController(list, false);
        return list;
    }

    // The p3 page number of every list request, in send order.
    QStringList pagesAsked() const
    {
        QStringList pages;
        for (const RecordedRequest &request : m_fx.service->requestsTo(kEvaluationList))
            pages << request.field(QStringLiteral("p3"));
        return pages;
    }

    bool idle(OrderEvaluationListVC *list)
    {
        TableView *table = list->evaluationListTableView();
        // Idle means neither the pull-down header nor the load-more footer is still refreshing.
        return !table->refreshHeader()->isRefreshing() && !table->loadMoreFooter()->isRefreshing();
    }

    HistoricalEvaluationVC *showHistory(RecordingEvaluationDelegate *delegate)
    {
        auto *history = new HistoricalEvaluationVC;
        history->setDelegate(delegate);
        m_fx.stack->pushViewController(history, false);
        return history;
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { QVERIFY(m_fx.start()); }
    void cleanup()
    {
        // The evaluation flag is cleared before stop so a flag saved in one test never shows a
        // badge in the next.
        ArchiveControllerHelper::deleteEvaluationMessageTag();
        m_fx.stop();
    }

    void pagesFollowTheLastReply()
    {
        // Four replies are queued and used in request order: pages 1 to 3 of three, then a fresh
        // page 1.
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 3, 2)});
        m_fx.service->enqueueReply(kEvaluationList, {200, page(2, 3, 2)});
        m_fx.service->enqueueReply(kEvaluationList, {200, page(3, 3, 1)});
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 3, 2)});
        OrderEvaluationListVC *list = pushList();
        // The pushed list loads page 1 by itself.
        QTRY_COMPARE(list->dataSource().size(), 2);
        const RecordedRequest first = m_fx.service->requestsTo(kEvaluationList).first();
        // The list asks for page size 15 for the member set on it.
        QCOMPARE(ownFields(first), (Fields{{"interfaceVersion", "20160203"}, {"p1", "M5"}, {"p3", "1"}, {"p4", "15"}}));
        LoadMoreFooter *footer = list->evaluationListTableView()->loadMoreFooter();
        footer->beginRefreshing();
        // Each footer pull appends the next page: 2 rows, then 4, then 5.
        QTRY_COMPARE(list->dataSource().size(), 4);
        QTRY_VERIFY(idle(list));
        footer->beginRefreshing();
        QTRY_COMPARE(list->dataSource().size(), 5);
        QTRY_VERIFY(idle(list));
        QCOMPARE(names(list->dataSource()),
                 (QStringList{"p1-0", "p1-1", "p2-0", "p2-1", "p3-0"}));
        // The last page is known: a toast, the footer goes, nothing is asked.
        footer->beginRefreshing();
        // Checked at once: the list already knows page 3 of 3 is the last, so no request goes out
        // and the footer hides.
        QCOMPARE(hudText(list), QStringLiteral("没有更多数据"));
        QVERIFY(footer->isHidden());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(pagesAsked(), (QStringList{"1", "2", "3"}));
        // A fresh first page with more to come brings the footer back.
        list->evaluationListTableView()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(list->dataSource().size(), 2);
        // totalPage 3 on a page-1 reply means more pages, so the footer returns and the rows are
        // replaced rather than appended.
        QVERIFY(!footer->isHidden());
        QCOMPARE(pagesAsked(), (QStringList{"1", "2", "3", "1"}));
        QCOMPARE(list->evaluationListTableView()->numberOfRows(), 2);
    }

    void aPullUpBeforeTheFirstReply_data()
    {
        QTest::addColumn<qint64>("totalPage");
        QTest::addColumn<bool>("footerBack");
        QTest::newRow("more pages") << qint64(3) << true;
        QTest::newRow("one page") << qint64(1) << false;
    }
    void aPullUpBeforeTheFirstReply()
    {
        QFETCH(qint64, totalPage);
        QFETCH(bool, footerBack);
        // The only reply is delayed, so the footer pull below happens before any page is known.
        m_fx.service->enqueueReply(kEvaluationList, ScriptedReply(200, page(1, totalPage, 3), "application/json", 300));
        OrderEvaluationListVC *list = pushList();
        LoadMoreFooter *footer = list->evaluationListTableView()->loadMoreFooter();
        list->theFooterBeginToRefresh();
        // With no reply yet the pull is treated like one past the last page: the same toast and a
        // hidden footer.
        QCOMPARE(hudText(list), QStringLiteral("没有更多数据"));
        QVERIFY(footer->isHidden());
        QTRY_COMPARE(list->dataSource().size(), 3);
        // The first reply decides the footer: totalPage 3 brings it back, totalPage 1 keeps it
        // hidden.
        QCOMPARE(footer->isHidden(), !footerBack);
        QCOMPARE(pagesAsked(), QStringList{"1"});
    }

    void aLatePageOfAnOlderLoadIsDropped()
    {
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 3, 2)});
        OrderEvaluationListVC *list = pushList();
        QTRY_COMPARE(list->dataSource().size(), 2);
        QTRY_VERIFY(idle(list));
        // Replies go to requests in order: the footer's page-2 request gets the delayed reply and
        // the refresh's page-1 request gets the immediate one.
        m_fx.service->enqueueReply(kEvaluationList, ScriptedReply(200, page(2, 3, 2), "application/json", 400));
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 3, 1)});
        list->evaluationListTableView()->loadMoreFooter()->beginRefreshing();
        // Waits until the page-2 request is out before the refresh starts a newer load.
        QVERIFY(m_fx.waitForRequest(kEvaluationList, 2));
        list->evaluationListTableView()->refreshHeader()->beginRefreshing();
        // The refresh's immediate page-1 reply lands first, leaving one row.
        QTRY_COMPARE(list->dataSource().size(), 1);
        QTRY_VERIFY(idle(list));
        QVERIFY(FakeService::waitForTransfersToEnd()); // the page-2 reply has come meanwhile
        // After the delayed page-2 reply has arrived, rows and page number still come from the
        // refresh, so the older load's reply was dropped.
        QCOMPARE(names(list->dataSource()), QStringList{"p1-0"});
        QCOMPARE(list->resultModel()->pageNumber, 1);
    }

    void badReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        // Each row gives the second reply and the rows and HUD message expected after the refresh
        // it answers.
        QTest::newRow("list that is no list")
            << QByteArray(R"({"result":"success","pageNumber":1,"totalPage":1,"orderEvaluationList":"x"})")
            << QStringList{"p1-0", "p1-1"} << "数据错误";
        QTest::newRow("list as an object")
            << QByteArray(R"({"result":"success","pageNumber":2,"orderEvaluationList":{"theName":"x"}})")
            << QStringList{"p1-0", "p1-1"} << "数据错误";
        // A reply without pageNumber still replaces the rows and shows no message.
        QTest::newRow("no page number replaces") << page(0, 3, 1) << QStringList{"p0-0"} << QString();
        // A success without any list empties the rows.
        QTest::newRow("no list empties") << QByteArray(R"({"result":"success","pageNumber":1})") << QStringList()
                                         << QString();
        // A refusal keeps the old rows and shows the server's info text.
        QTest::newRow("refusal") << QByteArray(R"({"result":"fail","info":"会员不存在"})")
                                 << QStringList{"p1-0", "p1-1"} << "会员不存在";
    }
    void badReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        // The queued reply serves the first load; once the queue is empty the standing reply
        // answers the refresh.
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 3, 2)});
        m_fx.service->setJsonReply(kEvaluationList, reply);
        OrderEvaluationListVC *list = pushList();
        QTRY_COMPARE(list->dataSource().size(), 2);
        QTRY_VERIFY(idle(list));
        list->evaluationListTableView()->refreshHeader()->beginRefreshing();
        QVERIFY(m_fx.waitForRequest(kEvaluationList, 2));
        QTRY_VERIFY(idle(list));
        QCOMPARE(names(list->dataSource()), rows);
        // A null expected message means no HUD is shown.
        QCOMPARE(hudText(list), message);
    }

    void rowsGrowWithTheirText()
    {
        // 200 copies of one CJK character, long enough to wrap over many lines.
        const QString longText = QString(200, QChar(0x597D));
        m_fx.service->setJsonReply(kEvaluationList,
                                   json({{"result", "success"}, {"pageNumber", 1}, {"totalPage", 1},
                                         {"orderEvaluationList", QJsonArray{evaluation("a", "好"), evaluation("b", longText)}}}));
        OrderEvaluationListVC *list = pushList(true);
        QTRY_COMPARE(list->dataSource().size(), 2);
        TableView *table = list->evaluationListTableView();
        const double shortRow = list->heightForRowAtIndexPath(table, IndexPath{0, 0});
        const double longRow = list->heightForRowAtIndexPath(table, IndexPath{0, 1});
        QLabel probe;
        probe.setFont(list->evaluationCell()->evaluationLabel()->font());
        probe.setWordWrap(true);
        probe.setText(QStringLiteral("好"));
        // A row is 51 for the part above the text, plus 12 above and 12 below a label as wide as
        // the screen less 18. For one character that is 75 plus one line's height.
        QCOMPARE(shortRow, 51.0 + 12 + probe.heightForWidth(Screen::mainScreen()->width() - 18) + 12);
        // A loose bound: the long row must exceed the short one by more than three lines of one
        // character measured at width 200.
        QVERIFY(longRow > shortRow + 3 * probe.heightForWidth(200));
        // The list's rows have no bottom line.
        auto *cell = qobject_cast<HistoryEvaluationCell *>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
        QVERIFY(cell);
        QVERIFY(cell->bottomLineView()->isHidden());
        QCOMPARE(cell->evaluationLabel()->text(), longText);
        // The name and the login code are each wrapped in Unicode first-strong isolate and pop
        // directional isolate marks.
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("\u2068b\u2069(\u2068A1\u2069)"));
    }

    // A run without spaces longer than a line wraps inside itself: the row grows by its
    // lines and the label draws all of them inside the measured height.
    void aLongRunWithoutSpacesWrapsWholeInItsRow()
    {
        // 120 letters cycling a to z with no space, so the run offers no break opportunity.
        QString token;
        for (int i = 0; i < 120; ++i)
            token += QChar(u'a' + i % 26);
        m_fx.service->setJsonReply(kEvaluationList,
                                   json({{"result", "success"}, {"pageNumber", 1}, {"totalPage", 1},
                                         {"orderEvaluationList", QJsonArray{evaluation("a", "好"), evaluation("b", token)}}}));
        OrderEvaluationListVC *list = pushList(true);
        QTRY_COMPARE(list->dataSource().size(), 2);
        TableView *table = list->evaluationListTableView();
        const double shortRow = list->heightForRowAtIndexPath(table, IndexPath{0, 0});
        const double longRow = list->heightForRowAtIndexPath(table, IndexPath{0, 1});
        const QFont font = list->evaluationCell()->evaluationLabel()->font();
        const double line = QFontMetricsF(font).height();
        const int width = Screen::mainScreen()->width() - 18;
        // Lines needed at the label width, rounded up: an advance of 2.2 widths needs 3 lines.
        const int lines = int(std::ceil(QFontMetricsF(font).horizontalAdvance(token) / width));
        QVERIFY(lines > 1);
        // The long row must grow by at least one line per extra line, with one pixel of slack.
        QVERIFY2(longRow - shortRow >= (lines - 1) * line - 1,
                 qPrintable(QStringLiteral("%1 lines, rows %2 and %3").arg(lines).arg(shortRow).arg(longRow)));

        // Scrolling and processing events make the cell exist and be laid out before it is
        // rendered.
        table->scrollToRowAtIndexPath(IndexPath{0, 1}, TableViewScrollArea::ScrollPosition::None);
        QApplication::processEvents();
        auto *cell = qobject_cast<HistoryEvaluationCell *>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
        QVERIFY(cell);
        QLabel *label = cell->evaluationLabel();
        QImage image(label->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label->render(&image);
        // Finds the last pixel row that is not white after rendering onto white.
        int lastInk = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    lastInk = y;
        // The ink must end inside the last measured line: below the measured height less 1.5
        // lines, and above the measured height.
        QVERIFY2(lastInk > label->heightForWidth(label->width()) - 1.5 * line,
                 qPrintable(QStringLiteral("ink to row %1 of %2").arg(lastInk).arg(label->height())));
        QVERIFY(lastInk < label->heightForWidth(label->width()));
    }

    // An evaluation of a million characters without a break opportunity opens its list: the
    // row grows to show the label's first hundred thousand characters, the last line ending
    // in "…", and the label draws what it measured.
    void aMillionCharacterEvaluationWithoutBreaksOpens_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("letters") << QString(1000000, QLatin1Char('e'));
        QTest::newRow("digits") << QString(1000000, QLatin1Char('9'));
        // A scheme and host prefix before the run covers text that looks like an address.
        QTest::newRow("address") << QStringLiteral("https://example.com/") + QString(1000000, QLatin1Char('u'));
    }
    void aMillionCharacterEvaluationWithoutBreaksOpens()
    {
        QFETCH(QString, content);
        m_fx.service->setJsonReply(kEvaluationList,
                                   json({{"result", "success"}, {"pageNumber", 1}, {"totalPage", 1},
                                         {"orderEvaluationList", QJsonArray{evaluation("b", content)}}}));
        OrderEvaluationListVC *list = pushList(true);
        QTRY_COMPARE(list->dataSource().size(), 1);
        TableView *table = list->evaluationListTableView();
        QTRY_VERIFY(table->cellForRowAtIndexPath(IndexPath{0, 0}));
        auto *cell = qobject_cast<HistoryEvaluationCell *>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
        QVERIFY(cell);
        auto *label = qobject_cast<Label *>(cell->evaluationLabel());
        QVERIFY(label);
        const QStringList lines = label->linesForWidth(label->width());
        // The last line ends in U+2026.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        // All lines but the last join to a prefix of the content, so nothing is skipped or
        // reordered.
        QVERIFY(content.startsWith(lines.mid(0, lines.size() - 1).join(QString())));
        // Together the lines hold nearly Label::kMaximumCharacters characters, allowing 100 for
        // the cut tail.
        QVERIFY(lines.join(QString()).size() > Label::kMaximumCharacters - 100);
        const int textHeight = int(std::ceil(lines.size() * label->lineHeight()));
        // Cell height is 12 above and 12 below the text, whose height is the line count times the
        // line height, rounded up; the row adds 51 to that.
        QCOMPARE(cell->fittingHeight(), 12 + textHeight + 12);
        QCOMPARE(list->heightForRowAtIndexPath(table, IndexPath{0, 0}), 51.0 + cell->fittingHeight());
    }

    void theWriteButtonUntilAnEvaluation()
    {
        m_fx.service->setJsonReply(kEvaluationList, page(1, 1, 1));
        m_fx.service->setJsonReply(kEvaluationAdd, R"({"result":"success","info":"评价成功"})");
        OrderEvaluationListVC *list = pushList(false);
        QAbstractButton *write = rightButton(list);
        QVERIFY(write);
        QCOMPARE(write->text(), QStringLiteral("我要评价"));
        // While the order is not evaluated the button has text and the colour RGB 255, 77, 33.
        QCOMPARE(write->palette().color(QPalette::ButtonText), QColor(255, 77, 33));
        // Waits for the first load to finish before opening the add screen.
        QTRY_VERIFY(idle(list));
        write->click();
        auto *add = qobject_cast<OrderEvaluationAddVC *>(m_fx.stack->topViewController());
        QVERIFY(add);
        // The add screen receives the list's order type and the order model's tableId OD5.
        QCOMPARE(add->orderType(), QStringLiteral("payout"));
        QCOMPARE(add->evaluationView()->orderId(), QStringLiteral("OD5"));
        add->evaluationView()->messageTextView()->contentTextView()->becomeFirstResponder();
        add->evaluationView()->messageTextView()->contentTextView()->setText(QStringLiteral("守信"));
        add->evaluationView()->messageTextView()->contentTextView()->resignFirstResponder();
        // The load count is taken before sending, so the reload when the list shows again can be
        // detected.
        const int loads = m_fx.service->requestCount(kEvaluationList);
        QTest::mouseClick(add->evaluationView()->sendButton(), Qt::LeftButton);
        // A successful send pops back to the list and marks it evaluated.
        QTRY_COMPARE(m_fx.stack->topViewController(), list);
        QVERIFY(list->isEvaluated());
        // Shown again: page 1 again; the blank button does nothing.
        QTRY_VERIFY(m_fx.service->requestCount(kEvaluationList) > loads);
        QCOMPARE(pagesAsked().last(), QStringLiteral("1"));
        write = rightButton(list);
        QVERIFY(write);
        // The button stays but has no text, and a click leaves the list on top.
        QCOMPARE(write->text(), QString());
        write->click();
        QTest::qWait(50);
        QCOMPARE(m_fx.stack->topViewController(), list);
    }

    void noWriteButtonForAnEvaluatedOrder()
    {
        m_fx.service->setJsonReply(kEvaluationList, page(1, 1, 0));
        OrderEvaluationListVC *list = pushList(true);
        QVERIFY(!rightButton(list));
        // Calling the handler directly with a null sender pushes nothing for an evaluated order.
        list->rightbarButtonItemOnclick(nullptr);
        QCOMPARE(m_fx.stack->topViewController(), list);
    }

    void cellDates_data()
    {
        QTest::addColumn<QString>("datetime");
        QTest::addColumn<QString>("text");
        // The device zone of the tests is Asia/Shanghai.
        QTest::newRow("ordinary") << "1797211812345" << "2026-12-14 09:30";
        // 119999 ms is 1 min 59.999 s; minutes are truncated, not rounded, giving 08:01 in the
        // test zone.
        QTest::newRow("one millisecond before a minute") << "119999" << "1970-01-01 08:01";
        // A missing or non-numeric value counts as 0, the epoch, shown as 08:00 local time.
        QTest::newRow("missing") << QString() << "1970-01-01 08:00";
        QTest::newRow("not a number") << "abc" << "1970-01-01 08:00";
        // Leading digits are read and the rest ignored: 60000 ms is one minute.
        QTest::newRow("leading digits") << "60000ms" << "1970-01-01 08:01";
    }
    void cellDates()
    {
        QFETCH(QString, datetime);
        QFETCH(QString, text);
        // A static conversion, so no screen or reply is needed.
        QCOMPARE(HistoryEvaluationCell::dateTextFromDatetime(datetime), text);
    }

    void historyFirstTenAndTheMoreButton()
    {
        RecordingEvaluationDelegate delegate;
        // The first load gets page 1 of 2 with three rows; the refresh gets a single page with
        // two.
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 2, 3)});
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 1, 2)});
        HistoricalEvaluationVC *history = showHistory(&delegate);
        QTRY_COMPARE(delegate.told, 1);
        const RecordedRequest first = m_fx.service->requestsTo(kEvaluationList).first();
        // History asks for the logged-in member kMember with page size 10.
        QCOMPARE(ownFields(first), (Fields{{"interfaceVersion", "20160203"}, {"p1", kMember}, {"p3", "1"}, {"p4", "10"}}));
        TableView *table = history->evaluationListTableView();
        QCOMPARE(table->numberOfRows(), 3);
        // Only the last row closes the list with its bottom line.
        for (int row = 0; row < 3; ++row) {
            auto *cell = qobject_cast<HistoryEvaluationCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
            QVERIFY(cell);
            // hiddelLine and the bottom line view agree: hidden for rows 0 and 1, shown for row 2.
            QCOMPARE(cell->hiddelLine(), row != 2);
            QCOMPARE(cell->bottomLineView()->isHidden(), row != 2);
        }
        QWidget *footer = history->elTableFooterView();
        QVERIFY(footer);
        QCOMPARE(table->tableFooterView(), footer);
        // The footer is 55 high and holds a 26-high more button with a padded label.
        QCOMPARE(footer->height(), 55);
        QCOMPARE(history->checkMoreButton()->text(), QStringLiteral("  查看更多评价  "));
        QCOMPARE(history->checkMoreButton()->height(), 26);
        // A later single page keeps the button.
        table->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(delegate.told, 2);
        QCOMPARE(table->numberOfRows(), 2);
        // The same footer widget is kept even though the refresh reply reports one page.
        QCOMPARE(history->elTableFooterView(), footer);
        QCOMPARE(table->tableFooterView(), footer);

        m_fx.service->setJsonReply(kEvaluationList, page(1, 4, 1));
        // The more button pushes a full list for kMember, marked evaluated so it has no write
        // button.
        QTest::mouseClick(history->checkMoreButton(), Qt::LeftButton);
        auto *more = qobject_cast<OrderEvaluationListVC *>(m_fx.stack->topViewController());
        QVERIFY(more);
        QCOMPARE(more->memberId(), kMember);
        QVERIFY(more->isEvaluated());
        QVERIFY(!rightButton(more));
        QVERIFY(m_fx.waitForRequest(kEvaluationList, 3));
        // The third list request is the pushed list's, with page size 15 instead of 10.
        QCOMPARE(m_fx.service->requestsTo(kEvaluationList).last().field("p4"), QStringLiteral("15"));
    }

    void historyTellsTheDelegateOnlyAfterASuccess()
    {
        RecordingEvaluationDelegate delegate;
        // Three queued replies: a refusal, a success with a malformed list, then an empty success.
        m_fx.service->enqueueReply(kEvaluationList, {200, R"({"result":"fail","info":"系统繁忙"})"});
        m_fx.service->enqueueReply(kEvaluationList, {200, R"({"result":"success","orderEvaluationList":"x"})"});
        m_fx.service->enqueueReply(kEvaluationList, {200, page(1, 1, 0)});
        HistoricalEvaluationVC *history = showHistory(&delegate);
        // A refusal shows the server's info and does not tell the delegate.
        QTRY_COMPARE(hudText(history), QStringLiteral("系统繁忙"));
        QCOMPARE(delegate.told, 0);
        TableView *table = history->evaluationListTableView();
        QTRY_VERIFY(!table->refreshHeader()->isRefreshing());
        table->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(hudText(history), QStringLiteral("数据错误"));
        QTRY_VERIFY(!table->refreshHeader()->isRefreshing());
        // A malformed list does not count as a success either.
        QCOMPARE(delegate.told, 0);
        // An empty list: the placeholder, and the list still pulls. A success hides the error.
        table->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(delegate.told, 1);
        // The success clears the earlier error text.
        QVERIFY(hudText(history).isNull());
        QVERIFY(table->isEmptyPlaceholderShown());
        QCOMPARE(table->emptyPlaceholder()->title(), QStringLiteral("暂无历史评价"));
        QVERIFY(!table->emptyPlaceholder()->image().isNull());
        // With no rows there is no footer view.
        QVERIFY(!history->elTableFooterView());
    }

    void theArchiveTabClearsItsEvaluationFlag()
    {
        ArchiveControllerHelper::saveEvaluationMessageTag();
        m_fx.service->setJsonReply(kEvaluationList, page(1, 1, 2));
        auto *archive = new ArchiveController;
        m_fx.stack->pushViewController(archive, false);
        QVERIFY(archive->branchView()->isEvaluationBadgeShown());
        // The history screen is the archive's third child and reports to the archive.
        auto *history = qobject_cast<HistoricalEvaluationVC *>(archive->childControllers().value(2));
        QVERIFY(history);
        QCOMPARE(history->delegate(), static_cast<EvaluationDelegate *>(archive));
        QVERIFY(!history->isViewLoaded());
        // It is not loaded and has asked for nothing until its tab is selected.
        QCOMPARE(m_fx.service->requestCount(kEvaluationList), 0);
        archive->transitionViewControllerWithSelectIndex(2);
        // Selecting the tab clears the saved flag and hides the badge.
        QTRY_VERIFY(!ArchiveControllerHelper::isHaveEvaluationMessageTag());
        QVERIFY(!archive->branchView()->isEvaluationBadgeShown());
        QTRY_COMPARE(history->evaluationListTableView()->numberOfRows(), 2);
        // Its view is placed inside the archive's container.
        QCOMPARE(history->view()->parentWidget(), archive->containerView());
    }
};

REGISTER_TEST(EvaluationListsTest);
#include "EvaluationListsTest.moc"
