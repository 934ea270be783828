/*
 * Builds the whole login form inside a scroll view, using fixed geometry taken from the main
 * screen size, and routes its editing through one event filter. Focus changes on the two line
 * edits stand in for the start and end of editing, switching the clear button and the icon
 * highlight. User edits and touches outside the fields recompute whether the login button is
 * enabled. Button taps reach the delegate only after the fields lose focus and, for login, after
 * both texts are checked to be non-empty.
 */
#include "LoginView.h"

#include "HighlightedImageView.h"
#include "LoginInputView.h"
#include "LoginStyle.h"
#include "LoginViewDelegate.h"
#include "PillButton.h"

#include "platform/Images.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "ui/HUD.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The share of the screen height given to the logo header: a 667-pixel screen gets int(190.095) =
// 190.
constexpr double kHeaderShare = 0.285;
constexpr int kLogoWidth = 70;
constexpr int kLogoHeight = 97;
constexpr int kLoginViewRowInset = 11;
constexpr int kLoginViewRowHeight = 45;
// Hairlines are half a point on the phone; one pixel row here.
constexpr int kHairline = 1;
constexpr int kButtonGap = 20;
constexpr int kForgotGap = 15;
constexpr int kForgotIconSize = 13;
constexpr int kForgotButtonWidth = 50;
constexpr int kForgotButtonHeight = 14;
constexpr int kForgotSpacing = 3;
constexpr int kBottomPictureHeight = 156;
const QColor kContentBackground(253, 253, 253);

QFont systemFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// An invalid colour, as the header passes, leaves the view unfilled so its parent shows through.
QWidget *plainView(QWidget *parent, const QString &name, const QColor &color)
{
    auto *view = new QWidget(parent);
    view->setObjectName(name);
    if (color.isValid()) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, color);
        view->setPalette(palette);
        view->setAutoFillBackground(true);
    }
    return view;
}
} // namespace

LoginView::LoginView(QWidget *parent)
    : ScrollView(parent)
{
    setObjectName(QStringLiteral("_loginView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // initialViews must run first, because prefillLoginCode writes into the number row that it
    // creates.
    initialViews();
    prefillLoginCode();
}

void LoginView::initialViews()
{
    const QSize screen = Screen::mainScreen()->size();
    const int w = screen.width();
    const int h = screen.height();

    m_contentView = plainView(nullptr, QStringLiteral("loginContentView"), kContentBackground);
    // Because the content is fixed to the screen size, it scrolls only when the viewport is
    // smaller than the screen.
    m_contentView->setFixedSize(w, h);
    // Presses on the content view, and those passed up from children that ignore them, reach
    // eventFilter.
    m_contentView->installEventFilter(this);
    setWidget(m_contentView);

    const int headerHeight = int(h * kHeaderShare);
    QWidget *header = plainView(m_contentView, QStringLiteral("loginHeader"), QColor());
    header->setGeometry(0, 0, w, headerHeight);

    m_theLogoImageView = new HighlightedImageView(header);
    m_theLogoImageView->setObjectName(QStringLiteral("theLogoImageView"));
    m_theLogoImageView->setContentMode(HighlightedImageView::ContentMode::AspectFit);
    m_theLogoImageView->setImage(Images::named(QStringLiteral("ico_login_logo")));
    m_theLogoImageView->setGeometry((w - kLogoWidth) / 2, (headerHeight - kLogoHeight) / 2, kLogoWidth, kLogoHeight);

    // One hairline, two 45-pixel rows and another hairline make 92 pixels.
    const int panelHeight = kHairline + 2 * kLoginViewRowHeight + kHairline;
    QWidget *panel = plainView(m_contentView, QStringLiteral("loginPanel"), Qt::white);
    panel->setGeometry(0, headerHeight, w, panelHeight);

    QWidget *upperLine = plainView(panel, QStringLiteral("loginUpperLine"), LoginStyle::kHairline);
    upperLine->setGeometry(0, 0, w, kHairline);

    m_numberInputTextField = new LoginInputView(QStringLiteral("登录编号/手机号/邮箱"), QStringLiteral("ico_login_user.png"),
                                                QStringLiteral("ico_login_user_selected.png"), panel);
    m_numberInputTextField->setObjectName(QStringLiteral("numberInputTextField"));
    m_numberInputTextField->setGeometry(kLoginViewRowInset, kHairline, w - 2 * kLoginViewRowInset, kLoginViewRowHeight);

    m_passwordInputTextField = new LoginInputView(QStringLiteral("请输入密码"), QStringLiteral("ico_login_pw.png"),
                                                  QStringLiteral("ico_login_pw_selected.png"), panel);
    m_passwordInputTextField->setObjectName(QStringLiteral("passwordInputTextField"));
    m_passwordInputTextField->inputTextFiled()->setEchoMode(QLineEdit::Password);
    // The number row's underline separates the two rows; the password row's underline would sit at
    // panel y 90, right above lowerLine at y 91, so it is hidden.
    m_passwordInputTextField->setHiddenLine(true);
    m_passwordInputTextField->setGeometry(kLoginViewRowInset, kHairline + kLoginViewRowHeight, w - 2 * kLoginViewRowInset, kLoginViewRowHeight);

    QWidget *lowerLine = plainView(panel, QStringLiteral("loginLowerLine"), LoginStyle::kHairline);
    lowerLine->setGeometry(0, kHairline + 2 * kLoginViewRowHeight, w, kHairline);

    for (LoginInputView *row : {m_numberInputTextField, m_passwordInputTextField}) {
        QLineEdit *field = row->inputTextFiled();
        field->installEventFilter(this);
        // textEdited fires only for user edits and not for setText, so prefilling and clearing the
        // password leave the button alone.
        connect(field, &QLineEdit::textEdited, this, [this, field] { theInputTextFieldValueChanged(field); });
        // The return key ends the editing of the field.
        connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    }

    const int panelBottom = headerHeight + panelHeight;
    m_loginButton = new PillButton(QStringLiteral("登录"), m_contentView);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setTitleColor(LoginStyle::kDisabledTitle);
    // The button starts disabled; prefill fills only the number row, so it stays disabled until
    // the user edits a field.
    m_loginButton->setEnabled(false);
    m_loginButton->setGeometry(12, panelBottom + kButtonGap, w - 24, LoginStyle::kMainButtonHeight);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginView::loginClick);

    const int forgotTop = panelBottom + kButtonGap + LoginStyle::kMainButtonHeight + kForgotGap;
    // Centres the icon, the spacing and the link as one group: on a 375-pixel screen, (375 - 50 -
    // 13 - 3) / 2 = 154.
    const int forgotLeft = (w - kForgotButtonWidth - kForgotIconSize - kForgotSpacing) / 2;
    auto *forgotIcon = new HighlightedImageView(m_contentView);
    forgotIcon->setObjectName(QStringLiteral("forgetPasswordIcon"));
    forgotIcon->setImage(Images::named(QStringLiteral("ico_login_fpw.png")));
    forgotIcon->setGeometry(forgotLeft, forgotTop, kForgotIconSize, kForgotIconSize);

    m_forgetPasswordButton = new QPushButton(QStringLiteral("忘记密码"), m_contentView);
    m_forgetPasswordButton->setObjectName(QStringLiteral("forgetPasswordButton"));
    m_forgetPasswordButton->setFont(systemFont(12));
    m_forgetPasswordButton->setFocusPolicy(Qt::NoFocus);
    m_forgetPasswordButton->setFlat(true);
    QPalette linkPalette = m_forgetPasswordButton->palette();
    linkPalette.setColor(QPalette::ButtonText, LoginStyle::kLinkBlue);
    m_forgetPasswordButton->setPalette(linkPalette);
    // (13 - 14) / 2 truncates to 0, so the link's top lines up with the icon's top and the link
    // runs one pixel lower.
    m_forgetPasswordButton->setGeometry(forgotLeft + kForgotIconSize + kForgotSpacing,
                                        forgotTop + (kForgotIconSize - kForgotButtonHeight) / 2, kForgotButtonWidth,
                                        kForgotButtonHeight);
    connect(m_forgetPasswordButton, &QPushButton::clicked, this, &LoginView::forgetPasswordClick);

    auto *bottomPicture = new HighlightedImageView(m_contentView);
    bottomPicture->setObjectName(QStringLiteral("loginBottomPicture"));
    bottomPicture->setImage(Images::named(QStringLiteral("bg_login_bottom2")));
    bottomPicture->setGeometry(0, h - kBottomPictureHeight, w, kBottomPictureHeight);
    // Decoration only: touches on it count as touches outside the fields.
    bottomPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LoginView::prefillLoginCode()
{
    const QString loginCode = MemberManager::shareInstance()->loginCode();
    if (loginCode.isEmpty())
        return;
    m_numberInputTextField->inputTextFiled()->setText(loginCode);
    // Lights the icon as if the field had been edited, matching textFieldDidEndEditing, which
    // keeps it lit while the field has text.
    m_numberInputTextField->tagImageView()->setHighlighted(true);
}

void LoginView::clearPasswordTextField()
{
    // setText does not emit textEdited, which is why the button keeps its state.
    m_passwordInputTextField->inputTextFiled()->setText(QString());
}

void LoginView::setMdelegate(QObject *delegate)
{
    m_mdelegate = delegate;
}

LoginViewDelegate *LoginView::mdelegate() const
{
    // Null when the delegate has been destroyed or does not implement LoginViewDelegate; callers
    // then skip the call.
    return m_mdelegate ? dynamic_cast<LoginViewDelegate *>(m_mdelegate.data()) : nullptr;
}

QColor LoginView::loginButtonTitleColor() const
{
    return m_loginButton->titleColor();
}

void LoginView::loginClick()
{
    // Clearing focus first runs the end-of-editing handling through the filter before the texts
    // are read.
    endEditing();
    const QString number = m_numberInputTextField->inputTextFiled()->text();
    const QString password = m_passwordInputTextField->inputTextFiled()->text();
    // loginClick is public and can be called directly, so both texts are checked again, number
    // first, and each failure shows its own toast.
    if (number.isEmpty()) {
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("登录编号/手机号/邮箱"), 1);
        return;
    }
    if (password.isEmpty()) {
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("请输入密码"), 1);
        return;
    }
    if (LoginViewDelegate *delegate = mdelegate())
        delegate->loginWithNumber(number, password);
}

void LoginView::forgetPasswordClick()
{
    if (LoginViewDelegate *delegate = mdelegate())
        delegate->resetPassword();
}

void LoginView::theInputTextFieldValueChanged(QLineEdit *textField)
{
    Q_UNUSED(textField);
    updateLoginButton();
}

void LoginView::textFieldDidBeginEditing(QLineEdit *textField)
{
    // The clear button shows while the field is edited.
    textField->setClearButtonEnabled(true);
    // rowOf returns null for any field outside this form, which then gets only the clear button.
    if (LoginInputView *row = rowOf(textField))
        row->tagImageView()->setHighlighted(true);
}

void LoginView::textFieldDidEndEditing(QLineEdit *textField)
{
    textField->setClearButtonEnabled(false);
    LoginInputView *row = rowOf(textField);
    // The icon stays lit while the field keeps text and dims only when the field is left empty.
    if (row && textField->text().isEmpty())
        row->tagImageView()->setHighlighted(false);
    updateLoginButton();
}

bool LoginView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentView && event->type() == QEvent::MouseButtonPress) {
        // A touch outside the fields ends editing and then settles the button.
        endEditing();
        updateLoginButton();
        // Consumes the press so it goes no further up to the scroll view.
        return true;
    }
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && rowOf(field) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The window losing or regaining activation does not end or begin editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn) {
                textFieldDidBeginEditing(field);
                // Both branches end with theInputTextFieldValueChanged, so the button is
                // re-evaluated on every qualifying focus change.
                theInputTextFieldValueChanged(field);
            } else {
                textFieldDidEndEditing(field);
                theInputTextFieldValueChanged(field);
            }
        }
    }
    // Every event apart from the consumed content press still goes on to ScrollView's filter.
    return ScrollView::eventFilter(watched, event);
}

void LoginView::updateLoginButton()
{
    const bool filled = !m_numberInputTextField->inputTextFiled()->text().isEmpty()
        && !m_passwordInputTextField->inputTextFiled()->text().isEmpty();
    m_loginButton->setEnabled(filled);
    // The title colour follows the enabled state: white when both fields hold text, the pale
    // disabled colour otherwise.
    m_loginButton->setTitleColor(filled ? QColor(Qt::white) : LoginStyle::kDisabledTitle);
}

void LoginView::endEditing()
{
    // Only a focused field is cleared, so only that field gets the FocusOut that triggers
    // textFieldDidEndEditing.
    for (LoginInputView *row : {m_numberInputTextField, m_passwordInputTextField}) {
        if (row->inputTextFiled()->hasFocus())
            row->inputTextFiled()->clearFocus();
    }
}

LoginInputView *LoginView::rowOf(const QLineEdit *textField) const
{
    // Returns the row that owns the field, or null for any other field.
    if (m_numberInputTextField && textField == m_numberInputTextField->inputTextFiled())
        return m_numberInputTextField;
    if (m_passwordInputTextField && textField == m_passwordInputTextField->inputTextFiled())
        return m_passwordInputTextField;
    return nullptr;
}
