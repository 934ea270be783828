/*
 * Draws the harvest side's block on a taken-over order: a title, then a white box holding a member
 * row over an accounts area of caption and value lines. The constructor builds every widget once
 * and records each accounts line in m_lines with its left edge, gap above, optional right inset
 * and optional button. layoutBlock walks that list to place everything, and runs after
 * construction, on each resize and after each showHarvestDetailValue. The button handlers read
 * their values from the stored model rather than from the formatted labels, and reach the delegate
 * only while its QObject still exists.
 */
#include "TakeoverHarvestDetialView.h"

#include "TakeoverDetailStyle.h"
#include "TakeoverHarvestDetialViewDelegate.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>

namespace {

constexpr int kTitleLeft = 10;
constexpr int kTitleTop = 10;
constexpr int kTitleHeight = 15;
constexpr int kMemberRowHeight = 61;
// Fixed height of the accounts area; the box is the member row plus this.
constexpr int kAccountsHeight = 129;
// Side of the head image, and the size of its circular mask.
constexpr int kTakeoverHarvestDetialViewHeadSize = 40;
constexpr int kHeadLeft = 8;
constexpr int kCaptionHeight = 12;
// Copy buttons show their icon at this size and take this geometry.
constexpr QSize kCopyButtonSize(44, 17);
constexpr QSize kDialButtonSize(66, 14);
// The head image shown at start, and the default name handed to the image cache.
const QString kDefaultHead = QStringLiteral("ico_login_default.png");

int takeoverHarvestDetialViewTextWidth(const QLabel *label)
{
    // Empty text measures zero wide, so an empty caption or phone takes no room and whatever
    // follows it moves left.
    return label->text().isEmpty() ? 0 : label->sizeHint().width();
}

QLabel *takeoverHarvestDetialViewImageView(QWidget *parent, const QString &name)
{
    // A Label with scaled contents holds the image, stretched to whatever geometry layoutBlock
    // gives it.
    auto *view = new Label(parent);
    view->setScaledContents(true);
    view->setPixmap(QPixmap::fromImage(Images::named(name)));
    return view;
}

} // namespace

TakeoverHarvestDetialView::TakeoverHarvestDetialView(QWidget *parent)
    : QWidget(parent)
{
    using namespace TakeoverDetailStyle;
    setBackgroundColor(this, kPageBackground);

    m_titleLabel = createLabel(QStringLiteral("收获方信息:"), 15, this);
    setTextColor(m_titleLabel, kBlockTitle);
    m_boxView = new BoxView(this);

    m_memberRow = new QWidget(m_boxView);
    setBackgroundColor(m_memberRow, Qt::white);
    m_headerImageView = takeoverHarvestDetialViewImageView(m_memberRow, kDefaultHead);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    // Clips the head to a circle matching its 40 by 40 geometry.
    m_headerImageView->setMask(QRegion(0, 0, kTakeoverHarvestDetialViewHeadSize, kTakeoverHarvestDetialViewHeadSize, QRegion::Ellipse));
    m_userPhoneLabel = createLabel(QString(), 12, m_memberRow);
    m_userPhoneLabel->setObjectName(QStringLiteral("userPhoneLabel"));
    setTextColor(m_userPhoneLabel, kLink);
    m_phoneDialButton = makeDialButton(m_memberRow);
    m_phoneDialButton->setObjectName(QStringLiteral("phoneDialButton"));
    connect(m_phoneDialButton, &QPushButton::clicked, this, &TakeoverHarvestDetialView::dialTelephoneClick);
    m_nameLabel = createLabel(QString(), 15, m_memberRow);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_honorImageView = takeoverHarvestDetialViewImageView(m_memberRow, QStringLiteral("home_honor_words.png"));
    m_signatureLabel = createLabel(QString(), 12, m_memberRow);
    m_signatureLabel->setObjectName(QStringLiteral("signatureLabel"));
    setTextColor(m_signatureLabel, kSignature);
    m_splitLineImageView = takeoverHarvestDetialViewImageView(m_memberRow, QStringLiteral("account_ico_fullline.png"));
    m_splitLineImageView->setObjectName(QStringLiteral("splitLineImageView"));

    m_accountsView = new QWidget(m_boxView);
    setBackgroundColor(m_accountsView, Qt::white);
    // Arguments are the caption's left edge, the gap above and the right inset; lines are laid out
    // top to bottom in the order they are added here.
    m_alipayAccount = addAccountLine(QStringLiteral("支付宝："), 9, 0, 81);
    m_alipayAccount->setObjectName(QStringLiteral("alipayAccount"));
    m_alipayCopyButton = makeCopyButton();
    m_alipayCopyButton->setObjectName(QStringLiteral("alipayCopyButton"));
    connect(m_alipayCopyButton, &QPushButton::clicked, this, &TakeoverHarvestDetialView::copyAlipayNumberClick);
    // The copy button belongs to the line just added; layout puts it after that line's value.
    m_lines.last().button = m_alipayCopyButton;
    m_bankAddress = addAccountLine(QStringLiteral("支行："), 9, 9, 10);
    m_bankAddress->setObjectName(QStringLiteral("bankAddress"));
    m_theBankNameLabel = addAccountLine(QStringLiteral("开户银行："), 9, 7, 0);
    m_theBankNameLabel->setObjectName(QStringLiteral("theBankNameLabel"));
    m_bankNumber = addAccountLine(QStringLiteral("卡号："), 8, 7, 59);
    m_bankNumber->setObjectName(QStringLiteral("bankNumber"));
    m_bankCopyButton = makeCopyButton();
    m_bankCopyButton->setObjectName(QStringLiteral("bankCopyButton"));
    connect(m_bankCopyButton, &QPushButton::clicked, this, &TakeoverHarvestDetialView::copyBankNumberClick);
    m_lines.last().button = m_bankCopyButton;
    m_parentName = addAccountLine(QStringLiteral("家长信息："), 9, 7, 0);
    m_parentName->setObjectName(QStringLiteral("parentName"));
    // No right inset, so the parent phone's width is never clamped.
    m_parentPhone = addAccountLine(QStringLiteral("家长电话："), 9, 7, std::nullopt);
    m_parentPhone->setObjectName(QStringLiteral("parentPhone"));
    setTextColor(m_parentPhone, kLink);
    m_parentDialButton = makeDialButton(m_accountsView);
    m_parentDialButton->setObjectName(QStringLiteral("parentDialButton"));
    connect(m_parentDialButton, &QPushButton::clicked, this, &TakeoverHarvestDetialView::dialParentTelephoneClick);
    m_lines.last().button = m_parentDialButton;
    // This line's button is a dial button, aligned to the value's bottom instead of centred, and
    // its value label is 14 high.
    m_lines.last().dialButton = true;
    m_lines.last().valueHeight = 14;

    // Screen-wide at sizeHint's height before the first layout.
    resize(sizeHint());
    layoutBlock();
}

QSize TakeoverHarvestDetialView::sizeHint() const
{
    return QSize(Screen::mainScreen()->width(), kHeight);
}

QLabel *TakeoverHarvestDetialView::createLabel(const QString &text, int fontSize, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TakeoverDetailStyle::setTextColor(label, Qt::black);
    label->setText(text);
    return label;
}

QLabel *TakeoverHarvestDetialView::addAccountLine(const QString &caption, int left, int gapAbove,
                                                  std::optional<int> rightInset)
{
    AccountLine line;
    line.caption = createLabel(caption, 12, m_accountsView);
    line.value = createLabel(QString(), 12, m_accountsView);
    line.left = left;
    line.gapAbove = gapAbove;
    line.rightInset = rightInset;
    m_lines.append(line);
    return line.value;
}

QPushButton *TakeoverHarvestDetialView::makeCopyButton()
{
    auto *button = new QPushButton(m_accountsView);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QPixmap::fromImage(Images::named(QStringLiteral("account_ico_copy.png")))));
    button->setIconSize(kCopyButtonSize);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    return button;
}

QPushButton *TakeoverHarvestDetialView::makeDialButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("拨打电话"), parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(KXString::systemFontOfSize(12));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; color: %1; }")
                              .arg(TakeoverDetailStyle::kLink.name()));
    return button;
}

void TakeoverHarvestDetialView::showHarvestDetailValue(const OrderDivisionForTakingOverDetail &model)
{
    m_detailModel = model;
    // The image cache fills the head from the model's path, with the default image as fallback.
    ImageViewCache::imageCache(m_headerImageView, model.headImagePath, kDefaultHead);
    // A missing text shows as nothing inside the brackets.
    m_nameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(model.realName), KXString::isolated(model.loginCode)));
    m_userPhoneLabel->setText(KXString::formatToPhone(model.phoneNumber));
    // An empty signature shows a fixed placeholder text.
    m_signatureLabel->setText(model.personalSignature.isEmpty() ? QStringLiteral("未填写个性签名")
                                                                : model.personalSignature);
    m_alipayAccount->setText(model.alipay);
    m_bankAddress->setText(model.bankBranchName);
    m_theBankNameLabel->setText(model.bank);
    m_bankNumber->setText(KXString::formatToBankCard(model.cardNumber));
    m_parentName->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(model.recommemderName), KXString::isolated(model.recommemderLoginCode)));
    m_parentPhone->setText(KXString::formatToPhone(model.recommemderPhone));
    // The new texts have new widths, so everything is placed again.
    layoutBlock();
}

void TakeoverHarvestDetialView::setDelegate(TakeoverHarvestDetialViewDelegate *delegate)
{
    m_delegate = delegate;
    // A delegate that is not a QObject gives a null guard, and delegate() then returns null.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

TakeoverHarvestDetialViewDelegate *TakeoverHarvestDetialView::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

// Reads one text field of the stored model through a member pointer; before any
// showHarvestDetailValue it yields an empty string.
QString TakeoverHarvestDetialView::storedValue(QString OrderDivisionForTakingOverDetail::*field) const
{
    return m_detailModel ? (*m_detailModel).*field : QString();
}

void TakeoverHarvestDetialView::dialTelephoneClick()
{
    // Sends the stored number, not the formatted text in the label.
    if (TakeoverHarvestDetialViewDelegate *target = delegate())
        target->dialTelephone(storedValue(&OrderDivisionForTakingOverDetail::phoneNumber));
}

void TakeoverHarvestDetialView::dialParentTelephoneClick()
{
    if (TakeoverHarvestDetialViewDelegate *target = delegate())
        target->dialParentTelephone(storedValue(&OrderDivisionForTakingOverDetail::recommemderPhone));
}

void TakeoverHarvestDetialView::copyAlipayNumberClick()
{
    if (TakeoverHarvestDetialViewDelegate *target = delegate())
        target->copyAlipayNumber(storedValue(&OrderDivisionForTakingOverDetail::alipay));
}

void TakeoverHarvestDetialView::copyBankNumberClick()
{
    if (TakeoverHarvestDetialViewDelegate *target = delegate())
        target->copyBankNumber(storedValue(&OrderDivisionForTakingOverDetail::cardNumber));
}

void TakeoverHarvestDetialView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBlock();
}

void TakeoverHarvestDetialView::layoutBlock()
{
    m_titleLabel->setGeometry(kTitleLeft, kTitleTop, takeoverHarvestDetialViewTextWidth(m_titleLabel), kTitleHeight);
    // The box's side borders lie just outside the screen.
    const int boxWidth = width() + 2;
    // The box starts at x -1 and is two wider than the view, so its hairline sides fall
    // off-screen.
    m_boxView->setGeometry(-1, TakeoverDetailStyle::kBoxTop, boxWidth, kMemberRowHeight + kAccountsHeight);

    // Member row: the name over the phone, both beside the head image; the signature under them.
    m_memberRow->setGeometry(0, 0, boxWidth, kMemberRowHeight);
    // (61 - 40) / 2 = 10, so the head is centred vertically in the row.
    const int headTop = (kMemberRowHeight - kTakeoverHarvestDetialViewHeadSize) / 2;
    m_headerImageView->setGeometry(kHeadLeft, headTop, kTakeoverHarvestDetialViewHeadSize, kTakeoverHarvestDetialViewHeadSize);
    const int textLeft = kHeadLeft + kTakeoverHarvestDetialViewHeadSize + 10;
    // 10 + 20 - 7 = 23; the 14-high phone line is centred on the head's middle at 30.
    const int phoneTop = headTop + kTakeoverHarvestDetialViewHeadSize / 2 - 7;
    m_userPhoneLabel->setGeometry(textLeft, phoneTop, takeoverHarvestDetialViewTextWidth(m_userPhoneLabel), 14);
    const int phoneBottom = phoneTop + 14;
    // The dial button sits right after the phone text, its bottom 2 below the phone's bottom: top
    // 37 + 2 - 14 = 25.
    m_phoneDialButton->setGeometry(textLeft + m_userPhoneLabel->width(), phoneBottom + 2 - kDialButtonSize.height(),
                                   kDialButtonSize.width(), kDialButtonSize.height());
    // The name stops 10 short of the box's right edge; with a 377-wide box and textLeft 58 it is
    // at most 309 wide.
    const int nameWidth = qMax(0, qMin(takeoverHarvestDetialViewTextWidth(m_nameLabel), boxWidth - 10 - textLeft));
    // 23 - 1 - 16 = 6: the name sits directly above the phone with a one-point gap.
    m_nameLabel->setGeometry(textLeft, phoneTop - 1 - 16, nameWidth, 16);
    const int iconLeft = kHeadLeft + kTakeoverHarvestDetialViewHeadSize + 11;
    const int iconTop = phoneBottom + 5;
    m_honorImageView->setGeometry(iconLeft, iconTop, 8, 8);
    const int signatureLeft = iconLeft + 8 + 3;
    // The signature's top is 41, close to the icon's middle, and it runs to 9 short of the box's
    // right edge.
    m_signatureLabel->setGeometry(signatureLeft, iconTop + 4 - 5, qMax(0, boxWidth - 9 - signatureLeft), 11);
    // One-point rule along the member row's bottom edge.
    m_splitLineImageView->setGeometry(0, kMemberRowHeight - 1, boxWidth, 1);

    // Accounts: caption lines, each value after its caption, a button after some values.
    m_accountsView->setGeometry(0, kMemberRowHeight, boxWidth, kAccountsHeight);
    // The lines begin 10 from the accounts area's top and each advances by its gap plus the
    // caption height: 10, 31, 50, 69, 88 and 107, the last ending at 119 of 129.
    int top = 10;
    for (const AccountLine &line : std::as_const(m_lines)) {
        top += line.gapAbove;
        const int captionWidth = takeoverHarvestDetialViewTextWidth(line.caption);
        line.caption->setGeometry(line.left, top, captionWidth, kCaptionHeight);
        const int valueLeft = line.left + captionWidth;
        int valueWidth = takeoverHarvestDetialViewTextWidth(line.value);
        // The value is cut to end rightInset from the box's right edge; with a 377-wide box, left
        // 9 and a 48-wide caption, the limit is 377 - 81 - 57 = 239.
        if (line.rightInset)
            valueWidth = qMax(0, qMin(valueWidth, boxWidth - *line.rightInset - valueLeft));
        // Centres the value on the caption line; a 14-high value starts at top + 6 - 7, one above
        // the caption.
        const int valueTop = top + kCaptionHeight / 2 - line.valueHeight / 2;
        line.value->setGeometry(valueLeft, valueTop, valueWidth, line.valueHeight);
        if (line.button) {
            if (line.dialButton) {
                // As in the member row, the dial button's bottom sits 2 below the value's bottom.
                line.button->setGeometry(valueLeft + valueWidth, valueTop + line.valueHeight + 2 - kDialButtonSize.height(),
                                         kDialButtonSize.width(), kDialButtonSize.height());
            } else {
                // The copy button starts 5 after the value and is centred on the caption: top + 6
                // - 8.
                line.button->setGeometry(valueLeft + valueWidth + 5, top + kCaptionHeight / 2 - kCopyButtonSize.height() / 2,
                                         kCopyButtonSize.width(), kCopyButtonSize.height());
            }
        }
        top += kCaptionHeight;
    }
}
