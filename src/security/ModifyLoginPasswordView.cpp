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

#include <QLabel>

namespace {
constexpr int kHeaderGap = 10;
constexpr int kSecondStepGap = 22;
constexpr int kHintGap = 10;
constexpr int kHintLeft = 15;
constexpr QSize kHintSize{200, 14};
constexpr int kButtonGap = 22;
} // namespace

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
    const int rowHeight = SecurityStyle::kFormRowHeight;
    // One row: a label and a secure field, with a line under it unless hidden.
    auto row = [&](LayerView *box, int index, const QString &title, const QString &place, bool hiddenLine,
                   const QString &name) {
        auto *view = new MPTextFieldView(title, place, false, hiddenLine, false, box);
        view->setGeometry(SecurityStyle::kBoxOverhang, kBoxRowTop + index * rowHeight, content->width(),
                          rowHeight);
        TextField *field = view->contentTextField();
        field->setObjectName(name);
        field->setSecureTextEntry(true);
        connect(field, &TextField::editingDidBegin, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingChanged, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingDidEnd, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingDidEndOnExit, this, [this] { changeButtonState(); });
        return field;
    };

    int y = addStepHeader(content, QStringLiteral("ico_amend_step1.png"), QStringLiteral("验证您的身份:"),
                          SecurityStyle::kStepIconTop, QStringLiteral("firstStep"));
    LayerView *safeBox = addBox(content, y + kHeaderGap, rowHeight, QStringLiteral("safePasswordBox"));
    m_safePasswordTextField = row(safeBox, 0, QStringLiteral("安全密码"), QStringLiteral("请输入安全密码"),
                                  true, QStringLiteral("safePasswordTextField"));

    y = addStepHeader(content, QStringLiteral("ico_amend_step2.png"), QStringLiteral("请设置新的登录密码:"),
                      safeBox->geometry().bottom() + 1 + kSecondStepGap, QStringLiteral("secondStep"));
    LayerView *passwordBox = addBox(content, y + kHeaderGap, 2 * rowHeight, QStringLiteral("passwordBox"));
    m_newPasswordTextField =
        row(passwordBox, 0, QStringLiteral("新密码"), QStringLiteral("请输入新的登录密码"), false,
            QStringLiteral("newPasswordTextField"));
    m_conformPasswordTextField =
        row(passwordBox, 1, QStringLiteral("确认密码"), QStringLiteral("再次输入新密码"), true,
            QStringLiteral("conformPasswordTextField"));

    QLabel *hint = createLabel(content, QStringLiteral("密码由6-20位英文字母、数组或符号组成"),
                               SecurityStyle::kHintFontSize);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setGeometry(passwordBox->x() + kHintLeft, passwordBox->geometry().bottom() + 1 + kHintGap,
                      kHintSize.width(), kHintSize.height());

    m_saveButton =
        addSubmitButton(content, QStringLiteral("确认修改"), hint->geometry().bottom() + 1 + kButtonGap);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveNewLoginPasswordClick(); });
    setContentHeight(m_saveButton->geometry().bottom() + 1 + SecurityStyle::kContentBottomGap);
    changeButtonState();
}

void ModifyLoginPasswordView::changeButtonState()
{
    m_saveButton->setActive(!m_safePasswordTextField->text().isEmpty() &&
                            !m_newPasswordTextField->text().isEmpty() &&
                            !m_conformPasswordTextField->text().isEmpty());
}

void ModifyLoginPasswordView::saveNewLoginPasswordClick()
{
    endEditing();
    const QString newPassword = m_newPasswordTextField->text();
    if (!KXString::passwordFormatCheck(newPassword)) {
        HUD::showToastMessage(static_cast<QWidget *>(this),
                              QStringLiteral("密码由6~20位字母、数字或符号组成"));
        return;
    }
    if (newPassword != m_conformPasswordTextField->text()) {
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("两次输入密码不一致"));
        return;
    }
    if (ModifyLoginPasswordViewDelegate *delegate = m_mdelegate.get())
        delegate->saveNewLoginPasswordWith(Encrypt::md5Encrypt(m_safePasswordTextField->text()),
                                           Encrypt::md5Encrypt(newPassword));
}
