#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class PassToolBar;

// Asks for the safe password in a bar that rides on the keyboard over a dimmed cover
// in the key window. The block receives the text exactly as typed; the caller hashes
// it. Only the bar's two buttons end the sheet; the field is emptied whenever it hides.
//
//     m_passManager = new BottomPassManager(this);
//     m_passManager->showPassToolView([this](const QString &text) { send(md5Encrypt(text)); });
//
// A manager that goes while its sheet is shown takes the cover down with it.
class BottomPassManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomPassManager)
public:
    using PasswordComplete = std::function<void(const QString &text)>;

    explicit BottomPassManager(QObject *parent = nullptr);
    ~BottomPassManager() override;

    void showPassToolView(PasswordComplete block);
    void showPassToolView();
    void hideContentViewAnnimated(bool animated);

    QWidget *theContentControl() const { return m_theContentControl; }
    PassToolBar *theToolBar();
    PasswordComplete thePassManagerPasswordComplete() const { return m_thePassManagerPasswordComplete; }
    bool isShowing() const { return m_shown; }

    void theConfirmButtonDidOncliK();
    void cancelButtonDidOnclick();

private:
    QWidget *contentControl();
    void keyboardWillChange(const QVariantMap &userInfo);
    void keyboardWillHide();

    QPointer<QWidget> m_theContentControl;
    QPointer<PassToolBar> m_theToolBar;
    PasswordComplete m_thePassManagerPasswordComplete;
    bool m_shown = false;
};
