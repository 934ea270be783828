/*
 * Shows one honour roll member in a list row. The widgets are created once, filled from a
 * HonorRollList model on each reuse, and placed on every resize around the vertical centre of a
 * 40-pixel head image. The name sits just above that centre line, and the tag image and signature
 * just below it. The separator line is a child of the cell, not of its content view.
 */
#include "HonorListCell.h"

#include "HomeStyle.h"
#include "HonorRollList.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"

#include <QApplication>
#include <QLabel>

namespace {
constexpr int kHonorListCellHeadSize = 40;
constexpr int kHonorListCellHeadLeft = 15;
constexpr int kHonorListCellHeadRadius = 20;
constexpr int kHonorListCellNameGap = 20;
constexpr int kRightInset = 15;
constexpr int kNameHeight = 18;
constexpr int kTagSize = 10;
constexpr int kTagGap = 5;
constexpr int kSignGap = 5;
constexpr int kSignHeight = 12;
const QString kPlaceholder = QStringLiteral("ico_login_default");
const QString kNoSignature = QStringLiteral("未填写个性签名");
} // namespace

HonorListCell::HonorListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    initialize();
}

void HonorListCell::initialize()
{
    setSelectionStyle(SelectionStyle::None);
    m_theHeaderImageView = HomeStyle::imageView(contentView(), kPlaceholder, QStringLiteral("theHeaderImageView"));
    m_theNameLabel = HomeStyle::plainLabel(contentView(), QApplication::font(), Qt::black,
                                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theNameLabel"));
    m_theSignTagImageView =
        HomeStyle::imageView(contentView(), QStringLiteral("home_honor_words"), QStringLiteral("theSignTagImageView"));
    m_theSignLabel = HomeStyle::plainLabel(contentView(), HomeStyle::systemFont(11), QColor(137, 142, 145),
                                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theSignLabel"));
    m_line = HomeStyle::colorView(this, QColor(229, 229, 229));
}

void HonorListCell::updateCellInfoWithModel(const Marlo *model)
{
    const auto *honor = dynamic_cast<const HonorRollList *>(model);
    if (!honor)
        return;
    // kPlaceholder is passed as the fallback image on each refill.
    ImageViewCache::imageCache(m_theHeaderImageView, honor->headImagePath, kPlaceholder);
    m_theNameLabel->setText(KXString::oneLine(honor->theName));
    // An empty signature shows the fixed no-signature text instead of a blank label.
    m_theSignLabel->setText(honor->personalSignature.isEmpty() ? kNoSignature : honor->personalSignature);
}

void HonorListCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const int w = width();
    // With the honour list's 62-pixel row: head top 11, centre 31, name from 13 to 31, tag from 36
    // to 46 and signature from 35 to 47.
    const int headTop = (height() - kHonorListCellHeadSize) / 2;
    m_theHeaderImageView->setGeometry(kHonorListCellHeadLeft, headTop, kHonorListCellHeadSize, kHonorListCellHeadSize);
    // A radius of half the 40-pixel side makes the head a circle.
    HomeStyle::clipToRoundedRect(m_theHeaderImageView, kHonorListCellHeadRadius);
    const int headCenterY = headTop + kHonorListCellHeadSize / 2;
    const int nameLeft = kHonorListCellHeadLeft + kHonorListCellHeadSize + kHonorListCellNameGap;
    // Widths are clamped at zero, so a narrow row never gets a negative width.
    m_theNameLabel->setGeometry(nameLeft, headCenterY - kNameHeight, qMax(0, w - kRightInset - nameLeft),
                                kNameHeight);
    const int tagTop = headCenterY + kTagGap;
    m_theSignTagImageView->setGeometry(nameLeft, tagTop, kTagSize, kTagSize);
    const int signLeft = nameLeft + kTagSize + kSignGap;
    m_theSignLabel->setGeometry(signLeft, tagTop + kTagSize / 2 - kSignHeight / 2,
                                qMax(0, w - kRightInset - signLeft), kSignHeight);
    // 0.3 on the phone: one pixel here.
    m_line->setGeometry(0, height() - HomeStyle::kHairline, w, HomeStyle::kHairline);
    // Raised so the line stays above the content view.
    m_line->raise();
}
