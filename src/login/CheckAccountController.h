#pragma once

#include "CheckAccountView.h"

#include "platform/ViewController.h"

#include <QPointer>
#include <QWidget>

#include "ResetPasswordHeaderView.h"

// The first step of the forgotten-password flow ("忘记密码"): the account. Its reply (the
// member and the three question texts) goes to the second step.
class CheckAccountController final : public ViewController, public CheckAccountViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckAccountController)
public:
    explicit CheckAccountController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Back: pops, animated.
    void leftbarButtonItemOnclick(QObject *sender) override;

    // CheckAccountViewDelegate
    void nextStepWithAccountNumber(const QString &accountNumber) override;

    CheckAccountView *checkAccountView() const { return m_checkAccountView; }
    ResetPasswordHeaderView *headerView() const { return m_headerView; }

private:
    void initialViews();

    QPointer<ResetPasswordHeaderView> m_headerView;
    QPointer<CheckAccountView> m_checkAccountView;
};
