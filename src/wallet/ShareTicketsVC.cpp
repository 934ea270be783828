/*
 * The "分享券" screen: a grouped table whose header view shows the ticket count and the transfer
 * button, followed by one section of ticket bookings. Loads go through PagedListLoads. The
 * pull-down header always asks for page 1, and the pull-up footer asks for the next page only
 * while PagedListLoads reports one. A valid reply sets the maximum page and the current page, then
 * replaces the rows on page 1 or appends them on later pages. When the reply holds a ticket count,
 * that count also goes to the header and to the shared member record. The transfer button pushes
 * ShareTicketsSearchMemberVC.
 */
#include "ShareTicketsVC.h"

#include "LedgerStyle.h"
#include "ShareTicketsCell.h"
#include "ShareTicketsHeaderView.h"
#include "ShareTicketsSearchMemberVC.h"
#include "WalletFlowTListForMeApi.h"
#include "WalletFlowTListForMeModel.h"
#include "WalletLogging.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "ui/CustomRefreshFooter.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The reuse identifier under which the cell class is registered and then dequeued.
const QString kShareTicketsVCCellIdentifier = QStringLiteral("cell");
constexpr int kSectionHeaderHeight = 27;
} // namespace

ShareTicketsVC::ShareTicketsVC(QObject *parent)
    : ViewController(parent)
{
}

void ShareTicketsVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initializeViews();
    // Resets the page count on each view load, before any reply has arrived.
    m_theCurrentPage = 1;
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    // Until a reply comes in, the header shows the stored count, or 0 when no member is held.
    theHeaderView()->updateTicketsValue(member ? member->tTicket : 0);
}

void ShareTicketsVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The HUD stays up until a reply arrives; the success path hides it, and the failure path
    // replaces it with the error message.
    HUD::showProgress(this);
    theHeaderBeginToRefresh();
}

void ShareTicketsVC::initializeViews()
{
    view()->setObjectName(QStringLiteral("shareTicketsView"));
    LedgerStyle::setBackgroundColor(view(), LedgerStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("分享券"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(theTableView());
}

TableView *ShareTicketsVC::theTableView()
{
    if (!m_theTableView) {
        auto *table = new TableView(TableView::Style::Grouped);
        table->setObjectName(QStringLiteral("theTableView"));
        table->setDelegate(this);
        table->setDataSource(this);
        table->setBackgroundColor(LedgerStyle::kPageBackground);
        // The table header is the lazily built ShareTicketsHeaderView, so the transfer button's
        // connection is made here as well.
        table->setTableHeaderView(theHeaderView());
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
        table->setRowHeight(ShareTicketsCell::kRowHeight);
        // The pull-down and pull-up controls call back into the refresh methods of this
        // controller.
        table->setRefreshHeader(new CustomRefreshHeader(this, &ShareTicketsVC::theHeaderBeginToRefresh));
        table->setLoadMoreFooter(new CustomRefreshFooter(this, &ShareTicketsVC::theFooterBeginToRefresh));
        // The identifier must match the one used for dequeuing in cellForRowAtIndexPath.
        table->registerClass<ShareTicketsCell>(kShareTicketsVCCellIdentifier);
        table->setEmptyPlaceholder(Images::named(QLatin1String(LedgerStyle::kEmptyListImage)),
                                   QStringLiteral("您的分享劵明细还空着"));
        table->emptyPlaceholder()->setTitleFont(KXString::systemFontOfSize(15));
        // Keeps pull-to-refresh usable while the empty placeholder is shown.
        table->setEmptyPlaceholderAllowsScroll(true);
        m_theTableView = table;
    }
    return m_theTableView;
}

ShareTicketsHeaderView *ShareTicketsVC::theHeaderView()
{
    if (!m_theHeaderView) {
        m_theHeaderView = new ShareTicketsHeaderView(
            QRect(0, 0, Screen::mainScreen()->width(), ShareTicketsHeaderView::kHeight));
        // The header owns the button; only its click is routed here.
        connect(m_theHeaderView->theConfirmButton(), &QPushButton::clicked, this,
                &ShareTicketsVC::theConfirmButtonDidOnclick);
    }
    return m_theHeaderView;
}

void ShareTicketsVC::theHeaderBeginToRefresh()
{
    startRequestWithPage(1);
}

void ShareTicketsVC::theFooterBeginToRefresh()
{
    // The next page is worked out from the last page that loaded and the total page count of the
    // last reply.
    if (const std::optional<qint64> next = m_pages.nextPage(m_theCurrentPage, m_theMaxPages)) {
        startRequestWithPage(int(*next));
        return;
    }
    // There is no next page, so nothing is requested and only the message appears.
    HUD::showErrorMessage(this, QStringLiteral("无更多数据"));
}

void ShareTicketsVC::startRequestWithPage(int page)
{
    // Without a ticket from PagedListLoads, no request is sent for this page.
    const std::optional<PagedListLoads::Ticket> ticket = m_pages.beginPage(page);
    if (!ticket)
        return;
    auto *api = new WalletFlowTListForMeApi(page);
    api->startRequestWithCompletionBlockWithSuccess(
        m_pages.reply(*ticket, [this, page](KXBaseRequest *, const QJsonObject &responseObject) {
            // The HUD is hidden before validation, so an invalid reply leaves only the error
            // message.
            HUD::hideHud(this);
            WalletFlowTListForMeModel model(responseObject);
            if (!model.isValid()) {
                qCWarning(lcWallet) << "malformed share-ticket list reply";
                HUD::showErrorMessage(this, QStringLiteral("数据错误"));
                return;
            }
            // A reply that holds no count (none, null, no number) leaves the count shown and stored.
            if (const std::optional<int> tickets = Member::ticketCount(responseObject.value(QStringLiteral("tTicket"))))
                showTickets(*tickets);
            // The page counters move only on a valid reply; after a failed load, pull-up asks for
            // the same next page again.
            m_theMaxPages = model.totalPage;
            m_theCurrentPage = page;
            // Page 1 replaces the list so that a refresh drops stale rows; for example, page 3
            // appends its bookings after those of pages 1 and 2.
            if (page <= 1)
                m_theDataArray = model.walletFlowTList;
            else
                m_theDataArray.append(model.walletFlowTList);
            theTableView()->reloadData();
        }),
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }),
        this);
}

void ShareTicketsVC::showTickets(int count)
{
    theHeaderView()->updateTicketsValue(count);
    // The count is written into the shared member record, so other screens that read it see the
    // new value.
    if (const std::shared_ptr<Member> member = MemberManager::shareInstance()->member())
        member->tTicket = count;
}

void ShareTicketsVC::theConfirmButtonDidOnclick()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new ShareTicketsSearchMemberVC, true);
}

qint64 ShareTicketsVC::numberOfRowsInSection(TableView *, qint64)
{
    // The section index is ignored: every booking goes into the one section.
    return m_theDataArray.size();
}

TableViewCell *ShareTicketsVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<ShareTicketsCell>(kShareTicketsVCCellIdentifier, indexPath);
    // The row index comes from the same array that sized the section, so at() stays in range after
    // reloadData.
    cell->updateCellInfoWithModel(m_theDataArray.at(indexPath.row));
    return cell;
}

double ShareTicketsVC::heightForHeaderInSection(TableView *, qint64)
{
    return kSectionHeaderHeight;
}

QWidget *ShareTicketsVC::viewForHeaderInSection(TableView *, qint64)
{
    const int width = Screen::mainScreen()->width();
    // A new header widget is built on each call. The label starts 10 pixels in but keeps the full
    // screen width.
    auto *header = new QWidget;
    header->resize(width, kSectionHeaderHeight);
    QLabel *label = LedgerStyle::createLabel(QStringLiteral("分享券明细"), LedgerStyle::kSectionTitle, 13, header);
    label->setObjectName(QStringLiteral("sectionTitleLabel"));
    LedgerStyle::setBackgroundColor(label, LedgerStyle::kPageBackground);
    label->setGeometry(10, 0, width, kSectionHeaderHeight);
    return header;
}

double ShareTicketsVC::heightForFooterInSection(TableView *, qint64)
{
    // A height of 0 leaves no gap below the section.
    return 0;
}

void ShareTicketsVC::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Rows carry no action, so a selection is cleared at once and without animation.
    tableView->deselectRowAtIndexPath(indexPath, false);
}
