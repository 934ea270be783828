/*
 * Gives each TabBarItem one tool button and one badge label, laid out in equal slices across the
 * bar. They are refreshed from the item whenever it changes, the selection moves or the tint
 * changes. An entry holds a guarded pointer to its item but owns its button and badge, which
 * setItems() deletes and rebuilds every time. The bar paints its own background and a top
 * hairline.
 */
#include "TabBar.h"

#include "Label.h"
#include "Screen.h"
#include "TabBarItem.h"
#include "ViewTag.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {
constexpr int kBadgeHeight = 18;
const QColor kUnselectedColor(146, 146, 146);
} // namespace

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
    , m_tintColor(0, 122, 255)
    , m_backgroundColor(248, 248, 248)
{
    setObjectName(QStringLiteral("tabBar"));
    // Bars start as wide as the screen, so what is placed on them before layout sits right.
    resize(Screen::mainScreen()->width(), kHeight);
}

QList<TabBarItem *> TabBar::items() const
{
    QList<TabBarItem *> list;
    for (const Entry &e : m_entries)
        list.append(e.item);
    return list;
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    // Disconnecting first keeps an item that outlives the old list from refreshing an index that
    // now belongs to another entry.
    for (Entry &e : m_entries) {
        if (e.item)
            disconnect(e.item, &TabBarItem::changed, this, nullptr);
        delete e.button;
        delete e.badge;
    }
    m_entries.clear();
    for (int i = 0; i < items.size(); ++i) {
        Entry e;
        e.item = items.at(i);
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("tabBarButton%1").arg(i));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(25, 25));
        QFont font = button->font();
        font.setPixelSize(10);
        button->setFont(font);
        // The index is captured by value. It stays right because the list is only ever replaced
        // whole, never reordered.
        connect(button, &QToolButton::clicked, this, [this, i] { emit itemClicked(i); });
        button->show();
        button->lower(); // views added to the bar (dots, badges) stay above the buttons
        e.button = button;
        auto *badge = new Label(this);
        badge->setObjectName(QStringLiteral("tabBarBadge%1").arg(i));
        badge->setTextFormat(Qt::PlainText);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: #ff3b30; color: white; border-radius: 9px; padding: 0 5px;"));
        QFont badgeFont = badge->font();
        badgeFont.setPixelSize(12);
        badge->setFont(badgeFont);
        e.badge = badge;
        // A null item still gets a button and a badge, but refreshEntry leaves them untouched.
        if (e.item)
            connect(e.item, &TabBarItem::changed, this, [this, i] { refreshEntry(i); });
        m_entries.append(e);
    }
    // A selection still in range is kept, and −1 stays −1. Otherwise it falls back to the first
    // tab, or to −1 when there are none. Example: index 3 with two new items becomes 0.
    if (m_selectedIndex >= m_entries.size())
        m_selectedIndex = m_entries.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_entries.size(); ++i)
        refreshEntry(i);
    layoutEntries();
}

void TabBar::setSelectedIndex(int index)
{
    // −1 is accepted and clears the selection; any other out-of-range index is ignored.
    if (index < -1 || index >= m_entries.size())
        return;
    m_selectedIndex = index;
    for (int i = 0; i < m_entries.size(); ++i)
        refreshEntry(i);
}

void TabBar::setTintColor(const QColor &color)
{
    m_tintColor = color;
    for (int i = 0; i < m_entries.size(); ++i)
        refreshEntry(i);
}

void TabBar::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void TabBar::setTranslucent(bool translucent)
{
    // Only stored here. The controller reads it at its next layout, so changing it moves nothing
    // by itself.
    m_translucent = translucent;
}

QAbstractButton *TabBar::buttonAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).button : nullptr;
}

QLabel *TabBar::badgeLabelAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).badge : nullptr;
}

QWidget *TabBar::viewWithTag(int tag)
{
    return ViewTag::viewWithTag(this, tag);
}

void TabBar::refreshEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const Entry &e = m_entries.at(index);
    if (!e.item)
        return;
    const bool selected = index == m_selectedIndex;
    // The selected image is used only for the selected tab and only when the item has one;
    // otherwise the plain image.
    const QImage image = selected && !e.item->selectedImage().isNull() ? e.item->selectedImage() : e.item->image();
    e.button->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    e.button->setText(e.item->title());
    QPalette pal = e.button->palette();
    // The title colour comes from ButtonText: the tint for the selected tab, a fixed grey for the
    // others.
    pal.setColor(QPalette::ButtonText, selected ? m_tintColor : kUnselectedColor);
    e.button->setPalette(pal);
    const QString badge = e.item->badgeValue();
    e.badge->setText(badge);
    e.badge->setVisible(!badge.isEmpty());
    // Relayout, because the badge's width follows its text.
    layoutEntries();
}

void TabBar::layoutEntries()
{
    const int count = int(m_entries.size());
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        const Entry &e = m_entries.at(i);
        // Slice edges come from the full width each time, so rounding never adds up. Example: 375
        // wide with 4 tabs gives edges 0, 93, 187, 281, 375.
        const int left = i * width() / count;
        const int right = (i + 1) * width() / count;
        e.button->setGeometry(left, 0, right - left, height());
        const int badgeWidth = qMax(kBadgeHeight, e.badge->sizeHint().width());
        // The badge sits 6 px right of the slice's centre and 2 px from the top. It is at least as
        // wide as it is tall, so a one-digit badge stays round.
        e.badge->setGeometry((left + right) / 2 + 6, 2, badgeWidth, kBadgeHeight);
    }
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    // A one-pixel, mostly transparent black line along the top edge.
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 40));
}

void TabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Slices follow the width, so every resize repositions the buttons and badges.
    layoutEntries();
}
