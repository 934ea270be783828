/*
 * Builds the base-information step of activation: initialViews lays out five text rows, an ID
 * note, the security-question row and "下一步". The security row's state icon is the only store of
 * whether the questions are set: setSafeQuestion highlights it and isSafeQuestion reads it back.
 * changeButtonState runs on every edit and on setSafeQuestion, and it enables "下一步" only when the
 * questions are set and all five fields hold text. nextStepClick runs the format checks, then
 * builds a fresh record from the fields and hands it to the host.
 */
#include "BaseInfoFormView.h"

#include "HighlightedImageView.h"
#include "ImageButton.h"
#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PerfectInformationHeaderView.h"
#include "PillButton.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "ui/HUD.h"

#include <QLabel>

#include <cmath>

namespace {
constexpr int kBaseInfoFormViewHeaderHeight = 74;
constexpr int kBaseInfoFormViewHeadingHeight = 54;
constexpr int kBaseInfoFormViewRowHeight = 45;
constexpr int kBaseInfoFormViewRowInset = 11;
constexpr int kLabelWidth = 90;
constexpr int kBaseInfoFormViewFieldHeight = 30;
const QColor kNoteColor(59, 173, 252);
const QColor kCaptionColor(90, 90, 90);
} // namespace

BaseInfoFormView::BaseInfoFormView(QWidget *parent)
    : FormScrollView(parent)
{
    setObjectName(QStringLiteral("baseInfoView"));
    initialViews();
}

BaseInfoFormViewDelegate *BaseInfoFormView::mdelegate() const
{
    // Null when the delegate object is gone or does not implement BaseInfoFormViewDelegate.
    return m_mdelegate ? dynamic_cast<BaseInfoFormViewDelegate *>(m_mdelegate.data()) : nullptr;
}

void BaseInfoFormView::initialViews()
{
    const int w = Screen::mainScreen()->size().width();
    QWidget *content = contentView();

    m_headerView = new PerfectInformationHeaderView(content);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setGeometry(0, 0, w, kBaseInfoFormViewHeaderHeight);
    // Progress 1 marks this as the step after the bank-card form, which uses 0.
    m_headerView->setProgress(1);

    const int cardWidth = w + 2;
    const int rowsTop = kBaseInfoFormViewHeadingHeight + LoginWidgets::kHairline;
    // The card holds the heading, its hairline and five rows of 45; it is 2 wider than the screen
    // and starts at x -1.
    const int cardHeight = rowsTop + 5 * kBaseInfoFormViewRowHeight;
    QWidget *card = LoginWidgets::borderedPanel(content, -1, kBaseInfoFormViewHeaderHeight, cardWidth, cardHeight);
    card->setObjectName(QStringLiteral("baseInfoCard"));
    LoginWidgets::label(card, QStringLiteral("请填写基本资料:"), 16)->setGeometry(12, 0, 160, kBaseInfoFormViewHeadingHeight);
    LoginWidgets::hairline(card, 0, kBaseInfoFormViewHeadingHeight, cardWidth);

    struct Row
    {
        const char *title;
        const char *placeholder;
        TextField **field;
        const char *name;
    };
    const Row rows[] = {
        {"真实姓名", "填写您的真实姓名", &m_theRealNameTextField, "theRealNameTextField"},
        {"昵称", "填写您的昵称", &m_userNickTextField, "userNickTextField"},
        {"电子邮箱", "输入常用邮箱地址", &m_emailTextField, "emailTextField"},
        {"支付宝账户", "输入您的支付宝账号", &m_aliPayNumberTextField, "aliPayNumberTextField"},
        {"身份证后6位", "输入身份证后六位", &m_identifyTextField, "identifyTextField"},
    };
    const int rowWidth = cardWidth - 2 * kBaseInfoFormViewRowInset;
    for (int i = 0; i < 5; ++i) {
        const QRect box(kBaseInfoFormViewRowInset, rowsTop + i * kBaseInfoFormViewRowHeight, rowWidth, kBaseInfoFormViewRowHeight);
        QLabel *title = LoginWidgets::label(card, QString::fromUtf8(rows[i].title), 15);
        title->setGeometry(box.x() + 1, box.y() + (kBaseInfoFormViewRowHeight - kBaseInfoFormViewFieldHeight) / 2, kLabelWidth, kBaseInfoFormViewFieldHeight);
        // Fields start 10 after the 90-wide title and end 10 before the row's right edge: on a
        // 375-wide screen the title spans x 12 to 101, and the field starts at 112 and is 244
        // wide.
        const int fieldLeft = title->geometry().right() + 1 + 10;
        TextField *field = LoginWidgets::textField(card, QString::fromUtf8(rows[i].placeholder), 14);
        field->setObjectName(QLatin1String(rows[i].name));
        field->setGeometry(fieldLeft, box.y() + (kBaseInfoFormViewRowHeight - kBaseInfoFormViewFieldHeight) / 2, box.right() + 1 - 10 - fieldLeft,
                           kBaseInfoFormViewFieldHeight);
        *rows[i].field = field;
        // The fifth row gets no hairline beneath it.
        if (i < 4)
            LoginWidgets::hairline(card, box.x(), box.bottom() + 1 - LoginWidgets::kHairline, rowWidth);
        LoginWidgets::onEveryEdit(field, this, &BaseInfoFormView::changeButtonState);
    }

    const QString noteText = QStringLiteral("身份证信息仅用于修改重要资料");
    // Rounded up so the label is never narrower than the measured text.
    const int noteWidth = int(std::ceil(KXString::widthWithFontSize(noteText, 13, 15)));
    const int noteTop = kBaseInfoFormViewHeaderHeight + cardHeight + 7;
    // Centres the icon, a 5-pixel gap and the note as one group: on a 375-wide screen with a
    // 180-wide note, the icon starts at x 90.
    const int iconLeft = (w - 10 - 5 - noteWidth) / 2;
    LoginWidgets::imageView(content, QStringLiteral("ico_info_shield.png"))->setGeometry(iconLeft, noteTop, 10, 12);
    QLabel *note = LoginWidgets::label(content, noteText, 13, kNoteColor);
    note->setGeometry(iconLeft + 10 + 5, noteTop, noteWidth, 12);

    // The caption sits 13 below the 12-high note.
    const int captionTop = noteTop + 12 + 13;
    LoginWidgets::label(content, QStringLiteral("请设置密保问题"), 13, kCaptionColor)->setGeometry(12, captionTop, 100, 14);

    const int securityTop = captionTop + 14 + 7;
    QWidget *securityRow = LoginWidgets::borderedPanel(content, 0, securityTop, w, kBaseInfoFormViewRowHeight);
    securityRow->setObjectName(QStringLiteral("securityRow"));
    LoginWidgets::label(securityRow, QStringLiteral("三个密保问题"), 15)->setGeometry(12, (kBaseInfoFormViewRowHeight - 30) / 2, 90, 30);
    HighlightedImageView *arrow = LoginWidgets::imageView(securityRow, QStringLiteral("ico_arrow.png"));
    arrow->setGeometry(w - 14 - 6, (kBaseInfoFormViewRowHeight - 11) / 2, 6, 11);
    m_securitySetStateImageView = LoginWidgets::imageView(securityRow, QStringLiteral("ico_info_noset.png"));
    m_securitySetStateImageView->setObjectName(QStringLiteral("securitySetStateImageView"));
    // The normal image shows the questions as not set and the highlighted one as set; the
    // highlight itself is the flag.
    m_securitySetStateImageView->setHighlightedImage(Images::named(QStringLiteral("ico_info_haveset.png")));
    m_securitySetStateImageView->setGeometry(arrow->x() - 5 - 56, (kBaseInfoFormViewRowHeight - 14) / 2, 56, 14);
    m_securityRowButton = new ImageButton(securityRow);
    m_securityRowButton->setObjectName(QStringLiteral("securityRowButton"));
    // Created last in the row and spanning all of it, so it lies above the label and icons and
    // takes every tap.
    m_securityRowButton->setGeometry(0, 0, w, kBaseInfoFormViewRowHeight);
    connect(m_securityRowButton, &QAbstractButton::clicked, this, &BaseInfoFormView::setSecurityProtectionClick);

    const int buttonTop = securityTop + kBaseInfoFormViewRowHeight + 12;
    m_nextButton = LoginWidgets::mainButton(content, QStringLiteral("下一步"));
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setGeometry(12, buttonTop, w - 24, LoginStyle::kMainButtonHeight);
    connect(m_nextButton, &QPushButton::clicked, this, &BaseInfoFormView::nextStepClick);
    setContentHeight(buttonTop + LoginStyle::kMainButtonHeight + 24);
}

void BaseInfoFormView::setSafeQuestion(bool safeQuestion)
{
    // Re-evaluates the button at once, since the flag is one of its conditions.
    m_securitySetStateImageView->setHighlighted(safeQuestion);
    changeButtonState();
}

bool BaseInfoFormView::isSafeQuestion() const
{
    return m_securitySetStateImageView->isHighlighted();
}

void BaseInfoFormView::changeButtonState()
{
    // Starts from the question flag and ANDs in each field's non-emptiness, so one empty field
    // disables the button.
    bool filled = isSafeQuestion();
    for (TextField *field :
         {m_theRealNameTextField, m_userNickTextField, m_emailTextField, m_aliPayNumberTextField, m_identifyTextField})
        filled = filled && !field->text().isEmpty();
    LoginWidgets::setMainButtonEnabled(m_nextButton, filled);
}

void BaseInfoFormView::setSecurityProtectionClick()
{
    if (BaseInfoFormViewDelegate *delegate = mdelegate())
        delegate->setSecurityProtection();
}

void BaseInfoFormView::nextStepClick()
{
    endEditing();
    struct Check
    {
        bool passed;
        const char *message;
    };
    // All checks are computed before the loop, and only the first failure is shown; the
    // payment-service account has no format check, only the non-empty rule that enables the
    // button.
    const Check checks[] = {
        {KXString::chineseFormatCheck(m_theRealNameTextField->text(), 4), "真实姓名由1~4汉字组成"},
        {KXString::chineseFormatCheck(m_userNickTextField->text(), 6), "昵称由1~6汉字组成"},
        {KXString::emailFormatCheck(m_emailTextField->text()), "电子邮箱格式不正确"},
        {m_identifyTextField->text().size() == 6, "身份证后6位输入不正确"},
    };
    for (const Check &check : checks) {
        if (!check.passed) {
            // On the first failure the toast shows its message and no record is built.
            HUD::showToastMessage(static_cast<QWidget *>(this), QString::fromUtf8(check.message), 2);
            return;
        }
    }
    // Each successful tap makes a new record that replaces the previous one, even when no host is
    // set.
    m_bankInfoForm = std::make_shared<BankInformationForm>();
    m_bankInfoForm->userName = LoginWidgets::fieldText(m_userNickTextField);
    m_bankInfoForm->realName = LoginWidgets::fieldText(m_theRealNameTextField);
    m_bankInfoForm->email = LoginWidgets::fieldText(m_emailTextField);
    m_bankInfoForm->identifyNumber = LoginWidgets::fieldText(m_identifyTextField);
    m_bankInfoForm->aliPayNumber = LoginWidgets::fieldText(m_aliPayNumberTextField);
    // The host receives the same record that bankInfoForm() now returns.
    if (BaseInfoFormViewDelegate *delegate = mdelegate())
        delegate->nextStepWith(m_bankInfoForm);
}
