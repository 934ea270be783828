/*
 * Paints a fixed-height bar and lays out one row at its bottom edge. The row holds up to three
 * widgets taken from a NavigationItem (left, title, right) and a plain title label of its own.
 * showItem binds the bar to one item and reruns refresh on every changed signal. refresh swaps the
 * placed widgets and calls layoutRow, and resizeEvent calls layoutRow too. Translucency comes from
 * an explicit setting, or else from the background image's alpha. Each setter that can flip it
 * compares the state before and after and emits translucencyChanged only when the state really
 * changes.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "NavigationItem.h"
#include "Label.h"
#include "Screen.h"
#include "TitleView.h"

#include <QPainter>

namespace {
constexpr int kNavigationBarSideMargin = 8;

// The height is capped to the row. A view hinting 60×60 is placed at 60×44.
QSize placedSize(const QWidget *view)
{
    // A view sized by its maker keeps that size; otherwise it gets its preferred one.
    QSize size = view->testAttribute(Qt::WA_Resized) ? view->size() : view->sizeHint();
    // A plain QWidget with no layout hints an invalid size (-1×-1). The fallback keeps such views
    // from getting an empty geometry.
    if (!size.isValid())
        size = QSize(44, 44);
    return size.boundedTo(QSize(QWIDGETSIZE_MAX, NavigationBar::kRowHeight));
}

// Scans every pixel whenever an image is set. A single pixel with alpha below 255 makes the image
// count as non-opaque.
bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    // After conversion to ARGB32, each scanline can be read as QRgb whatever the source format
    // was.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// Hides the dropped view and leaves it parentless but does not delete it. NavigationItem's
// ownsView still treats a parentless title view as its own to delete.
void takeOut(QWidget *view)
{
    if (view) {
        view->hide();
        view->setParent(nullptr);
    }
}
} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_backgroundColor(248, 248, 248)
    , m_titleColor(Qt::black)
    , m_tintColor(0, 122, 255)
{
    setObjectName(QStringLiteral("navigationBar"));
    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPixelSize(17);
    font.setBold(true);
    m_titleLabel->setFont(font);
    // Stores the colour and also writes it into the label's palette; assigning m_titleColor alone
    // would not reach the label.
    setTitleColor(m_titleColor);
    // Bars start as wide as the screen, so what is placed on them before layout sits right.
    resize(Screen::mainScreen()->width(), kHeight);
}

NavigationBar::Look NavigationBar::look() const
{
    // When translucency was never set, it is reported as nullopt. A restored Look then keeps
    // following the image instead of freezing the current value.
    return {m_backgroundColor, m_backgroundImage, m_titleColor, m_tintColor,
            m_translucentSet ? std::optional<bool>(m_translucent) : std::nullopt};
}

void NavigationBar::setLook(const Look &look)
{
    // The state is captured before any field changes, so only a real flip emits a signal.
    const bool was = isTranslucent();
    m_backgroundColor = look.backgroundColor;
    m_backgroundImage = look.backgroundImage;
    m_imageOpaque = !look.backgroundImage.isNull() && isOpaque(look.backgroundImage);
    m_translucentSet = look.translucent.has_value();
    // With no explicit value, the default of true comes back.
    m_translucent = look.translucent.value_or(true);
    m_tintColor = look.tintColor;
    setTitleColor(look.titleColor);
    update();
    if (was != isTranslucent())
        emit translucencyChanged();
}

void NavigationBar::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void NavigationBar::setBackgroundImage(const QImage &image)
{
    const bool was = isTranslucent();
    m_backgroundImage = image;
    m_imageOpaque = !image.isNull() && isOpaque(image);
    update();
    if (was != isTranslucent())
        emit translucencyChanged();
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(pal);
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
}

bool NavigationBar::isTranslucent() const
{
    // The explicit setting wins. With no image, the default (true) applies. Otherwise the result
    // follows the image: an opaque image gives false, and one semi-transparent pixel gives true.
    if (m_translucentSet || m_backgroundImage.isNull())
        return m_translucent;
    return !m_imageOpaque;
}

void NavigationBar::setTranslucent(bool translucent)
{
    const bool was = isTranslucent();
    m_translucent = translucent;
    m_translucentSet = true;
    update();
    if (was != isTranslucent())
        emit translucencyChanged();
}

void NavigationBar::showItem(NavigationItem *item, BarButtonItem *backItem)
{
    // Connections change only when the item changes, so repeated calls don't stack connections. A
    // nullptr slot disconnects every slot of this bar from the old item's changed signal.
    if (m_item != item) {
        if (m_item)
            disconnect(m_item, &NavigationItem::changed, this, nullptr);
        m_item = item;
        if (item)
            connect(item, &NavigationItem::changed, this, &NavigationBar::refresh);
    }
    m_backItem = backItem;
    refresh();
}

void NavigationBar::refresh()
{
    QWidget *left = nullptr;
    QWidget *title = nullptr;
    QWidget *right = nullptr;
    if (m_item) {
        // The item's own left item wins. The back item is used only when it exists and the item
        // doesn't hide it.
        if (BarButtonItem *own = m_item->leftBarButtonItem())
            left = own->widget();
        else if (m_backItem && !m_item->hidesBackButton())
            left = m_backItem->widget();
        title = m_item->titleView();
        if (BarButtonItem *own = m_item->rightBarButtonItem())
            right = own->widget();
    }
    // Copied before the members are overwritten. A view kept in any slot, even one that moved to
    // another slot, is not taken out.
    const QList<QPointer<QWidget>> previous{m_leftView, m_titleView, m_rightView};
    for (const QPointer<QWidget> &view : previous) {
        if (view && view != left && view != title && view != right)
            takeOut(view);
    }
    m_leftView = left;
    m_titleView = title;
    m_rightView = right;
    for (QWidget *view : {left, title, right}) {
        if (view) {
            if (view->parentWidget() != this)
                view->setParent(this);
            view->show();
        }
    }
    m_titleLabel->setText(m_item ? m_item->title() : QString());
    // Placed before it is shown: shown unplaced, the label sizes itself to its text, which loads
    // the title's font even for a bar that never shows (the login screen hides it).
    layoutRow();
    // The label shows only for an item without a title view. Its text is still set in every case.
    m_titleLabel->setVisible(!title && m_item);
}

void NavigationBar::layoutRow()
{
    // The row sits at the bottom. With kHeight 64 and kRowHeight 44, top is 20.
    const int top = height() - kRowHeight;
    int leftEdge = kNavigationBarSideMargin;
    int rightEdge = width() - kNavigationBarSideMargin;
    if (m_leftView) {
        const QSize s = placedSize(m_leftView);
        // Centred vertically: a 30-high view lands at y = 20 + 7 = 27.
        m_leftView->setGeometry(kNavigationBarSideMargin, top + (kRowHeight - s.height()) / 2, s.width(), s.height());
        // geometry().right() is x + width - 1, so +1 gives the first free column.
        leftEdge = m_leftView->geometry().right() + 1;
    }
    if (m_rightView) {
        const QSize s = placedSize(m_rightView);
        m_rightView->setGeometry(width() - kNavigationBarSideMargin - s.width(), top + (kRowHeight - s.height()) / 2, s.width(),
                                 s.height());
        rightEdge = m_rightView->x();
    }
    // The plain title is centred on the bar and kept clear of the items.
    const int half = qMax(0, qMin(width() / 2 - leftEdge, rightEdge - width() / 2));
    if (m_titleView) {
        QSize s = placedSize(m_titleView);
        // Other title views keep placedSize and are centred without being clipped to the items.
        if (qobject_cast<TitleView *>(m_titleView)) {
            // As wide as its text, centred; cut only where it would reach an item.
            s = QSize(qMin(m_titleView->sizeHint().width(), 2 * half), kRowHeight);
        }
        m_titleView->setGeometry((width() - s.width()) / 2, top + (kRowHeight - s.height()) / 2, s.width(),
                                 s.height());
    }
    // The label's geometry is updated even while it is hidden.
    m_titleLabel->setGeometry(width() / 2 - half, top, 2 * half, kRowHeight);
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    if (!m_backgroundImage.isNull())
        painter.drawImage(rect(), m_backgroundImage);
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}
