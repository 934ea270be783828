#pragma once

#include "OrderEvaluationAddVCDelegate.h"
#include "OrderEvaluationListModel.h"

#include "network/Marlo.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "ui/PagedListLoads.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class HistoryEvaluationCell;
class QLabel;

// "历史评价": the evaluations other members wrote about one member, 15 to a page; pulled
// down it reloads page 1 (also every time it comes into view), pulled up it appends the
// page after the one the last reply reported. While the order is not evaluated, "我要评价"
// opens the write screen.
class OrderEvaluationListVC final : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public OrderEvaluationAddVCDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderEvaluationListVC)
public:
    static constexpr qint64 kCountPerPage = 15;

    explicit OrderEvaluationListVC(QObject *parent = nullptr);

    QString memberId() const { return m_memberId; }
    void setMemberId(const QString &memberId) { m_memberId = memberId; }
    bool isEvaluated() const { return m_isEvaluated; }
    void setIsEvaluated(bool isEvaluated) { m_isEvaluated = isEvaluated; }
    QString orderType() const { return m_orderType; }
    void setOrderType(const QString &orderType) { m_orderType = orderType; }
    // The order an evaluation would be written for; only handed on to the write screen.
    template <class Model>
    void setOrderDetailModel(const Model &model)
    {
        m_orderDetailModel = std::make_shared<Model>(model);
    }
    std::shared_ptr<const Marlo> orderDetailModel() const { return m_orderDetailModel; }

    TableView *evaluationListTableView();
    HistoryEvaluationCell *evaluationCell() const { return m_evaluationCell; }
    const std::optional<OrderEvaluationListModel> &resultModel() const { return m_resultModel; }
    const QList<OrderEvaluationList> &dataSource() const { return m_dataSource; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void rightbarButtonItemOnclick(QObject *sender) override;
    void completeEvaluation() override;

    void requestHistoricalEvaluationList(qint64 pageNumber, qint64 countPerPage);
    void theHeaderBeginToRefresh();
    void theFooterBeginToRefresh();

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialNavigationItems();
    void initialViews();

    QString m_memberId;
    bool m_isEvaluated = false;
    QString m_orderType;
    std::shared_ptr<const Marlo> m_orderDetailModel;
    QPointer<TableView> m_evaluationListTableView;
    HistoryEvaluationCell *m_evaluationCell = nullptr;
    QWidget *m_headingStrip = nullptr;
    QWidget *m_tableTopLine = nullptr;
    std::optional<OrderEvaluationListModel> m_resultModel;
    QList<OrderEvaluationList> m_dataSource;
    // A pull-up past the last page hides the footer until a fresh page 1 has more to come.
    PagedListLoads m_pages{[this] { return evaluationListTableView(); },
                           PagedListLoads::FooterAtLastPage::Hides};
};
