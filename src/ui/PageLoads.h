#pragma once

#include <QtGlobal>

#include <optional>

// Which loads of a paged list may still change its rows. A load of page 1 (a pull-down or
// a reload) supersedes every load begun before it; a load of the next page begins only
// while no page 1 is on its way, so it always follows the page on show and can never be
// appended to a fresh page 1 that answered before it.
//
//     const std::optional<PageLoads::Ticket> ticket = m_pageLoads.beginPage(pageNumber);
//     if (!ticket) { footer->endRefreshing(); return; }  // dropped by the pull-down
//     ... in each reply handler:
//     if (!m_pageLoads.takeReply(ticket)) return;       // superseded
class PageLoads final
{
public:
    using Ticket = quint64;

    Ticket beginFirstPage()
    {
        m_firstPageInFlight = true;
        return ++m_generation;
    }

    // Nothing while a page 1 is on its way: that pull-up is dropped.
    std::optional<Ticket> beginNextPage() const
    {
        if (m_firstPageInFlight)
            return std::nullopt;
        return m_generation;
    }

    // Page 1 (or below) begins a first page, any other the next page.
    std::optional<Ticket> beginPage(qint64 pageNumber)
    {
        if (pageNumber <= 1)
            return beginFirstPage();
        return beginNextPage();
    }

    // Whether the reply (success or failure) of that load may still change the rows; the
    // current page 1's reply ends its flight. Call once per reply.
    bool takeReply(Ticket ticket)
    {
        if (ticket != m_generation)
            return false;
        m_firstPageInFlight = false;
        return true;
    }

    bool isFirstPageInFlight() const { return m_firstPageInFlight; }

private:
    Ticket m_generation = 0;
    bool m_firstPageInFlight = false;
};
