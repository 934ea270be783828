#pragma once

#include "WalletFlowTList.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "ui/PagedListLoads.h"

#include <QList>
#include <QPointer>

class ShareTicketsHeaderView;

// "分享券": the member's share tickets, the transfer button and the ticket bookings, 20
// to a page. Every appearance (also coming back from a transfer) shows the progress HUD
// and reloads page 1; each reply's ticket count goes into the member record. Pages are
// counted as requested: past the last one a pull-up says "无更多数据".
class ShareTicketsVC final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareTicketsVC)
public:
    explicit ShareTicketsVC(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void theHeaderBeginToRefresh();
    void theFooterBeginToRefresh();
    void startRequestWithPage(int page);
    // Pushes the first transfer screen.
    void theConfirmButtonDidOnclick();

    TableView *theTableView();
    ShareTicketsHeaderView *theHeaderView();
    const QList<WalletFlowTList> &theDataArray() const { return m_theDataArray; }
    int theCurrentPage() const { return m_theCurrentPage; }
    int theMaxPages() const { return m_theMaxPages; }

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    double heightForHeaderInSection(TableView *tableView, qint64 section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, qint64 section) override;
    double heightForFooterInSection(TableView *tableView, qint64 section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void initializeViews();
    void showTickets(int count);

    QPointer<TableView> m_theTableView;
    QPointer<ShareTicketsHeaderView> m_theHeaderView;
    QList<WalletFlowTList> m_theDataArray;
    int m_theCurrentPage = 1;
    int m_theMaxPages = 0;
    PagedListLoads m_pages{[this] { return theTableView(); }};
};
