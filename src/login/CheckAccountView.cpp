/*
 * Builds the account form of the first forgotten-password step: a white strip holding a label and
 * one text field, with the main button below it. Every edit decides again whether the button is
 * enabled. A click ends editing and hands the field's text to the delegate, which is looked up
 * again from the weakly held QObject each time.
 */
#include "CheckAccountView.h"

#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PillButton.h"

#include "platform/Screen.h"
#include "platform/TextField.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kStripTop = 7;
constexpr int kStripHeight = 44;
} // namespace

CheckAccountView::CheckAccountView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("checkAccountView"));
    LoginStyle::setBackgroundColor(this, LoginStyle::kPageBackground);
    initialViews();
}

CheckAccountViewDelegate *CheckAccountView::delegate() const
{
    // Null when the delegate object is gone or does not implement CheckAccountViewDelegate, and a
    // click then does nothing.
    return m_delegate ? dynamic_cast<CheckAccountViewDelegate *>(m_delegate.data()) : nullptr;
}

void CheckAccountView::initialViews()
{
    const int w = Screen::mainScreen()->size().width();
    QWidget *strip = LoginWidgets::plainView(this, Qt::white);
    strip->setObjectName(QStringLiteral("accountStrip"));
    strip->setGeometry(0, kStripTop, w, kStripHeight);
    LoginWidgets::hairline(strip, 0, 0, w);
    LoginWidgets::hairline(strip, 0, kStripHeight - LoginWidgets::kHairline, w);
    QLabel *label = LoginWidgets::label(strip, QStringLiteral("您的账号"), 15);
    label->setGeometry(12, (kStripHeight - 30) / 2, 70, 30);
    // The field starts 6 points right of the label. The label spans 12 to 81, so fieldLeft is 88;
    // on a 375-wide screen the field is 375 - 10 - 88 = 277 wide.
    const int fieldLeft = label->geometry().right() + 1 + 6;
    _accountTextField = LoginWidgets::textField(strip, QStringLiteral("输入您的登录编号/手机号/邮箱"), 15);
    _accountTextField->setObjectName(QStringLiteral("_accountTextField"));
    _accountTextField->setGeometry(fieldLeft, (kStripHeight - 30) / 2, w - 10 - fieldLeft, 30);
    LoginWidgets::onEveryEdit(_accountTextField, this, &CheckAccountView::changeButtonState);

    _nextButton = LoginWidgets::mainButton(this, QStringLiteral("下一步"));
    _nextButton->setObjectName(QStringLiteral("_nextButton"));
    // The button sits 12 points below the strip, at 7 + 44 + 12 = 63.
    _nextButton->setGeometry(12, kStripTop + kStripHeight + 12, w - 24, LoginStyle::kMainButtonHeight);
    connect(_nextButton, &QPushButton::clicked, this, &CheckAccountView::nextStepClick);
}

void CheckAccountView::changeButtonState()
{
    LoginWidgets::setMainButtonEnabled(_nextButton, !_accountTextField->text().isEmpty());
}

void CheckAccountView::endEditing()
{
    _accountTextField->resignFirstResponder();
}

void CheckAccountView::nextStepClick()
{
    endEditing();
    if (CheckAccountViewDelegate *target = delegate())
        target->nextStepWithAccountNumber(LoginWidgets::fieldText(_accountTextField));
}

void CheckAccountView::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the view takes focus from the field first, then gets the normal QWidget
    // handling.
    endEditing();
    QWidget::mousePressEvent(event);
}
