/*
 * Builds the security-questions form in a scroll view: a safe-password box, then three boxes each
 * holding a question chooser row and an answer row, then the submit button, with the content
 * height ending below it. Rows are filled from the saved questions when given, but the button
 * starts inactive. The button is recomputed from the seven rows on each password or answer edit,
 * on a background tap, and whenever the screen calls changeButtonState. Question rows pass their
 * taps to the delegate. Saving sends the safe password's MD5 digest and the three answers as
 * typed, leaving the ids to the delegate.
 */
#include "ModifySecurityView.h"

#include "MPTextFieldView.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"
#include "SubmitButton.h"

#include "archive/LayerView.h"
#include "platform/TextField.h"
#include "platform/ViewTag.h"
#include "session/Encrypt.h"

namespace {
// Vertical gaps in the layout: header to box, first box to second step, between question boxes,
// last box to button, and button to the end of the content.
constexpr int kModifySecurityViewHeaderGap = 10;
constexpr int kModifySecurityViewSecondStepGap = 22;
constexpr int kBoxGap = 8;
constexpr int kModifySecurityViewButtonGap = 18;
constexpr int kModifySecurityViewContentBottomGap = 18;
const QString kChooseQuestion = QStringLiteral("请选择问题");
const QString kFillAnswer = QStringLiteral("请填写密保答案");
} // namespace

ModifySecurityView::ModifySecurityView(const std::optional<SaveQuestion> &saveQuestion, QWidget *parent)
    : FormScrollView(parent), m_saveQuestion(saveQuestion)
{
    setObjectName(QStringLiteral("modifySecurityView"));
    SecurityStyle::setBackgroundColor(this, SecurityStyle::kPageBackground);
    initialViews();
}

void ModifySecurityView::initialViews()
{
    using namespace SecurityFormParts;
    QWidget *content = contentView();
    const int rowHeight = SecurityStyle::kFormRowHeight;
    // Each row spans the content width starting at the box overhang and sits kBoxRowTop plus index
    // rows down its box; for example, with a row height of 44, index 1 starts 44 below index 0.
    auto row = [&](LayerView *box, int index, const QString &title, const QString &place, bool arrow,
                   const QString &name) {
        // Question rows draw a short line above their answer; answer rows end the box.
        auto *view = new MPTextFieldView(title, place, arrow, !arrow, arrow, box);
        view->setObjectName(name);
        view->setGeometry(SecurityStyle::kBoxOverhang, kBoxRowTop + index * rowHeight, content->width(),
                          rowHeight);
        // Only the password and answer rows are wired to edit signals; after a question is chosen,
        // ModifySecurityVC calls changeButtonState itself.
        if (!arrow) {
            TextField *field = view->contentTextField();
            for (auto signal : {&TextField::editingDidBegin, &TextField::editingChanged,
                                &TextField::editingDidEnd, &TextField::editingDidEndOnExit})
                connect(field, signal, this, [this] { changeButtonState(); });
        }
        return view;
    };

    int y = addStepHeader(content, QStringLiteral("ico_amend_step1.png"), QStringLiteral("验证您的身份:"),
                          SecurityStyle::kStepIconTop, QStringLiteral("firstStep"));
    LayerView *safeBox = addBox(content, y + kModifySecurityViewHeaderGap, rowHeight, QStringLiteral("safePasswordBox"));
    m_safePwdTextFieldView = row(safeBox, 0, QStringLiteral("安全密码"), QStringLiteral("请输入原安全密码"),
                                 false, QStringLiteral("safePwdTextFieldView"));
    // Only the password is masked: the answers are plain, so they can be typed in Chinese.
    m_safePwdTextFieldView->contentTextField()->setSecureTextEntry(true);

    // The second header's top is the first box's bottom plus one plus the gap, so it moves down if
    // that box grows.
    y = addStepHeader(content, QStringLiteral("ico_amend_step2.png"), QStringLiteral("请设置新的密保问题:"),
                      safeBox->geometry().bottom() + 1 + kModifySecurityViewSecondStepGap, QStringLiteral("secondStep"));
    const QStringList titles{QStringLiteral("问题一"), QStringLiteral("问题二"), QStringLiteral("问题三")};
    const QStringList names{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    MPTextFieldView **questionRows[] = {&m_questionOneTextFieldView, &m_questionTwoTextFieldView,
                                        &m_questionThreeTextFieldView};
    MPTextFieldView **answerRows[] = {&m_answerOneTextFieldView, &m_answerTwoTextFieldView,
                                      &m_answerThreeTextFieldView};
    // boxTop walks down the page, one box per slot, starting under the second header.
    int boxTop = y + kModifySecurityViewHeaderGap;
    LayerView *box = nullptr;
    for (int slot = 0; slot < 3; ++slot) {
        box = addBox(content, boxTop, 2 * rowHeight, QStringLiteral("question%1Box").arg(names.at(slot)));
        *questionRows[slot] = row(box, 0, titles.at(slot), kChooseQuestion, true,
                                  QStringLiteral("question%1TextFieldView").arg(names.at(slot)));
        // Tags 101, 102 and 103 go to the question rows of slots 1, 2 and 3.
        ViewTag::setTag(*questionRows[slot], 101 + slot);
        *answerRows[slot] = row(box, 1, QStringLiteral("答案"), kFillAnswer, false,
                                QStringLiteral("answer%1TextFieldView").arg(names.at(slot)));
        // The next box starts one row below this box's bottom plus kBoxGap. For example, with a
        // row height of 44, a box at 200 ends at 287 and the next one starts at 296.
        boxTop = box->geometry().bottom() + 1 + kBoxGap;
    }

    m_saveButton =
        addSubmitButton(content, QStringLiteral("确认修改"), box->geometry().bottom() + 1 + kModifySecurityViewButtonGap);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveNewSecurityClick(); });
    // The content height ends kModifySecurityViewContentBottomGap below the button, so the scroll
    // range reaches past it.
    setContentHeight(m_saveButton->geometry().bottom() + 1 + kModifySecurityViewContentBottomGap);

    // With no saved questions, all rows keep their placeholders.
    if (m_saveQuestion) {
        const SaveQuestion &saved = *m_saveQuestion;
        m_questionOneTextFieldView->contentTextField()->setText(saved.questionOne);
        m_questionTwoTextFieldView->contentTextField()->setText(saved.questionTwo);
        m_questionThreeTextFieldView->contentTextField()->setText(saved.questionThree);
        m_answerOneTextFieldView->contentTextField()->setText(saved.answerOne);
        m_answerTwoTextFieldView->contentTextField()->setText(saved.answerTwo);
        m_answerThreeTextFieldView->contentTextField()->setText(saved.answerThree);
    }
    // Disabled at first, even with every row pre-filled: the safe password is still empty.
    m_saveButton->setActive(false);
}

MPTextFieldView *ModifySecurityView::questionTextFieldView(qint64 index) const
{
    // Maps slots 1 to 3 onto the row fields; any other index gives null, which callers must check.
    switch (index) {
    case 1:
        return m_questionOneTextFieldView;
    case 2:
        return m_questionTwoTextFieldView;
    case 3:
        return m_questionThreeTextFieldView;
    default:
        return nullptr;
    }
}

MPTextFieldView *ModifySecurityView::answerTextFieldView(qint64 index) const
{
    switch (index) {
    case 1:
        return m_answerOneTextFieldView;
    case 2:
        return m_answerTwoTextFieldView;
    case 3:
        return m_answerThreeTextFieldView;
    default:
        return nullptr;
    }
}

void ModifySecurityView::setMdelegate(ModifySecurityViewDelegate *delegate)
{
    m_mdelegate = delegate;
    // The loop uses only slots 1 to 3, so the lookup never returns null here.
    for (qint64 slot = 1; slot <= 3; ++slot)
        questionTextFieldView(slot)->setDelegate(delegate);
}

void ModifySecurityView::setQuestionWith(const QString &question, qint64 index)
{
    MPTextFieldView *questionRow = questionTextFieldView(index);
    // An out-of-range slot is ignored; for slots 1 to 3 the answer row exists too, so it is used
    // without a check.
    if (!questionRow)
        return;
    questionRow->contentTextField()->setText(question);
    answerTextFieldView(index)->contentTextField()->becomeFirstResponder();
}

void ModifySecurityView::changeButtonState()
{
    // Safe password first, then each slot's question and answer; && stops at the first empty row,
    // so all seven rows must hold text.
    bool filled = !m_safePwdTextFieldView->contentTextField()->text().isEmpty();
    for (qint64 slot = 1; slot <= 3; ++slot) {
        filled = filled && !questionTextFieldView(slot)->contentTextField()->text().isEmpty() &&
                 !answerTextFieldView(slot)->contentTextField()->text().isEmpty();
    }
    m_saveButton->setActive(filled);
}

void ModifySecurityView::saveNewSecurityClick()
{
    endEditing();
    ModifySecurityViewDelegate *delegate = m_mdelegate.get();
    // Without a delegate, the click only ends editing. No format, length or match check runs on
    // the password or answers before they are sent.
    if (!delegate)
        return;
    UpdateQuestionForm form;
    // Only the safe password is hashed, and an empty one is hashed too, since no emptiness check
    // runs here.
    form.safePassword = Encrypt::md5Encrypt(m_safePwdTextFieldView->contentTextField()->text());
    form.answerOne = m_answerOneTextFieldView->contentTextField()->text();
    form.answerTwo = m_answerTwoTextFieldView->contentTextField()->text();
    form.answerThree = m_answerThreeTextFieldView->contentTextField()->text();
    delegate->saveNewSecurityWithForm(form);
}
