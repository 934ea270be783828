#pragma once

#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "ui/PagedListLoads.h"

#include "network/Marlo.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <optional>

class KXRequest;

// Where the paged lists of the home tab differ.
struct PagedListSettings
{
    QString title;
    QColor viewBackground;
    std::optional<QColor> tableBackground; // none: the table's own
    bool showsVerticalScrollIndicator = true;
    double rowHeight = TableView::automaticDimension;
    double estimatedRowHeight = 44;
    QString emptyTitle;
    QString emptyImage;
    bool setsDefaultStatusBar = true; // on appearance, besides showing the navigation bar
};

// A list the server delivers 20 rows a page: pull down for page 1, pull up for the next
// page until the server's page total, an empty-list placeholder, errors in the HUD.
// A reply of a load that a newer pull-down superseded is dropped.
class HomePagedListController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePagedListController)
public:
    static constexpr const char *kCellIdentifier = "cell";

    explicit HomePagedListController(PagedListSettings settings, QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    TableView *theTableView();
    void theHeaderBeginToRefresh();
    void theFooterBeginToRefresh();
    void startRequestWithPage(int page);

    int theCurrentPage() const { return m_theCurrentPage; }
    int theMaxPages() const { return m_theMaxPages; }
    const PagedListSettings &settings() const { return m_settings; }

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    virtual KXRequest *requestWithPage(int page) = 0;
    // Maps the reply; false when it cannot be read (nothing changed then). Otherwise sets
    // the page total and replaces (page 1) or extends the rows.
    virtual bool applyReply(const QJsonObject &reply, bool append, int *totalPage) = 0;
    virtual qint64 rowCount() const = 0;
    virtual void registerCell(TableView *table) = 0;
    virtual void fillCell(TableViewCell *cell, qint64 row) = 0;
    // Extra set-up of the table (a header view).
    virtual void configureTable(TableView *table) { Q_UNUSED(table); }

    // The usual applyReply: the model's list field into the rows.
    template <class Model, class Item>
    static bool takePage(const QJsonObject &reply, QList<Item> Model::*list, QList<Item> &rows, bool append,
                         int *totalPage)
    {
        const Model model(reply);
        if (!model.isValid())
            return false;
        *totalPage = model.totalPage;
        if (append)
            rows.append(model.*list);
        else
            rows = model.*list;
        return true;
    }

private:
    void initializeViews();

    PagedListSettings m_settings;
    QPointer<TableView> m_theTableView;
    int m_theCurrentPage = 1;
    int m_theMaxPages = 0;
    PagedListLoads m_pages{[this] { return theTableView(); }};
};
