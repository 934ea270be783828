/*
 * Lists the logged-in member's evaluations. viewDidLoad builds the table and requests page one,
 * and pulling the refresh header requests page one again. Each reply replaces the whole list. When
 * the server reports two or more pages, a footer button appears that pushes the full evaluation
 * list. A generation counter drops replies to every request except the newest, each successful
 * load tells the delegate, and row heights are measured on a hidden cell given the same text.
 */
#include "HistoricalEvaluationVC.h"

#include "DisputesStyle.h"
#include "EvaluationDelegate.h"
#include "HistoryEvaluationCell.h"
#include "OrderEvaluationListAPI.h"
#include "OrderEvaluationListVC.h"

#include "extensions/KXString.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include <QPushButton>

namespace {
const QString kCellIdentifier = QStringLiteral("cell");
const QString kMalformedReply = QStringLiteral("数据错误");
constexpr int kErrorSeconds = 1;

// Empty when no member is logged in, and the request is then built with an empty id.
QString loggedInMemberId()
{
    const auto member = MemberManager::shareInstance()->member();
    return member ? member->memberId : QString();
}
} // namespace

HistoricalEvaluationVC::HistoricalEvaluationVC(QObject *parent)
    : ViewController(parent)
{
}

void HistoricalEvaluationVC::setDelegate(EvaluationDelegate *delegate)
{
    m_delegate = delegate;
    // Held the same weak way as the form delegate: only a QObject delegate is ever returned, and
    // it turns null once destroyed.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

EvaluationDelegate *HistoricalEvaluationVC::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void HistoricalEvaluationVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("historicalEvaluationPage"));
    initialViews();
    // Only page one is ever requested, with kCountPerPage rows.
    requestHistoricalEvaluationList(1, kCountPerPage);
}

void HistoricalEvaluationVC::initialViews()
{
    DisputesStyle::setBackgroundColor(view(), DisputesStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_dataSource.clear();
    evaluationListTableView()->setParent(view());
    evaluationListTableView()->show();
    // One cell is taken from the table and kept hidden under the root view.
    // heightForRowAtIndexPath sets each row's text on it to measure the row.
    m_evaluationCell = qobject_cast<HistoryEvaluationCell *>(
        evaluationListTableView()->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (m_evaluationCell) {
        m_evaluationCell->setParent(view());
        m_evaluationCell->hide();
    }
    // Called directly so the table gets its frame right away rather than waiting for the next
    // layout pass.
    viewDidLayoutSubviews();
}

void HistoricalEvaluationVC::viewDidLayoutSubviews()
{
    QWidget *root = viewIfLoaded();
    if (!root || !m_evaluationListTableView)
        return;
    // The table sits 11 below the top and leaves 112 at the bottom, so a 667-high view gives 667 -
    // 11 - 112 = 544. qMax keeps a short view from giving a negative height. The extra point on
    // each side pushes the table's side edges off screen.
    m_evaluationListTableView->setGeometry(-1, 11, root->width() + 2, qMax(0, root->height() - 11 - 112));
}

TableView *HistoricalEvaluationVC::evaluationListTableView()
{
    if (!m_evaluationListTableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("evaluationListTableView"));
        table->setDelegate(this);
        table->setDataSource(this);
        table->setShowsVerticalScrollIndicator(false);
        table->registerClass<HistoryEvaluationCell>(kCellIdentifier);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        // Pulling the header down calls theHeaderBeginToRefresh, which reloads page one.
        table->setRefreshHeader(new CustomRefreshHeader(this, &HistoricalEvaluationVC::theHeaderBeginToRefresh));
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setBackgroundColor(DisputesStyle::kPageBackground);
        table->setEmptyPlaceholder(Images::named(QStringLiteral("profile_evaluate_logo")),
                                   QStringLiteral("暂无历史评价"));
        table->emptyPlaceholder()->setTitleFont(KXString::systemFontOfSize(15));
        table->setEmptyPlaceholderAllowsScroll(true);
        m_evaluationListTableView = table;
    }
    return m_evaluationListTableView;
}

QPushButton *HistoricalEvaluationVC::checkMoreButton()
{
    if (!m_checkMoreButton) {
        auto *button = new QPushButton(QStringLiteral("  查看更多评价  "));
        button->setObjectName(QStringLiteral("checkMoreButton"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(KXString::systemFontOfSize(12));
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                                             " border-radius: 13px; padding: 0; }")
                                  .arg(DisputesStyle::kAccent.name()));
        connect(button, &QPushButton::clicked, this, &HistoricalEvaluationVC::checkMoreEvaluationOnClick);
        m_checkMoreButton = button;
    }
    return m_checkMoreButton;
}

void HistoricalEvaluationVC::theHeaderBeginToRefresh()
{
    requestHistoricalEvaluationList(1, kCountPerPage);
}

void HistoricalEvaluationVC::requestHistoricalEvaluationList(qint64 pageNumber, qint64 countPerPage)
{
    // Each request takes a new generation number. A reply whose number no longer matches, because
    // a later refresh has started, is dropped, so an older reply cannot overwrite a newer one.
    const quint64 generation = ++m_loadGeneration;
    auto *api = new OrderEvaluationListAPI(loggedInMemberId(), QString(), pageNumber, countPerPage);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, generation](KXBaseRequest *, const QJsonObject &responseObject) {
            if (generation != m_loadGeneration)
                return;
            const OrderEvaluationListModel model(responseObject);
            // A reply that does not parse shows kMalformedReply and stops the spinner. The rows
            // already shown stay, and the delegate is not told.
            if (!model.isValid()) {
                HUD::showErrorMessage(this, kMalformedReply, kErrorSeconds);
                evaluationListTableView()->refreshHeader()->endRefreshing();
                return;
            }
            handleHistoricalEvaluationList(model);
            evaluationListTableView()->refreshHeader()->endRefreshing();
            HUD::hideHud(this);
            // The delegate is told only after a load that parsed.
            if (EvaluationDelegate *target = delegate())
                target->didFinishLoadEvaluationFromServer();
        },
        [this, generation](KXBaseRequest *, const QString &message) {
            if (generation != m_loadGeneration)
                return;
            // On failure the server's message is shown, the spinner stops and the previous rows
            // stay.
            HUD::showErrorMessage(this, message, kErrorSeconds);
            evaluationListTableView()->refreshHeader()->endRefreshing();
        },
        this);
}

void HistoricalEvaluationVC::handleHistoricalEvaluationList(const OrderEvaluationListModel &model)
{
    // The list is replaced rather than appended, since only page one is ever loaded.
    m_dataSource = model.orderEvaluationList;
    evaluationListTableView()->reloadData();
    // The footer is built only once, and only when the server reports at least two pages. For
    // example, totalPage 1 leaves the one-high footer set when the table was made.
    if (model.totalPage < 2 || m_elTableFooterView)
        return;
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("elTableFooterView"));
    footer->resize(Screen::mainScreen()->width(), 55);
    DisputesStyle::setBackgroundColor(footer, DisputesStyle::kPageBackground);
    // The button is made without a parent and is placed in the footer here.
    QPushButton *button = checkMoreButton();
    button->setParent(footer);
    const int buttonWidth = button->sizeHint().width();
    // The button is centred. In a 55-high footer a 26-high button gets a top of (55 - 26) / 2 = 14
    // by integer division.
    button->setGeometry((footer->width() - buttonWidth) / 2, (55 - 26) / 2, buttonWidth, 26);
    button->show();
    m_elTableFooterView = footer;
    evaluationListTableView()->setTableFooterView(footer);
}

void HistoricalEvaluationVC::checkMoreEvaluationOnClick()
{
    auto *list = new OrderEvaluationListVC;
    list->setMemberId(loggedInMemberId());
    // Opens the full list of evaluated orders for the same member, with an empty order type.
    list->setIsEvaluated(true);
    list->setOrderType(QString());
    // The new screen has no parent, so it is deleted here when there is no navigation stack to
    // take it.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(list, true);
    else
        delete list;
}

qint64 HistoricalEvaluationVC::numberOfRowsInSection(TableView *, qint64)
{
    return m_dataSource.size();
}

TableViewCell *HistoricalEvaluationVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HistoryEvaluationCell>(kCellIdentifier, indexPath);
    // A row index past the data leaves the cell unfilled rather than reading out of range.
    if (cell && indexPath.row < m_dataSource.size()) {
        const OrderEvaluationList &evaluation = m_dataSource.at(indexPath.row);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->showContentWithEvaluationModel(evaluation);
        // The content text is set here just as heightForRowAtIndexPath sets it on the measuring
        // cell, so the measured and shown heights agree.
        cell->evaluationLabel()->setText(evaluation.theContent);
        // Only the last row closes the list with its bottom line.
        cell->setHiddelLine(indexPath.row + 1 != m_dataSource.size());
    }
    return cell;
}

double HistoricalEvaluationVC::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // If the measuring cell was never obtained, or the row is past the data, only the head block
    // height is returned.
    if (!m_evaluationCell || indexPath.row >= m_dataSource.size())
        return HistoryEvaluationCell::kHeadBlockHeight;
    m_evaluationCell->evaluationLabel()->setText(m_dataSource.at(indexPath.row).theContent);
    // The row height is the measured text height plus the fixed head block, so a row is never
    // shorter than the head block.
    return m_evaluationCell->fittingHeight() + HistoryEvaluationCell::kHeadBlockHeight;
}
