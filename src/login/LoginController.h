#pragma once

#include "LoginView.h"
#include "LoginViewDelegate.h"

#include "platform/ViewController.h"

#include <QPointer>
#include <QWidget>

class LoginMemberModel;


// The login screen, root of the first navigation stack. It sends the login, stores the
// session, starts the badge managers and opens the tab frame (an activated member) or
// pushes the risk warning (any other member). A reply without a member is refused.
class LoginController final : public ViewController, public LoginViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginController)
public:
    explicit LoginController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // LoginViewDelegate
    void loginWithNumber(const QString &number, const QString &password) override;
    void resetPassword() override;

    // The success road, with the mapped reply and the login name as typed; a reply whose
    // member is missing or has no id shows "数据错误" and changes nothing.
    void loginSuccessBlock(const LoginMemberModel &model, const QString &inputLoginName);

    LoginView *loginView() const { return _loginView; }

private:
    void initializeViews();

    QPointer<LoginView> _loginView;
};
