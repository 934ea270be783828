/*
 * Shows a titled table that pages through one kind of record, with the subclass supplying the
 * request, the reply parsing, the row count and the cell. The view builds the table lazily and
 * then starts the header refresh. A pull-down asks for page 1 and a pull-up asks for the page that
 * m_pages picks from the last reply's numbers. Each request first needs a ticket from m_pages, and
 * both of its handlers are wrapped with that ticket. A well-formed reply reloads the table; a
 * malformed one leaves the rows as they were.
 */
#include "LastReplyPagedListVC.h"

#include "LedgerStyle.h"
#include "WalletLogging.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "network/KXRequest.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "ui/CustomRefreshFooter.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

const QString LastReplyPagedListVC::kCellIdentifier = QStringLiteral("cell");

LastReplyPagedListVC::LastReplyPagedListVC(Look look, QObject *parent)
    : ViewController(parent)
    , m_look(std::move(look))
{
}

LastReplyPagedListVC::~LastReplyPagedListVC() = default;

void LastReplyPagedListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialNavigationItems();
    initialView();
    // Starting the header's refresh is what sends the first load, because the header was built
    // with theHeaderBeginToRefresh as its action.
    listTableView()->refreshHeader()->beginRefreshing();
}

void LastReplyPagedListVC::initialNavigationItems()
{
    setCustomTitle(this, m_look.title);
}

void LastReplyPagedListVC::initialView()
{
    LedgerStyle::setBackgroundColor(view(), LedgerStyle::kPageBackground);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(listTableView());
}

TableView *LastReplyPagedListVC::listTableView()
{
    // m_tableView is a QPointer, so if the table is destroyed it is built again on the next call.
    if (!m_tableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(m_look.tableName);
        table->setDelegate(this);
        table->setDataSource(this);
        table->setBackgroundColor(LedgerStyle::kPageBackground);
        table->setShowsVerticalScrollIndicator(false);
        // Each row draws its own line.
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setRowHeight(m_look.rowHeight);
        registerCell(table);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        table->setRefreshHeader(new CustomRefreshHeader(this, &LastReplyPagedListVC::theHeaderBeginToRefresh));
        table->setLoadMoreFooter(new CustomRefreshFooter(this, &LastReplyPagedListVC::theFooterBeginToRefresh));
        table->setEmptyPlaceholder(Images::named(QLatin1String(LedgerStyle::kEmptyListImage)), m_look.emptyText);
        table->emptyPlaceholder()->setTitleFont(KXString::systemFontOfSize(15));
        table->setEmptyPlaceholderAllowsScroll(true);
        m_tableView = table;
    }
    return m_tableView;
}

void LastReplyPagedListVC::theHeaderBeginToRefresh()
{
    // Page 1 always replaces the rows when its reply is applied, so a pull-down starts the list
    // over.
    requestPage(1, kCountPerPage);
}

void LastReplyPagedListVC::theFooterBeginToRefresh()
{
    // Before any reply both count as 0: nothing more to ask for.
    if (const std::optional<qint64> next = m_pages.nextPage(lastPageNumber(), lastTotalPage())) {
        // For example, after a reply with pageNumber 2 and totalPage 5, this asks for page 3 with
        // 15 rows.
        requestPage(int(*next), kCountPerPage);
        return;
    }
    HUD::showToastMessage(this, QStringLiteral("没有更多数据"));
}

void LastReplyPagedListVC::requestPage(int pageNumber, int countPerPage)
{
    const std::optional<PagedListLoads::Ticket> ticket = m_pages.beginPage(pageNumber);
    // Without a ticket nothing is sent and no message is shown.
    if (!ticket)
        return;
    KXRequest *api = makeRequest(pageNumber, countPerPage);
    api->startRequestWithCompletionBlockWithSuccess(
        m_pages.reply(*ticket, [this](KXBaseRequest *, const QJsonObject &responseObject) { showReply(responseObject); }),
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }),
        this);
}

void LastReplyPagedListVC::showReply(const QJsonObject &responseObject)
{
    // A malformed reply skips the reload, so the table keeps showing the rows it had.
    if (!applyReply(responseObject)) {
        qCWarning(lcWallet) << "malformed list reply for" << m_look.tableName;
        HUD::showErrorMessage(this, QStringLiteral("数据错误"));
        return;
    }
    listTableView()->reloadData();
}

qint64 LastReplyPagedListVC::numberOfRowsInSection(TableView *, qint64)
{
    return rowCount();
}

void LastReplyPagedListVC::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Rows are deselected at once without animation; a tap has no other effect.
    tableView->deselectRowAtIndexPath(indexPath, false);
}
