/*
 * Holds one navigation-bar entry. It either hands back a widget the caller supplied, or builds a
 * tool button from its image or title on first use and connects the button's click to trigger.
 * Both widgets are tracked by QPointer and deleted with the item.
 */
#include "BarButtonItem.h"

#include <QPixmap>
#include <QToolButton>

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent)
    : QObject(parent)
    , m_customView(customView)
{
}

BarButtonItem::BarButtonItem(const QString &title, Action action, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const QImage &image, Action action, QObject *parent)
    : QObject(parent)
    , m_image(image)
    , m_action(std::move(action))
{
}

BarButtonItem::~BarButtonItem()
{
    // Through QPointer, a widget already destroyed elsewhere reads as null, and deleting null does
    // nothing.
    delete m_customView.data();
    delete m_button.data();
}

QWidget *BarButtonItem::widget()
{
    if (m_customView)
        return m_customView;
    // Built once and reused. When an image is set it becomes the button's face, as a fixed 44 by
    // 44 square, and the title serves only as the tooltip. A text button keeps its own width at a
    // fixed height of 44.
    if (!m_button) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("barButtonItem"));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        if (!m_image.isNull()) {
            button->setIcon(QIcon(QPixmap::fromImage(m_image)));
            button->setIconSize(m_image.size());
            button->setFixedSize(44, 44);
        } else {
            button->setText(m_title);
            button->adjustSize();
            button->setFixedHeight(44);
        }
        if (!m_title.isEmpty())
            button->setToolTip(m_title);
        connect(button, &QToolButton::clicked, this, &BarButtonItem::trigger);
        m_button = button;
    }
    return m_button;
}

void BarButtonItem::trigger()
{
    // Either may end the screen that owns this item: run a copy of the action.
    const Action action = m_action;
    // Listeners of triggered run before the action.
    emit triggered();
    if (action)
        action();
}
