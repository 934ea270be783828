/*
 * Implements the paging guard and indicator handling declared in the header. beginPage hands out
 * tickets from a generation counter: a page-1 load raises it and marks itself in flight, and
 * takeReply accepts only the latest ticket, whose reply clears that flag and lets pull-ups begin
 * again. The table is fetched through the stored callback on each use, so it may be created late.
 */
#include "ui/PagedListLoads.h"

#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableViewScrollArea.h"

PagedListLoads::PagedListLoads(std::function<TableViewScrollArea *()> table, FooterAtLastPage atLastPage)
    : m_table(std::move(table))
    , m_atLastPage(atLastPage)
{
}

std::optional<PagedListLoads::Ticket> PagedListLoads::beginPage(qint64 pageNumber)
{
    if (pageNumber <= 1) {
        m_firstPageInFlight = true;
        return ++m_generation;
    }
    // A next-page ticket reuses the current generation, so a later page-1 load makes it stale:
    // generation 3, pull-up gets 3, a pull-down takes 4, and the pull-up's reply is dropped.
    if (!m_firstPageInFlight)
        return m_generation;
    // The next page of the rows a pull-down is replacing would follow nothing on show.
    if (LoadMoreFooter *footer = m_table()->loadMoreFooter())
        footer->endRefreshing();
    return std::nullopt;
}

std::optional<qint64> PagedListLoads::nextPage(qint64 pageOnShow, qint64 totalPage)
{
    if (pageOnShow < totalPage)
        return pageOnShow + 1;
    if (LoadMoreFooter *footer = m_table()->loadMoreFooter()) {
        footer->endRefreshing();
        if (m_atLastPage == FooterAtLastPage::Hides)
            footer->setHidden(true);
    }
    return std::nullopt;
}

void PagedListLoads::pageShown(qint64 pageNumber, qint64 totalPage)
{
    if (m_atLastPage != FooterAtLastPage::Hides || pageNumber > 1 || pageNumber >= totalPage)
        return;
    if (LoadMoreFooter *footer = m_table()->loadMoreFooter())
        footer->setHidden(false);
}

void PagedListLoads::endRefreshing()
{
    TableViewScrollArea *table = m_table();
    if (RefreshHeader *header = table->refreshHeader())
        header->endRefreshing();
    if (LoadMoreFooter *footer = table->loadMoreFooter())
        footer->endRefreshing();
}

bool PagedListLoads::takeReply(Ticket ticket)
{
    if (ticket != m_generation)
        return false;
    m_firstPageInFlight = false;
    return true;
}
