#pragma once

#include "NoticeInfoSendResultListForMeModel.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "ui/PagedListLoads.h"

#include <QList>
#include <QPointer>

#include <optional>

// "我的消息": the notices the platform sent to the member, 15 to a page, newest load
// first from page 1; pulled down it reloads page 1, pulled up it appends the next page
// while the last reply says there is one. Read-only.
class MyMessageListVC final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyMessageListVC)
public:
    static constexpr int kCountPerPage = 15;

    explicit MyMessageListVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    void requestNoticeInfoSendResultListWithPageNumber(int pageNumber, int countPerPage);
    void theHeaderBeginToRefresh();
    void theFooterBeginToRefresh();

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    double estimatedHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    TableView *messageListTableView();
    const QList<NoticeInfoSendResultList> &dataSource() const { return m_dataSource; }
    const std::optional<NoticeInfoSendResultListForMeModel> &noticeListModel() const { return m_noticeListModel; }

private:
    void initialView();

    QList<NoticeInfoSendResultList> m_dataSource;
    std::optional<NoticeInfoSendResultListForMeModel> m_noticeListModel;
    QPointer<TableView> m_messageListTableView;
    PagedListLoads m_pages{[this] { return messageListTableView(); }};
};
