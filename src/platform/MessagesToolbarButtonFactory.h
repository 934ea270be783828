#pragma once

#include <QImage>

class QPushButton;

// The chat toolbar's own buttons, used unless the message screen names others. Each call
// makes a new button.
class MessagesToolbarButtonFactory
{
public:
    // The attachment button: the paper-clip icon, no title.
    static QPushButton *defaultAccessoryButtonItem();
    // "发送" in the tint colour, grey while disabled.
    static QPushButton *defaultSendButtonItem();

    // The kit's attachment icon (image resource "messages_clip").
    static QImage defaultAccessoryImage();
};
