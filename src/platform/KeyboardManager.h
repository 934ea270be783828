#pragma once

#include <QObject>

// Settings of the keyboard helper. While enabled with shouldResignOnTouchOutside, a
// press in the Screen outside the focused text input ends editing, unless it lands on a
// button or another text input.
class KeyboardManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardManager)
public:
    static KeyboardManager &sharedManager();

    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    bool shouldResignOnTouchOutside() const { return m_shouldResignOnTouchOutside; }
    void setShouldResignOnTouchOutside(bool resign) { m_shouldResignOnTouchOutside = resign; }
    // Recorded only: there is no toolbar over the keyboard here.
    bool enableAutoToolbar() const { return m_enableAutoToolbar; }
    void setEnableAutoToolbar(bool enable) { m_enableAutoToolbar = enable; }
    bool shouldToolbarUsesTextFieldTintColor() const { return m_toolbarUsesTintColor; }
    void setShouldToolbarUsesTextFieldTintColor(bool uses) { m_toolbarUsesTintColor = uses; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardManager();

    bool m_enable = true;
    bool m_shouldResignOnTouchOutside = false;
    bool m_enableAutoToolbar = true;
    bool m_toolbarUsesTintColor = false;
};
