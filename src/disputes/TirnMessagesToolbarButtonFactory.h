#pragma once

class QPushButton;

// The chat's own look for the toolbar's two buttons. Each call makes a new button.
class TirnMessagesToolbarButtonFactory
{
public:
    // The attachment button: the kit's clip icon on a clear 40 x 32 button.
    static QPushButton *defaultAccessoryButtonItem();
    // "发送": white on orange-red, light pink while disabled, 50 x 32 with round corners.
    static QPushButton *defaultSendButtonItem();
};
