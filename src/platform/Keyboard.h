#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>

// The phone as it behaves with a hardware keyboard attached: no on-screen keyboard takes
// room, so the keyboard's frame is a strip of height 0 on the bottom edge, shown or not
// (a sheet's input strip then rests on the bottom edge). A text input (QLineEdit,
// QTextEdit, QPlainTextEdit) inside the Screen taking focus counts as the keyboard coming
// up, and focus leaving the text inputs as it going down. Each change is posted on the default
// NotificationCenter with the keyboard's frames in the user info. Focus moving from
// one text input to another posts a frame change (will and did) with the shown frame
// at both ends. The desktop window losing and regaining activation is no change: the
// keyboard stays up for the input the window will give the focus back to.
class Keyboard final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Keyboard)
public:
    static constexpr int kHeight = 0;
    static constexpr double kAnimationDuration = 0.25; // seconds

    // Notification names (object: none).
    static constexpr const char *WillShowNotification = "KeyboardWillShowNotification";
    static constexpr const char *DidShowNotification = "KeyboardDidShowNotification";
    static constexpr const char *WillHideNotification = "KeyboardWillHideNotification";
    static constexpr const char *DidHideNotification = "KeyboardDidHideNotification";
    static constexpr const char *WillChangeFrameNotification = "KeyboardWillChangeFrameNotification";
    static constexpr const char *DidChangeFrameNotification = "KeyboardDidChangeFrameNotification";
    // User info keys: QRect frames in screen coordinates, duration in seconds (double).
    static constexpr const char *FrameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char *FrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char *AnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";

    // Starts watching the focus (done by Screen::mainScreen()).
    static Keyboard &instance();

    bool isVisible() const { return m_visible; }
    // The keyboard's frame when shown: kHeight points on the bottom edge of the screen.
    static QRect shownFrame();
    // Below the bottom edge of the screen. With no height it lies where the shown frame
    // does: whether the keyboard is up is told by the notification's name or isVisible().
    static QRect hiddenFrame();

    // The focused text input inside the Screen, or null.
    static QWidget *firstResponder();
    // Ends editing: the focused text input loses focus (the keyboard goes down).
    static void resignFirstResponder();
    static bool isTextInput(const QWidget *widget);

private:
    Keyboard();
    void focusChanged(QWidget *old, QWidget *now);
    void post(bool show);
    void postFrameChange();

    bool m_visible = false;
};
