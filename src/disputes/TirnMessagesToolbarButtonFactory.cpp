/*
 * Makes the chat toolbar's accessory and send buttons. Each call creates a new button without a
 * parent, so the caller's toolbar must take ownership of it.
 */
#include "TirnMessagesToolbarButtonFactory.h"

#include "DisputesStyle.h"

#include "platform/MessagesToolbarButtonFactory.h"
#include "ui/ScaledImageView.h"

#include <QPushButton>

QPushButton *TirnMessagesToolbarButtonFactory::defaultAccessoryButtonItem()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("accessoryButton"));
    button->setGeometry(0, 0, 40, 32);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
    // The icon is a child drawn at (6, 5, 24, 22) inside the button and lets mouse events through,
    // so clicks reach the button itself.
    auto *imageView = new ScaledImageView(button);
    imageView->setObjectName(QStringLiteral("accessoryImageView"));
    imageView->setGeometry(6, 5, 24, 22);
    imageView->setContentMode(ScaledImageView::ContentMode::AspectFill);
    imageView->setImage(MessagesToolbarButtonFactory::defaultAccessoryImage());
    imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

QPushButton *TirnMessagesToolbarButtonFactory::defaultSendButtonItem()
{
    auto *button = new QPushButton(QStringLiteral("发送"));
    button->setObjectName(QStringLiteral("sendButton"));
    button->setGeometry(0, 0, 50, 32);
    // Both colours come from DisputesStyle: kAccent fills the button, and kDisabledTitle colours
    // the title while disabled. The pressed state keeps the title white.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:5px;background:%1;color:white;"
                                         "font-weight:bold;font-size:15px}"
                                         "QPushButton:pressed{color:white}"
                                         "QPushButton:disabled{color:%2}")
                              .arg(DisputesStyle::css(DisputesStyle::kAccent),
                                   DisputesStyle::css(DisputesStyle::kDisabledTitle)));
    return button;
}
