/*
 * Builds and lays out a record card cell. The constructor creates the views once,
 * showContentValueWithModel fills them for each record, and layoutViews places them. Both filling
 * and every resize call layoutViews, because label widths follow their text. The card is stacked
 * from fixed offsets: the pill, the band, then a white card holding the member row and, below it,
 * five caption and value lines. The call button hands the stored record's phone number to the
 * weakly held delegate, and subclasses differ only through the prefix and colours given to the
 * protected constructor.
 */
#include "FinanceDetailRecordCell.h"

#include "FinanceRecordTime.h"
#include "LedgerStyle.h"
#include "RoundedLabel.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QPushButton>

namespace {
constexpr int kPillTop = 8;
constexpr int kPillHeight = 15;
// The band starts 8 points under the 15-point pill, at 31, and the card starts right under the
// 4-point band, at 35.
constexpr int kBandTop = kPillTop + kPillHeight + 8;
constexpr int kBandHeight = 4;
constexpr int kCardTop = kBandTop + kBandHeight;
constexpr int kMemberRowHeight = 61;
constexpr int kHeadSize = 40;
constexpr int kHeadLeft = 8;
// Name and phone text start 10 points right of the 40-point head image, at 58.
constexpr int kTextLeft = kHeadLeft + kHeadSize + 10;
constexpr int kAmountMaxWidth = 80;
constexpr int kCallButtonWidth = 66;
constexpr int kLineHeight = 12;
constexpr int kCaptionLeft = 8;

// The five lines of the order area: the caption, its gap to the line above (the first:
// to the area's top) and the value's right margin (-1: none).
struct OrderLine
{
    const char16_t *caption;
    int gapAbove;
    int rightMargin;
};
// Read by the same index as the value labels, so this table and the names list in
// initialOrderInformationView must keep the same five entries in the same order.
constexpr OrderLine kOrderLines[] = {
    {u"订单编号：", 10, -1}, {u"支付宝：", 7, 37}, {u"开户银行：", 7, 10}, {u"支行：", 9, 10}, {u"卡号：", 7, 15},
};

// Shown before any record is filled, and handed to the image cache as its default image for each
// record.
QImage defaultHeadImage()
{
    return Images::named(QStringLiteral("ico_login_default.png"));
}
} // namespace

FinanceDetailRecordCell::FinanceDetailRecordCell(const QString &reuseIdentifier, QString amountPrefix,
                                                 QColor amountColor, QColor bandColor, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_amountPrefix(std::move(amountPrefix))
    , m_amountColor(amountColor)
    , m_bandColor(bandColor)
{
    setBackgroundColor(LedgerStyle::kPageBackground);
    initialViews();
}

QLabel *FinanceDetailRecordCell::createLabel(const QString &text, const QColor &color, int fontSize)
{
    return LedgerStyle::createLabel(text, color, fontSize);
}

QLabel *FinanceDetailRecordCell::orderTimeLabel() const
{
    return m_orderTimeLabel;
}

QLabel *FinanceDetailRecordCell::headerImageView() const
{
    return m_headerImageView;
}

void FinanceDetailRecordCell::initialViews()
{
    m_orderTimeLabel = new RoundedLabel(contentView());
    m_orderTimeLabel->setObjectName(QStringLiteral("orderTimeLabel"));
    m_orderTimeLabel->setFont(KXString::systemFontOfSize(14));
    m_orderTimeLabel->setAlignment(Qt::AlignCenter);
    LedgerStyle::setTextColor(m_orderTimeLabel, Qt::white);
    m_orderTimeLabel->setFillColor(LedgerStyle::kPillGrey);
    m_orderTimeLabel->setCornerRadius(7);

    m_bandView = LedgerStyle::createColorView(m_bandColor, contentView());
    m_bandView->setObjectName(QStringLiteral("bandView"));
    m_cardView = LedgerStyle::createColorView(Qt::white, contentView());
    m_cardView->setObjectName(QStringLiteral("cardView"));
    // The member row and the order area are created inside the card, so the card must exist before
    // these two calls.
    initialPayPartyInformatioView();
    initialOrderInformationView();
    m_bottomLine = LedgerStyle::createColorView(LedgerStyle::kRecordBottomLine, contentView());
    m_bottomLine->setObjectName(QStringLiteral("bottomLine"));
    layoutViews();
}

void FinanceDetailRecordCell::initialPayPartyInformatioView()
{
    m_memberView = LedgerStyle::createColorView(Qt::white, m_cardView);
    m_memberView->setObjectName(QStringLiteral("memberView"));

    m_headerImageView = new RoundedLabel(m_memberView);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    // Half the 40-point head size turns the square image into a circle.
    m_headerImageView->setCornerRadius(kHeadSize / 2.0);
    m_headerImageView->setPixmap(QPixmap::fromImage(defaultHeadImage()));

    m_nameLabel = createLabel(QString(), Qt::black, 15);
    m_nameLabel->setParent(m_memberView);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_userPhoneLabel = createLabel(QString(), LedgerStyle::kPhoneGrey, 14);
    m_userPhoneLabel->setParent(m_memberView);
    m_userPhoneLabel->setObjectName(QStringLiteral("userPhoneLabel"));

    m_callButton = new QPushButton(QStringLiteral("拨打电话"), m_memberView);
    m_callButton->setObjectName(QStringLiteral("callButton"));
    m_callButton->setFlat(true);
    m_callButton->setFocusPolicy(Qt::NoFocus);
    m_callButton->setFont(KXString::systemFontOfSize(13));
    m_callButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(104, 104, 104); background: transparent;"
                                               " border: none; padding: 0px; }"));
    // A tap goes through this cell's slot, which forwards it to the delegate only while one is
    // set.
    connect(m_callButton, &QPushButton::clicked, this, &FinanceDetailRecordCell::dialTelephoneOnClick);

    m_moneyLabel = createLabel(QString(), m_amountColor, 16);
    m_moneyLabel->setParent(m_memberView);
    m_moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    QFont bold = m_moneyLabel->font();
    bold.setBold(true);
    m_moneyLabel->setFont(bold);
    // Right alignment makes the amount end at the same edge whatever its length, inside the fixed
    // 80-point box layoutViews gives it.
    m_moneyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_splitLine1ImageView = new Label(m_memberView);
    m_splitLine1ImageView->setObjectName(QStringLiteral("splitLine1ImageView"));
    m_splitLine1ImageView->setScaledContents(true);
    m_splitLine1ImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("account_ico_fullline.png"))));
}

void FinanceDetailRecordCell::initialOrderInformationView()
{
    m_orderView = LedgerStyle::createColorView(Qt::white, m_cardView);
    m_orderView->setObjectName(QStringLiteral("orderView"));
    const QStringList names = {QStringLiteral("orderNumber"), QStringLiteral("alipayAccount"),
                               QStringLiteral("theBankNameLabel"), QStringLiteral("bankAddress"),
                               QStringLiteral("bankNumber")};
    // Captions and values are appended in pairs, so m_captions and m_values stay the same length
    // and index i in both names the same line.
    for (qsizetype i = 0; i < names.size(); ++i) {
        QLabel *caption = createLabel(QString::fromUtf16(kOrderLines[i].caption), Qt::black, 12);
        caption->setParent(m_orderView);
        m_captions.append(caption);
        QLabel *value = createLabel(QString(), Qt::black, 12);
        value->setParent(m_orderView);
        value->setObjectName(names.at(i));
        m_values.append(value);
    }
    // Named pointers into m_values serve the accessors and the filling code, while layoutViews
    // walks only the lists.
    m_orderNumber = m_values.at(0);
    m_alipayAccount = m_values.at(1);
    m_theBankNameLabel = m_values.at(2);
    m_bankAddress = m_values.at(3);
    m_bankNumber = m_values.at(4);
}

QString FinanceDetailRecordCell::nameText(const OrderDivisionList &model)
{
    // Without a login code, a null name gives an empty text and any other name goes through
    // KXString::oneLine; with a login code, both parts go through KXString::isolated inside
    // "name(code)".
    if (model.loginCode.isEmpty())
        return model.realName.isNull() ? QStringLiteral("") : KXString::oneLine(model.realName);
    return QStringLiteral("%1(%2)").arg(KXString::isolated(model.realName), KXString::isolated(model.loginCode));
}

void FinanceDetailRecordCell::showContentValueWithModel(const OrderDivisionList &model)
{
    m_orderDetailModel = model;
    // The spaces on both sides widen the size hint that layoutViews uses as the pill's width, so
    // the text keeps clear of the rounded ends.
    m_orderTimeLabel->setText(QStringLiteral(" %1 ").arg(FinanceRecordTime::relativeText(model.finishDatetime)));
    ImageViewCache::imageCache(m_headerImageView, model.headImagePath, defaultHeadImage());
    m_nameLabel->setText(nameText(model));
    m_userPhoneLabel->setText(KXString::formatToPhone(model.phoneNumber));
    // The amount is rounded to a whole number after the subclass's prefix; for example, a prefix
    // of "+" with 12.6 gives "+13".
    m_moneyLabel->setText(m_amountPrefix + kx_formatFixed(model.theCount, 0));
    m_orderNumber->setText(model.flowNumber);
    m_alipayAccount->setText(model.alipay);
    m_theBankNameLabel->setText(model.bank);
    m_bankAddress->setText(model.bankBranchName);
    m_bankNumber->setText(KXString::formatToBankCard(model.cardNumber));
    // The texts just set change the size hints the layout reads, so placement is redone here and
    // not only on resize.
    layoutViews();
}

void FinanceDetailRecordCell::dialTelephoneOnClick()
{
    // The delegate is held weakly, so a screen that no longer exists yields null and the tap does
    // nothing.
    if (FinanceDetailRecordProtocol *delegate = m_delegate.get())
        delegate->dialTelephone(m_orderDetailModel.phoneNumber);
}

void FinanceDetailRecordCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void FinanceDetailRecordCell::layoutViews()
{
    const int width = contentView()->width();
    const int height = contentView()->height();

    const int pillWidth = m_orderTimeLabel->sizeHint().width();
    // The pill is as wide as its text and centred horizontally.
    m_orderTimeLabel->setGeometry((width - pillWidth) / 2, kPillTop, pillWidth, kPillHeight);
    m_bandView->setGeometry(0, kBandTop, width, kBandHeight);
    // The card fills the rest of the cell; the 206-point row leaves 171 points, and a cell shorter
    // than 35 gets a zero-height card instead of a negative one.
    m_cardView->setGeometry(0, kCardTop, width, qMax(0, height - kCardTop));

    // The member row.
    m_memberView->setGeometry(0, 0, width, kMemberRowHeight);
    // The head, name, phone and amount are placed around the 61-point row's middle, 30.5, so their
    // tops round to 11, 13, 35 and 23.
    const double headCentre = kMemberRowHeight / 2.0;
    m_headerImageView->setGeometry(kHeadLeft, qRound(headCentre - kHeadSize / 2.0), kHeadSize, kHeadSize);
    // The name is as wide as its text but stops before the amount box; at a width of 375 the cap
    // is 375 - 80 - 58 = 237.
    const int nameWidth = qMax(0, qMin(m_nameLabel->sizeHint().width(), width - kAmountMaxWidth - kTextLeft));
    m_nameLabel->setGeometry(kTextLeft, qRound(headCentre - 9 - 8.5), nameWidth, 17);
    const int phoneTop = qRound(headCentre + 11 - 7);
    // An empty phone text takes no width, so the call button moves to the text start instead of
    // leaving a gap.
    const int phoneWidth = m_userPhoneLabel->text().isEmpty() ? 0 : m_userPhoneLabel->sizeHint().width();
    m_userPhoneLabel->setGeometry(kTextLeft, phoneTop, phoneWidth, 14);
    m_callButton->setGeometry(kTextLeft + phoneWidth + 2, phoneTop, kCallButtonWidth, 14);
    // The amount box ends 9 points from the right edge.
    m_moneyLabel->setGeometry(width - 9 - kAmountMaxWidth, qRound(headCentre - 7.5), kAmountMaxWidth, 15);
    m_splitLine1ImageView->setGeometry(0, kMemberRowHeight - 1, width, 1);

    // The order area: five caption lines, each value on its caption's right.
    int top = 0;
    int bottom = 0;
    // Each line starts gapAbove under the previous line's bottom; with gaps of 10, 7, 7, 9 and 7
    // and 12-point lines, the tops are 10, 29, 48, 69 and 88, and the area ends at 100.
    for (qsizetype i = 0; i < m_captions.size(); ++i) {
        top = bottom + kOrderLines[i].gapAbove;
        QLabel *caption = m_captions.at(i);
        const int captionWidth = caption->sizeHint().width();
        caption->setGeometry(kCaptionLeft, top, captionWidth, kLineHeight);
        QLabel *value = m_values.at(i);
        const int left = kCaptionLeft + captionWidth;
        // A negative margin lets the value run to the card's right edge; otherwise the value is
        // cut at width minus the margin, and never below zero width.
        const int limit = kOrderLines[i].rightMargin < 0 ? width : width - kOrderLines[i].rightMargin;
        value->setGeometry(left, top, qMax(0, qMin(value->sizeHint().width(), limit - left)), kLineHeight);
        bottom = top + kLineHeight;
    }
    // The order area sits under the member row and is exactly as tall as its last line's bottom.
    m_orderView->setGeometry(0, kMemberRowHeight, width, bottom);

    // The separator hugs the cell's bottom edge and is raised so the white card, which reaches the
    // same edge, never covers it.
    m_bottomLine->setGeometry(0, qMax(0, height - 1), width, 1);
    m_bottomLine->raise();
}
