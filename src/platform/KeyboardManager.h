#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// Settings of the keyboard helper. While enabled with shouldResignOnTouchOutside, a tap
// in the Screen outside the focused text input ends editing when it completes, unless it
// lands on an enabled button or another text input. Always: a control disabled when the
// finger comes down takes nothing of that touch, even if the press enables it.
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
    bool keepsEditing(const QWidget *widget) const;
    bool disabledAtPress(const QWidget *widget) const;

    bool m_enable = true;
    bool m_shouldResignOnTouchOutside = false;
    bool m_enableAutoToolbar = true;
    bool m_toolbarUsesTintColor = false;

    QPointer<QWidget> m_disabledAtPress; // the disabled control under the current touch
    bool m_tapPending = false;           // the current touch ends editing if it is a tap
    QPointer<QWidget> m_tapResponder;
    QPointF m_tapStart;
};
