#pragma once

#include "platform/Window.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The lock screen shown after more than an hour away: it covers everything in its own
// window at the alert level and opens only when the service accepts the login password
// typed again. There is no other way out.
//
//     auto *lock = new LockScreenView;   // the window it shows in owns it from then on
//     lock->showAnimation();
//
// Once shown, the view lives until a successful unlock has slid it away; its window
// then goes and takes the view with it.
class LockScreenView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockScreenView)
public:
    LockScreenView();
    ~LockScreenView() override;

    Window *containerWindow() const { return m_containerWindow; }

    // Created on first access.
    QLabel *theHeaderImageView();
    QLabel *theTipLabel();
    QLineEdit *thePasswordTextField();
    QPushButton *theConfirmButton();

    // Marks the lock screen open and shows it at once, key and on top.
    void showAnimation();
    // Slides the lock screen off the bottom and lets its window go.
    void closeAnimation();
    // The confirm button's action: the unlock attempt. Only a reply with the locked
    // member's own record opens the lock; any other "success" is "数据错误".
    void backHomeOnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildContents();

    QPointer<Window> m_containerWindow;
    QLabel *m_theHeaderImageView = nullptr;
    QLabel *m_theTipLabel = nullptr;
    QLineEdit *m_thePasswordTextField = nullptr;
    QPushButton *m_theConfirmButton = nullptr;
    bool m_closing = false;
};
