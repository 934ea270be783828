/*
 * Builds the chat toolbar's default buttons; each call creates a new parentless QPushButton, flat
 * with no border or background, sized for the toolbar, which the caller takes over.
 */
#include "MessagesToolbarButtonFactory.h"

#include "Images.h"

#include <QPixmap>
#include <QPushButton>

QPushButton *MessagesToolbarButtonFactory::defaultAccessoryButtonItem()
{
    auto *button = new QPushButton;
    button->setIcon(QPixmap::fromImage(defaultAccessoryImage()));
    // The 24x24 icon sits inside a 34x32 button.
    button->setIconSize(QSize(24, 24));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
    button->resize(34, 32);
    return button;
}

QPushButton *MessagesToolbarButtonFactory::defaultSendButtonItem()
{
    auto *button = new QPushButton(QStringLiteral("发送"));
    button->setFlat(true);
    // The grey disabled colour shows at a glance whether the composer holds sendable text.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(0,122,255);"
                                         "font-weight:bold;font-size:17px}"
                                         "QPushButton:disabled{color:rgb(142,142,147)}"));
    button->resize(50, 32);
    return button;
}

QImage MessagesToolbarButtonFactory::defaultAccessoryImage()
{
    // Loaded through Images by name on each call.
    return Images::named(QStringLiteral("messages_clip"));
}
