#include "HomeToolNewsCell.h"

#include "HomeStyle.h"
#include "NewsList.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
constexpr int kHomeToolNewsCellInset = 10;
constexpr int kTitleTop = 1;
constexpr int kHomeToolNewsCellTitleHeight = 32;
constexpr int kTimeHeight = 15;
constexpr int kContentGap = 9;
constexpr int kBottom = 10;
constexpr int kSummaryLines = 2;
} // namespace

HomeToolNewsCell::HomeToolNewsCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    initializeViews();
}

void HomeToolNewsCell::initializeViews()
{
    setSelectionStyle(SelectionStyle::None);
    m_theTitleLabel = HomeStyle::plainLabel(contentView(), HomeStyle::systemFont(15), Qt::black,
                                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theTitleLabel"));
    m_theTimeLabel = HomeStyle::plainLabel(contentView(), HomeStyle::systemFont(12), HomeStyle::kGreyText,
                                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theTimeLabel"));
    m_theContentLabel = HomeStyle::plainLabel(contentView(), HomeStyle::systemFont(12), HomeStyle::kGreyText,
                                              Qt::AlignLeft | Qt::AlignTop, QStringLiteral("theContentLabel"));
    m_line = lineView();
}

QWidget *HomeToolNewsCell::lineView()
{
    return HomeStyle::colorView(this, HomeStyle::kSeparator);
}

void HomeToolNewsCell::updateContentInfoWithModel(const Marlo *model)
{
    const auto *news = dynamic_cast<const NewsList *>(model);
    if (!news)
        return;
    m_theTitleLabel->setText(news->title);
    m_theTimeLabel->setText(HomeStyle::dateTextFromMilliseconds(news->datetime));
    m_summary = news->summary;
    layoutSummary(width() > 0 ? width() : 375);
}

void HomeToolNewsCell::layoutSummary(int width)
{
    m_theContentLabel->setText(HomeStyle::textWithinLines(m_summary, m_theContentLabel->font(),
                                                          qMax(1, width - 2 * kHomeToolNewsCellInset), kSummaryLines,
                                                          &m_summaryLines));
}

int HomeToolNewsCell::systemLayoutHeightForWidth(int width) const
{
    const int textWidth = qMax(1, width - 2 * kHomeToolNewsCellInset);
    const QString shown = HomeStyle::textWithinLines(m_summary, m_theContentLabel->font(), textWidth, kSummaryLines);
    // Measured as the label draws it, so lines in a fallback font fit too.
    const int contentHeight = shown.isEmpty() ? 0
                                              : QFontMetrics(m_theContentLabel->font())
                                                    .boundingRect(QRect(0, 0, textWidth, 2000), Qt::AlignLeft, shown)
                                                    .height();
    return kTitleTop + kHomeToolNewsCellTitleHeight + kTimeHeight + kContentGap + contentHeight + kBottom;
}

void HomeToolNewsCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const int w = width();
    layoutSummary(w);
    m_theTitleLabel->setGeometry(kHomeToolNewsCellInset, kTitleTop, w - 2 * kHomeToolNewsCellInset, kHomeToolNewsCellTitleHeight);
    m_theTimeLabel->setGeometry(kHomeToolNewsCellInset, kTitleTop + kHomeToolNewsCellTitleHeight, w - 2 * kHomeToolNewsCellInset, kTimeHeight);
    const int contentTop = kTitleTop + kHomeToolNewsCellTitleHeight + kTimeHeight + kContentGap;
    m_theContentLabel->setGeometry(kHomeToolNewsCellInset, contentTop, w - 2 * kHomeToolNewsCellInset, qMax(0, height() - kBottom - contentTop));
    m_line->setGeometry(0, height() - HomeStyle::kHairline, w, HomeStyle::kHairline);
    m_line->raise();
}
