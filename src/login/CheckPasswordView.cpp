/*
 * Builds the password form of the last forgotten-password step inside the scrolling content view:
 * a header at step 2, a bordered box of two secure rows, and the confirm button, then fixes the
 * content height. Each edit of either field decides again whether the button is enabled. Its click
 * checks the new password's format first and agreement second, and stops at the first failure with
 * a toast. Only after both checks pass does it hand both MD5 digests to the delegate.
 */
#include "CheckPasswordView.h"

#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PillButton.h"
#include "ResetPasswordHeaderView.h"

#include "extensions/KXString.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "session/Encrypt.h"
#include "ui/HUD.h"

#include <QLabel>

namespace {
constexpr int kCheckPasswordViewHeaderHeight = 40;
constexpr int kCheckPasswordViewRowHeight = 44;
constexpr int kCheckPasswordViewRowInset = 12;
constexpr int kCheckPasswordViewLabelWidth = 60;
constexpr int kCheckPasswordViewFieldHeight = 30;
} // namespace

CheckPasswordView::CheckPasswordView(QWidget *parent)
    : FormScrollView(parent)
{
    setObjectName(QStringLiteral("checkPasswordView"));
    LoginStyle::setBackgroundColor(this, LoginStyle::kPageBackground);
    initialViews();
}

CheckPasswordViewDelegate *CheckPasswordView::mdelegate() const
{
    // Null when the delegate object is gone or does not implement CheckPasswordViewDelegate, and
    // then a valid click sends nothing.
    return m_mdelegate ? dynamic_cast<CheckPasswordViewDelegate *>(m_mdelegate.data()) : nullptr;
}

void CheckPasswordView::initialViews()
{
    const int w = Screen::mainScreen()->size().width();
    QWidget *content = contentView();
    auto *header = new ResetPasswordHeaderView(content);
    header->setObjectName(QStringLiteral("headerView"));
    header->setGeometry(0, 0, w, kCheckPasswordViewHeaderHeight);
    header->setProgress(2);

    const int boxTop = kCheckPasswordViewHeaderHeight + 7;
    // The box is two points wider than the screen and starts at x = -1, so its left and right
    // edges fall one point off screen.
    const int boxWidth = w + 2;
    const int boxHeight = 2 * kCheckPasswordViewRowHeight;
    QWidget *box = LoginWidgets::borderedPanel(content, -1, boxTop, boxWidth, boxHeight);
    box->setObjectName(QStringLiteral("passwordBox"));
    const int rowWidth = boxWidth - 2 * kCheckPasswordViewRowInset;
    // Both rows share this left edge, 12 + 60 + 5 = 77. A field's width is 12 + rowWidth - 77 with
    // rowWidth = w - 22, which gives w - 87, for example 288 on a 375-wide screen.
    const int fieldLeft = kCheckPasswordViewRowInset + kCheckPasswordViewLabelWidth + 5;
    // Lays out one 44-high row at the given top: the label and the secure field are both centred
    // at top + 7, and the field is wired to check the button again on each edit.
    auto row = [&](int top, const QString &title, const QString &placeholder) {
        LoginWidgets::label(box, title, 15)->setGeometry(kCheckPasswordViewRowInset, top + (kCheckPasswordViewRowHeight - kCheckPasswordViewFieldHeight) / 2, kCheckPasswordViewLabelWidth, kCheckPasswordViewFieldHeight);
        TextField *field = LoginWidgets::textField(box, placeholder, 15);
        field->setSecureTextEntry(true);
        field->setGeometry(fieldLeft, top + (kCheckPasswordViewRowHeight - kCheckPasswordViewFieldHeight) / 2, kCheckPasswordViewRowInset + rowWidth - fieldLeft, kCheckPasswordViewFieldHeight);
        LoginWidgets::onEveryEdit(field, this, &CheckPasswordView::changeButtonState);
        return field;
    };
    _newPassowrdTextField = row(0, QStringLiteral("新密码"), QStringLiteral("请输入新的登录密码"));
    _newPassowrdTextField->setObjectName(QStringLiteral("_newPassowrdTextField"));
    LoginWidgets::hairline(box, 10, kCheckPasswordViewRowHeight, boxWidth - 20);
    _conformPasswordTextField = row(kCheckPasswordViewRowHeight, QStringLiteral("确认密码"), QStringLiteral("再次输入新密码"));
    _conformPasswordTextField->setObjectName(QStringLiteral("_conformPasswordTextField"));

    // With the box at 47 and 88 high, the button starts at 47 + 88 + 12 = 147, and the content
    // ends 12 points below the button.
    const int buttonTop = boxTop + boxHeight + 12;
    _conformButton = LoginWidgets::mainButton(content, QStringLiteral("确认"));
    _conformButton->setObjectName(QStringLiteral("_conformButton"));
    _conformButton->setGeometry(12, buttonTop, w - 24, LoginStyle::kMainButtonHeight);
    connect(_conformButton, &QPushButton::clicked, this, &CheckPasswordView::conformClick);
    setContentHeight(buttonTop + LoginStyle::kMainButtonHeight + 12);
}

void CheckPasswordView::changeButtonState()
{
    LoginWidgets::setMainButtonEnabled(_conformButton, !_newPassowrdTextField->text().isEmpty()
                                                           && !_conformPasswordTextField->text().isEmpty());
}

void CheckPasswordView::conformClick()
{
    endEditing();
    const QString newPassword = _newPassowrdTextField->text();
    const QString conformPassword = _conformPasswordTextField->text();
    // Format is checked before agreement, so a badly formed first entry is reported even when the
    // second entry differs.
    if (!KXString::passwordFormatCheck(newPassword)) {
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("密码由6~20位字母、数字或符号组成"));
        return;
    }
    if (newPassword != conformPassword) {
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("登录密码两次输入不一致，请重新输入"));
        return;
    }
    // The plain passwords never leave the view; both fields are hashed, even though they are equal
    // by this point.
    if (CheckPasswordViewDelegate *delegate = mdelegate())
        delegate->resetPasswordWithNewPwd(Encrypt::md5Encrypt(newPassword), Encrypt::md5Encrypt(conformPassword));
}
