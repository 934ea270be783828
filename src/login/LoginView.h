#pragma once

#include "platform/ScrollView.h"

#include <QPointer>

class HighlightedImageView;
class LoginInputView;
class LoginViewDelegate;
class QLineEdit;
class PillButton;
class QPushButton;

// The login form: the logo, the login-number and password rows, "登录" and the
// "忘记密码" link. It pre-fills the last login code, keeps "登录" enabled only while both
// rows hold text, checks once more for empty rows on the tap, and hands both texts,
// exactly as typed, to its delegate. It sends nothing itself.
class LoginView final : public ScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginView)
public:
    explicit LoginView(QWidget *parent = nullptr);

    // Empties the password field; the button and the icons stay as they are.
    void clearPasswordTextField();

    // A QObject implementing LoginViewDelegate, held weakly.
    void setMdelegate(QObject *delegate);
    LoginViewDelegate *mdelegate() const;

    HighlightedImageView *theLogoImageView() const { return m_theLogoImageView; }
    void setTheLogoImageView(HighlightedImageView *view) { m_theLogoImageView = view; }
    LoginInputView *numberInputTextField() const { return m_numberInputTextField; }
    LoginInputView *passwordInputTextField() const { return m_passwordInputTextField; }
    PillButton *loginButton() const { return m_loginButton; }
    QPushButton *forgetPasswordButton() const { return m_forgetPasswordButton; }

    // The login button's title colour in the normal state.
    QColor loginButtonTitleColor() const;

    // Targets of the controls.
    void loginClick();
    void forgetPasswordClick();
    void theInputTextFieldValueChanged(QLineEdit *textField);
    void textFieldDidBeginEditing(QLineEdit *textField);
    void textFieldDidEndEditing(QLineEdit *textField);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initialViews();
    void prefillLoginCode();
    void updateLoginButton();
    void endEditing();
    LoginInputView *rowOf(const QLineEdit *textField) const;

    QWidget *m_contentView = nullptr;
    LoginInputView *m_numberInputTextField = nullptr;
    LoginInputView *m_passwordInputTextField = nullptr;
    PillButton *m_loginButton = nullptr;
    QPushButton *m_forgetPasswordButton = nullptr;
    QPointer<QObject> m_mdelegate;
    HighlightedImageView *m_theLogoImageView = nullptr;
};
