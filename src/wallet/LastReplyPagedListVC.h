#pragma once

#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "ui/PagedListLoads.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class KXRequest;

// The rows and the last reply of a list that pages by its last reply: a reply whose
// `pageNumber` is above 1 appends its rows, any other replaces them. The rows move out
// of the reply, so appending to a long list never copies it.
template <class Reply, class Item, QList<Item> Reply::*List>
struct LastReplyRows
{
    QList<Item> dataSource;
    std::optional<Reply> lastReply;

    int pageNumber() const { return lastReply ? lastReply->pageNumber : 0; }
    int totalPage() const { return lastReply ? lastReply->totalPage : 0; }

    // False, and nothing changed, when the reply is malformed (a list that is no list).
    bool apply(const QJsonObject &json)
    {
        Reply reply(json);
        if (!reply.isValid())
            return false;
        QList<Item> rows = std::exchange(reply.*List, {});
        if (reply.pageNumber > 1)
            dataSource.append(std::move(rows));
        else
            dataSource = std::move(rows);
        lastReply = std::move(reply);
        return true;
    }
};

// A screen that lists one kind of record page by page, asking for the page after the
// last reply's `pageNumber` while that is below its `totalPage`. It loads page 1 once,
// when its view is built; afterwards only the member's pull-down (page 1, replacing the
// rows) and pull-up (the next page, appending) load again. No progress HUD: the header
// and footer are the indicators. The wallet ledgers and the order records are made so.
class LastReplyPagedListVC : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LastReplyPagedListVC)
public:
    static constexpr int kCountPerPage = 15;

    struct Look
    {
        QString title;
        QString emptyText;
        QString tableName; // the table's object name
        int rowHeight = 44;
    };

    ~LastReplyPagedListVC() override;

    void viewDidLoad() override;

    void theHeaderBeginToRefresh();
    void theFooterBeginToRefresh();

    // Made on first use.
    TableView *listTableView();

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    // TableViewDelegate
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    explicit LastReplyPagedListVC(Look look, QObject *parent = nullptr);

    // Sends one request for that page; the reply replaces or extends the rows.
    void requestPage(int pageNumber, int countPerPage);

    virtual KXRequest *makeRequest(int pageNumber, int countPerPage) const = 0;
    // Takes a successful reply into the rows; false when it is malformed.
    virtual bool applyReply(const QJsonObject &reply) = 0;
    virtual int lastPageNumber() const = 0;
    virtual int lastTotalPage() const = 0;
    virtual qint64 rowCount() const = 0;
    // Registers the row cell under "cell".
    virtual void registerCell(TableView *tableView) = 0;

    static const QString kCellIdentifier;

private:
    void initialNavigationItems();
    void initialView();
    // A successful reply of the current load: the rows take it (page 1 or below replaces,
    // a later page appends) and the table reloads. A malformed reply shows "数据错误" and
    // changes nothing.
    void showReply(const QJsonObject &responseObject);

    const Look m_look;
    QPointer<TableView> m_tableView;
    PagedListLoads m_pages{[this] { return listTableView(); }};
};
