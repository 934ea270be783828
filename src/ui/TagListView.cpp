/*
 * Lays out a list of texts as tag buttons that fill rows from the left and wrap. fillRows is the
 * single placement pass: tagListViewHeight calls it for the last row's top, and viewWithListArray
 * calls it again to create the buttons. previousTagRight and previousLineBottom are scratch state
 * that each pass resets. Each button stores its list index, which a click uses to find its text
 * for the delegate.
 */
#include "TagListView.h"

#include "CMTagButton.h"
#include "ComponentsLogging.h"
#include "extensions/KXString.h"
#include "platform/ViewTag.h"

#include <QPainter>

#include <cmath>
#include <limits>

TagListView::TagListView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TagListView"));
    m_tagFont = KXString::systemFontOfSize(16);
    setGeometry(frame);
}

TagListView::~TagListView() = default;

void TagListView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void TagListView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_borderColor.isValid())
        return;
    QPainter painter(this);
    painter.setPen(m_borderColor);
    // Shrinking by one pixel keeps the right and bottom edges of the border inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QList<TagListView::Placement> TagListView::fillRows(const QStringList &list, double *lastRowTop)
{
    const double w = width();
    QList<Placement> placements;
    // Each pass starts one margin in from the left and one padding down from the top.
    previousTagRight = m_tagMargin;
    previousLineBottom = m_tagPadding;
    for (int i = 0; i < list.size(); ++i) {
        const QString &text = list.at(i);
        const double textWidth =
            KXString::sizeWithfont(text, m_tagFont, QSizeF(std::numeric_limits<float>::max(), m_tagHeight)).width();
        const double tagWidth = textWidth + 2 * m_leftPadding;
        // A tag wider than the view even on a row of its own is logged and skipped. At width 300,
        // a tag of 293 fails (293 + 13 − 300 = 6), while one of 292 is still placed.
        if (tagWidth + m_tagMargin - w > 5) {
            qCInfo(lcComponents).noquote()
                << QStringLiteral("--------不正常Tag==>>%1---宽度:%2").arg(text, QString::number(textWidth, 'f', 2));
            continue;
        }
        double x = previousTagRight;
        // Wraps when the tag plus a right margin would pass the edge. At width 300 with the
        // previous tag ending at 200, a 90-wide tag needs 303, so it goes to x 13 on a row 39
        // points lower.
        if (previousTagRight + tagWidth + m_tagMargin > w) {
            x = m_tagMargin;
            previousLineBottom += m_tagHeight + m_lineSpace;
        }
        placements.append({i, x, previousLineBottom, tagWidth});
        previousTagRight = x + tagWidth + m_tagSpace;
    }
    if (lastRowTop)
        *lastRowTop = previousLineBottom;
    return placements;
}

double TagListView::tagListViewHeight(const QStringList &list)
{
    if (list.isEmpty())
        return 0;
    double lastRowTop = 0;
    fillRows(list, &lastRowTop);
    // Last row's top plus tag height plus bottom padding; a single row gives 10 + 29 + 10 = 49.
    return lastRowTop + m_tagHeight + m_tagPadding;
}

void TagListView::viewWithListArray(const QStringList &list)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    m_tagListArray = list;
    // The height must be computed before placing, since wrapping depends on the width; the left
    // edge is reset to 0.
    setGeometry(0, y(), width(), int(std::ceil(tagListViewHeight(list))));
    updateGeometry();
    for (const Placement &place : fillRows(list, nullptr)) {
        auto *tag = new CMTagButton(list.at(place.index), this);
        tag->setGeometry(QRectF(place.x, place.top, place.width, m_tagHeight).toRect());
        // Records the index into the list, not the placement order, so skipped texts leave gaps in
        // the numbering.
        ViewTag::setTag(tag, place.index);
        connect(tag, &CMTagButton::clicked, this, [this, tag] { tagClick(tag); });
        tag->show();
    }
}

QList<CMTagButton *> TagListView::tagButtons() const
{
    return findChildren<CMTagButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void TagListView::clearSelectedState()
{
    for (CMTagButton *tag : tagButtons())
        tag->setSelectState(false);
}

void TagListView::tagClick(CMTagButton *tag)
{
    // Tapping the chosen tag clears it; tapping another tag selects it and clears all the rest.
    if (tag->selectState()) {
        tag->setSelectState(false);
    } else {
        for (CMTagButton *other : tagButtons())
            other->setSelectState(other == tag);
    }
    const int index = ViewTag::tag(tag);
    if (auto *d = dynamic_cast<TagListViewDelegate *>(m_delegate.data()))
        d->selectTagClick(m_tagListArray.value(index), tag->selectState());
}

QSize TagListView::sizeHint() const
{
    // Reports the geometry the view already set for itself.
    return size();
}
