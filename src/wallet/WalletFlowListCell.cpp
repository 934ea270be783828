/*
 * Lays out a wallet booking row: a type icon on the left, the amount above the description, and
 * the time right-aligned with its bottom on the amount's bottom. The subclass supplies the
 * fresh-cell icon and the type table. showContentValueWithItem matches the booking's code against
 * that table to pick the icon placeholder and the amount's colour, and a code not in the table
 * resets the icon and colour. Geometry is recomputed on each resize and after each fill, because
 * the amount and time widths come from their size hints.
 */
#include "WalletFlowListCell.h"

#include "FinanceRecordTime.h"
#include "LedgerStyle.h"

#include "extensions/ImageViewCache.h"
#include "platform/ImageLoader.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPixmap>

namespace {
constexpr int kIconSize = 40;
constexpr int kIconLeft = 11;
constexpr int kWalletFlowListCellTextLeft = kIconLeft + kIconSize + 10;
} // namespace

WalletFlowListCell::WalletFlowListCell(const QString &reuseIdentifier, QString freshCellIcon,
                                       QList<WalletFlowType> types, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_freshCellIcon(std::move(freshCellIcon))
    , m_types(std::move(types))
{
    setBackgroundColor(Qt::white);
    m_typeImageView = new Label(contentView());
    m_typeImageView->setObjectName(QStringLiteral("typeImageView"));
    m_typeImageView->setScaledContents(true);
    // A fresh cell shows the subclass's icon until a booking is filled in.
    m_typeImageView->setPixmap(QPixmap::fromImage(Images::named(m_freshCellIcon)));
    m_monyLabel = createLabel(QString(), LedgerStyle::kCreditGreen, 16);
    m_monyLabel->setParent(contentView());
    m_monyLabel->setObjectName(QStringLiteral("monyLabel"));
    m_dateTimeLabel = createLabel(QString(), LedgerStyle::kTimeGrey, 12);
    m_dateTimeLabel->setParent(contentView());
    m_dateTimeLabel->setObjectName(QStringLiteral("dateTimeLabel"));
    m_dateTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_recordLabel = createLabel(QString(), Qt::black, 13);
    m_recordLabel->setParent(contentView());
    m_recordLabel->setObjectName(QStringLiteral("recordLabel"));
    m_separator = LedgerStyle::createColorView(LedgerStyle::kRowSeparator, contentView());
    m_separator->setObjectName(QStringLiteral("separatorLine"));
    layoutViews();
}

QLabel *WalletFlowListCell::createLabel(const QString &text, const QColor &color, int fontSize)
{
    return LedgerStyle::createLabel(text, color, fontSize);
}

void WalletFlowListCell::showContentValueWithItem(const WalletFlowItem &item)
{
    // The first entry with an equal code wins.
    const auto type = std::find_if(m_types.cbegin(), m_types.cend(),
                                   [&item](const WalletFlowType &t) { return t.theType == item.theType; });
    if (type != m_types.cend()) {
        // The booking's own image is loaded, with the type's icon shown in the meantime.
        ImageViewCache::imageCache(m_typeImageView, item.imagePath, type->placeholderIcon);
        LedgerStyle::setTextColor(m_monyLabel, type->credit ? LedgerStyle::kCreditGreen : LedgerStyle::kDebitRed);
    } else {
        // An unknown code looks like a fresh cell, whatever row this cell showed before.
        ImageLoader::sharedLoader().cancelLoad(m_typeImageView);
        m_typeImageView->setPixmap(QPixmap::fromImage(Images::named(m_freshCellIcon)));
        LedgerStyle::setTextColor(m_monyLabel, LedgerStyle::kCreditGreen);
    }
    m_monyLabel->setText(item.theCount);
    m_recordLabel->setText(item.theDescription);
    // The server's time text is turned into relative wording by FinanceRecordTime.
    m_dateTimeLabel->setText(FinanceRecordTime::relativeText(item.datetime));
    // New text changes the size hints, so the layout is rerun.
    layoutViews();
}

void WalletFlowListCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    // All geometry depends on the content view's size.
    layoutViews();
}

void WalletFlowListCell::layoutViews()
{
    const int width = contentView()->width();
    const int height = contentView()->height();
    const double iconCentre = height / 2.0;
    // For example, a cell 375 wide and 70 high puts the icon's centre at 35 and its top at
    // round(35 - 20) = 15.
    m_typeImageView->setGeometry(kIconLeft, qRound(iconCentre - kIconSize / 2.0), kIconSize, kIconSize);

    // The amount's centre 10 above the icon's, 15 high; the time's bottom on the amount's.
    const int amountTop = qRound(iconCentre - 10 - 7.5);
    const int timeWidth = m_dateTimeLabel->sizeHint().width();
    const int timeRight = width - 8;
    m_dateTimeLabel->setGeometry(timeRight - timeWidth, amountTop + 15 - 12, timeWidth, 12);
    // The amount never reaches closer than 5 pixels to the time: at width 375, its width is capped
    // at 367 - timeWidth - 5 - 61. The clamp to 0 keeps a narrow or unsized cell from getting a
    // negative width.
    const int amountWidth = qMax(0, qMin(m_monyLabel->sizeHint().width(), timeRight - timeWidth - 5 - kWalletFlowListCellTextLeft));
    m_monyLabel->setGeometry(kWalletFlowListCellTextLeft, amountTop, amountWidth, 15);

    // The description's centre 10 below the icon's.
    m_recordLabel->setGeometry(kWalletFlowListCellTextLeft, qRound(iconCentre + 10 - 7.5), qMax(0, width - 5 - kWalletFlowListCellTextLeft), 15);
    // A one-pixel line along the bottom; the clamp keeps it at y 0 when the height is 0.
    m_separator->setGeometry(0, qMax(0, height - 1), width, 1);
}
