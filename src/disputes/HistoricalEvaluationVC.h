#pragma once

#include "OrderEvaluationListModel.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

class EvaluationDelegate;
class HistoryEvaluationCell;
class QPushButton;

// The archive tab's page of the evaluations other members wrote about the member: the
// first 10, refreshed by pulling down; with two pages or more "  查看更多评价  " opens the
// paged list. After every successful load the delegate (the archive tab) is told.
class HistoricalEvaluationVC final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoricalEvaluationVC)
public:
    static constexpr qint64 kCountPerPage = 10;

    explicit HistoricalEvaluationVC(QObject *parent = nullptr);

    // Held weakly; the delegate must be a QObject.
    void setDelegate(EvaluationDelegate *delegate);
    EvaluationDelegate *delegate() const;

    TableView *evaluationListTableView();
    HistoryEvaluationCell *evaluationCell() const { return m_evaluationCell; }
    QPushButton *checkMoreButton();
    QWidget *elTableFooterView() const { return m_elTableFooterView; }
    const QList<OrderEvaluationList> &dataSource() const { return m_dataSource; }

    void viewDidLoad() override;

    void requestHistoricalEvaluationList(qint64 pageNumber, qint64 countPerPage);
    void handleHistoricalEvaluationList(const OrderEvaluationListModel &model);
    void theHeaderBeginToRefresh();
    void checkMoreEvaluationOnClick();

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialViews();

    QPointer<QObject> m_delegateObject;
    EvaluationDelegate *m_delegate = nullptr;
    QPointer<TableView> m_evaluationListTableView;
    HistoryEvaluationCell *m_evaluationCell = nullptr;
    QPointer<QPushButton> m_checkMoreButton;
    QPointer<QWidget> m_elTableFooterView;
    QList<OrderEvaluationList> m_dataSource;
    // Bumped by every load: a reply of an older load is dropped.
    quint64 m_loadGeneration = 0;
};
