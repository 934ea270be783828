#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

class TableViewScrollArea;

// The loads of a list that pages with a pull-down refresh header and a pull-up load-more
// footer: which replies may still change its rows, and when the two indicators end.
// A load of page 1 (a pull-down or a reload, even while the header is already refreshing)
// supersedes every load begun before it, and a superseded reply is dropped; a pull-up
// begins only while no page 1 is on its way, so a next page always follows the page on
// show and can never be appended to a fresh page 1 that answered before it.
//
//     if (const std::optional<qint64> next = m_pages.nextPage(shownPage, totalPage))
//         load(*next);                                  // in the footer's action
//     const std::optional<PagedListLoads::Ticket> ticket = m_pages.beginPage(page);
//     if (!ticket) return;                              // the pull-up was dropped
//     api->startRequestWithCompletionBlockWithSuccess(
//         m_pages.reply(*ticket, [this](KXBaseRequest *, const QJsonObject &json) { ... }),
//         m_pages.reply(*ticket, [this](KXBaseRequest *, const QString &message) { ... }), this);
class PagedListLoads final
{
public:
    using Ticket = quint64;

    // What a pull-up past the last page does to the footer besides ending it.
    enum class FooterAtLastPage { Stays, Hides };

    // `table` gives the list's table (made on first use by some screens).
    explicit PagedListLoads(std::function<TableViewScrollArea *()> table,
                            FooterAtLastPage atLastPage = FooterAtLastPage::Stays);

    // Page 1 (or below) supersedes every earlier load; any other page is nothing while a
    // page 1 is on its way: that pull-up is dropped and the footer ends.
    std::optional<Ticket> beginPage(qint64 pageNumber);

    // The page after the one on show, or nothing past the server's page total: then the
    // footer ends (and hides, for a list whose footer hides at its last page).
    std::optional<qint64> nextPage(qint64 pageOnShow, qint64 totalPage);

    // One reply block (success or failure) of that load: it runs only while the load is
    // current, and both indicators end after it.
    template <class Block>
    auto reply(Ticket ticket, Block block)
    {
        return [this, ticket, block = std::move(block)](auto &&...args) {
            if (!takeReply(ticket))
                return;
            block(std::forward<decltype(args)>(args)...);
            endRefreshing();
        };
    }

    // A reply that put a page on show, as the reply numbers it: a fresh page 1 with more to
    // come brings back a footer hidden at the last page.
    void pageShown(qint64 pageNumber, qint64 totalPage);

    void endRefreshing();

    // Whether the reply of that load may still change the rows; the current page 1's reply
    // ends its flight. Once per reply (reply() does it).
    bool takeReply(Ticket ticket);

    bool isFirstPageInFlight() const { return m_firstPageInFlight; }

private:
    std::function<TableViewScrollArea *()> m_table;
    FooterAtLastPage m_atLastPage;
    Ticket m_generation = 0;
    bool m_firstPageInFlight = false;
};
