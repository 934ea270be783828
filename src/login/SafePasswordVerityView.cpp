/*
 * Lays out the safe-password form once at the main screen's width: the step header, a bordered
 * block holding a heading and one label-plus-field row, the main button and a hint line. Every
 * edit re-evaluates the button, and a tap ends editing and passes the field's md5Encrypt digest to
 * the delegate.
 */
#include "SafePasswordVerityView.h"

#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PerfectInformationHeaderView.h"
#include "PillButton.h"

#include "platform/Screen.h"
#include "platform/TextField.h"
#include "session/Encrypt.h"

#include <QLabel>

namespace {
constexpr int kSafePasswordVerityViewHeaderHeight = 74;
constexpr int kSafePasswordVerityViewHeadingHeight = 54;
constexpr int kSafePasswordVerityViewRowHeight = 45;
constexpr int kSafePasswordVerityViewRowInset = 11;
const QColor kHintColor(59, 173, 252);
} // namespace

SafePasswordVerityView::SafePasswordVerityView(QWidget *parent)
    : FormScrollView(parent)
{
    setObjectName(QStringLiteral("safePasswordVerityView"));
    initialViews();
}

SafePasswordVerityViewDelegate *SafePasswordVerityView::mdelegate() const
{
    return m_mdelegate ? dynamic_cast<SafePasswordVerityViewDelegate *>(m_mdelegate.data()) : nullptr;
}

void SafePasswordVerityView::initialViews()
{
    const int w = Screen::mainScreen()->size().width();
    QWidget *content = contentView();

    auto *header = new PerfectInformationHeaderView(content);
    header->setObjectName(QStringLiteral("headerView"));
    header->setGeometry(0, 0, w, kSafePasswordVerityViewHeaderHeight);
    header->setProgress(2);

    // The block runs from −1 to w+1, one point past each screen edge, so any side border it draws
    // falls off screen.
    const int blockWidth = w + 2;
    const int rowTop = kSafePasswordVerityViewHeadingHeight + LoginWidgets::kHairline;
    const int blockHeight = rowTop + kSafePasswordVerityViewRowHeight;
    QWidget *block = LoginWidgets::borderedPanel(content, -1, kSafePasswordVerityViewHeaderHeight, blockWidth, blockHeight);
    LoginWidgets::label(block, QStringLiteral("请输入安全密码激活账号:"), 16)->setGeometry(12, 0, 220, kSafePasswordVerityViewHeadingHeight);
    LoginWidgets::hairline(block, 0, kSafePasswordVerityViewHeadingHeight, blockWidth);
    QLabel *label = LoginWidgets::label(block, QStringLiteral("安全密码"), 15);
    label->setGeometry(kSafePasswordVerityViewRowInset + 1, rowTop + (kSafePasswordVerityViewRowHeight - 30) / 2, 70, 30);
    // QRect::right() is left + width − 1, hence the + 1: the field starts 10 after the label, at
    // 12 + 70 + 10 = 92.
    const int fieldLeft = label->geometry().right() + 1 + 10;
    m_safePasswordTextField = LoginWidgets::textField(block, QStringLiteral("输入安全密码"), 15);
    m_safePasswordTextField->setObjectName(QStringLiteral("safePasswordTextField"));
    m_safePasswordTextField->setSecureTextEntry(true);
    // The field width leaves the 11 inset plus 10 on the right; at w = 320 the block is 322 wide
    // and the field 322 − 11 − 10 − 92 = 209.
    m_safePasswordTextField->setGeometry(fieldLeft, rowTop + (kSafePasswordVerityViewRowHeight - 30) / 2,
                                         blockWidth - kSafePasswordVerityViewRowInset - 10 - fieldLeft, 30);
    LoginWidgets::onEveryEdit(m_safePasswordTextField, this, &SafePasswordVerityView::changeButtonState);

    // The button sits 15 below the block: 74 + (54 + hairline + 45) + 15.
    const int buttonTop = kSafePasswordVerityViewHeaderHeight + blockHeight + 15;
    m_activeButton = LoginWidgets::mainButton(content, QStringLiteral("激活账号"));
    m_activeButton->setObjectName(QStringLiteral("activeButton"));
    m_activeButton->setGeometry(12, buttonTop, w - 24, LoginStyle::kMainButtonHeight);
    connect(m_activeButton, &QPushButton::clicked, this, &SafePasswordVerityView::activeClick);

    const int hintTop = buttonTop + LoginStyle::kMainButtonHeight + 8;
    QLabel *hint = LoginWidgets::label(content, QStringLiteral("安全密码是推荐人填写的密码"), 13, kHintColor, Qt::AlignCenter);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setGeometry(0, hintTop, w, 14);
    // Content ends 20 below the 14-high hint.
    setContentHeight(hintTop + 14 + 20);
}

void SafePasswordVerityView::changeButtonState()
{
    // Any non-empty text, even spaces, enables the button; length is not checked.
    LoginWidgets::setMainButtonEnabled(m_activeButton, !m_safePasswordTextField->text().isEmpty());
}

void SafePasswordVerityView::activeClick()
{
    endEditing();
    if (SafePasswordVerityViewDelegate *delegate = mdelegate())
        delegate->activeAccount(Encrypt::md5Encrypt(m_safePasswordTextField->text()));
}
