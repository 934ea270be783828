/*
 * Declares the news list screen on top of the shared paged list. The loaded NewsList rows live in
 * m_theDataArray: applyReply fills or extends it, rowCount reports its size, and fillCell reads it
 * by row.
 */
#pragma once

#include "HomePagedListController.h"
#include "NewsList.h"

// The platform's news and announcements, 20 a page; a row opens the article.
class HomeNewsController final : public HomePagedListController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeNewsController)
public:
    explicit HomeNewsController(QObject *parent = nullptr);

    const QList<NewsList> &theDataArray() const { return m_theDataArray; }

    // TableViewDelegate
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    KXRequest *requestWithPage(int page) override;
    bool applyReply(const QJsonObject &reply, bool append, int *totalPage) override;
    qint64 rowCount() const override { return m_theDataArray.size(); }
    void registerCell(TableView *table) override;
    void fillCell(TableViewCell *cell, qint64 row) override;

private:
    // Row i of the table is element i of this list, so rowCount and fillCell always index the same
    // data.
    QList<NewsList> m_theDataArray;
};
