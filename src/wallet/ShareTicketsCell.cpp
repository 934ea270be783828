/*
 * Builds and lays out one share-ticket booking row. initialize makes a round image, the name, time
 * and value labels, and a bottom line. layoutViews places them from the content view's size.
 * Layout runs after construction, on every resize and after every update, because the value
 * label's width follows its text.
 */
#include "ShareTicketsCell.h"

#include "FinanceRecordTime.h"
#include "LedgerStyle.h"
#include "RoundedLabel.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXDate.h"
#include "platform/Images.h"

namespace {
constexpr int kShareTicketsCellImageSize = 40;
constexpr int kImageLeft = 15;
// Text starts 15 points right of the image: 15 + 40 + 15 = 70.
constexpr int kShareTicketsCellTextLeft = kImageLeft + kShareTicketsCellImageSize + 15;
constexpr int kDefaultFontSize = 17;
} // namespace

ShareTicketsCell::ShareTicketsCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    initialize();
}

void ShareTicketsCell::initialize()
{
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    m_theHeaderImageView = new RoundedLabel(contentView());
    m_theHeaderImageView->setObjectName(QStringLiteral("theHeaderImageView"));
    // Half of the 40-point side, which makes the image a circle.
    m_theHeaderImageView->setCornerRadius(kShareTicketsCellImageSize / 2.0);
    // The default head image shows until a model is applied.
    m_theHeaderImageView->setPixmap(QPixmap::fromImage(Images::named(QLatin1String(LedgerStyle::kDefaultHeadImage))));
    m_theRightValueLabel = LedgerStyle::createLabel(QString(), LedgerStyle::kDebitRed, kDefaultFontSize, contentView());
    m_theRightValueLabel->setObjectName(QStringLiteral("theRightValueLabel"));
    m_theRightValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_theNameLabel = LedgerStyle::createLabel(QString(), Qt::black, kDefaultFontSize, contentView());
    m_theNameLabel->setObjectName(QStringLiteral("theNameLabel"));
    m_theTimeLabel = LedgerStyle::createLabel(QString(), LedgerStyle::kTicketTime, 11, contentView());
    m_theTimeLabel->setObjectName(QStringLiteral("theTimeLabel"));
    m_separator = LedgerStyle::createColorView(LedgerStyle::kLightSeparator, contentView());
    m_separator->setObjectName(QStringLiteral("separatorLine"));
    layoutViews();
}

QLabel *ShareTicketsCell::theHeaderImageView() const
{
    return m_theHeaderImageView;
}

void ShareTicketsCell::updateCellInfoWithModel(const WalletFlowTList &model)
{
    ImageViewCache::imageCache(m_theHeaderImageView, model.imagePath, QLatin1String(LedgerStyle::kDefaultHeadImage));
    m_theNameLabel->setText(model.theDescription);
    // datetime is read as milliseconds before it is formatted.
    m_theTimeLabel->setText(KXDate::formateDateWithType(FinanceRecordTime::dateFromMilliseconds(model.datetime), 8));
    m_theRightValueLabel->setText(model.theCount);
    // Any "+" anywhere makes the value green; anything else, including empty text, is red. For
    // example, "+5" is green and "-3" is red.
    LedgerStyle::setTextColor(m_theRightValueLabel, model.theCount.contains(QLatin1Char('+'))
                                                        ? LedgerStyle::kCreditGreen
                                                        : LedgerStyle::kDebitRed);
    // The value text changed, so its width and the name's width must be worked out again.
    layoutViews();
}

void ShareTicketsCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void ShareTicketsCell::layoutViews()
{
    const int width = contentView()->width();
    const int height = contentView()->height();
    const double centre = height / 2.0;
    // Vertically centred: at a height of 65 the centre is 32.5, so the image top is qRound(12.5) =
    // 13.
    m_theHeaderImageView->setGeometry(kImageLeft, qRound(centre - kShareTicketsCellImageSize / 2.0), kShareTicketsCellImageSize, kShareTicketsCellImageSize);
    const int valueWidth = m_theRightValueLabel->sizeHint().width();
    // Right-aligned 10 points in from the edge: at a width of 320 with a 30-point value, valueLeft
    // is 280.
    const int valueLeft = width - 10 - valueWidth;
    m_theRightValueLabel->setGeometry(valueLeft, qRound(centre - 10), valueWidth, 20);
    // With the numbers above, the name is 280 - 5 - 70 = 205 wide; qMax keeps the width at 0 when
    // the value text is wider than the space.
    m_theNameLabel->setGeometry(kShareTicketsCellTextLeft, qRound(centre - 18), qMax(0, valueLeft - 5 - kShareTicketsCellTextLeft), 18);
    m_theTimeLabel->setGeometry(kShareTicketsCellTextLeft, qRound(centre + 5), 100, 20);
    // The one-point line sits on the bottom edge and is clamped to 0 when the height is 0.
    m_separator->setGeometry(0, qMax(0, height - 1), width, 1);
}
