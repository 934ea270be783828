#pragma once

#include <QPointer>
#include <QWidget>

class PillButton;
class TextField;

// Told the account the member typed.
class CheckAccountViewDelegate
{
public:
    virtual ~CheckAccountViewDelegate() = default;
    virtual void nextStepWithAccountNumber(const QString &accountNumber) { Q_UNUSED(accountNumber); }
};

// The form of the first forgotten-password step: one account field (any text) and
// "下一步", enabled while the field holds text.
class CheckAccountView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckAccountView)
public:
    explicit CheckAccountView(QWidget *parent = nullptr);

    // A QObject implementing CheckAccountViewDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    CheckAccountViewDelegate *delegate() const;

    TextField *accountTextField() const { return _accountTextField; }
    PillButton *nextButton() const { return _nextButton; }

    void nextStepClick();
    void changeButtonState();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void initialViews();
    void endEditing();

    TextField *_accountTextField = nullptr;
    PillButton *_nextButton = nullptr;
    QPointer<QObject> m_delegate;
};
