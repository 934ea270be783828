#pragma once

#include <QString>

// The general pasteboard: one text the member can paste in any application. Here the
// system clipboard stands in for it.
class Pasteboard final
{
public:
    Pasteboard() = delete;

    // Puts the text on the pasteboard; a null or empty text puts nothing and leaves what
    // was there. False when nothing was put.
    static bool setString(const QString &text);
    // The pasteboard's text; a null text when it holds none.
    static QString string();
};
