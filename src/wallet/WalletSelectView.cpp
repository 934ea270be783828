/*
 * A white sheet that lets the member pick a wallet. It has a title bar with a back button and a
 * table of one row per wallet. The rows come from the member's P, G and M balances, read once and
 * cached. Picking a row stores the type and reports it to the delegate, through the same path the
 * back button uses.
 */
#include "WalletSelectView.h"

#include "ApplicationSheetStyle.h"
#include "WalletApplicationRules.h"
#include "WalletSelectCell.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace ApplicationSheetStyle;

namespace {
// Auto-fill is needed, or the palette's window colour is never painted.
void fill(QWidget *view, const QColor &color)
{
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
}

// The back arrow drawn as the button's background.
class BackButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage image = Images::named(QStringLiteral("ico_nav_back"));
        // If the image is missing, the button paints nothing, not even the default button look.
        if (image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is scaled to fit the button and then centred. For example, a 22×44 image in a
        // 44×44 button is drawn at x 11, y 0.
        const QSize size = image.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.drawImage(target, image);
    }
};
} // namespace

// Defaults to the full screen width and the chooser's fixed height.
WalletSelectView::WalletSelectView(QWidget *parent)
    : WalletSelectView(QRect(0, 0, Screen::mainScreen()->width(), kChooserHeight), parent)
{
}

WalletSelectView::WalletSelectView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("theWalletSelectView"));
    // Taps on the chooser stay on it: they never reach the dimmed cover behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    fill(this, Qt::white);
    initializeViews();
    setGeometry(frame);
    // Views are created before the geometry is set, and layout runs explicitly afterwards, since a
    // widget not yet shown may get no resize event until it is shown.
    layoutViews();
}

WalletSelectView::~WalletSelectView() = default;

void WalletSelectView::initializeViews()
{
    m_theTitleView = new QWidget(this);
    m_theTitleView->setObjectName(QStringLiteral("theTitleView"));
    fill(m_theTitleView, Qt::white);

    m_theBackButton = new BackButton(m_theTitleView);
    m_theBackButton->setObjectName(QStringLiteral("theBackButton"));
    // Without focus, the button never draws a focus frame or takes key presses.
    m_theBackButton->setFocusPolicy(Qt::NoFocus);
    connect(m_theBackButton, &QPushButton::clicked, this, &WalletSelectView::backButtonDidOnclick);

    auto *title = new Label(QStringLiteral("选择钱包"), m_theTitleView);
    title->setObjectName(QStringLiteral("theTitleLabel"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(KXString::systemFontOfSize(17));
    m_titleLabel = title;

    m_titleLine = new QWidget(m_theTitleView);
    fill(m_titleLine, kChooserLine);

    m_theTableView = new TableView(TableView::Style::Plain, this);
    m_theTableView->setObjectName(QStringLiteral("theTableView"));
    // The table needs this registration so that cellForRowAtIndexPath can dequeue WalletSelectCell
    // by kCellIdentifier.
    m_theTableView->registerClass<WalletSelectCell>(QLatin1String(kCellIdentifier));
    m_theTableView->setRowHeight(kChooserRowHeight);
    // No separator lines below the last row.
    m_theTableView->setTableFooterView(new QWidget);
    // The view serves as both data source and delegate, so the methods below feed the table and
    // hear its taps.
    m_theTableView->setDataSource(this);
    m_theTableView->setDelegate(this);
}

void WalletSelectView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void WalletSelectView::layoutViews()
{
    // Guards against a resize that arrives before initializeViews has run.
    if (!m_theTableView)
        return;
    const int w = width();
    m_theTitleView->setGeometry(0, 0, w, kChooserTitleHeight);
    // A 44-point tap target, centred vertically in the title bar.
    m_theBackButton->setGeometry(10, (kChooserTitleHeight - 44) / 2, 44, 44);
    m_titleLabel->setGeometry((w - 100) / 2, (kChooserTitleHeight - 20) / 2, 100, 20);
    m_titleLine->setGeometry(0, kChooserTitleHeight - 1, w, 1);
    // Clamped at zero so a sheet shorter than the title bar gives the table no negative height.
    m_theTableView->setGeometry(0, kChooserTitleHeight, w, qMax(0, height() - kChooserTitleHeight));
}

QList<quint64> WalletSelectView::theDatasource()
{
    // Built on first use and then cached, so later balance changes do not show in an open chooser.
    if (!m_datasourceMade) {
        m_datasourceMade = true;
        const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
        // Always three entries, indexed by wallet type P, G, M. A missing member yields three zero
        // balances, and each balance is reduced to a whole unsigned value.
        for (double balance : {member ? member->pWallet : 0.0, member ? member->gWallet : 0.0,
                               member ? member->mWallet : 0.0})
            m_theDatasource << WalletApplicationRules::wholeUnsignedBalance(balance);
    }
    return m_theDatasource;
}

void WalletSelectView::setTheSelectedType(uint type)
{
    m_theSelectedType = type;
    // A table not filled yet knows no rows to select.
    if (m_theTableView->numberOfRows() == 0)
        m_theTableView->reloadData();
    // A type outside the rows is still stored as the selection, but no row gets selected.
    if (qint64(type) < m_theTableView->numberOfRows())
        m_theTableView->selectRowAtIndexPath(IndexPath::indexPathForRow(type, 0));
}

qint64 WalletSelectView::numberOfRowsInSection(TableView *, qint64)
{
    // Always three rows, one per wallet.
    return theDatasource().size();
}

TableViewCell *WalletSelectView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<WalletSelectCell>(QLatin1String(kCellIdentifier), indexPath);
    cell->setTheWalletSelectType(uint(indexPath.row));
    // value() returns 0 for a row outside the list.
    cell->setTheMoney(double(theDatasource().value(indexPath.row)));
    return cell;
}

double WalletSelectView::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kChooserRowHeight;
}

void WalletSelectView::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The selection is stored before the delegate is told, so it receives the new type.
    setTheSelectedType(uint(indexPath.row));
    backButtonDidOnclick();
}

void WalletSelectView::backButtonDidOnclick()
{
    // Without a delegate, the tap does nothing.
    if (WalletSelectViewDelegate *d = delegate())
        d->backButtonDidOnclick(this, m_theSelectedType);
}
