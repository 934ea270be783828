/*
 * Builds the security-question form once at the main screen's width: an intro line, then three
 * bordered blocks, each a read-only question row covered by a button with an answer row below it,
 * then the confirm button. Question taps go to the delegate by slot number, and the delegate's
 * chosen question comes back through setTextFieldWithQuestion. Every change re-checks whether all
 * six fields hold text to enable "确定". Slots are numbered 1 to 3 in the public methods and 0 to 2
 * in the arrays.
 */
#include "SecurityProtectionFormView.h"

#include "HighlightedImageView.h"
#include "ImageButton.h"
#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PillButton.h"

#include "platform/Screen.h"
#include "platform/TextField.h"

#include <QLabel>

namespace {
constexpr int kIntroHeight = 63;
constexpr int kSecurityProtectionFormViewBlockGap = 8;
constexpr int kSecurityProtectionFormViewRowHeight = 45;
constexpr int kSecurityProtectionFormViewRowInset = 11;
constexpr int kSecurityProtectionFormViewLabelWidth = 60;
constexpr int kSecurityProtectionFormViewFieldHeight = 30;
// Cover buttons carry 101–103 as their tag and in their object names; questionClick subtracts this
// base to get slot 1–3.
constexpr int kButtonTagBase = 100;
} // namespace

SecurityProtectionFormView::SecurityProtectionFormView(QWidget *parent)
    : FormScrollView(parent)
{
    setObjectName(QStringLiteral("securityProtectionView"));
    initialViews();
}

SecurityProtectionFormViewDelegate *SecurityProtectionFormView::mdelegate() const
{
    return m_mdelegate ? dynamic_cast<SecurityProtectionFormViewDelegate *>(m_mdelegate.data()) : nullptr;
}

void SecurityProtectionFormView::initialViews()
{
    const int w = Screen::mainScreen()->size().width();
    QWidget *content = contentView();

    QLabel *intro = LoginWidgets::label(content, QStringLiteral("密保问题用于验证您的身份和修改密码，请填写您的真实资料，方便记忆"), 14);
    intro->setWordWrap(true);
    intro->setGeometry(12, 0, w - 24, kIntroHeight);

    const char *titles[] = {"问题一", "问题二", "问题三"};
    const int blockWidth = w + 2;
    const int rowWidth = blockWidth - 2 * kSecurityProtectionFormViewRowInset;
    // Blocks stack below the intro, each adding 90 plus an 8 gap, so they start at 63, 161 and 259
    // and the last ends at 349 with no gap after it.
    int top = kIntroHeight;
    for (int i = 0; i < 3; ++i) {
        QWidget *block = LoginWidgets::borderedPanel(content, -1, top, blockWidth, 2 * kSecurityProtectionFormViewRowHeight);
        block->setObjectName(QStringLiteral("questionBlock%1").arg(i + 1));
        // Fields are centred in each 45-point row: (45 − 30) / 2 = 7 from the row's top.
        const int fieldTop = (kSecurityProtectionFormViewRowHeight - kSecurityProtectionFormViewFieldHeight) / 2;

        QLabel *questionLabel = LoginWidgets::label(block, QString::fromUtf8(titles[i]), 15);
        questionLabel->setGeometry(kSecurityProtectionFormViewRowInset + 1, fieldTop, kSecurityProtectionFormViewLabelWidth, kSecurityProtectionFormViewFieldHeight);
        HighlightedImageView *arrow = LoginWidgets::imageView(block, QStringLiteral("ico_arrow.png"));
        // The arrow's right edge lines up with the row's right inset: at w = 320 the block is 322
        // and the row 300 wide, so the arrow sits at 11 + 300 − 6 = 305.
        arrow->setGeometry(kSecurityProtectionFormViewRowInset + rowWidth - 6, (kSecurityProtectionFormViewRowHeight - 11) / 2, 6, 11);
        // Question and answer fields share this left edge: the label at 12, 60 wide, has right()
        // 71, so fields start at 77.
        const int fieldLeft = questionLabel->geometry().right() + 1 + 5;
        TextField *question = LoginWidgets::textField(block, QStringLiteral("请选择问题"), 15);
        question->setObjectName(QStringLiteral("questionTextFiled%1").arg(i + 1));
        question->setGeometry(fieldLeft, fieldTop, arrow->x() - 10 - fieldLeft, kSecurityProtectionFormViewFieldHeight);
        // Without focus, the question text can only come from the picker.
        question->setFocusPolicy(Qt::NoFocus);
        LoginWidgets::hairline(block, kSecurityProtectionFormViewRowInset, kSecurityProtectionFormViewRowHeight - LoginWidgets::kHairline, rowWidth);
        // A tap anywhere on the question row opens the picker, never the field.
        auto *cover = new ImageButton(block);
        cover->setObjectName(QStringLiteral("questionButton%1").arg(kButtonTagBase + i + 1));
        cover->setGeometry(kSecurityProtectionFormViewRowInset, 0, rowWidth, kSecurityProtectionFormViewRowHeight);
        const int tag = kButtonTagBase + i + 1;
        connect(cover, &QAbstractButton::clicked, this, [this, tag] { questionClick(tag); });

        QLabel *answerLabel = LoginWidgets::label(block, QStringLiteral("答案"), 15);
        answerLabel->setGeometry(kSecurityProtectionFormViewRowInset + 1, kSecurityProtectionFormViewRowHeight + fieldTop, kSecurityProtectionFormViewLabelWidth, kSecurityProtectionFormViewFieldHeight);
        TextField *answer = LoginWidgets::textField(block, QStringLiteral("请填写密保答案"), 15);
        answer->setObjectName(QStringLiteral("answerTextField%1").arg(i + 1));
        // The answer field ends 10 short of the row's right end, running past where the arrow sits
        // in the row above.
        answer->setGeometry(fieldLeft, kSecurityProtectionFormViewRowHeight + fieldTop, kSecurityProtectionFormViewRowInset + rowWidth - 10 - fieldLeft, kSecurityProtectionFormViewFieldHeight);
        LoginWidgets::onEveryEdit(answer, this, &SecurityProtectionFormView::changeButtonState);

        m_questionTextFileds[i] = question;
        m_answerTextFields[i] = answer;
        m_questionButtons[i] = cover;
        top += 2 * kSecurityProtectionFormViewRowHeight + (i < 2 ? kSecurityProtectionFormViewBlockGap : 0);
    }

    // The confirm button sits 15 below the last block, and the content ends 30 past it.
    const int buttonTop = top + 15;
    m_conformButton = LoginWidgets::mainButton(content, QStringLiteral("确定"));
    m_conformButton->setObjectName(QStringLiteral("conformButton"));
    m_conformButton->setGeometry(12, buttonTop, w - 24, LoginStyle::kMainButtonHeight);
    connect(m_conformButton, &QPushButton::clicked, this, &SecurityProtectionFormView::conformClick);
    setContentHeight(buttonTop + LoginStyle::kMainButtonHeight + 30);
}

TextField *SecurityProtectionFormView::questionTextField(int slot) const
{
    // Slots outside 1–3 give null rather than indexing past the arrays.
    return slot >= 1 && slot <= 3 ? m_questionTextFileds[slot - 1] : nullptr;
}

TextField *SecurityProtectionFormView::answerTextField(int slot) const
{
    return slot >= 1 && slot <= 3 ? m_answerTextFields[slot - 1] : nullptr;
}

ImageButton *SecurityProtectionFormView::questionButton(int slot) const
{
    return slot >= 1 && slot <= 3 ? m_questionButtons[slot - 1] : nullptr;
}

void SecurityProtectionFormView::loadDataWithBankInfoForm(const BankInformationFormPtr &form)
{
    // A null form leaves the fields as they are, but the button is still re-evaluated.
    if (form) {
        const QString questions[] = {form->questionOne, form->questionTwo, form->questionThree};
        const QString answers[] = {form->answerOne, form->answerTwo, form->answerThree};
        for (int i = 0; i < 3; ++i) {
            m_questionTextFileds[i]->setText(questions[i]);
            m_answerTextFields[i]->setText(answers[i]);
        }
    }
    changeButtonState();
}

void SecurityProtectionFormView::setTextFieldWithQuestion(const QString &question, qint64 index)
{
    // Indexes outside 1–3 are ignored without moving focus.
    if (index < 1 || index > 3)
        return;
    m_questionTextFileds[index - 1]->setText(question);
    // After a question is chosen, focus moves to that block's answer field.
    m_answerTextFields[index - 1]->setFocus(Qt::OtherFocusReason);
    changeButtonState();
}

bool SecurityProtectionFormView::fullAllQuestion() const
{
    for (int i = 0; i < 3; ++i) {
        // Whitespace counts as text here; nothing is trimmed.
        if (m_questionTextFileds[i]->text().isEmpty() || m_answerTextFields[i]->text().isEmpty())
            return false;
    }
    return true;
}

void SecurityProtectionFormView::changeButtonState()
{
    LoginWidgets::setMainButtonEnabled(m_conformButton, fullAllQuestion());
}

void SecurityProtectionFormView::questionClick(int tag)
{
    // Tag 102 reports index 2.
    if (SecurityProtectionFormViewDelegate *delegate = mdelegate())
        delegate->setQuestionWithIndex(tag - kButtonTagBase);
}

void SecurityProtectionFormView::conformClick()
{
    endEditing();
    // Only the three answers, read through LoginWidgets::fieldText, are passed; the question texts
    // are not.
    if (SecurityProtectionFormViewDelegate *delegate = mdelegate())
        delegate->conformSecurityWithAnswerOne(LoginWidgets::fieldText(m_answerTextFields[0]),
                                               LoginWidgets::fieldText(m_answerTextFields[1]),
                                               LoginWidgets::fieldText(m_answerTextFields[2]));
}
