/*
 * Lays out the reply box under a feedback record: a grey fill, an icon on the left, a green
 * caption drawn over the start of the reply, the wrapped reply text and the date right-aligned
 * below it. The reply's first line is indented by the caption's measured width, so the caption
 * fills that gap without overlapping text. heightForContent repeats the same measurements
 * statically so a list can size a box before building it. It and layoutViews must agree on font,
 * insets and gaps, or the text gets clipped.
 */
#include "ChatRecordView.h"

#include "FilledView.h"
#include "HomeStyle.h"
#include "WrappedTextView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

namespace {
// The text column starts after the icon's 5 px margin, its 26 px width and a 4 px gap, at x = 35.
constexpr int kTextLeft = 5 + 26 + 4;
constexpr int kTextTop = 13;
constexpr int kRightGap = 4;

QString captionText()
{
    return QStringLiteral("客服回复：");
}

// The reply's first line starts after the caption laid over it.
double captionWidth()
{
    return QFontMetricsF(HomeStyle::systemFont(12)).horizontalAdvance(captionText());
}
} // namespace

ChatRecordView::ChatRecordView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chatRecordView"));
    auto *background = new FilledView(QColor(244, 244, 244), this);
    background->setObjectName(QStringLiteral("replyBackgroundView"));
    m_backgroundView = background;
    m_iconView = HomeStyle::imageView(this, QStringLiteral("home_service_reply"), QStringLiteral("replyIconView"));
    m_messageLabel = new WrappedTextView(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setFont(HomeStyle::systemFont(12));
    m_messageLabel->setTextColor(QColor(55, 56, 55));
    m_messageLabel->setFirstLineIndent(captionWidth());
    m_captionLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(12), QColor(78, 198, 120),
                                           Qt::AlignLeft | Qt::AlignTop, QStringLiteral("replyCaptionLabel"));
    m_captionLabel->setText(captionText());
    m_dateTimeLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(12), QColor(162, 162, 162),
                                            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("dateTimeLabel"));
}

ChatRecordView::~ChatRecordView() = default;

QString ChatRecordView::messageText(const QString &content)
{
    return content;
}

int ChatRecordView::heightForContent(const QString &content, int boxWidth)
{
    const int message = WrappedTextView::heightForText(messageText(content), HomeStyle::systemFont(12),
                                                       boxWidth - kTextLeft - kRightGap, captionWidth());
    // Top inset 13, the wrapped reply, a 6 px gap, the 14 px date line and 10 px below. A 34 px
    // reply gives 13 + 34 + 30 = 77.
    return kTextTop + message + 6 + 14 + 10;
}

void ChatRecordView::updateInfoWithContent(const QString &content, const QString &dateTime)
{
    m_messageLabel->setText(messageText(content));
    m_dateTimeLabel->setText(dateTime);
    layoutViews();
}

void ChatRecordView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ChatRecordView::layoutViews()
{
    const int w = width();
    m_backgroundView->setGeometry(rect());
    m_iconView->setGeometry(5, 7, 26, 26);
    m_captionLabel->setGeometry(kTextLeft, kTextTop, int(std::ceil(captionWidth())), 14 + 2);
    // Clamped at zero so a box narrower than the insets, for example before its first real resize,
    // never gets a negative width.
    const int messageWidth = qMax(0, w - kTextLeft - kRightGap);
    // Uses the indent already set on the label, which is the same caption width heightForContent
    // uses.
    const int message = WrappedTextView::heightForText(m_messageLabel->text(), HomeStyle::systemFont(12), messageWidth,
                                                       m_messageLabel->firstLineIndent());
    m_messageLabel->setGeometry(kTextLeft, kTextTop, messageWidth, message);
    // The date label is 150 px wide, ends 4 px from the right edge and sits 6 px under the reply.
    m_dateTimeLabel->setGeometry(w - kRightGap - 150, kTextTop + message + 6, 150, 14 + 2);
    // Keeps the caption above the message label that it overlaps.
    m_captionLabel->raise();
}
