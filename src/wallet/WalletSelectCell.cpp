/*
 * Draws one row of the wallet chooser. The wallet type picks the title and icon, and the balance
 * picks the subtitle and whether the row is enabled. A cover widget on top of every other view
 * dims a disabled row, and the check image marks the selected one. setTheMoney reads the stored
 * type, so setTheWalletSelectType must be called first.
 */
#include "WalletSelectCell.h"

#include "ApplicationSheetStyle.h"
#include "WalletApplicationRules.h"

#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "ui/ScaledImageView.h"

#include <QLabel>
#include <QPainter>

using namespace ApplicationSheetStyle;

namespace {
// A static title and image name per wallet, indexed by the wallet type.
struct WalletRow
{
    const char16_t *title;
    const char *icon;
};

// By wallet type; the last row stands for every other type.
const WalletRow kWalletRows[] = {
    {u"P钱包", "ico_choose_p_selected"},
    {u"G钱包", "ico_choose_g_selected"},
    {u"M钱包", "ico_choose_m_selected"},
};

// Paints its colour over the row; an auto-filled clear background would paint opaque.
class CoverView final : public QWidget
{
public:
    using QWidget::QWidget;
    // Transparent means the cover paints nothing at all.
    QColor color = Qt::transparent;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Skipping a fully transparent colour leaves the row's own content visible untouched.
        if (color.alpha() > 0)
            QPainter(this).fillRect(rect(), color);
    }
};
} // namespace

WalletSelectCell::WalletSelectCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    // The row draws no selection highlight of its own; only the check image shows the choice.
    setSelectionStyle(SelectionStyle::None);
    initializeViews();
}

WalletSelectCell::~WalletSelectCell() = default;

void WalletSelectCell::initializeViews()
{
    m_theImageView = new ScaledImageView(this);
    m_theImageView->setObjectName(QStringLiteral("theImageView"));
    m_theImageView->setContentMode(ScaledImageView::ContentMode::AspectFit);

    m_theTitleLabel = new Label(this);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theTitleLabel->setFont(KXString::systemFontOfSize(17));
    m_theTitleLabel->setStyleSheet(QStringLiteral("color:black"));

    m_theSubTitleLabel = new Label(this);
    m_theSubTitleLabel->setObjectName(QStringLiteral("theSubTitleLabel"));
    m_theSubTitleLabel->setFont(KXString::systemFontOfSize(12));
    m_theSubTitleLabel->setStyleSheet(QStringLiteral("color:%1").arg(css(kBalanceText)));

    m_theStateImageView = new ScaledImageView(this);
    m_theStateImageView->setObjectName(QStringLiteral("theStateImageView"));
    m_theStateImageView->setContentMode(ScaledImageView::ContentMode::AspectFit);

    m_theCoverView = new CoverView(this);
    m_theCoverView->setObjectName(QStringLiteral("theCoverView"));

    // Every child ignores the mouse, so presses land on the cell itself and the table can select
    // the row.
    for (QWidget *view : {static_cast<QWidget *>(m_theImageView), static_cast<QWidget *>(m_theTitleLabel),
                          static_cast<QWidget *>(m_theSubTitleLabel), static_cast<QWidget *>(m_theStateImageView),
                          m_theCoverView})
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutViews();
}

void WalletSelectCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void WalletSelectCell::layoutViews()
{
    // resizeEvent can arrive before initializeViews has created the views.
    if (!m_theCoverView)
        return;
    const int w = width();
    const int h = height();
    // For example, a 375×60 row puts the 41-point icon at y 9 and the check at x 343. The text
    // starts at x 66, 284 wide, with the subtitle at y 30, so its bottom meets the icon's.
    const int iconTop = (h - 41) / 2;
    m_theImageView->setGeometry(15, iconTop, 41, 41);
    const int stateLeft = w - 15 - 17;
    m_theStateImageView->setGeometry(stateLeft, (h - 12) / 2, 17, 12);
    const int textLeft = 15 + 41 + 10;
    // Clamped at zero so a very narrow row gives the labels no negative width.
    const int textWidth = qMax(0, stateLeft + 17 - 10 - textLeft);
    m_theTitleLabel->setGeometry(textLeft, iconTop, textWidth, 20);
    m_theSubTitleLabel->setGeometry(textLeft, iconTop + 41 - 20, textWidth, 20);
    m_theCoverView->setGeometry(rect());
    // Raised after every layout so the cover stays above the other views and dims all of them.
    m_theCoverView->raise();
}

void WalletSelectCell::setTheWalletSelectType(uint type)
{
    m_theWalletSelectType = type;
    // Types above kWalletM are clamped to it, so they take the last row's title and icon.
    const WalletRow &row = kWalletRows[qMin<uint>(type, WalletApplicationRules::kWalletM)];
    m_theTitleLabel->setText(QString::fromUtf16(row.title));
    m_theImageView->setImage(Images::named(QLatin1String(row.icon)));
}

void WalletSelectCell::setTheMoney(double money)
{
    m_theMoney = money;
    // The balance is formatted with no decimals after "余额".
    m_theSubTitleLabel->setText(QStringLiteral("余额") + kx_formatFixed(money, 0));
    // P and G rows are enabled only when the wallet can be harvested from this balance. The M row
    // is always disabled.
    switch (m_theWalletSelectType) {
    case WalletApplicationRules::kWalletP:
    case WalletApplicationRules::kWalletG:
        updateCellState(WalletApplicationRules::walletCanHarvest(m_theWalletSelectType, money));
        break;
    case WalletApplicationRules::kWalletM:
        updateCellState(false);
        break;
    // Any other type leaves the row's enabled state as it was.
    default:
        break;
    }
}

QColor WalletSelectCell::coverColor() const
{
    // The cast holds because initializeViews always creates the cover as a CoverView.
    return static_cast<CoverView *>(m_theCoverView)->color;
}

void WalletSelectCell::updateCellState(bool enabled)
{
    auto *cover = static_cast<CoverView *>(m_theCoverView);
    // The update() call repaints the new colour, and disabling interaction keeps a covered row
    // from taking taps.
    cover->color = enabled ? QColor(Qt::transparent) : kDisabledRowCover;
    cover->update();
    setUserInteractionEnabled(enabled);
}

void WalletSelectCell::setSelected(bool selected, bool animated)
{
    TableViewCell::setSelected(selected, animated);
    // A null image clears the check when the row is deselected.
    m_theStateImageView->setImage(selected ? Images::named(QStringLiteral("ico_choose")) : QImage());
}
