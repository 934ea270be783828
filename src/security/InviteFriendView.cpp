/*
 * Builds the invitation form: an intro label, a bordered white box holding a heading and seven
 * IFTextfield rows, and a send button below it. Every width comes from the content view's width at
 * construction. Each row's editing signals rerun a fill check, which enables the send button only
 * when all seven rows hold text. Taps on chooser rows come back here and are forwarded to the
 * delegate by tag. Sending checks the password format and both confirmations, then shows a
 * confirmation alert, and only confirming builds an InviteFriendForm for the delegate.
 */
#include "InviteFriendView.h"

#include "IFTextfield.h"
#include "InviteFriendForm.h"
#include "InviteFriendViewDelegate.h"
#include "InviteStyle.h"
#include "SecurityStyle.h"
#include "AccentButton.h"

#include "archive/LayerView.h"
#include "extensions/KXString.h"
#include "platform/Label.h"
#include "platform/ViewTag.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPointer>

namespace {
const QString kIntro = QStringLiteral("邀请更多分享者一同加入共享联盟，积累丰厚分享奖励，获得更多分享权益。");
const QString kHeading = QStringLiteral("您好，请为新分享者填写注册信息:");
const QString kPasswordFormat = QStringLiteral("密码的长度必须在6-20之间");
const QString kLoginMismatch = QStringLiteral("登录密码两次输入不一致，请重新输入");
const QString kSafeMismatch = QStringLiteral("安全密码两次输入不一致，请重新输入");
const QString kConfirmText = QStringLiteral("您好，请仔细检查注册信息，确保真实准确有效，恶意注册将予以封号!");
// Moves the box one pixel past each side of the content so its left and right borders fall outside
// the visible area; the heading and the rows add it back to line up with the intro. With a
// 375-wide content the box is 377 wide from x = -1, and a row's left edge at 1 + 12 = 13 inside
// the box lands at 12 on the page.
constexpr int kBoxOverhang = 1;
} // namespace

// All child widgets are built during construction, so every width below comes from contentView()'s
// width at this moment; nothing in this class lays them out again later.
InviteFriendView::InviteFriendView(QWidget *parent)
    : FormScrollView(parent)
{
    setObjectName(QStringLiteral("inviteView"));
    SecurityStyle::setBackgroundColor(this, InviteStyle::kPageBackground);
    initialViews();
}

// Returns a label with no parent, and each caller gives it one right after. Plain-text format
// stops markup-like characters in the text from being rendered.
QLabel *InviteFriendView::createLabelWith(const QString &text, double fontsize)
{
    auto *label = new Label;
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontsize));
    SecurityStyle::setTextColor(label, Qt::black);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

// Places row index at kHeadingHeight + index * kRowHeight inside the box (index 6 sits at 54 + 6 *
// 46 = 330), so the seven rows fill the box height set in initialViews. Only arrow rows and format
// rows get this view as their delegate, which is how their taps reach
// theTextFieldWithArrowDidOnclick; the four editing signals of every row all rerun the fill check.
IFTextfield *InviteFriendView::addRow(QWidget *box, int index, const QString &title, const QString &placeText,
                                      bool haveArrow, bool isSecurity, bool isFormat, int tag, const QString &name)
{
    auto *row = new IFTextfield(title, placeText, haveArrow, isSecurity, isFormat, box);
    row->setObjectName(name);
    ViewTag::setTag(row, tag);
    const int width = contentView()->width() - 2 * InviteStyle::kSideMargin;
    row->setGeometry(kBoxOverhang + InviteStyle::kSideMargin,
                     InviteStyle::kHeadingHeight + index * InviteStyle::kRowHeight, width, InviteStyle::kRowHeight);
    if (haveArrow || isFormat)
        row->setDelegate(this);
    TextField *field = row->contentTextField();
    connect(field, &TextField::editingDidBegin, this, [this] { theTextFieldValueDidChanged(); });
    connect(field, &TextField::editingChanged, this, [this] { theTextFieldValueDidChanged(); });
    connect(field, &TextField::editingDidEnd, this, [this] { theTextFieldValueDidChanged(); });
    connect(field, &TextField::editingDidEndOnExit, this, [this] { theTextFieldValueDidChanged(); });
    return row;
}

void InviteFriendView::initialViews()
{
    QWidget *content = contentView();
    const int screenWidth = content->width();
    const int margin = InviteStyle::kSideMargin;

    QLabel *intro = createLabelWith(kIntro, 14);
    intro->setParent(content);
    intro->setObjectName(QStringLiteral("introLabel"));
    intro->setWordWrap(true);
    SecurityStyle::setTextColor(intro, InviteStyle::kIntroText);
    intro->setGeometry(margin, 0, screenWidth - 2 * margin, InviteStyle::kIntroHeight);

    auto *box = new LayerView(content);
    box->setObjectName(QStringLiteral("formBox"));
    box->setBackgroundColor(Qt::white);
    box->setBorder(InviteStyle::kBorderWidth, InviteStyle::kHairline);
    // Heading plus seven rows: 54 + 7 * 46 = 376. Adding a row means raising this count together
    // with the index passed to addRow.
    const int boxHeight = InviteStyle::kHeadingHeight + 7 * InviteStyle::kRowHeight;
    box->setGeometry(-kBoxOverhang, InviteStyle::kIntroHeight, screenWidth + 2 * kBoxOverhang, boxHeight);

    QLabel *heading = createLabelWith(kHeading, 15);
    heading->setParent(box);
    heading->setObjectName(QStringLiteral("headingLabel"));
    heading->setGeometry(kBoxOverhang + margin, 0, screenWidth - 2 * margin, InviteStyle::kHeadingHeight);
    auto *headingLine = new QWidget(box);
    headingLine->setObjectName(QStringLiteral("headingLine"));
    QColor hairline = InviteStyle::kHairline;
    hairline.setAlphaF(0.5);
    SecurityStyle::setBackgroundColor(headingLine, hairline);
    // Drawn on the heading's last pixel row, y 53, across the visible content width, to separate
    // the heading from the first row.
    headingLine->setGeometry(kBoxOverhang, InviteStyle::kHeadingHeight - 1, screenWidth, 1);

    m_recommendedTextfield = addRow(box, 0, QStringLiteral("推荐人"), QStringLiteral("请输入推荐人真实姓名"), true,
                                    false, false, kRecommenderTag, QStringLiteral("recommendedTextfield"));
    m_loginNumberTextfield = addRow(box, 1, QStringLiteral("登录编号"), QStringLiteral("请选择TA的登录编号"), true,
                                    false, false, kLoginCodeTag, QStringLiteral("loginNumberTextfield"));
    m_loginPwdTextfield = addRow(box, 2, QStringLiteral("登录密码"), QStringLiteral("请设置TA的登录密码"), false,
                                 true, false, 0, QStringLiteral("loginPwdTextfield"));
    m_conformLoginPwdTextfield = addRow(box, 3, QStringLiteral("验证登录密码"), QStringLiteral("再次输入登录密码"),
                                        false, true, false, 0, QStringLiteral("conformLoginPwdTextfield"));
    m_safePwdTextfield = addRow(box, 4, QStringLiteral("安全密码"), QStringLiteral("请设置安全密码"), false, true,
                                false, 0, QStringLiteral("safePwdTextfield"));
    m_conformSafePwdTextfield = addRow(box, 5, QStringLiteral("验证安全密码"), QStringLiteral("再次输入安全密码"),
                                       false, true, false, 0, QStringLiteral("conformSafePwdTextfield"));
    m_phoneTextfield = addRow(box, 6, QStringLiteral("好友手机号"), QStringLiteral("请输入11位手机号"), false, false,
                              true, kPhoneTag, QStringLiteral("phoneTextfield"));

    m_sendButton = new AccentButton(QStringLiteral("发送邀请"), InviteStyle::kPillRadius, InviteStyle::kPillFontSize,
                                    InviteStyle::kDisabledTitle, content);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    // The button follows the box. With the box at y 57 and 376 high, its bottom() is 432, so the
    // button starts at 432 + 1 + 20 = 453 and the content height becomes 453 + 37 + 20 = 510.
    const int buttonTop = box->geometry().bottom() + 1 + InviteStyle::kButtonGap;
    m_sendButton->setGeometry(margin, buttonTop, screenWidth - 2 * margin, InviteStyle::kPillHeight);
    connect(m_sendButton, &QPushButton::clicked, this, [this] { sendInviteClick(); });
    setContentHeight(m_sendButton->geometry().bottom() + 1 + InviteStyle::kContentBottomGap);
    // Starts inactive because every row begins empty; only theTextFieldValueDidChanged turns it
    // on.
    m_sendButton->setActive(false);
}

void InviteFriendView::updateRecommenderValue(const QString &value)
{
    m_recommendedTextfield->setTextValue(value);
}

// The password rows carry tag 0 and fall to the default case. Nothing happens while there is no
// delegate.
void InviteFriendView::theTextFieldWithArrowDidOnclick(IFTextfield *textfield)
{
    InviteFriendViewDelegate *delegate = m_mdelegate.get();
    if (!delegate || !textfield)
        return;
    switch (ViewTag::tag(textfield)) {
    case kRecommenderTag:
        delegate->theChangeRecommanderOperationDidOnclick(textfield);
        break;
    case kLoginCodeTag:
        delegate->theChangeLoginCodeOperationDidOnclick(textfield);
        break;
    case kPhoneTag:
        delegate->theChangePhoneOperationDidOnclick(textfield);
        break;
    default:
        break;
    }
}

void InviteFriendView::theTextFieldValueDidChanged()
{
    // All seven rows must be non-empty. A row holding only spaces still counts as filled, since
    // only isEmpty is tested.
    const bool filled = !m_recommendedTextfield->textValue().isEmpty() &&
                        !m_loginNumberTextfield->textValue().isEmpty() &&
                        !m_loginPwdTextfield->textValue().isEmpty() &&
                        !m_conformLoginPwdTextfield->textValue().isEmpty() &&
                        !m_safePwdTextfield->textValue().isEmpty() &&
                        !m_conformSafePwdTextfield->textValue().isEmpty() && !m_phoneTextfield->textValue().isEmpty();
    m_sendButton->setActive(filled);
}

// The checks run in a fixed order and stop at the first failure: first the format of both
// passwords (error message), then the login confirmation, then the safe confirmation (toasts). The
// confirmation alert appears only when all three pass.
void InviteFriendView::sendInviteClick()
{
    QWidget *self = this;
    const QString loginPwd = m_loginPwdTextfield->textValue();
    const QString safePwd = m_safePwdTextfield->textValue();
    if (!KXString::passwordFormatCheck(loginPwd) || !KXString::passwordFormatCheck(safePwd)) {
        HUD::showErrorMessage(self, kPasswordFormat);
        return;
    }
    if (m_conformLoginPwdTextfield->textValue() != loginPwd) {
        HUD::showToastMessage(self, kLoginMismatch);
        return;
    }
    if (m_conformSafePwdTextfield->textValue() != safePwd) {
        HUD::showToastMessage(self, kSafeMismatch);
        return;
    }
    // The alert's block can run after this view is gone. It therefore holds a QPointer and does
    // nothing once the view is destroyed; only index 1 goes on to send.
    QPointer<InviteFriendView> guard(this);
    auto *alert = new CustomAlertView(QString(), kConfirmText, nullptr, QStringLiteral("取消"),
                                      {QStringLiteral("确定")});
    alert->setObjectName(QStringLiteral("inviteConfirmAlert"));
    alert->showWithBlock([guard](qint64 index) {
        if (guard && index == 1)
            guard->alertViewConfirmButtonDidOnclick();
    });
}

// Builds the form from the first password entries only, because sendInviteClick has already
// matched the confirmations. Dashes are stripped from the phone, so 123-4567-8901 becomes
// 12345678901.
void InviteFriendView::alertViewConfirmButtonDidOnclick()
{
    InviteFriendViewDelegate *delegate = m_mdelegate.get();
    if (!delegate)
        return;
    InviteFriendForm form;
    form.recommedMemberId = QStringLiteral(""); // the screen puts in its recommender
    form.loginNumber = m_loginNumberTextfield->textValue();
    form.loginPwd = m_loginPwdTextfield->textValue();
    form.safePwd = m_safePwdTextfield->textValue();
    form.phoneNumber = m_phoneTextfield->textValue().remove(QLatin1Char('-'));
    delegate->sendInviteForm(form);
}
