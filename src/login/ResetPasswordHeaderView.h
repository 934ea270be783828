#pragma once

#include <QWidget>

class QLabel;

// The white three-step header of the forgotten-password flow: "您的账号" > "密保验证" >
// "重置密码". setProgress colours the steps up to the given one (0, 1 or 2) and never
// takes a colour back. The host gives it its place (full width, 40 high).
class ResetPasswordHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResetPasswordHeaderView)
public:
    explicit ResetPasswordHeaderView(QWidget *parent = nullptr);

    void setProgress(quint64 progress);

    QLabel *accountNumberLabel() const { return _accountNumberLabel; }
    QLabel *securityLabel() const { return _securityLabel; }
    QLabel *resetPasswordLabel() const { return _resetPasswordLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutViews();

    QLabel *_accountNumberLabel = nullptr;
    QLabel *_securityLabel = nullptr;
    QLabel *_resetPasswordLabel = nullptr;
    QLabel *_firstSeparator = nullptr;
    QLabel *_secondSeparator = nullptr;
    QWidget *_bottomLine = nullptr;
};
