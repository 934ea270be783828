/*
 * Provides a vertical scrolling surface whose position is a fractional offset in content
 * coordinates. A hidden Qt scroll bar is kept in step with that offset so the keyboard can still
 * scroll. Every move passes through setOffsetInternal, which runs relayout (scroll bar range, the
 * subclass's layoutVisibleContent, then header, footer, placeholder and indicator placement) and
 * emits didScroll. Moves made by the user also flash the indicator and can start an automatic
 * footer loading. Drags go through m_gesture with a rubber band and pull states, then settle or
 * glide. Subclasses, the header and the footer report changes through contentChanged, which clamps
 * the offset and lays out again.
 */
#include "TableViewScrollArea.h"

#include "EmptyPlaceholder.h"
#include "LoadMoreFooter.h"
#include "RefreshHeader.h"

#include "Animation.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr int kIndicatorWidth = 3;
constexpr int kIndicatorMargin = 2;
constexpr int kWheelStep = 20; // pixels per wheel line
constexpr int kIndicatorLingerMs = 500; // how long the indicator stays after the content stops
// Length of the indicator's fade-out, handed to Animation::animate.
constexpr double kIndicatorFade = 0.3;

// A rounded bar whose fill opacity follows m_alpha: at 1.0 it is black at 90 of 255, at 0.5 it is
// 45. The corner radius is half the width, so a 3-pixel bar has fully round ends.
class ScrollIndicator final : public QWidget
{
public:
    using QWidget::QWidget;

    // Called on each step of the fade in fadeIndicator, and with 1.0 by flashIndicator.
    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(90 * m_alpha)));
        painter.drawRoundedRect(rect(), width() / 2.0, width() / 2.0);
    }

private:
    double m_alpha = 1.0;
};
} // namespace

TableViewScrollArea::TableViewScrollArea(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The hidden scroll bar still serves the keyboard; the indicator is drawn over the rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kWheelStep);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TableViewScrollArea::scrollBarMoved);
    // The indicator is a child of the scroll area, not the viewport, so layoutDecorations places
    // it using the viewport's geometry in this widget's coordinates. Because it ignores the mouse,
    // taps reach the rows under it.
    m_indicator = new ScrollIndicator(this);
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->hide();
    // Single-shot: each user scroll restarts it, so the fade begins kIndicatorLingerMs after the
    // last move.
    m_indicatorTimer = new QTimer(this);
    m_indicatorTimer->setSingleShot(true);
    m_indicatorTimer->setInterval(kIndicatorLingerMs);
    connect(m_indicatorTimer, &QTimer::timeout, this, &TableViewScrollArea::fadeIndicator);
    setBackgroundColor(m_backgroundColor);
    setDragArea(viewport());
}

TableViewScrollArea::~TableViewScrollArea() = default;

// The second argument is ignored; the move is immediate.
void TableViewScrollArea::setContentOffset(const QPointF &offset, bool)
{
    // The program's offset stands: a glide or bounce under way would write over it.
    stopScrolling();
    setOffsetInternal(qBound(minimumContentOffset(), offset.y(), maximumContentOffset()), false);
}

// Only an automatic footer adds height. A pull-up footer sits at footerTop and widens the range
// only while it is refreshing.
double TableViewScrollArea::contentHeight() const
{
    double height = layoutContentHeight();
    if (footerShown() && m_footer->trigger() == LoadMoreFooter::Trigger::Automatic)
        height += double(LoadMoreFooter::kHeight);
    return height;
}

// At rest the top of the content sits below the top inset. While the header refreshes, the range
// extends a further header height so the header stays visible. Example: inset 44 and refreshing
// gives -44 - RefreshHeader::kHeight.
double TableViewScrollArea::minimumContentOffset() const
{
    const double top = -double(m_inset.top());
    return m_header && m_header->isRefreshing() ? top - double(RefreshHeader::kHeight) : top;
}

// Never below the minimum, so short content does not scroll. Example: content 300, bottom inset 0,
// viewport 600 gives -300, which is raised to the minimum of 0.
double TableViewScrollArea::maximumContentOffset() const
{
    const double minimum = minimumContentOffset();
    const double bottom = double(m_inset.bottom());
    if (footerShown() && m_footer->trigger() == LoadMoreFooter::Trigger::PullUp && m_footer->isRefreshing())
        return qMax(minimum, footerTop() + double(LoadMoreFooter::kHeight) + bottom - viewportHeight());
    return qMax(minimum, contentHeight() + bottom - viewportHeight());
}

// Only top and bottom are kept, and negatives become 0. atTop must be read before m_inset changes,
// because minimumContentOffset depends on it. During a drag the finger's offset is left alone.
void TableViewScrollArea::setContentInset(const QMargins &inset)
{
    const QMargins clean(0, qMax(0, inset.top()), 0, qMax(0, inset.bottom()));
    if (clean == m_inset)
        return;
    const bool atTop = !m_gesture.isDragging() && m_offset == minimumContentOffset();
    const double refreshing = m_header && m_header->isRefreshing() ? double(RefreshHeader::kHeight) : 0.0;
    m_inset = clean;
    if (atTop)
        m_offset = -double(m_inset.top()) - refreshing;
    contentChanged();
}

double TableViewScrollArea::viewportHeight() const
{
    return viewport()->height();
}

// Zero rather than negative when the insets exceed the viewport.
double TableViewScrollArea::clearHeight() const
{
    return qMax(0.0, viewportHeight() - double(m_inset.top()) - double(m_inset.bottom()));
}

// Example for None: clear height 400, current 0, rect from 500 to 540. The bottom is past 400, so
// the target is 540 - 400 = 140, and the top inset is then subtracted. A rect already inside the
// clear area keeps the current target.
void TableViewScrollArea::scrollRectToPosition(const QRectF &rect, ScrollPosition position, bool animated)
{
    // Positions are taken within the part of the viewport the insets leave clear.
    const double top = double(m_inset.top());
    const double vh = viewportHeight() - top - double(m_inset.bottom());
    const double current = contentOffset().y() + top;
    double target = current;
    switch (position) {
    case ScrollPosition::Top:
        target = rect.top();
        break;
    case ScrollPosition::Middle:
        target = rect.center().y() - vh / 2;
        break;
    case ScrollPosition::Bottom:
        target = rect.bottom() - vh;
        break;
    case ScrollPosition::None:
        if (rect.top() < current)
            target = rect.top();
        else if (rect.bottom() > current + vh)
            target = rect.bottom() - vh;
        break;
    }
    target -= top;
    setContentOffset(QPointF(0, target), animated);
}

// Example: at offset -44, content y 0 lands on viewport row 44.
int TableViewScrollArea::contentToViewportY(double contentY) const
{
    return int(std::lround(contentY - m_offset));
}

// Set, not hidden, and with rows to follow: an empty list shows no footer.
bool TableViewScrollArea::footerShown() const
{
    return m_footer && !m_footer->isHidden() && hasContentRows();
}

// An automatic footer follows the rows directly.
double TableViewScrollArea::footerTop() const
{
    const double rows = layoutContentHeight();
    if (m_footer && m_footer->trigger() == LoadMoreFooter::Trigger::PullUp)
        return qMax(rows, clearHeight()); // just below the screen when the rows are few
    return rows;
}

// QPointer members make the old header's deletion and a deletion elsewhere both leave m_header
// null.
void TableViewScrollArea::setRefreshHeader(RefreshHeader *header)
{
    if (header == m_header)
        return;
    if (m_header)
        delete m_header.data();
    m_header = header;
    if (header) {
        header->setParent(viewport());
        header->attach(this);
        header->show();
    }
    contentChanged();
}

// Reparenting hides a widget, so its visibility is read first. A footer only counts as hidden if
// it was hidden explicitly; one never shown has isHidden() true but no explicit flag, so it is
// shown. The event filter reruns contentChanged when it is later shown or hidden.
void TableViewScrollArea::setLoadMoreFooter(LoadMoreFooter *footer)
{
    if (footer == m_footer)
        return;
    if (m_footer)
        delete m_footer.data();
    m_footer = footer;
    if (footer) {
        const bool hidden = footer->isHidden() && footer->testAttribute(Qt::WA_WState_ExplicitShowHide);
        footer->setParent(viewport());
        footer->attach(this);
        footer->setVisible(!hidden);
        footer->installEventFilter(this);
    }
    contentChanged();
}

// relayout lets layoutDecorations show the placeholder if there are no rows.
void TableViewScrollArea::setEmptyPlaceholder(const QImage &image, const QString &title)
{
    EmptyPlaceholder *placeholder = emptyPlaceholder();
    placeholder->setImage(image);
    placeholder->setTitle(title);
    relayout();
}

// Created hidden; layoutDecorations alone decides when it shows.
EmptyPlaceholder *TableViewScrollArea::emptyPlaceholder()
{
    if (!m_placeholder) {
        m_placeholder = new EmptyPlaceholder(viewport());
        m_placeholder->hide();
    }
    return m_placeholder;
}

bool TableViewScrollArea::isEmptyPlaceholderShown() const
{
    return m_placeholder && !m_placeholder->isHidden();
}

void TableViewScrollArea::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsIndicator = shows;
    layoutDecorations();
}

// Only a colour with alpha above 0 fills the viewport, so a fully transparent colour lets the
// parent show through.
void TableViewScrollArea::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    viewport()->setPalette(palette);
    // Window, not the scroll area's usual Base: rows, headers and their subviews inherit
    // the role, and under Base they would fill with the list's colour and draw their
    // text in Text instead of the colours their own palettes give them.
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(color.alpha() > 0);
}

// The new height is compared with the one recorded by the last relayout.
void TableViewScrollArea::contentChanged()
{
    // Offsets a glide still has to go were reckoned on the old content.
    if (contentHeight() != m_laidOutContentHeight)
        stopScrolling();
    if (!m_gesture.isDragging()) {
        const double clamped = qBound(minimumContentOffset(), m_offset, maximumContentOffset());
        // While dragging the rubber-banded offset is kept. A clamp that moves the offset lays out
        // inside setOffsetInternal, so returning avoids a second pass.
        if (clamped != m_offset) {
            setOffsetInternal(clamped, false);
            return;
        }
    }
    relayout();
}

// The m_inLayout guard stops reentry when the subclass's layout reports content changes through
// contentChanged.
void TableViewScrollArea::relayout()
{
    if (m_inLayout)
        return; // the running pass places everything for the current offset
    m_inLayout = true;
    syncScrollBar();
    layoutVisibleContent();
    syncScrollBar(); // rows measured on the way may have changed the range
    layoutDecorations();
    m_laidOutContentHeight = contentHeight();
    m_inLayout = false;
}

// An unchanged offset emits no didScroll. m_indicatorFlashing is set before relayout so
// layoutDecorations shows the indicator in the same pass.
void TableViewScrollArea::setOffsetInternal(double offset, bool byUser)
{
    if (offset == m_offset)
        return;
    const double old = m_offset;
    m_offset = offset;
    if (byUser)
        m_indicatorFlashing = true;
    relayout();
    if (byUser)
        flashIndicator();
    Q_EMIT didScroll();
    // Only a user's downward move can start an automatic footer.
    if (!byUser || offset <= old || !footerShown())
        return;
    // This starts once the footer's bottom is inside the clear area, with half a pixel of
    // tolerance. Example: footerTop 1000, viewport 600, bottom inset 0: it starts at offset 400 +
    // kHeight - 0.5 or more.
    if (m_footer->trigger() == LoadMoreFooter::Trigger::Automatic && m_footer->state() == LoadMoreFooter::State::Idle
        && footerTop() + double(LoadMoreFooter::kHeight) <= offset + viewportHeight() - double(m_inset.bottom()) + 0.5) {
        m_footer->beginRefreshing();
    }
}

// The blocker keeps setValue from calling scrollBarMoved back. floor and ceil keep a fractional
// range inside the bar's integer range, and the page step is never 0.
void TableViewScrollArea::syncScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker blocker(bar);
    bar->setRange(int(std::floor(minimumContentOffset())), int(std::ceil(maximumContentOffset())));
    bar->setPageStep(qMax(1, viewport()->height()));
    bar->setValue(int(std::lround(m_offset)));
}

void TableViewScrollArea::layoutDecorations()
{
    const int w = viewport()->width();
    if (m_header) {
        // Placed at content y -kHeight, just above the first row, so it only comes into view when
        // the list is pulled past its top.
        m_header->setGeometry(0, contentToViewportY(-RefreshHeader::kHeight), w, RefreshHeader::kHeight);
    }
    if (m_footer) {
        if (footerShown())
            m_footer->setGeometry(0, contentToViewportY(footerTop()), w, LoadMoreFooter::kHeight);
        else if (!m_footer->isHidden())
            m_footer->setGeometry(0, 0, w, 0); // collapsed while the list has no rows
    }
    if (m_placeholder) {
        if (hasContentRows()) {
            m_placeholder->hide();
        } else {
            // The placeholder is centred in the area from placeholderTop to the bottom of the
            // clear height, or in its own height if that is taller. Example: clear 600, top 100,
            // ph 200: the area is 500 high, so it sits at content y 250.
            const int ph = m_placeholder->heightForWidth(w);
            const double areaTop = placeholderTop();
            const double areaHeight = qMax(clearHeight() - areaTop, double(ph));
            m_placeholder->setGeometry(0, contentToViewportY(areaTop + (areaHeight - ph) / 2.0), w, ph);
            m_placeholder->show();
        }
    }
    const double content = contentHeight();
    const double vh = clearHeight();
    // Shown only after a user scroll and only when the content is taller than the clear height by
    // more than half a pixel.
    if (m_showsIndicator && m_indicatorFlashing && content > vh + 0.5 && vh > 0) {
        const QRect area = viewport()->geometry();
        // The bar's height matches the visible share, with at least 20 pixels. Example: clear 500,
        // content 2000 gives 125. fraction is 0 at the resting top and 1 at the far end.
        const int barHeight = qMax(20, int(vh * vh / content));
        const double travel = qMax(1.0, content - vh);
        const double fraction = qBound(0.0, (m_offset + double(m_inset.top())) / travel, 1.0);
        const int y = area.top() + m_inset.top() + int((vh - barHeight - 2 * kIndicatorMargin) * fraction)
                      + kIndicatorMargin;
        m_indicator->setGeometry(area.right() - kIndicatorWidth - kIndicatorMargin + 1, y, kIndicatorWidth, barHeight);
        m_indicator->show();
        m_indicator->raise();
    } else {
        m_indicator->hide();
    }
}

// Pulls a rubber-banded offset back without flashing or footer loading. The extra relayout covers
// the case where the offset is already in range, because setOffsetInternal then returns before
// laying out.
void TableViewScrollArea::settle()
{
    setOffsetInternal(qBound(minimumContentOffset(), m_offset, maximumContentOffset()), false);
    relayout();
}

// The header is pulling once the offset is a full header height past the resting top. The pull-up
// footer is pulling once its bottom has entered the clear area.
void TableViewScrollArea::updatePullStates()
{
    if (m_header && !m_header->isRefreshing())
        m_header->setPulling(m_offset <= -double(m_inset.top()) - double(RefreshHeader::kHeight));
    if (footerShown() && m_footer->trigger() == LoadMoreFooter::Trigger::PullUp) {
        const double threshold = footerTop() - viewportHeight() + double(m_inset.bottom())
                                 + double(LoadMoreFooter::kHeight);
        m_footer->setPulling(m_offset >= threshold);
    }
}

bool TableViewScrollArea::canDrag() const
{
    if (!m_scrollEnabled)
        return false;
    return hasContentRows() || m_placeholderAllowsScroll;
}

// During a drag the finger keeps its offset. When refreshing starts the list jumps to the new
// minimum; relayout runs even if the offset was already there.
void TableViewScrollArea::headerStateChanged()
{
    if (m_gesture.isDragging()) {
        relayout();
        return;
    }
    if (m_header && m_header->isRefreshing()) {
        stopScrolling();
        setOffsetInternal(minimumContentOffset(), false); // show the header
        relayout();
        return;
    }
    contentChanged();
}

void TableViewScrollArea::footerStateChanged()
{
    contentChanged();
}

// Counts as a user scroll, so the indicator flashes and an automatic footer can load.
void TableViewScrollArea::scrollBarMoved(int value)
{
    stopScrolling(); // the keyboard's scroll
    setOffsetInternal(qBound(minimumContentOffset(), double(value), maximumContentOffset()), true);
}

// Deliberately empty, so the base class never scrolls the viewport's pixels.
void TableViewScrollArea::scrollContentsBy(int, int)
{
    // The children are placed by layoutVisibleContent(), not moved by pixels.
}

// Every resize reruns contentChanged because the viewport height changes the range. The width hook
// fires only when the width changes.
void TableViewScrollArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != m_lastWidth) {
        m_lastWidth = viewport()->width();
        viewportWidthChanged();
    }
    contentChanged();
}

void TableViewScrollArea::mousePressEvent(QMouseEvent *event)
{
    m_gesture.press(event);
}

// Only taps count. A tap on a shown footer starts loading whatever its trigger is, and the rows
// never see that tap.
void TableViewScrollArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_gesture.releaseIsTap(event))
        return;
    const QPoint pos = event->position().toPoint();
    if (footerShown() && m_footer->geometry().contains(pos)) {
        m_footer->beginRefreshing();
        return;
    }
    didTapAt(pos);
}

bool TableViewScrollArea::canDragAlong(Qt::Orientation orientation) const
{
    return orientation == Qt::Vertical && canDrag();
}

void TableViewScrollArea::dragBegan()
{
    m_gesture.beginDrag(m_offset);
}

void TableViewScrollArea::dragMoved(const QPointF &delta)
{
    if (!m_gesture.isDragging())
        return;
    // The new offset is the offset at drag start minus the finger's travel. Past the top the
    // rubber band is allowed with bounces or a header; past the bottom with bounces or a shown
    // footer.
    setOffsetInternal(SurfaceGesture::rubberBand(m_gesture.dragStartOffset() - delta.y(), minimumContentOffset(),
                                                 maximumContentOffset(), m_bounces || m_header,
                                                 m_bounces || footerShown()),
                      true);
    // Kept after the move so the pull states match the new offset.
    updatePullStates();
}

// A false endDrag means no drag was under way.
void TableViewScrollArea::dragEnded(const QPointF &velocity)
{
    if (!m_gesture.endDrag())
        return;
    m_indicatorTimer->start();
    // The header's pull wins over the footer's. pastAnEnd is measured after refreshing begins, so
    // the range already includes the refreshing header.
    if (m_header && m_header->state() == RefreshHeader::State::Pulling) {
        m_header->beginRefreshing();
    } else if (footerShown() && m_footer->state() == LoadMoreFooter::State::Pulling) {
        m_footer->beginRefreshing();
    }
    const bool pastAnEnd = m_offset < minimumContentOffset() || m_offset > maximumContentOffset();
    settle();
    if (pastAnEnd)
        return;
    // A flick glides on and stops at an end; pulls stay the drag's own.
    const double from = m_offset;
    // The glide step reports false once clamping stopped it short of where the velocity would take
    // it.
    glide(QPointF(0, velocity.y()), [this, from](const QPointF &travelled) {
        const double wanted = from - travelled.y();
        const double offset = qBound(minimumContentOffset(), wanted, maximumContentOffset());
        setOffsetInternal(offset, true);
        return offset == wanted;
    });
}

// An ignored event passes on to the parent, so an outer scroll view can scroll instead.
void TableViewScrollArea::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled || (!hasContentRows() && !m_placeholderAllowsScroll)) {
        event->ignore();
        return;
    }
    event->accept();
    // Pixel deltas come first. Otherwise each 120 units of angle is one notch: at 3 lines a notch
    // moves 3 × 20 = 60 pixels. A positive delta moves the content toward its top.
    double delta = event->pixelDelta().y();
    if (delta == 0)
        delta = event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() * kWheelStep;
    if (delta == 0)
        return;
    const double minimum = minimumContentOffset();
    const double maximum = maximumContentOffset();
    // A wheel turned on against an end, by more than two headers' height, acts as a pull.
    const bool pullDown = delta > 0 && m_offset <= minimum && m_header
                          && m_header->state() == RefreshHeader::State::Idle;
    const bool pullUp = delta < 0 && m_offset >= maximum && footerShown()
                        && m_footer->trigger() == LoadMoreFooter::Trigger::PullUp
                        && m_footer->state() == LoadMoreFooter::State::Idle;
    if (pullDown || pullUp) {
        // A change of direction starts the count again. The same threshold, twice the header's
        // height, serves both pulls.
        if ((m_wheelPull > 0) != (delta > 0))
            m_wheelPull = 0;
        m_wheelPull += delta;
        if (std::abs(m_wheelPull) >= 2 * RefreshHeader::kHeight) {
            m_wheelPull = 0;
            if (pullDown)
                m_header->beginRefreshing();
            else
                m_footer->beginRefreshing();
        }
        return;
    }
    // Any ordinary scroll drops a partly built pull.
    m_wheelPull = 0;
    setOffsetInternal(qBound(minimum, m_offset - delta, maximum), true);
}

bool TableViewScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_footer && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        contentChanged();
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool TableViewScrollArea::isScrollIndicatorShown() const
{
    return !m_indicator->isHidden();
}

// During a drag the timer is stopped so the indicator cannot fade; dragEnded starts it again.
void TableViewScrollArea::flashIndicator()
{
    // Shown at full strength while the content moves; the fade starts once it rests
    // (a drag keeps it until the finger lifts).
    if (m_indicatorFade)
        m_indicatorFade->stop();
    static_cast<ScrollIndicator *>(m_indicator)->setAlpha(1.0);
    if (m_gesture.isDragging())
        m_indicatorTimer->stop();
    else
        m_indicatorTimer->start();
}

// self guards the completion against this widget being destroyed during the fade. The completion
// hides the indicator only if the fade finished, no scroll restarted the timer, and no drag began.
// Clearing m_indicatorFlashing keeps later layouts from showing the indicator again.
void TableViewScrollArea::fadeIndicator()
{
    if (m_gesture.isDragging())
        return;
    QPointer<TableViewScrollArea> self(this);
    auto *indicator = static_cast<ScrollIndicator *>(m_indicator);
    m_indicatorFade = Animation::animate(kIndicatorFade, Animation::Curve::EaseOut);
    m_indicatorFade->animateValue(indicator, 1.0, 0.0, [indicator](const QVariant &v) { indicator->setAlpha(v.toDouble()); })
        ->setCompletion([self](bool finished) {
            // A scroll during the fade restarted the timer and keeps the indicator.
            if (!self || !finished || self->m_indicatorTimer->isActive() || self->m_gesture.isDragging())
                return;
            self->m_indicatorFlashing = false;
            self->m_indicator->hide();
        })
        ->start();
}
