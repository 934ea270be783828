#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Placing a phone call. The phone asks the member to confirm before it dials; here the
// number goes to the system's handler of "tel:" addresses. Only digits and one leading
// "+" of a number are kept, so a text from outside can never name another scheme, host
// or path.
class Dialer final
{
public:
    // The number as it would be dialled: its digits, after a "+" when the text's first
    // non-blank character is one; "" when no digit remains.
    static QString dialableNumber(const QString &text);

    // Hands "tel:<number>" to the opener; false (and nothing opened) when the text holds
    // no digit or the opener refuses.
    static bool dialTelephone(const QString &text);

    // Tests replace the system opener to record what would be dialled; an empty function
    // puts the system's back.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);
};
