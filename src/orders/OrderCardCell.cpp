/*
 * Builds the shared order card once in the constructor and positions every child by hand in
 * layoutCard. The constructor creates the card, the party block, the order block with its bottom
 * line, the action row and the state badge, in that order. Subclasses then add caption rows with
 * addOrderNumberRow, addReferrerRows, addOrderRow and addRowButton, and layoutCard walks these
 * rows in insertion order. fillCommon writes into the number and referrer rows, so those rows must
 * exist before it runs. The fills set texts plus m_submitImageWidth and m_actionRowHeight, and
 * geometry reflects them only after relayout or a resize.
 */
#include "OrderCardCell.h"

#include "AccountStyle.h"
#include "InteractiveButtonView.h"
#include "OrderDetailStyle.h"
#include "PHStateImageView.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>

namespace {

constexpr int kOrderCardCellHeadSize = 40;
// Badge size; layoutCard pins the badge 8 px from the cell's right edge and 5 px from its top.
constexpr int kBadgeWidth = 51;
constexpr int kOrderCardCellBadgeHeight = 24;

// The white card: only its top and bottom hairlines show, its sides lie outside the screen.
class CardView final : public QWidget
{
public:
    explicit CardView(QWidget *parent)
        : QWidget(parent)
    {
        AccountStyle::setBackgroundColor(this, Qt::white);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(OrderDetailStyle::kHairline, 0.5));
        // The 0.5-pixel pen is centred 0.25 px inside each edge, so the whole stroke stays within
        // the widget.
        painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

// The label stretches its picture to whatever geometry layoutCard gives it.
QLabel *imageView(QWidget *parent, const QString &name)
{
    auto *view = new Label(parent);
    view->setScaledContents(true);
    view->setPixmap(QPixmap::fromImage(Images::named(name)));
    return view;
}

int orderCardCellTextWidth(const QLabel *label)
{
    // An empty text measures 0 rather than the label's size hint, so an unset caption or value
    // takes no width and whatever follows it moves left.
    return label->text().isEmpty() ? 0 : label->sizeHint().width();
}

} // namespace

OrderCardLine::OrderCardLine(const QString &imageName, const QString &highlightedImageName, QWidget *parent)
    : QWidget(parent)
    , m_imageName(imageName)
    , m_highlightedImageName(highlightedImageName)
{
}

void OrderCardLine::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void OrderCardLine::paintEvent(QPaintEvent *)
{
    // The highlighted picture is used only when one was given; otherwise the line looks the same
    // in both states, as the order block's bottom line does.
    const QString name = m_highlighted && !m_highlightedImageName.isEmpty() ? m_highlightedImageName : m_imageName;
    const QImage image = Images::named(name);
    // Draws nothing when the picture is null.
    if (image.isNull())
        return;
    // The picture is scaled to the line's height, but at least 1 pixel, because scaling to height
    // 0 would give a null image to tile.
    QPainter painter(this);
    // The picture repeats along the line, so a dash pattern keeps its rhythm at any width.
    painter.drawTiledPixmap(rect(), QPixmap::fromImage(image.scaledToHeight(qMax(1, height()))));
}

OrderCardCell::OrderCardCell(bool payParty, const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
    , m_payParty(payParty)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(OrderDetailStyle::kPageBackground);
    // The card must exist before buildPartyBlock, which parents the party block to it.
    m_cardView = new CardView(this);
    m_cardView->setObjectName(QStringLiteral("cardView"));
    buildPartyBlock();
    m_orderBlock = new QWidget(m_cardView);
    AccountStyle::setBackgroundColor(m_orderBlock, Qt::white);
    // No highlighted picture is given, so setHighlighted does not change this line.
    m_splitLine2ImageView = new OrderCardLine(QStringLiteral("account_ico_dashline.png"), QString(), m_orderBlock);
    m_splitLine2ImageView->setObjectName(QStringLiteral("splitLine2ImageView"));

    m_buttonView = new InteractiveButtonView(payParty, m_cardView);
    m_buttonView->setObjectName(QStringLiteral("buttonView"));
    // Button row and badge start in state 1 until fillState sets the real display state.
    m_buttonView->setState(1);
    // The badge is a child of the cell rather than the card, so its geometry is in cell
    // coordinates.
    m_stateImageView = new PHStateImageView(1, this);
    m_stateImageView->setObjectName(QStringLiteral("stateImageView"));
}

void OrderCardCell::buildPartyBlock()
{
    m_partyBlock = new QWidget(m_cardView);
    AccountStyle::setBackgroundColor(m_partyBlock, Qt::white);
    m_headerImageView = imageView(m_partyBlock, QStringLiteral("ico_login_default.png"));
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    // The mask is fixed at 40×40 in the label's own coordinates, the size layoutCard gives the
    // head image, so the picture shows as a circle.
    m_headerImageView->setMask(QRegion(0, 0, kOrderCardCellHeadSize, kOrderCardCellHeadSize, QRegion::Ellipse));
    m_userPhoneLabel = OrderDetailStyle::createLabel(m_partyBlock, QString(), 12, OrderDetailStyle::kLink);
    m_userPhoneLabel->setObjectName(QStringLiteral("userPhoneLabel"));
    m_phoneDialButton = OrderDetailStyle::createTextButton(m_partyBlock, QStringLiteral("拨打电话"), 12, OrderDetailStyle::kLink);
    m_phoneDialButton->setObjectName(QStringLiteral("phoneDialButton"));
    // dialTelephoneClick is pure virtual; the lambda calls it only when clicked, so the subclass
    // override runs even though the connection is made during base construction.
    connect(m_phoneDialButton, &QPushButton::clicked, this, [this] { dialTelephoneClick(); });
    m_moneyLabel = OrderDetailStyle::createLabel(m_partyBlock, QString(), 16,
                                                 m_payParty ? OrderDetailStyle::kAccent : OrderDetailStyle::kHarvestAmount, true);
    m_moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    m_moneyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the harvest side gets this picture; layoutCard checks the pointer and, without it,
    // starts the name at the phone's left.
    if (!m_payParty) {
        m_takeoverImageView = imageView(m_partyBlock, QStringLiteral("account_receiver.png"));
        m_takeoverImageView->setObjectName(QStringLiteral("takeoverImageView"));
    }
    m_nameLabel = OrderDetailStyle::createLabel(m_partyBlock, QString(), 14);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_submitImageView = imageView(m_partyBlock, QStringLiteral("account_ico_detail_pic.png"));
    m_submitImageView->setObjectName(QStringLiteral("submitImageView"));
    m_signatureIcon = imageView(m_partyBlock, QStringLiteral("home_honor_words.png"));
    m_signatureLabel = OrderDetailStyle::createLabel(m_partyBlock, QString(), 12, OrderDetailStyle::kSignature);
    m_signatureLabel->setObjectName(QStringLiteral("signatureLabel"));
    // Full line normally, and the dashed picture once fillState highlights it for state 4.
    m_splitLine1ImageView = new OrderCardLine(QStringLiteral("account_ico_fullline.png"),
                                              QStringLiteral("account_ico_dashline.png"), m_partyBlock);
    m_splitLine1ImageView->setObjectName(QStringLiteral("splitLine1ImageView"));
}

// Both labels are parented to the order block. The row is stored by value and the value label is
// returned for the caller to keep.
QLabel *OrderCardCell::addOrderRow(const QString &caption, int left, int top, std::optional<int> rightLimit)
{
    OrderRow row;
    row.caption = OrderDetailStyle::createLabel(m_orderBlock, caption, 12);
    row.value = OrderDetailStyle::createLabel(m_orderBlock, QString(), 12);
    row.left = left;
    row.top = top;
    row.rightLimit = rightLimit;
    m_orderRows.append(row);
    return row.value;
}

void OrderCardCell::addRowButton(QWidget *button, int gap, const QSize &size)
{
    // Must follow addOrderRow, since last() needs at least one row to attach the button to.
    OrderRow &row = m_orderRows.last();
    row.extra = button;
    row.extraGap = gap;
    row.extraSize = size;
}

void OrderCardCell::addOrderNumberRow(int top)
{
    // No right limit, so the number is as wide as its text.
    m_orderNumber = addOrderRow(QStringLiteral("订单编号："), 8, top, std::nullopt);
    m_orderNumber->setObjectName(QStringLiteral("orderNumber"));
}

void OrderCardCell::addReferrerRows(int nameTop, int phoneTop)
{
    // A limit of 0 is a value, not "no limit": it stops the name at the card's right edge.
    m_parentName = addOrderRow(QStringLiteral("家长信息："), 9, nameTop, 0);
    m_parentName->setObjectName(QStringLiteral("parentName"));
    m_parentPhone = addOrderRow(QStringLiteral("家长电话："), 9, phoneTop, std::nullopt);
    m_parentPhone->setObjectName(QStringLiteral("parentPhone"));
    OrderDetailStyle::setTextColor(m_parentPhone, OrderDetailStyle::kLink);
    m_parentDialButton = OrderDetailStyle::createTextButton(m_orderBlock, QStringLiteral("拨打电话"), 12, OrderDetailStyle::kLink);
    m_parentDialButton->setObjectName(QStringLiteral("parentDialButton"));
    connect(m_parentDialButton, &QPushButton::clicked, this, [this] { dialParentPhoneClick(); });
    // Gap 0 and a fixed 66×14 button; layoutCard treats this row by its pointer, giving the phone
    // a fixed 95-pixel width and bottom-aligning the button.
    addRowButton(m_parentDialButton, 0, QSize(66, 14));
}

void OrderCardCell::updateConversationBadgeValue(int value)
{
    m_buttonView->setTheConversationBadgeNumber(value);
}

void OrderCardCell::fillCommon(const QString &headImagePath, const QString &realName, const QString &loginCode,
                               const QString &phoneNumber, const QString &amountText,
                               const QString &personalSignature, const QString &flowNumber,
                               const QString &recommemderName, const QString &recommemderLoginCode,
                               const QString &recommemderPhone)
{
    // Loads the head image from the path, with the default picture as fallback.
    ImageViewCache::imageCache(m_headerImageView, headImagePath, QStringLiteral("ico_login_default.png"));
    // A missing text shows as nothing inside the brackets, never as a word for "null".
    m_nameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(realName), KXString::isolated(loginCode)));
    m_userPhoneLabel->setText(KXString::formatToPhone(phoneNumber));
    m_moneyLabel->setText(amountText);
    // An empty signature shows a fixed placeholder text.
    m_signatureLabel->setText(personalSignature.isEmpty() ? QStringLiteral("未填写个性签名") : personalSignature);
    m_orderNumber->setText(flowNumber);
    m_parentName->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(recommemderName), KXString::isolated(recommemderLoginCode)));
    m_parentPhone->setText(KXString::formatToPhone(recommemderPhone));
}

void OrderCardCell::fillState(quint64 displayState, int theState, int isEvaluated)
{
    m_buttonView->setState(displayState);
    m_stateImageView->setState(displayState);
    m_buttonView->setEvaluateTitle(isEvaluated != 0 ? QStringLiteral("已评价") : QStringLiteral("评价"));
    // For display states 1, 4 and 5 the caption set just above is cleared, so these two steps must
    // stay in this order.
    if (displayState == 1 || displayState == 5 || displayState == 4)
        m_buttonView->setEvaluateTitle(QString(QLatin1String("")));
    // The submit picture is hidden (width 0) for server states 1 and 4, and 12 px wide otherwise;
    // layoutCard hides the view when the width is 0.
    m_submitImageWidth = (theState == 1 || theState == 4) ? 0 : 12;
    // State 4 collapses the action row to height 0, switches the party line to dashed and zeroes
    // the conversation badge.
    if (theState == 4) {
        m_actionRowHeight = 0;
        m_splitLine1ImageView->setHighlighted(true);
        m_buttonView->setTheConversationBadgeNumber(0);
    } else {
        m_actionRowHeight = OrderDetailStyle::kActionRowHeight;
        m_splitLine1ImageView->setHighlighted(false);
    }
}

void OrderCardCell::relayout()
{
    layoutCard();
}

void OrderCardCell::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first, then the children are placed for the new size.
    TableViewCell::resizeEvent(event);
    layoutCard();
}

void OrderCardCell::layoutCard()
{
    const int W = width();
    const int cardWidth = W + 2;
    // For W 375 the card spans x −1 to 376. Its height is the cell's minus the card's top offset,
    // clamped at 0 for a cell shorter than that.
    m_cardView->setGeometry(-1, OrderDetailStyle::kCardTop, cardWidth, qMax(0, height() - OrderDetailStyle::kCardTop));
    // For W 375 the badge spans x 316 to 367 and y 5 to 29.
    m_stateImageView->setGeometry(W - 8 - kBadgeWidth, 5, kBadgeWidth, kOrderCardCellBadgeHeight);
    // Raised on every layout so it stays above the card and any sibling added to the cell later.
    m_stateImageView->raise();

    // Party block: the name line 8 to 24, the phone line 25 to 36, the signature around 45.
    const int partyHeight = OrderDetailStyle::kPartyBlockHeight;
    m_partyBlock->setGeometry(0, 0, cardWidth, partyHeight);
    // The head image is centred vertically with integer division of the leftover height.
    m_headerImageView->setGeometry(8, (partyHeight - kOrderCardCellHeadSize) / 2, kOrderCardCellHeadSize, kOrderCardCellHeadSize);
    const int afterHead = 8 + kOrderCardCellHeadSize;
    m_userPhoneLabel->setGeometry(afterHead + 10, 25, 95, 11);
    // The button's top is 36 + 2 − 14 = 24, so its bottom at 38 sits 2 px below the phone line's
    // bottom at 36.
    m_phoneDialButton->setGeometry(m_userPhoneLabel->x() + 95, 36 + 2 - 14, 66, 14);
    const int moneyLeft = m_phoneDialButton->x() + 66 + (m_payParty ? 10 : 0);
    // With afterHead 48, the phone is at x 58, the button at 153 and the amount at 219 (229 for
    // the payer). For card width 377 the amount is 377 − 9 − 219 = 149 wide, bottom at 38 like the
    // button.
    m_moneyLabel->setGeometry(moneyLeft, 38 - 15, qMax(0, cardWidth - 9 - moneyLeft), 15);
    int nameLeft = afterHead + 10;
    if (m_takeoverImageView) {
        m_takeoverImageView->setGeometry(afterHead + 10, 25 - 2 - 13, m_takeoverWidth, 13);
        m_takeoverImageView->setVisible(m_takeoverWidth > 0);
        // A takeover width of 0 hides the picture but still adds m_nameLeftGap to the name's left.
        nameLeft = afterHead + 10 + m_takeoverWidth + m_nameLeftGap;
    }
    // The name is as wide as its text but stops 85 px short of the card's right edge; the badge
    // starts 60 px from that edge, so they don't meet. E.g. card 377, nameLeft 58: at most 234.
    const int nameWidth = qMax(0, qMin(orderCardCellTextWidth(m_nameLabel), cardWidth - 85 - nameLeft));
    m_nameLabel->setGeometry(nameLeft, 8, nameWidth, 16);
    // The picture starts 3 px after the name and is centred on y 16, the middle of the name line.
    m_submitImageView->setGeometry(nameLeft + nameWidth + 3, 16 - 6, m_submitImageWidth, 12);
    m_submitImageView->setVisible(m_submitImageWidth > 0);
    m_signatureIcon->setGeometry(afterHead + 11, 36 + 5, 8, 8);
    const int signatureLeft = afterHead + 11 + 8 + 3;
    m_signatureLabel->setGeometry(signatureLeft, 45 - 5, qMax(0, cardWidth - 9 - signatureLeft), 11);
    m_splitLine1ImageView->setGeometry(0, partyHeight - 1, cardWidth, 1);

    // Order block: caption rows with their values and buttons.
    const int orderHeight = m_payParty ? OrderDetailStyle::kPayoutOrderBlockHeight : OrderDetailStyle::kHarvestOrderBlockHeight;
    m_orderBlock->setGeometry(0, partyHeight, cardWidth, orderHeight);
    // as_const keeps the range loop from detaching the shared list.
    for (const OrderRow &row : std::as_const(m_orderRows)) {
        const int captionWidth = orderCardCellTextWidth(row.caption);
        row.caption->setGeometry(row.left, row.top, captionWidth, 12);
        const int valueLeft = row.left + captionWidth;
        int valueWidth = orderCardCellTextWidth(row.value);
        int valueHeight = 12;
        int valueTop = row.top;
        // The parent's phone gets a fixed 95×11 value one pixel lower, matching the party block's
        // phone label.
        if (row.value == m_parentPhone) {
            valueWidth = 95;
            valueHeight = 11;
            valueTop = row.top + 1;
        } else if (row.rightLimit) {
            // The limit is an offset from the card's right edge: 0 ends the value at that edge,
            // and −20 would end it 20 px inside. E.g. card 377, valueLeft 70, limit 0: at most
            // 307.
            valueWidth = qMax(0, qMin(valueWidth, cardWidth + *row.rightLimit - valueLeft));
        }
        row.value->setGeometry(valueLeft, valueTop, valueWidth, valueHeight);
        if (row.extra) {
            const int extraLeft = valueLeft + valueWidth + row.extraGap;
            // Dial buttons sit on the value's bottom line, copy buttons on the caption's centre.
            const int extraTop = row.value == m_parentPhone ? valueTop + valueHeight + 2 - row.extraSize.height()
                                                             : row.top + 6 - row.extraSize.height() / 2;
            // With a fixed 14-pixel dial button and a value from 1 to 12 below the row top, the
            // button's top is row top − 1 and its bottom falls 2 px below the value's.
            row.extra->setGeometry(extraLeft, extraTop, row.extraSize.width(), row.extraSize.height());
        }
    }
    // The bottom line spans the card's width on the order block's last pixel row.
    m_splitLine2ImageView->setGeometry(0, orderHeight - 1, cardWidth, 1);

    m_buttonView->setGeometry(0, partyHeight + orderHeight, cardWidth, m_actionRowHeight);
    // A height of 0 (state 4) hides the row instead of leaving an empty widget under the blocks.
    m_buttonView->setVisible(m_actionRowHeight > 0);
}
