#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Placing a phone call. As on the phone, the member first confirms the call in an alert
// that shows the number ("取消", "呼叫"); "呼叫" hands "tel:<number>" to the system's
// handler, and a call that this machine cannot place says so in a short alert. Only
// digits and one leading "+" of a number are kept, so a text from outside can never name
// another scheme, host or path.
class Dialer final
{
public:
    static constexpr const char *kCancelTitle = "取消";
    static constexpr const char *kCallTitle = "呼叫";
    static constexpr const char *kCannotCallTitle = "无法拨打电话";
    static constexpr const char *kCannotCallMessage = "这台设备不能拨打电话";
    static constexpr const char *kDismissTitle = "好";

    // The number as it would be dialled: its digits, after a "+" when the text's first
    // non-blank character is one; "" when no digit remains.
    static QString dialableNumber(const QString &text);

    // Asks the member to confirm the call to the text's number; false (and nothing shown)
    // when the text holds no digit.
    static bool dialTelephone(const QString &text);

    // Hands "tel:<number>" on; false when the text holds no digit or a test's opener
    // refuses it. The system's way first asks the desktop for a handler without waiting for
    // the answer: "tel:" opens once one is named, else the short alert says the call cannot
    // be placed (as it does for a refusing opener).
    static bool placeCall(const QString &text);

    // Tests replace the system opener to record what would be dialled; an empty function
    // puts the system's back.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);
    // Tests replace the program asked for the desktop's "tel:" handler (it names one by
    // printing it and exiting with 0); an empty program puts xdg-mime back.
    static void setHandlerQuery(const QString &program, const QStringList &arguments);
};
