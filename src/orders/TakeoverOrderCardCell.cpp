/*
 * Builds the card shared by both takeover rows: a top band with the member's round head, name,
 * phone, dial button and signature, then a separator, with the amount and the countdown below it.
 * showContentValueWithModel fills the texts from an order, stores its end time in seconds, lays
 * the card out and draws the countdown. Each post of the tick notification redraws the countdown
 * from that stored end time. layoutCard runs on resize and on a bottom-margin change; it calls the
 * subclass's layoutRightControls, and the countdown is sized against the subclass's
 * rightControlsLeft. The observer is added in the constructor and removed in the destructor.
 */
#include "TakeoverOrderCardCell.h"

#include "MarketCardView.h"
#include "MarketStyle.h"
#include "OrderTime.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>

namespace {
// Notification name the cell observes; every post of it redraws the countdown.
const QString kTakeoverOrderCardCellTick = QStringLiteral("NOTIFICATION_TIME_CELL");
const QString kTakeoverOrderCardCellHeadPlaceholder = QStringLiteral("ico_login_default");
// Side of the square head in points, used for its size, its circular mask and its vertical
// centring in the band.
constexpr int kTakeoverOrderCardCellHeadSize = 40;
} // namespace

using namespace MarketStyle;

TakeoverOrderCardCell::TakeoverOrderCardCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    setBackgroundColor(kPageBackground);
    initialViews();
    // Registered after initialViews, because the handler writes into _restTimeLabel.
    registerNotificationCenter();
}

TakeoverOrderCardCell::~TakeoverOrderCardCell()
{
    // Drops the observer added in the constructor, whose lambda captures this, so later ticks no
    // longer reach this cell.
    removeNotificationCenter();
}

void TakeoverOrderCardCell::initialViews()
{
    // On the cell itself, so the card can reach one point past its left edge.
    _backView = new MarketCardView(this);
    _backView->setObjectName(QStringLiteral("_backView"));
    m_topBand = new QWidget(_backView);
    m_topBand->setObjectName(QStringLiteral("topBand"));
    _headerImageView = new Label(m_topBand);
    _headerImageView->setObjectName(QStringLiteral("_headerImageView"));
    _headerImageView->setScaledContents(true);
    _headerImageView->setPixmap(QPixmap::fromImage(Images::named(kTakeoverOrderCardCellHeadPlaceholder)));
    _headerImageView->resize(kTakeoverOrderCardCellHeadSize, kTakeoverOrderCardCellHeadSize);
    // An ellipse in the full 40 by 40 square clips the head to a circle.
    _headerImageView->setMask(QRegion(0, 0, kTakeoverOrderCardCellHeadSize, kTakeoverOrderCardCellHeadSize, QRegion::Ellipse));

    // Placeholder texts; showContentValueWithModel replaces them.
    _phoneLabel = createLabel(QStringLiteral("138-0000-0000"), 0, kBlue, 12, m_topBand);
    _phoneLabel->setObjectName(QStringLiteral("_phoneLabel"));
    m_dialButton = createButton(QStringLiteral("拨打电话"), kBlue, 12, m_topBand);
    m_dialButton->setObjectName(QStringLiteral("dialButton"));
    // Goes to the subclass's dialTelephoneClick, which every concrete cell must provide.
    connect(m_dialButton, &QPushButton::clicked, this, [this] { dialTelephoneClick(); });
    _nameLabel = createLabel(QStringLiteral("姓名(登录号)"), 0, Qt::black, 14, m_topBand);
    _nameLabel->setObjectName(QStringLiteral("_nameLabel"));
    m_signatureIcon = new Label(m_topBand);
    m_signatureIcon->setScaledContents(true);
    m_signatureIcon->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("home_honor_words.png"))));
    _signatureLabel = createLabel(QStringLiteral("个性签名"), 0, kSignature, 12, m_topBand);
    _signatureLabel->setObjectName(QStringLiteral("_signatureLabel"));

    // The separator and the lower labels are children of the card itself, not of the band.
    m_separator = createPlainView(kCardBorder, _backView);
    m_amountCaption = createLabel(QStringLiteral("分享数额"), 1, kCaption, 12, _backView);
    _payAcountLabel = createLabel(QStringLiteral("0"), 1, kAccent, 20, _backView);
    _payAcountLabel->setFont(boldSystemFont(20));
    _payAcountLabel->setObjectName(QStringLiteral("_payAcountLabel"));
    m_timeCaption = createLabel(QStringLiteral("剩余时间"), 1, kCaption, 12, _backView);
    _restTimeLabel = createLabel(QStringLiteral("00:00:00"), 1, kAccent, 20, _backView);
    _restTimeLabel->setFont(boldSystemFont(20));
    _restTimeLabel->setObjectName(QStringLiteral("_restTimeLabel"));
}

void TakeoverOrderCardCell::registerNotificationCenter()
{
    NotificationCenter::defaultCenter().addObserver(this, kTakeoverOrderCardCellTick, [this](const Notification &) { notificationCutDwonEvent(); });
}

void TakeoverOrderCardCell::removeNotificationCenter()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void TakeoverOrderCardCell::notificationCutDwonEvent()
{
    // Uses the stored end time, so between loads it counts toward whatever
    // showContentValueWithModel or setTheEndTimeInterval last set.
    updateCountdownValue(m_theEndTimeInterval);
}

void TakeoverOrderCardCell::updateCountdownValue(double endTimeInterval)
{
    _restTimeLabel->setText(OrderTime::countdownText(endTimeInterval));
    // The countdown's width follows its text, so it is placed again after each change.
    placeRestTime();
}

void TakeoverOrderCardCell::showContentValueWithModel(const std::shared_ptr<OrderDivisionList> &order)
{
    // A null order changes nothing; the previous order stays in _orderModel.
    if (!order)
        return;
    _orderModel = order;
    ImageViewCache::imageCache(_headerImageView, order->headImagePath, kTakeoverOrderCardCellHeadPlaceholder);
    _nameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(order->realName), KXString::isolated(order->loginCode)));
    _phoneLabel->setText(KXString::formatToPhone(order->phoneNumber));
    _payAcountLabel->setText(kx_formatFixed(order->theCount, 0));
    _signatureLabel->setText(order->personalSignature.isEmpty() ? QStringLiteral("未填写个性签名") : order->personalSignature);
    // Runs before layoutCard, so the subclass's texts are already set when its controls are
    // placed.
    showExtraContent(*order);
    // The order's time-out text is taken as milliseconds and kept in seconds for the ticks.
    m_theEndTimeInterval = OrderTime::secondsFromMillisecondText(order->timeoutDatetime);
    layoutCard();
    // After layoutCard, because placeRestTime reads the amount label's geometry and the subclass's
    // rightControlsLeft, which layoutCard sets up.
    updateCountdownValue(m_theEndTimeInterval);
}

void TakeoverOrderCardCell::setCardBottomMargin(double margin)
{
    m_cardBottomMargin = margin;
    layoutCard();
}

void TakeoverOrderCardCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutCard();
}

void TakeoverOrderCardCell::layoutCard()
{
    const double screenWidth = Screen::mainScreen()->width();
    // Clamped at zero; a cell 100 high with the default margin of 10.5 gives a card 89.5 high.
    const double cardHeight = qMax(0.0, height() - m_cardBottomMargin);
    // The width comes from the screen, not the cell, plus the one point hidden past the left edge.
    _backView->setGeometry(pixelRect(QRectF(-1, 0, screenWidth + 1, cardHeight)));
    const double cardWidth = _backView->width();
    m_topBand->setGeometry(0, 0, int(cardWidth), kBandHeight);

    // Vertically centred in the band: y is (kBandHeight − 40) / 2.
    const QRectF head(8, (kBandHeight - kTakeoverOrderCardCellHeadSize) / 2.0, kTakeoverOrderCardCellHeadSize, kTakeoverOrderCardCellHeadSize);
    _headerImageView->setGeometry(pixelRect(head));
    // The head spans x 8 to 48, so the text column starts at 58.
    const double textLeft = head.right() + 10;
    const QRectF phone(textLeft, head.center().y() - 11 / 2.0, 92, 11);
    _phoneLabel->setGeometry(pixelRect(phone));
    // A 66 by 14 button right after the phone's 92 points (x 150), its bottom 2 below the phone's
    // bottom.
    m_dialButton->setGeometry(pixelRect(QRectF(phone.right(), phone.bottom() + 2 - 14, 66, 14)));
    // One point above the phone, running to 10 points short of the card's right edge; a negative
    // width is clamped to zero.
    _nameLabel->setGeometry(pixelRect(QRectF(textLeft, phone.top() - 1 - 16, qMax(0.0, cardWidth - 10 - textLeft), 16)));
    const QRectF icon(head.right() + 11, phone.bottom() + 5, 8, 8);
    m_signatureIcon->setGeometry(pixelRect(icon));
    // The icon spans x 59 to 67, so the signature starts at 70 and ends 9 short of the card's
    // right edge.
    const double signatureLeft = icon.right() + 3;
    _signatureLabel->setGeometry(
        pixelRect(QRectF(signatureLeft, icon.center().y() - 11 / 2.0, qMax(0.0, cardWidth - 9 - signatureLeft), 11)));

    m_separator->setGeometry(pixelRect(QRectF(0, kBandHeight, cardWidth, kLineHeight)));
    const double separatorBottom = kBandHeight + kLineHeight;
    const double captionTop = separatorBottom + 46;
    const QRectF amountCaption(22, captionTop, textWidth(m_amountCaption), 12);
    m_amountCaption->setGeometry(pixelRect(amountCaption));
    // The amount is at most 85 wide, centred over its caption, with its bottom 6 above the
    // caption.
    const double amountWidth = qMin(85, textWidth(_payAcountLabel));
    _payAcountLabel->setGeometry(
        pixelRect(QRectF(amountCaption.center().x() - amountWidth / 2, amountCaption.top() - 6 - 20, amountWidth, 20)));
    // The cell's horizontal centre in the card, which starts one point left of the cell.
    const double centre = width() / 2.0 + 1;
    const double timeCaptionWidth = textWidth(m_timeCaption);
    m_timeCaption->setGeometry(pixelRect(QRectF(centre - timeCaptionWidth / 2, captionTop, timeCaptionWidth, 12)));
    // The subclass lays out before placeRestTime, which asks it for rightControlsLeft.
    layoutRightControls(separatorBottom);
    placeRestTime();
}

void TakeoverOrderCardCell::placeRestTime()
{
    const double centre = width() / 2.0 + 1;
    // Same top as the amount: separator bottom plus 46, minus 6, minus 20.
    const double top = kBandHeight + kLineHeight + 46 - 6 - 20;
    // QRect::right() is the last pixel, so adding 1 gives the first x past the amount.
    const double amountRight = _payAcountLabel->geometry().right() + 1;
    const double restWidth = countdownWidth(_restTimeLabel, centre, amountRight, rightControlsLeft());
    _restTimeLabel->setGeometry(pixelRect(QRectF(centre - restWidth / 2, top, restWidth, 20)));
}
