/*
 * Draws one news row: title, time and a two-line summary stacked with a 10-pixel side inset, plus
 * a separator along the bottom. updateContentInfoWithModel fills the labels from a NewsList.
 * systemLayoutHeightForWidth computes the row height from the same constants that resizeEvent
 * places the labels with, so the two must change together.
 */
#include "HomeToolNewsCell.h"

#include "HomeStyle.h"
#include "NewsList.h"

#include "extensions/KXString.h"
#include "platform/Label.h"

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
    m_theContentLabel->setWordWrap(true);
    m_theContentLabel->setNumberOfLines(kSummaryLines);
    // The line is parented to the cell, not to contentView, and it is raised on every resize so it
    // stays above the content.
    m_line = lineView();
}

QWidget *HomeToolNewsCell::lineView()
{
    return HomeStyle::colorView(this, HomeStyle::kSeparator);
}

void HomeToolNewsCell::updateContentInfoWithModel(const Marlo *model)
{
    // Any model that is not a NewsList, including null, leaves the labels unchanged.
    const auto *news = dynamic_cast<const NewsList *>(model);
    if (!news)
        return;
    m_theTitleLabel->setText(news->title);
    m_theTimeLabel->setText(HomeStyle::dateTextFromMilliseconds(news->datetime));
    // The summary runs on as one paragraph, whatever breaks its lines; the label cuts it after two lines.
    m_summary = news->summary;
    // m_summary keeps the text as received, and only the label gets the single-paragraph form.
    m_theContentLabel->setText(KXString::oneLine(m_summary));
}

int HomeToolNewsCell::systemLayoutHeightForWidth(int width) const
{
    // qMax keeps the text width at least 1 when the cell is very narrow.
    const int textWidth = qMax(1, width - 2 * kHomeToolNewsCellInset);
    // An empty summary adds no height. If the summary needs 30 pixels for two lines, the row is 1
    // + 32 + 15 + 9 + 30 + 10 = 97.
    const int contentHeight = m_theContentLabel->text().isEmpty() ? 0 : m_theContentLabel->heightForWidth(textWidth);
    return kTitleTop + kHomeToolNewsCellTitleHeight + kTimeHeight + kContentGap + contentHeight + kBottom;
}

void HomeToolNewsCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const int w = width();
    m_theTitleLabel->setGeometry(kHomeToolNewsCellInset, kTitleTop, w - 2 * kHomeToolNewsCellInset, kHomeToolNewsCellTitleHeight);
    m_theTimeLabel->setGeometry(kHomeToolNewsCellInset, kTitleTop + kHomeToolNewsCellTitleHeight, w - 2 * kHomeToolNewsCellInset, kTimeHeight);
    const int contentTop = kTitleTop + kHomeToolNewsCellTitleHeight + kTimeHeight + kContentGap;
    // The summary starts at 1 + 32 + 15 + 9 = 57 and gets whatever lies between there and 10
    // pixels above the bottom. qMax stops that height from going negative.
    m_theContentLabel->setGeometry(kHomeToolNewsCellInset, contentTop, w - 2 * kHomeToolNewsCellInset, qMax(0, height() - kBottom - contentTop));
    m_line->setGeometry(0, height() - HomeStyle::kHairline, w, HomeStyle::kHairline);
    m_line->raise();
}
