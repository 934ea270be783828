/*
 * Declares the feedback history list controller. Paging state, row storage and the last reply all
 * live in one m_rows object. The paging hooks the base class calls just read from it. It is also
 * the photo grid delegate for its cells.
 */
#pragma once

#include "FeedbackList.h"
#include "FeedbackListForMeModel.h"
#include "LMPictureViewDelegate.h"

#include "wallet/LastReplyPagedListVC.h"

// The member's feedback history, 15 records a page, each with its photos and the
// service's reply; a photo opens the browser on all of the record's photos.
class CustomServiceRecordListVC final : public LastReplyPagedListVC, public LMPictureViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomServiceRecordListVC)
public:
    // The same identifier registers the cell class and dequeues it, so the two must stay equal.
    static constexpr const char *kRecordCell = "recordCell";

    explicit CustomServiceRecordListVC(QObject *parent = nullptr);
    ~CustomServiceRecordListVC() override;

    void viewDidLoad() override;

    TableView *recordTableView() { return listTableView(); }
    const QList<FeedbackList> &dataSource() const { return m_rows.dataSource; }
    const std::optional<FeedbackListForMeModel> &recordListModel() const { return m_rows.lastReply; }

    // TableViewDataSource / TableViewDelegate
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // LMPictureViewDelegate
    void previewImagesWith(const QStringList &imagePaths, int selectIndex) override;

protected:
    KXRequest *makeRequest(int pageNumber, int countPerPage) const override;
    bool applyReply(const QJsonObject &reply) override;
    // These paging answers come from the last applied reply held by m_rows.
    int lastPageNumber() const override { return m_rows.pageNumber(); }
    int lastTotalPage() const override { return m_rows.totalPage(); }
    qint64 rowCount() const override { return m_rows.dataSource.size(); }
    void registerCell(TableView *tableView) override;

private:
    // Parameterised with the reply model, the row type and the reply's feedbackList member.
    LastReplyRows<FeedbackListForMeModel, FeedbackList, &FeedbackListForMeModel::feedbackList> m_rows;
};
