/*
 * Assembles one proof-group card from a header and a thumbnail grid supplied to the constructor.
 * Both are reparented into a white content view together with the caption label.
 * updateContentInfoWithModel passes the group to the header and the grid first and lays out last,
 * because the grid's height is only known once it has the images. The card stops 10 points above
 * the cell's bottom so the page colour shows between cards.
 */
#include "ProofGroupCell.h"

#include "AccountStyle.h"
#include "OrderDetailStyle.h"
#include "ProofGroupHeader.h"
#include "ProofImageGrid.h"

#include <QLabel>

ProofGroupCell::ProofGroupCell(const QString &reuseIdentifier, ProofGroupHeader *header, ProofImageGrid *grid)
    : TableViewCell(reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(OrderDetailStyle::kPageBackground);
    m_theContentView = new QWidget(this);
    m_theContentView->setObjectName(QStringLiteral("theContentView"));
    AccountStyle::setBackgroundColor(m_theContentView, Qt::white);
    m_theHeaderView = header;
    // Reparenting makes the content view own the header and the grid, so Qt deletes them with the
    // cell.
    m_theHeaderView->setParent(m_theContentView);
    m_theHeaderView->setObjectName(QStringLiteral("theHeaderView"));
    m_theVoucherLabel = OrderDetailStyle::createLabel(m_theContentView, QString(), 13);
    m_theVoucherLabel->setObjectName(QStringLiteral("theVoucherLabel"));
    AccountStyle::setBackgroundColor(m_theVoucherLabel, Qt::white);
    m_theContentImageListView = grid;
    m_theContentImageListView->setParent(m_theContentView);
    m_theContentImageListView->setObjectName(QStringLiteral("theContentImageListView"));
    layoutCard();
}

void ProofGroupCell::setDelegate(ProofImageGridDelegate *delegate)
{
    // The cell keeps no delegate of its own; it passes straight to the grid.
    m_theContentImageListView->setDelegate(delegate);
}

QString ProofGroupCell::voucherCaption(int theType, qsizetype count)
{
    switch (theType) {
    case 1:
        // Kinds 2 and 3 share the report caption, and kinds 4 and 5 the appeal caption; kind 2
        // with 4 photos reads 举报凭证(4).
        return QStringLiteral("确定凭证(%1)").arg(count);
    case 2:
    case 3:
        return QStringLiteral("举报凭证(%1)").arg(count);
    case 4:
    case 5:
        return QStringLiteral("申诉凭证(%1)").arg(count);
    default:
        return {};
    }
}

void ProofGroupCell::updateContentInfoWithModel(const ProofList &model)
{
    m_theHeaderView->updateContentInfoWithModel(model);
    m_theContentImageListView->updateContentInfoWithModelArray(model.imageList);
    // Another kind gets an empty caption rather than the previous group's.
    m_theVoucherLabel->setText(voucherCaption(model.theType, model.imageList.size()));
    layoutCard();
}

void ProofGroupCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutCard();
}

void ProofGroupCell::layoutCard()
{
    const int W = width();
    // qMax keeps the sizes from going negative in a cell shorter or narrower than 10 points.
    m_theContentView->setGeometry(0, 0, W, qMax(0, height() - 10));
    m_theHeaderView->setGeometry(0, 0, W, ProofGroupHeader::kHeight);
    // The caption starts at y 62, right under the 62-point header, and the grid at y 92, under the
    // 30-point caption.
    m_theVoucherLabel->setGeometry(10, 62, qMax(0, W - 10), 30);
    m_theContentImageListView->setGeometry(0, 92, W, m_theContentImageListView->gridHeight());
}
