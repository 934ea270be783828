/*
 * Builds the question form of the second forgotten-password step from a copy of the first step's
 * reply. It has a header at step 1, then three bordered blocks, each with a question row above an
 * answer row, and the next button below them. The question labels and answer fields sit in
 * three-slot arrays, with index 0 for the first question; the accessors, the button check and the
 * click all read those arrays. The button is enabled only while all three answers hold text. A
 * click ends editing and gives the three answers to the delegate in order.
 */
#include "CheckSecurityView.h"

#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PillButton.h"
#include "ResetPasswordHeaderView.h"

#include "platform/Screen.h"
#include "platform/TextField.h"

#include <QLabel>

namespace {
constexpr int kCheckSecurityViewHeaderHeight = 40;
constexpr int kBlockGap = 7;
constexpr int kCheckSecurityViewRowHeight = 44;
constexpr int kCheckSecurityViewRowInset = 12;
constexpr int kCheckSecurityViewLabelWidth = 60;
constexpr int kCheckSecurityViewFieldHeight = 30;
} // namespace

CheckSecurityView::CheckSecurityView(const MemberForgetPasswordFirstModel &questionsModel, QWidget *parent)
    : FormScrollView(parent)
    , m_questionsModel(questionsModel)
{
    setObjectName(QStringLiteral("checkSecurityView"));
    LoginStyle::setBackgroundColor(this, LoginStyle::kPageBackground);
    initialViews();
}

CheckSecurityViewDelegate *CheckSecurityView::mdelegate() const
{
    return m_mdelegate ? dynamic_cast<CheckSecurityViewDelegate *>(m_mdelegate.data()) : nullptr;
}

void CheckSecurityView::initialViews()
{
    const int w = Screen::mainScreen()->size().width();
    QWidget *content = contentView();
    auto *header = new ResetPasswordHeaderView(content);
    header->setObjectName(QStringLiteral("headerView"));
    header->setGeometry(0, 0, w, kCheckSecurityViewHeaderHeight);
    header->setProgress(1);

    const char *titles[] = {"问题一", "问题二", "问题三"};
    // Indexed by the same i as titles, so question n lands in block n.
    const QString questions[] = {m_questionsModel.questionOne, m_questionsModel.questionTwo, m_questionsModel.questionThree};
    const int blockWidth = w + 2;
    const int rowWidth = blockWidth - 2 * kCheckSecurityViewRowInset;
    const int blockHeight = 2 * kCheckSecurityViewRowHeight;
    // The first block starts 7 points below the 40-high header, at 47.
    int top = kCheckSecurityViewHeaderHeight + kBlockGap;
    for (int i = 0; i < 3; ++i) {
        QWidget *block = LoginWidgets::borderedPanel(content, -1, top, blockWidth, blockHeight);
        block->setObjectName(QStringLiteral("questionBlock%1").arg(i + 1));
        const int fieldTop = (kCheckSecurityViewRowHeight - kCheckSecurityViewFieldHeight) / 2;
        // The label column runs from 12 to 72. The question and the answer both start at 77 and
        // are w - 87 wide, for example 288 on a 375-wide screen.
        const int rightLeft = kCheckSecurityViewRowInset + kCheckSecurityViewLabelWidth + 5;
        const int rightWidth = kCheckSecurityViewRowInset + rowWidth - rightLeft;

        LoginWidgets::label(block, QString::fromUtf8(titles[i]), 15)->setGeometry(kCheckSecurityViewRowInset, fieldTop, kCheckSecurityViewLabelWidth, kCheckSecurityViewFieldHeight);
        QLabel *question = LoginWidgets::label(block, QString(), 15);
        question->setObjectName(QStringLiteral("questionLabel%1").arg(i + 1));
        question->setGeometry(rightLeft, fieldTop, rightWidth, kCheckSecurityViewFieldHeight);
        // One line: the label ends a longer question in "…".
        question->setText(questions[i]);
        m_questionLabels[i] = question;

        LoginWidgets::hairline(block, 10, kCheckSecurityViewRowHeight, blockWidth - 20);

        // The answer row is the block's second 44-point row, so its label and field sit at 44 + 7
        // = 51.
        const int answerTop = kCheckSecurityViewRowHeight;
        LoginWidgets::label(block, QStringLiteral("答案"), 15)->setGeometry(kCheckSecurityViewRowInset, answerTop + fieldTop, kCheckSecurityViewLabelWidth, kCheckSecurityViewFieldHeight);
        TextField *answer = LoginWidgets::textField(block, QStringLiteral("请填写密保答案"), 15);
        answer->setObjectName(QStringLiteral("answerTextField%1").arg(i + 1));
        answer->setGeometry(rightLeft, answerTop + fieldTop, rightWidth, kCheckSecurityViewFieldHeight);
        LoginWidgets::onEveryEdit(answer, this, &CheckSecurityView::changeButtonState);
        m_answerTextFields[i] = answer;
        // The 7-point gap follows only the first two blocks. After the loop top = 47 + 3 × 88 + 2
        // × 7 = 325, so the button goes at 337.
        top += blockHeight + (i < 2 ? kBlockGap : 0);
    }

    const int buttonTop = top + 12;
    m_nextButton = LoginWidgets::mainButton(content, QStringLiteral("下一步"));
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setGeometry(12, buttonTop, w - 24, LoginStyle::kMainButtonHeight);
    connect(m_nextButton, &QPushButton::clicked, this, &CheckSecurityView::nextStepClick);
    setContentHeight(buttonTop + LoginStyle::kMainButtonHeight + 12);
}

QLabel *CheckSecurityView::questionLabel(int slot) const
{
    // Slots are 1-based to match the titles, and anything outside 1 to 3 gives null.
    return slot >= 1 && slot <= 3 ? m_questionLabels[slot - 1] : nullptr;
}

void CheckSecurityView::changeButtonState()
{
    bool filled = true;
    // Once an answer is empty, filled stays false and the later fields' text is not read.
    for (TextField *answer : m_answerTextFields)
        filled = filled && !answer->text().isEmpty();
    LoginWidgets::setMainButtonEnabled(m_nextButton, filled);
}

void CheckSecurityView::nextStepClick()
{
    // Clears focus only when the focus holder lies inside this form's content view.
    endEditing();
    if (CheckSecurityViewDelegate *delegate = mdelegate())
        delegate->nextStepWithAnswerOne(LoginWidgets::fieldText(m_answerTextFields[0]),
                                        LoginWidgets::fieldText(m_answerTextFields[1]),
                                        LoginWidgets::fieldText(m_answerTextFields[2]));
}
