/*
 * Builds and lays out one free-market row: a card holding the member band (head, name, phone, call
 * button), a rule line, the amount, the time left and the takeover button.
 * showContentValueWithModel stores the order, fills the texts, converts its timeout into
 * m_theEndTimeInterval, lays the card out and draws the countdown once. After that, each posted
 * FREEMARKET_TIME_CELL notification redraws the countdown from the same stored value. Both buttons
 * forward to the delegate only when a delegate and an order are present. Layout runs on every
 * resize and after each fill, and placeRestTime runs again whenever the countdown text changes.
 */
#include "FreeMarketCell.h"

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
// Must equal the name the list screen posts each second, or the countdown never changes.
const QString kTick = QStringLiteral("FREEMARKET_TIME_CELL");
const QString kHeadPlaceholder = QStringLiteral("ico_login_default");
constexpr int kHeadSize = 40;
// Gap above the card: in a 145-point row the card is 145 - 10 - 0.5 = 134.5 points high.
constexpr double kCardTop = 10;
constexpr double kCardBottomMargin = 0.5;
} // namespace

using namespace MarketStyle;

FreeMarketCell::FreeMarketCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    setBackgroundColor(kPageBackground);
    initialViews();
    registerNotificationCenter();
}

FreeMarketCell::~FreeMarketCell()
{
    // Undoes registerNotificationCenter; the registered callback captures this.
    removeNotificationCenter();
}

void FreeMarketCell::initialViews()
{
    // On the cell itself, so the card can reach one point past its left edge.
    m_backView = new MarketCardView(this);
    m_backView->setObjectName(QStringLiteral("backView"));
    m_topBand = new QWidget(m_backView);
    _headerImageView = new Label(m_topBand);
    _headerImageView->setObjectName(QStringLiteral("_headerImageView"));
    _headerImageView->setScaledContents(true);
    _headerImageView->setPixmap(QPixmap::fromImage(Images::named(kHeadPlaceholder)));
    _headerImageView->resize(kHeadSize, kHeadSize);
    // Clipping to an ellipse inside the 40-point square makes the head round.
    _headerImageView->setMask(QRegion(0, 0, kHeadSize, kHeadSize, QRegion::Ellipse));
    _nameLabel = createLabel(QStringLiteral("姓名(登录号)"), 0, Qt::black, 15, m_topBand);
    _nameLabel->setObjectName(QStringLiteral("_nameLabel"));
    _phoneLabel = createLabel(QStringLiteral("138-0000-0000"), 0, kCaption, 14, m_topBand);
    _phoneLabel->setObjectName(QStringLiteral("_phoneLabel"));
    m_dialButton = createButton(QStringLiteral("拨打电话"), kCaption, 13, m_topBand);
    m_dialButton->setObjectName(QStringLiteral("dialButton"));
    connect(m_dialButton, &QPushButton::clicked, this, &FreeMarketCell::dialTelephoneClick);

    m_line = createPlainView(kCardBorder, m_backView);
    m_amountCaption = createLabel(QStringLiteral("分享数额"), 1, kCaption, 12, m_backView);
    _payAcountLabel = createLabel(QStringLiteral("0"), 1, kAccent, 20, m_backView);
    _payAcountLabel->setFont(boldSystemFont(20));
    _payAcountLabel->setObjectName(QStringLiteral("_payAcountLabel"));
    m_timeCaption = createLabel(QStringLiteral("剩余时间"), 1, kCaption, 12, m_backView);
    _restTimeLabel = createLabel(QStringLiteral("00:00:00"), 1, kAccent, 20, m_backView);
    _restTimeLabel->setFont(boldSystemFont(20));
    _restTimeLabel->setObjectName(QStringLiteral("_restTimeLabel"));
    m_takeoverButton = createFilledButton(QStringLiteral("接管"), Qt::white, kBlue, 4, 13, m_backView);
    m_takeoverButton->setObjectName(QStringLiteral("takeoverButton"));
    connect(m_takeoverButton, &QPushButton::clicked, this, &FreeMarketCell::takeoverDidOnlick);
}

void FreeMarketCell::registerNotificationCenter()
{
    // The callback captures this; only the removal in the destructor keeps it from outliving the
    // cell.
    NotificationCenter::defaultCenter().addObserver(this, kTick, [this](const Notification &) { notificationCutDwonEvent(); });
}

void FreeMarketCell::removeNotificationCenter()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void FreeMarketCell::notificationCutDwonEvent()
{
    // Each tick passes the same stored end time; the text changes only through what countdownText
    // makes of it.
    updateCountdownValue(m_theEndTimeInterval);
}

void FreeMarketCell::updateCountdownValue(double endTimeInterval)
{
    _restTimeLabel->setText(OrderTime::countdownText(endTimeInterval));
    // The new text can have a different width, so the label is placed again around the centre.
    placeRestTime();
}

void FreeMarketCell::showContentValueWithModel(const std::shared_ptr<OrderDivisionList> &order)
{
    // A null order keeps the previous texts and model, so the buttons still act on the earlier
    // order.
    if (!order)
        return;
    _orderModel = order;
    ImageViewCache::imageCache(_headerImageView, order->headImagePath, kHeadPlaceholder);
    _nameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(order->realName), KXString::isolated(order->loginCode)));
    _phoneLabel->setText(KXString::formatToPhone(order->phoneNumber));
    _payAcountLabel->setText(kx_formatFixed(order->theCount, 0));
    m_theEndTimeInterval = OrderTime::secondsFromMillisecondText(order->timeoutDatetime);
    // Layout runs before the countdown text is set, which is why updateCountdownValue places the
    // time label once more.
    layoutCard();
    updateCountdownValue(m_theEndTimeInterval);
}

void FreeMarketCell::dialTelephoneClick()
{
    // Nothing happens before an order has been shown or while no delegate is set.
    if (FreeMarketCellDelegate *target = delegate(); target && _orderModel)
        target->dialTelephone(_orderModel->phoneNumber);
}

void FreeMarketCell::takeoverDidOnlick()
{
    if (FreeMarketCellDelegate *target = delegate(); target && _orderModel)
        target->takeoverOrderWithOrderModel(_orderModel);
}

void FreeMarketCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutCard();
}

void FreeMarketCell::layoutCard()
{
    const double screenWidth = Screen::mainScreen()->width();
    // The card starts one point left of the cell and is one point wider than the screen, so its
    // left border falls outside the row; its height never goes below zero.
    m_backView->setGeometry(pixelRect(QRectF(-1, kCardTop, screenWidth + 1, qMax(0.0, height() - kCardTop - kCardBottomMargin))));
    const double cardWidth = m_backView->width();
    m_topBand->setGeometry(0, 0, int(cardWidth), kBandHeight);

    // The head is centred vertically in the band, 8 points from the card's left edge.
    const QRectF head(8, (kBandHeight - kHeadSize) / 2.0, kHeadSize, kHeadSize);
    _headerImageView->setGeometry(pixelRect(head));
    const double textLeft = head.right() + 10;
    // The name is centred 9 points above the head's centre and the phone 11 points below it; the
    // name takes the card width left after textLeft, less 10.
    _nameLabel->setGeometry(
        pixelRect(QRectF(textLeft, head.center().y() - 9 - 15 / 2.0, qMax(0.0, cardWidth - 10 - textLeft), 15)));
    const QRectF phone(textLeft, head.center().y() + 11 - 14 / 2.0, 108, 14);
    _phoneLabel->setGeometry(pixelRect(phone));
    // The call button's bottom is level with the phone's bottom, 2 points to its right.
    m_dialButton->setGeometry(pixelRect(QRectF(phone.right() + 2, phone.bottom() - 14, 68, 14)));

    m_line->setGeometry(pixelRect(QRectF(0, kBandHeight, cardWidth, kLineHeight)));
    const double lineBottom = kBandHeight + kLineHeight;
    const double captionTop = lineBottom + 46;
    const QRectF amountCaption(22, captionTop, textWidth(m_amountCaption), 12);
    m_amountCaption->setGeometry(pixelRect(amountCaption));
    // The amount is at most 90 points wide and centred over its caption.
    const double amountWidth = qMin(90, textWidth(_payAcountLabel));
    _payAcountLabel->setGeometry(
        pixelRect(QRectF(amountCaption.center().x() - amountWidth / 2, captionTop - 6 - 20, amountWidth, 20)));
    // The cell's horizontal centre in the card, which starts one point left of the cell.
    const double centre = width() / 2.0 + 1;
    const double timeCaptionWidth = textWidth(m_timeCaption);
    m_timeCaption->setGeometry(pixelRect(QRectF(centre - timeCaptionWidth / 2, captionTop, timeCaptionWidth, 12)));
    // 64 by 29, right-aligned 8 points inside the card and 23 points below the line.
    m_takeoverButton->setGeometry(pixelRect(QRectF(cardWidth - 8 - 64, lineBottom + 23, 64, 29)));
    placeRestTime();
}

void FreeMarketCell::placeRestTime()
{
    const double centre = width() / 2.0 + 1;
    // The amount's top: the caption row 46 below the line, less the 6-point gap and the 20-point
    // label height.
    const double top = kBandHeight + kLineHeight + 46 - 6 - 20;
    const double amountRight = _payAcountLabel->geometry().right() + 1;
    // countdownWidth gets the centre together with the room between the amount's right edge and
    // the button's left edge.
    const double restWidth = countdownWidth(_restTimeLabel, centre, amountRight, m_takeoverButton->x());
    _restTimeLabel->setGeometry(pixelRect(QRectF(centre - restWidth / 2, top, restWidth, 20)));
}
