/*
 * Runs the shared order detail screen. viewDidLoad builds the table lazily and sends one detail
 * request for the stored order id and type. On success the controller fills the header and
 * replaces the list of proof groups; that list drives the row count, the row heights and the
 * section title. Subclasses supply the header, the cell registration and the cell setup through
 * the pure virtuals, and presentBrowser shows photos modally.
 */
#include "OrderDetailController.h"

#include "AccountStyle.h"
#include "OrderDetailHeaderView.h"
#include "OrderDetailStyle.h"
#include "OrderDivisionDetailApi.h"
#include "OrderDivisionDetailModel.h"

#include "extensions/NavigationCategories.h"
#include "platform/Screen.h"
#include "ui/HUD.h"
#include "ui/PBPhotoBrowserVC.h"

#include <QLabel>
#include <QPointer>

#include <cmath>

namespace {
// Seconds an error message stays on screen.
constexpr int kOrderDetailControllerFailureSeconds = 3;
constexpr int kMaxThumbnails = 12;

int screenWidth()
{
    return Screen::mainScreen()->size().width();
}
} // namespace

OrderDetailController::OrderDetailController(const QString &type, QObject *parent)
    : ViewController(parent)
    , m_type(type)
{
    setHidesBottomBarWhenPushed(true);
}

void OrderDetailController::viewDidLoad()
{
    ViewController::viewDidLoad();
    AccountStyle::setBackgroundColor(view(), OrderDetailStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("订单详情"));
    TableView *table = theTableView();
    table->setParent(view());
    table->setGeometry(view()->rect());
    table->show();
    startRequest();
}

TableView *OrderDetailController::theTableView()
{
    // Built on first use, so theHeaderView and registerCells run only once. The header sits 10
    // down inside a container 10 taller than kHeaderHeight, leaving a strip of page colour above
    // it.
    if (!m_theTableView) {
        auto *table = new TableView(TableView::Style::Grouped, view());
        m_theTableView = table;
        table->setObjectName(QStringLiteral("theTableView"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setBackgroundColor(Qt::transparent);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
        const int W = screenWidth();
        auto *container = new QWidget;
        container->resize(W, kHeaderHeight + 10);
        AccountStyle::setBackgroundColor(container, OrderDetailStyle::kPageBackground);
        OrderDetailHeaderView *header = theHeaderView();
        header->setParent(container);
        header->setGeometry(0, 10, W, kHeaderHeight);
        table->setTableHeaderView(container);
        auto *footer = new QWidget;
        footer->resize(W, 1);
        table->setTableFooterView(footer);
        registerCells(table);
    }
    return m_theTableView;
}

OrderDetailHeaderView *OrderDetailController::theHeaderView()
{
    if (!m_theHeaderView) {
        m_theHeaderView = makeHeaderView(QRect(0, 0, screenWidth(), kHeaderHeight));
        m_theHeaderView->setObjectName(QStringLiteral("theHeaderView"));
    }
    return m_theHeaderView;
}

void OrderDetailController::startRequest()
{
    HUD::showProgress(this);
    auto *api = new OrderDivisionDetailApi(m_theOrderId, m_type);
    // The reply may arrive after the screen is gone; the QPointer makes both callbacks do nothing
    // in that case.
    QPointer<OrderDetailController> self(this);
    api->startRequestWithCompletionBlockWithSuccess(
        [self](KXBaseRequest *, const QJsonObject &reply) {
            if (self)
                self->loadSucceeded(reply);
        },
        [self](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message, kOrderDetailControllerFailureSeconds);
        });
}

void OrderDetailController::loadSucceeded(const QJsonObject &reply)
{
    const OrderDivisionDetailModel model(reply);
    // An order that came but could not be read (a list that is no list) is a bad reply.
    if (!model.isValid() || (reply.value(QLatin1String("orderDivision")).isObject() && !model.orderDivision)) {
        HUD::showErrorMessage(this, QStringLiteral("数据错误"), kOrderDetailControllerFailureSeconds);
        return;
    }
    HUD::hideHud(this);
    // Without an order the header keeps its titles with empty values and no group shows.
    theHeaderView()->updateHeaderContentInfo(model.orderDivision ? &*model.orderDivision : nullptr);
    // The list is replaced before reloadData so the row count and the cells agree. A missing order
    // empties the list, which also hides the section title.
    m_theDataArray = model.orderDivision ? model.orderDivision->proofList : QList<ProofList>();
    theTableView()->reloadData();
}

double OrderDetailController::cellHeightCalculation(const ProofList &group)
{
    return cellHeightCalculation(group, screenWidth());
}

double OrderDetailController::cellHeightCalculation(const ProofList &group, double width)
{
    // At width 375, t = 335 / 3 / 1.18 ≈ 94.63. Five photos give 2 rows, so the height is 10 +
    // (189.27 + 62) + 65 ≈ 326.3. An empty group gets a fixed 102.
    const qsizetype n = group.imageList.size();
    if (n == 0)
        return 102;
    // The grid shows at most twelve thumbnails, four rows; the row is as high as they are.
    const int rows = int(std::ceil(float(qMin<qsizetype>(n, kMaxThumbnails)) / 3.0f));
    const double t = (width - 40) / 3 / 1.18;
    // The sum is narrowed to float and back, so the height carries only single-precision accuracy.
    return double(float((10.0 * rows - 10) + (rows * t + 62) + 30 + 10 + 25));
}

qint64 OrderDetailController::numberOfRowsInSection(TableView *, qint64)
{
    return m_theDataArray.size();
}

double OrderDetailController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Out-of-range rows get height 0 instead of reading past the list.
    if (indexPath.row < 0 || indexPath.row >= m_theDataArray.size())
        return 0;
    return cellHeightCalculation(m_theDataArray.at(indexPath.row));
}

TableViewCell *OrderDetailController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"), indexPath);
    // A cell is configured only when the dequeue returned one and the row is in range; otherwise
    // it is returned as it came.
    if (cell && indexPath.row >= 0 && indexPath.row < m_theDataArray.size())
        configureCell(cell, m_theDataArray.at(indexPath.row));
    return cell;
}

double OrderDetailController::heightForHeaderInSection(TableView *, qint64)
{
    // The 30-high section title appears only when there are groups; viewForHeaderInSection follows
    // the same test.
    return m_theDataArray.isEmpty() ? 0 : 30;
}

QWidget *OrderDetailController::viewForHeaderInSection(TableView *, qint64)
{
    if (m_theDataArray.isEmpty())
        return nullptr;
    const int W = screenWidth();
    auto *view = new QWidget;
    view->resize(W, 30);
    QLabel *label = OrderDetailStyle::createLabel(view, QStringLiteral("订单凭证"), 12, QColor(109, 109, 109), true);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setGeometry(10, 10, W, 15);
    return view;
}

void OrderDetailController::presentBrowser(const QStringList &imageUrls, qint64 selectIndex)
{
    auto *browser = new PBPhotoBrowserVC;
    browser->setImagePaths(imageUrls, int(selectIndex));
    browser->setModalTransitionStyle(ViewController::ModalTransitionStyle::CrossDissolve);
    presentViewController(browser, true);
}
