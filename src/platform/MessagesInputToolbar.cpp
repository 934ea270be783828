/*
 * Lays out an optional left button, the composer and an optional right button along the bar's
 * bottom edge, each button at its own size. Each composer edit re-enables or disables the right
 * button, lays the bar out again and emits preferredHeightChanged only when the wanted height
 * differs from the last one. Buttons are reparented into the bar and deleted when replaced.
 */
#include "MessagesInputToolbar.h"

#include "MessagesComposerTextView.h"

#include <QPainter>
#include <QPushButton>

namespace {
// Gap at both ends and between each button and the composer.
constexpr int kMessagesInputToolbarMargin = 8;
// Space above and below the composer within the bar.
constexpr int kVerticalMargin = 6;
const QColor kBackground(247, 247, 247);
const QColor kHairline(191, 192, 191);
} // namespace

MessagesInputToolbar::MessagesInputToolbar(QWidget *parent)
    : QWidget(parent)
    , m_textView(new MessagesComposerTextView(this))
{
    setObjectName(QStringLiteral("inputToolbar"));
    connect(m_textView, &MessagesComposerTextView::textChanged, this, [this] {
        toggleSendButtonEnabled();
        layoutSubviews();
        const int height = preferredHeight();
        // Typing that keeps the line count leaves the height unchanged and emits nothing.
        if (height != m_lastPreferredHeight) {
            m_lastPreferredHeight = height;
            emit preferredHeightChanged();
        }
    });
    // Seeded here so only a real change in height is ever signalled.
    m_lastPreferredHeight = preferredHeight();
}

void MessagesInputToolbar::setLeftBarButtonItem(QPushButton *button)
{
    if (m_leftBarButtonItem && m_leftBarButtonItem != button)
        delete m_leftBarButtonItem.data();
    m_leftBarButtonItem = button;
    if (button) {
        button->setParent(this);
        // Clicking a button leaves keyboard focus in the composer.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, button] { emit leftBarButtonPressed(button); });
        button->show();
    }
    layoutSubviews();
}

void MessagesInputToolbar::setRightBarButtonItem(QPushButton *button)
{
    if (m_rightBarButtonItem && m_rightBarButtonItem != button)
        delete m_rightBarButtonItem.data();
    m_rightBarButtonItem = button;
    if (button) {
        button->setParent(this);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, button] { emit rightBarButtonPressed(button); });
        button->show();
    }
    // A new send button starts in the state that matches the current text.
    toggleSendButtonEnabled();
    layoutSubviews();
}

void MessagesInputToolbar::toggleSendButtonEnabled()
{
    if (m_rightBarButtonItem)
        m_rightBarButtonItem->setEnabled(m_textView->hasText());
}

int MessagesInputToolbar::preferredHeight() const
{
    return m_textView->preferredHeight() + 2 * kVerticalMargin;
}

void MessagesInputToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    // A half-pixel hairline along the top edge.
    painter.fillRect(QRectF(0, 0, width(), 0.5), kHairline);
}

void MessagesInputToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void MessagesInputToolbar::layoutSubviews()
{
    int left = kMessagesInputToolbarMargin;
    // E.g. width 375, left button 30 wide, right button 50: left = 8+30+8 = 46, right = 367-50 =
    // 317 then 309, so the composer is 263 wide.
    int right = width() - kMessagesInputToolbarMargin;
    const int composerHeight = m_textView->preferredHeight();
    const int bottom = height() - kVerticalMargin;
    if (m_leftBarButtonItem) {
        const QSize size = m_leftBarButtonItem->size();
        m_leftBarButtonItem->move(left, bottom - size.height());
        left += size.width() + kMessagesInputToolbarMargin;
    }
    if (m_rightBarButtonItem) {
        const QSize size = m_rightBarButtonItem->size();
        right -= size.width();
        m_rightBarButtonItem->move(right, bottom - size.height());
        right -= kMessagesInputToolbarMargin;
    }
    // Bottom-aligned, so a taller composer grows upward; qMax keeps the width from going negative
    // in a narrow bar.
    m_textView->setGeometry(left, bottom - composerHeight, qMax(0, right - left), composerHeight);
}
