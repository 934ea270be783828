#include "ModifySafePasswordView.h"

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
constexpr int kQuestionBoxGap = 8;
constexpr int kSecondStepGap = 22;
constexpr int kHintGap = 10;
constexpr int kHintLeft = 15;
constexpr QSize kHintSize{200, 14};
constexpr int kButtonGap = 22;
} // namespace

ModifySafePasswordView::ModifySafePasswordView(QWidget *parent) : FormScrollView(parent)
{
    setObjectName(QStringLiteral("modifySafePwdView"));
    SecurityStyle::setBackgroundColor(this, SecurityStyle::kPageBackground);
    initialViews();
}

void ModifySafePasswordView::initialViews()
{
    using namespace SecurityFormParts;
    QWidget *content = contentView();
    const int rowHeight = SecurityStyle::kFormRowHeight;
    const int rowWidth = content->width();
    auto row = [&](LayerView *box, int index, const QString &title, const QString &place, bool arrow,
                   bool hiddenLine, const QString &name) {
        auto *view = new MPTextFieldView(title, place, arrow, hiddenLine, false, box);
        view->setObjectName(name);
        view->setGeometry(SecurityStyle::kBoxOverhang, kBoxRowTop + index * rowHeight, rowWidth, rowHeight);
        return view;
    };

    int y = addStepHeader(content, QStringLiteral("ico_amend_step1.png"), QStringLiteral("验证您的身份:"),
                          SecurityStyle::kStepIconTop, QStringLiteral("firstStep"));
    LayerView *idStrip = addBox(content, y + kHeaderGap, rowHeight, QStringLiteral("identityBox"));
    m_identityNumberTextFieldView =
        row(idStrip, 0, QStringLiteral("身份证"), QStringLiteral("请输入身份证号后6位"), false, true,
            QStringLiteral("identityNumberTextFieldView"));
    m_identityNumberTextFieldView->contentTextField()->setSecureTextEntry(true);

    LayerView *questionBox = addBox(content, idStrip->geometry().bottom() + 1 + kQuestionBoxGap,
                                    2 * rowHeight, QStringLiteral("questionBox"));
    m_questionTextFieldView =
        row(questionBox, 0, QStringLiteral("密保问题"), QStringLiteral("请选择密保问题"), true, false,
            QStringLiteral("questionTextFieldView"));
    m_answerTextFieldView = row(questionBox, 1, QStringLiteral("答案"), QStringLiteral("请输入密保答案"),
                                false, true, QStringLiteral("answerTextFieldView"));

    y = addStepHeader(content, QStringLiteral("ico_amend_step2.png"), QStringLiteral("请设置新的安全密码:"),
                      questionBox->geometry().bottom() + 1 + kSecondStepGap, QStringLiteral("secondStep"));
    LayerView *passwordBox = addBox(content, y + kHeaderGap, 2 * rowHeight, QStringLiteral("passwordBox"));
    m_newPwdTextFieldView =
        row(passwordBox, 0, QStringLiteral("新密码"), QStringLiteral("请输入新的安全密码"), false, false,
            QStringLiteral("newPwdTextFieldView"));
    m_newPwdTextFieldView->contentTextField()->setSecureTextEntry(true);
    m_confromTextFieldView =
        row(passwordBox, 1, QStringLiteral("确认密码"), QStringLiteral("请再次输入新安全密码"), false, true,
            QStringLiteral("confromTextFieldView"));
    m_confromTextFieldView->contentTextField()->setSecureTextEntry(true);

    QLabel *hint = createLabel(content, QStringLiteral("密码由6-20位英文字母、数组或符号组成"),
                               SecurityStyle::kHintFontSize);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setGeometry(passwordBox->x() + kHintLeft, passwordBox->geometry().bottom() + 1 + kHintGap,
                      kHintSize.width(), kHintSize.height());

    m_saveButton =
        addSubmitButton(content, QStringLiteral("确认修改"), hint->geometry().bottom() + 1 + kButtonGap);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveNewSafePasswordClick(); });
    setContentHeight(m_saveButton->geometry().bottom() + 1 + SecurityStyle::kContentBottomGap);

    for (MPTextFieldView *view : {m_identityNumberTextFieldView, m_answerTextFieldView, m_newPwdTextFieldView,
                                  m_confromTextFieldView}) {
        TextField *field = view->contentTextField();
        connect(field, &TextField::editingDidBegin, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingChanged, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingDidEnd, this, [this] { changeButtonState(); });
    }
    changeButtonState();
}

void ModifySafePasswordView::setMdelegate(ModifySafePasswordViewDelegate *delegate)
{
    m_mdelegate = delegate;
    m_questionTextFieldView->setDelegate(delegate);
}

void ModifySafePasswordView::setQuestionOne(const QString &questionOne)
{
    m_questionTextFieldView->contentTextField()->setText(questionOne);
}

QString ModifySafePasswordView::questionOne() const
{
    return m_questionTextFieldView->contentTextField()->text();
}

void ModifySafePasswordView::changeButtonState()
{
    bool filled = true;
    for (MPTextFieldView *view : {m_identityNumberTextFieldView, m_questionTextFieldView,
                                  m_answerTextFieldView, m_newPwdTextFieldView, m_confromTextFieldView})
        filled = filled && !view->contentTextField()->text().isEmpty();
    m_saveButton->setActive(filled);
}

void ModifySafePasswordView::saveNewSafePasswordClick()
{
    endEditing();
    const QString newPassword = m_newPwdTextFieldView->contentTextField()->text();
    if (!KXString::passwordFormatCheck(newPassword)) {
        HUD::showErrorMessage(static_cast<QWidget *>(this),
                              QStringLiteral("密码由6~20位字母、数字或符号组成"));
        return;
    }
    if (newPassword != m_confromTextFieldView->contentTextField()->text()) {
        HUD::showErrorMessage(static_cast<QWidget *>(this), QStringLiteral("两次输入的密码不一致"));
        return;
    }
    if (ModifySafePasswordViewDelegate *delegate = m_mdelegate.get())
        delegate->saveNewSafePasswordWith(Encrypt::md5Encrypt(newPassword),
                                          m_identityNumberTextFieldView->contentTextField()->text(),
                                          questionOne(), m_answerTextFieldView->contentTextField()->text());
}
