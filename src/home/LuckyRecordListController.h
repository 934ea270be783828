/*
 * Requests pages of past draws by page number and collects them in m_theDataArray. Both rowCount
 * and fillCell read that list, so the table shows exactly the records taken so far.
 */
#pragma once

#include "HomePagedListController.h"
#include "LuckyDrawHistoryList.h"

// The member's past lucky draws, 20 a page, in the server's order.
class LuckyRecordListController final : public HomePagedListController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckyRecordListController)
public:
    explicit LuckyRecordListController(QObject *parent = nullptr);

    const QList<LuckyDrawHistoryList> &theDataArray() const { return m_theDataArray; }

protected:
    KXRequest *requestWithPage(int page) override;
    bool applyReply(const QJsonObject &reply, bool append, int *totalPage) override;
    qint64 rowCount() const override { return m_theDataArray.size(); }
    void registerCell(TableView *table) override;
    void fillCell(TableViewCell *cell, qint64 row) override;

private:
    // The records in the order the replies gave them.
    QList<LuckyDrawHistoryList> m_theDataArray;
};
