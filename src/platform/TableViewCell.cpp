/*
 * Implements a table row widget with a content view and a text label. The content view fills the
 * width left of the accessory, and the text label is built on first use and inset inside it.
 * Painting covers the background or selection highlight, a disclosure or checkmark accessory, and
 * a one-pixel bottom separator. layoutContent keeps the content view and label in step with the
 * cell's size and accessory; it runs on every resize, on an accessory change and when the label is
 * first made. The table sets the separator through setSeparator and asks
 * systemLayoutHeightForWidth for the height of rows of automatic height.
 */
#include "TableViewCell.h"

#include "Label.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kSelectedColor(217, 217, 217);
// kAccessoryWidth is the strip kept free right of the content view whenever an accessory is set;
// kTextInset pads the label on both its left and right.
constexpr int kAccessoryWidth = 33;
constexpr int kTextInset = 15;
} // namespace

TableViewCell::TableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
}

TableViewCell::TableViewCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

TableViewCell::~TableViewCell() = default;

QLabel *TableViewCell::textLabel()
{
    if (!m_textLabel) {
        // A cell that never asks for the label carries none. layoutContent runs at once because
        // the cell may already have its final size, and no resize would come to place the label.
        m_textLabel = new Label(m_contentView);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        m_textLabel->setTextFormat(Qt::PlainText);
        QFont font = m_textLabel->font();
        font.setPixelSize(17);
        m_textLabel->setFont(font);
        // Mouse-transparent so presses on the text reach the cell rather than stopping at the
        // label.
        m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_textLabel->show();
        layoutContent();
    }
    return m_textLabel;
}

void TableViewCell::prepareForReuse()
{
    setSelected(false, false);
}

// The animated flag is ignored. Only a real change repaints, and with SelectionStyle::None the
// highlight is never drawn, so no repaint is needed.
void TableViewCell::setSelected(bool selected, bool)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (m_selectionStyle != SelectionStyle::None)
        update();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    if (m_accessoryType == type)
        return;
    m_accessoryType = type;
    layoutContent();
    update();
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void TableViewCell::setUserInteractionEnabled(bool enabled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool TableViewCell::isUserInteractionEnabled() const
{
    // A cell disabled through QWidget also counts as not interactive, even when the transparent
    // attribute is off.
    return !testAttribute(Qt::WA_TransparentForMouseEvents) && isEnabled();
}

int TableViewCell::systemLayoutHeightForWidth(int width) const
{
    // The cell's own layout wins. Otherwise the content view's layout is measured at the width
    // left after the accessory, so a 320-wide cell with a checkmark is measured at 287.
    if (QLayout *own = layout())
        return own->hasHeightForWidth() ? own->totalHeightForWidth(width) : own->totalSizeHint().height();
    if (QLayout *content = m_contentView->layout()) {
        const int contentWidth = qMax(0, width - accessoryWidth());
        return content->hasHeightForWidth() ? content->totalHeightForWidth(contentWidth)
                                            : content->totalSizeHint().height();
    }
    if (hasHeightForWidth())
        return heightForWidth(width);
    return sizeHint().height();
}

void TableViewCell::setSeparator(bool visible, const QColor &color, int leftInset)
{
    if (m_separatorVisible == visible && m_separatorColor == color && m_separatorInset == leftInset)
        return;
    m_separatorVisible = visible;
    m_separatorColor = color;
    m_separatorInset = leftInset;
    update();
}

int TableViewCell::accessoryWidth() const
{
    return m_accessoryType == AccessoryType::None ? 0 : kAccessoryWidth;
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void TableViewCell::layoutContent()
{
    // Clamped at 0 so a cell narrower than its accessory strip gives no negative width; the label
    // takes the full cell height so its text is vertically centred.
    m_contentView->setGeometry(0, 0, qMax(0, width() - accessoryWidth()), height());
    if (m_textLabel)
        m_textLabel->setGeometry(kTextInset, 0, qMax(0, m_contentView->width() - 2 * kTextInset), height());
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool highlighted = m_selected && m_selectionStyle != SelectionStyle::None;
    const QColor background = highlighted ? kSelectedColor : m_backgroundColor;
    if (background.alpha() > 0)
        painter.fillRect(rect(), background);
    if (m_accessoryType != AccessoryType::None) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The mark is centred 19 points from the right edge, inside the 33-point accessory strip.
        const qreal cx = width() - 15 - 4;
        const qreal cy = height() / 2.0;
        QPainterPath mark;
        if (m_accessoryType == AccessoryType::DisclosureIndicator) {
            painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            mark.moveTo(cx - 3, cy - 6);
            mark.lineTo(cx + 3, cy);
            mark.lineTo(cx - 3, cy + 6);
        } else {
            painter.setPen(QPen(QColor(0, 122, 255), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            mark.moveTo(cx - 7, cy);
            mark.lineTo(cx - 2, cy + 5);
            mark.lineTo(cx + 6, cy - 6);
        }
        painter.drawPath(mark);
    }
    // A one-pixel line on the cell's bottom row, from the left inset to the right edge; only
    // TableView, a friend, turns it on.
    if (m_separatorVisible && m_separatorColor.alpha() > 0)
        painter.fillRect(QRect(m_separatorInset, height() - 1, width() - m_separatorInset, 1), m_separatorColor);
}
