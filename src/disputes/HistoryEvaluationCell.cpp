/*
 * Builds and lays out a table row for one evaluation: a white head block 51 high holding the head
 * image, name and time, then a word-wrapped text label, with hairlines above and below.
 * showContentWithEvaluationModel fills the head block, and the caller sets the text through
 * evaluationLabel(). The list reads the row height from systemLayoutHeightForWidth, which measures
 * that text at the same width that layoutViews gives the label. layoutViews runs after
 * construction, after each fill and on every resize. It places every subview from the main
 * screen's width, not the cell's own width.
 */
#include "HistoryEvaluationCell.h"

#include "DisputesStyle.h"
#include "OrderEvaluationList.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXDate.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Clock.h"
#include "platform/Screen.h"

#include <QLabel>

namespace {
// Side of the square head image. kTextMargin is the gap above and below the text inside the row.
constexpr int kHeadSize = 40;
constexpr int kTextMargin = 12;

int screenWidth()
{
    // Every width in this file comes from the main screen, so rows lay out the same whatever width
    // the table gives them.
    return Screen::mainScreen()->size().width();
}

QWidget *makeLine(QWidget *parent, const QString &name)
{
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    QColor hairline = DisputesStyle::kHairline;
    hairline.setAlphaF(0.5); // half a point: one pixel at half strength
    DisputesStyle::setBackgroundColor(line, hairline);
    return line;
}
} // namespace

HistoryEvaluationCell::HistoryEvaluationCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    // Only the head part sits in m_headBlock; the text label and bottom line are direct children
    // of contentView and are placed by their own geometry.
    m_headBlock = new QWidget(contentView());
    m_headBlock->setObjectName(QStringLiteral("headBlock"));
    DisputesStyle::setBackgroundColor(m_headBlock, Qt::white);
    m_topLineView = makeLine(m_headBlock, QStringLiteral("topLineView"));
    m_headerImageView = DisputesStyle::createHeadImageView(m_headBlock, kHeadSize);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    // The sample text stays until showContentWithEvaluationModel replaces it, and until then it
    // sets the name label's sizeHint width in layoutViews.
    m_nameLabel = DisputesStyle::createLabel(m_headBlock, QStringLiteral("会员(000000)"), 15);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_dateTimeLabel = DisputesStyle::createLabel(m_headBlock, QStringLiteral("1970-01-01 00:00"), 13,
                                                    DisputesStyle::kHairline);
    m_dateTimeLabel->setObjectName(QStringLiteral("dateTimeLabel"));
    // The sample text is not empty, so textHeight measures it until the caller sets the real text.
    m_evaluationLabel = DisputesStyle::createLabel(contentView(), QStringLiteral("评价内容"), 14);
    m_evaluationLabel->setObjectName(QStringLiteral("evaluationLabel"));
    m_evaluationLabel->setWordWrap(true);
    m_evaluationLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bottomLineView = makeLine(contentView(), QStringLiteral("bottomLineView"));
    // Starts hidden; it shows only after setHiddelLine(false).
    m_bottomLineView->hide();
    layoutViews();
}

QString HistoryEvaluationCell::dateTextFromDatetime(const QString &datetime)
{
    // Whole seconds: the milliseconds are dropped (toward zero), never rounded.
    const qint64 seconds = kx_integerValue(datetime) / 1000;
    // e.g. "1999" gives 1 second and "999" gives 0; the seconds are read in Clock's time zone
    // before KXDate formats them.
    return KXDate::formateDateWithType(QDateTime::fromSecsSinceEpoch(seconds, Clock::timeZone()), 5);
}

void HistoryEvaluationCell::showContentWithEvaluationModel(const OrderEvaluationList &model)
{
    ImageViewCache::imageCache(m_headerImageView, model.headImagePath, DisputesStyle::kDefaultHead);
    // Name and login code each pass through KXString::isolated before being joined as name(code).
    m_nameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(model.theName), KXString::isolated(model.loginCode)));
    m_dateTimeLabel->setText(dateTextFromDatetime(model.datetime));
    // Laid out again because the name label's width follows its new text.
    layoutViews();
}

void HistoryEvaluationCell::setHiddelLine(bool hidden)
{
    m_hiddelLine = hidden;
    m_bottomLineView->setVisible(!hidden);
}

int HistoryEvaluationCell::textHeight() const
{
    // Empty text measures 0, so the row shrinks to the head block plus both margins: 51 + 12 + 0 +
    // 12 = 75.
    if (m_evaluationLabel->text().isEmpty())
        return 0;
    // Same width layoutViews gives the label (12 left, 6 right), clamped to at least 1 so a tiny
    // screen never asks for a zero or negative width.
    return m_evaluationLabel->heightForWidth(qMax(1, screenWidth() - 18));
}

int HistoryEvaluationCell::fittingHeight() const
{
    // e.g. text 40 high gives 12 + 40 + 12 = 64.
    return kTextMargin + textHeight() + kTextMargin;
}

int HistoryEvaluationCell::systemLayoutHeightForWidth(int) const
{
    // The width argument is ignored; e.g. a fitting height of 64 gives a row of 64 + 51 = 115.
    return fittingHeight() + kHeadBlockHeight;
}

void HistoryEvaluationCell::resizeEvent(QResizeEvent *event)
{
    // The base class runs first so contentView already has its new height when the text label and
    // bottom line are placed.
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void HistoryEvaluationCell::layoutViews()
{
    const int W = screenWidth();
    // The hairlines span at least the screen width, or more if contentView is wider.
    const int contentWidth = qMax(W, contentView()->width());
    m_headBlock->setGeometry(0, 0, W, kHeadBlockHeight);
    m_topLineView->setGeometry(0, 0, contentWidth, 1);
    m_headerImageView->setGeometry(11, 11, kHeadSize, kHeadSize);
    // Name starts at 11 + 40 + 9 = 60; the date starts one point further, at 61.
    const int nameLeft = 11 + kHeadSize + 9;
    // As wide as its text, capped at W - 70; e.g. on a 375-wide screen the cap is 305.
    const int nameWidth = m_nameLabel->text().isEmpty() ? 0 : m_nameLabel->sizeHint().width();
    // Top at 31 - 9 - 10 = 12, 20 high.
    m_nameLabel->setGeometry(nameLeft, 31 - 9 - 10, qMin(nameWidth, qMax(0, W - 10 - nameLeft)), 20);
    const int dateLeft = 11 + kHeadSize + 10;
    // Top at 31 + 10 - 7 = 34, reaching to 5 from the right edge.
    m_dateTimeLabel->setGeometry(dateLeft, 31 + 10 - 7, qMax(0, W - 5 - dateLeft), 15);
    // The row's height follows the text, so the label fills what is left of it.
    const int h = contentView()->height();
    const int textTop = kHeadBlockHeight + kTextMargin;
    // e.g. a row 115 high with text 30 high: 115 - 63 - 12 = 40, so the label takes 40.
    m_evaluationLabel->setGeometry(12, textTop, qMax(1, W - 18), qMax(textHeight(), h - textTop - kTextMargin));
    // On the row's last pixel row; raise keeps it above the text label, which may reach that far.
    m_bottomLineView->setGeometry(0, qMax(0, h - 1), contentWidth, 1);
    m_bottomLineView->raise();
}
