/*
 * Builds the safe-password form in a scroll view: an ID row, then a box with a question chooser
 * row and its answer, then the new password twice and a save button from the shared form parts.
 * Each edit to the four typed rows, and a background tap, recomputes whether the save button is
 * active. A save click checks the new password's format and then its repetition, showing errors
 * over this view. Only when both pass does it hand the delegate the MD5 digest, the ID, the
 * question row's text and the answer. The question row sends its taps straight to the same
 * delegate.
 */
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

namespace {
// Vertical gap between the bottom of the ID box and the top of the question box.
constexpr int kQuestionBoxGap = 8;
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
    // Wraps addBoxRow so each row also gets an object name; the two booleans choose the chooser
    // arrow and whether the row's bottom line is hidden.
    auto row = [](LayerView *box, int index, const QString &title, const QString &place, bool arrow,
                  bool hiddenLine, const QString &name) {
        MPTextFieldView *view = addBoxRow(box, index, title, place, arrow, hiddenLine);
        view->setObjectName(name);
        return view;
    };

    const int y =
        addStepHeader(content, QStringLiteral("ico_amend_step1.png"), QStringLiteral("验证您的身份:"),
                      SecurityStyle::kStepIconTop, QStringLiteral("firstStep"));
    LayerView *idStrip = addBox(content, y + kStepBoxGap, rowHeight, QStringLiteral("identityBox"));
    m_identityNumberTextFieldView =
        row(idStrip, 0, QStringLiteral("身份证"), QStringLiteral("请输入身份证号后6位"), false, true,
            QStringLiteral("identityNumberTextFieldView"));
    // Only the ID digits are masked here; the answer row stays plain.
    m_identityNumberTextFieldView->contentTextField()->setSecureTextEntry(true);

    // geometry().bottom() is the last row inside the box, so +1 is the first row below it and the
    // gap goes on top. For example, an ID box at y 100 with height 44 ends at 143, so the question
    // box starts at 152.
    LayerView *questionBox = addBox(content, idStrip->geometry().bottom() + 1 + kQuestionBoxGap,
                                    2 * rowHeight, QStringLiteral("questionBox"));
    // The question row is left out of the edit connections below, so its text counts in
    // changeButtonState only when some other trigger runs the check.
    m_questionTextFieldView =
        row(questionBox, 0, QStringLiteral("密保问题"), QStringLiteral("请选择密保问题"), true, false,
            QStringLiteral("questionTextFieldView"));
    m_answerTextFieldView = row(questionBox, 1, QStringLiteral("答案"), QStringLiteral("请输入密保答案"),
                                false, true, QStringLiteral("answerTextFieldView"));

    // addNewPasswordStep places the second step below the question box and returns the two
    // password rows and the save button; this view only names and wires them.
    const NewPasswordStep step =
        addNewPasswordStep(this, questionBox, QStringLiteral("请设置新的安全密码:"),
                           QStringLiteral("请输入新的安全密码"), QStringLiteral("请再次输入新安全密码"));
    m_newPwdTextFieldView = step.newPassword;
    m_newPwdTextFieldView->setObjectName(QStringLiteral("newPwdTextFieldView"));
    m_confromTextFieldView = step.confirmation;
    m_confromTextFieldView->setObjectName(QStringLiteral("confromTextFieldView"));
    m_saveButton = step.saveButton;
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveNewSafePasswordClick(); });

    // Begin, change and end of editing all recheck the button, so its state follows each keystroke
    // in these four rows.
    for (MPTextFieldView *view : {m_identityNumberTextFieldView, m_answerTextFieldView, m_newPwdTextFieldView,
                                  m_confromTextFieldView}) {
        TextField *field = view->contentTextField();
        connect(field, &TextField::editingDidBegin, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingChanged, this, [this] { changeButtonState(); });
        connect(field, &TextField::editingDidEnd, this, [this] { changeButtonState(); });
    }
    // Sets the starting state: with every row empty, the button starts inactive.
    changeButtonState();
}

void ModifySafePasswordView::setMdelegate(ModifySafePasswordViewDelegate *delegate)
{
    m_mdelegate = delegate;
    // The question row reports its taps to the same delegate, which is how selectQuestionWithIndex
    // reaches the screen.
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
    // filled starts true and is ANDed with each row's non-emptiness, so a single empty row out of
    // the five leaves the button inactive. Only emptiness is tested here; format and match wait
    // for the click.
    bool filled = true;
    for (MPTextFieldView *view : {m_identityNumberTextFieldView, m_questionTextFieldView,
                                  m_answerTextFieldView, m_newPwdTextFieldView, m_confromTextFieldView})
        filled = filled && !view->contentTextField()->text().isEmpty();
    m_saveButton->setActive(filled);
}

void ModifySafePasswordView::saveNewSafePasswordClick()
{
    // Ends editing first, so no field is still being edited while its text is read.
    endEditing();
    const QString newPassword = m_newPwdTextFieldView->contentTextField()->text();
    // Format is checked before the match, so a badly formed password reports its format even when
    // the two entries also differ.
    if (!KXString::passwordFormatCheck(newPassword)) {
        HUD::showErrorMessage(static_cast<QWidget *>(this),
                              QStringLiteral("密码由6~20位字母、数字或符号组成"));
        return;
    }
    if (newPassword != m_confromTextFieldView->contentTextField()->text()) {
        HUD::showErrorMessage(static_cast<QWidget *>(this), QStringLiteral("两次输入的密码不一致"));
        return;
    }
    // With no delegate, a click that passes both checks does nothing. Only the new password is
    // hashed; the ID and the answer go as typed.
    if (ModifySafePasswordViewDelegate *delegate = m_mdelegate.get())
        delegate->saveNewSafePasswordWith(Encrypt::md5Encrypt(newPassword),
                                          m_identityNumberTextFieldView->contentTextField()->text(),
                                          questionOne(), m_answerTextFieldView->contentTextField()->text());
}
