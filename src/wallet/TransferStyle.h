#pragma once

#include "extensions/KXString.h"

#include <QPushButton>

// The red confirm button of both transfer screens: "确认转让", white, light red while
// disabled, which it starts as.
namespace TransferStyle {

inline QPushButton *createConfirmButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("确认转让"), parent);
    button->setObjectName(QStringLiteral("theConfirmButton"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(KXString::systemFontOfSize(15));
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255, 77, 33); border: none;"
                                         " border-radius: 10px; color: white; }"
                                         " QPushButton:disabled { color: rgb(255, 181, 169); }"));
    button->setEnabled(false);
    return button;
}

} // namespace TransferStyle
