/*
 * Builds the login-password form on the shared form parts: a safe-password box, then the
 * new-password step below it. Every edit event on the three fields recomputes whether the save
 * button is active. A save tap ends editing, checks the new password's format and then that both
 * copies match, and passes digests of both passwords to the delegate.
 */
#include "ModifyLoginPasswordView.h"

#include "MPTextFieldView.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"
#include "SubmitButton.h"

#include "archive/LayerView.h"
#include "extensions/KXString.h"
#include "platform/TextField.h"
#include "session/Encrypt.h"
#include "ui/HUD.h"

ModifyLoginPasswordView::ModifyLoginPasswordView(QWidget *parent) : FormScrollView(parent)
{
    setObjectName(QStringLiteral("modifyLoginPasswordView"));
    SecurityStyle::setBackgroundColor(this, SecurityStyle::kPageBackground);
    initialViews();
}

void ModifyLoginPasswordView::initialViews()
{
    using namespace SecurityFormParts;
    QWidget *content = contentView();
    // addStepHeader returns the y below the header, and the safe-password box is placed a step gap
    // beneath it.
    const int y =
        addStepHeader(content, QStringLiteral("ico_amend_step1.png"), QStringLiteral("验证您的身份:"),
                      SecurityStyle::kStepIconTop, QStringLiteral("firstStep"));
    LayerView *safeBox =
        addBox(content, y + kStepBoxGap, SecurityStyle::kFormRowHeight, QStringLiteral("safePasswordBox"));
    MPTextFieldView *safeRow =
        addBoxRow(safeBox, 0, QStringLiteral("安全密码"), QStringLiteral("请输入安全密码"), false, true);
    // Masks the safe password's input.
    safeRow->contentTextField()->setSecureTextEntry(true);

    // The new-password step is laid out below the safe box and returns its two rows and the save
    // button.
    const NewPasswordStep step =
        addNewPasswordStep(this, safeBox, QStringLiteral("请设置新的登录密码:"),
                           QStringLiteral("请输入新的登录密码"), QStringLiteral("再次输入新密码"));
    m_safePasswordTextField = safeRow->contentTextField();
    m_newPasswordTextField = step.newPassword->contentTextField();
    m_conformPasswordTextField = step.confirmation->contentTextField();
    m_saveButton = step.saveButton;
    m_safePasswordTextField->setObjectName(QStringLiteral("safePasswordTextField"));
    m_newPasswordTextField->setObjectName(QStringLiteral("newPasswordTextField"));
    m_conformPasswordTextField->setObjectName(QStringLiteral("conformPasswordTextField"));
    // Begin, change, end and return are all wired, so the button state follows both typing and
    // focus changes.
    for (TextField *field : {m_safePasswordTextField, m_newPasswordTextField, m_conformPasswordTextField}) {
        connect(field, &TextField::editingDidBegin, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingChanged, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingDidEnd, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingDidEndOnExit, this, [this] { changeButtonState(); });
    }
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveNewLoginPasswordClick(); });
    // Run once at build time, so the button starts inactive while the fields are empty.
    changeButtonState();
}

void ModifyLoginPasswordView::changeButtonState()
{
    // Only emptiness is checked here; format and matching wait for the tap.
    m_saveButton->setActive(!m_safePasswordTextField->text().isEmpty() &&
                            !m_newPasswordTextField->text().isEmpty() &&
                            !m_conformPasswordTextField->text().isEmpty());
}

void ModifyLoginPasswordView::saveNewLoginPasswordClick()
{
    // Ends editing first, so the fields' final text is read and the keyboard is dismissed.
    endEditing();
    const QString newPassword = m_newPasswordTextField->text();
    // The format check comes before the match check, so a short password typed the same way twice
    // gets the format message and not the mismatch one.
    if (!KXString::passwordFormatCheck(newPassword)) {
        HUD::showToastMessage(static_cast<QWidget *>(this),
                              QStringLiteral("密码由6~20位字母、数字或符号组成"));
        return;
    }
    if (newPassword != m_conformPasswordTextField->text()) {
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("两次输入密码不一致"));
        return;
    }
    // Nothing is sent without a delegate; the safe password and the new password both leave as
    // digests, never as typed.
    if (ModifyLoginPasswordViewDelegate *delegate = m_mdelegate.get())
        delegate->saveNewLoginPasswordWith(Encrypt::md5Encrypt(m_safePasswordTextField->text()),
                                           Encrypt::md5Encrypt(newPassword));
}
