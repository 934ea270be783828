/*
 * Base cell widget with three parts: a transparent content child kept at the cell's full size on
 * each resize, a selection flag that prepareForReuse clears, and a background colour that is
 * painted only when it is not fully transparent.
 */
#include "CollectionViewCell.h"

#include <QPainter>

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::prepareForReuse()
{
    setSelected(false);
}

void CollectionViewCell::setSelected(bool selected)
{
    // Only stores the flag and asks for no repaint.
    m_selected = selected;
}

void CollectionViewCell::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void CollectionViewCell::setUserInteractionEnabled(bool enabled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool CollectionViewCell::isUserInteractionEnabled() const
{
    // Interaction also counts as off while the widget itself is disabled.
    return !testAttribute(Qt::WA_TransparentForMouseEvents) && isEnabled();
}

void CollectionViewCell::paintEvent(QPaintEvent *)
{
    if (m_backgroundColor.alpha() > 0)
        QPainter(this).fillRect(rect(), m_backgroundColor);
}

void CollectionViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect());
}
