/*
 * Lays out one notice row by hand: title, date and body labels stacked at fixed offsets, with top
 * and bottom hairlines over them. showContentValueWithModel fills the labels and lays them out;
 * resizeEvent lays them out again. systemLayoutHeightForWidth adds up the same constants
 * layoutViews uses, so only the body's wrapped height varies.
 */
#include "MyMessageCell.h"

#include "ArchiveStyle.h"
#include "LayerView.h"
#include "NoticeInfoSendResultListForMeModel.h"

#include "extensions/KXDate.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Clock.h"
#include "platform/Label.h"

#include <QLabel>


namespace {
// Pixel metrics shared by layoutViews and systemLayoutHeightForWidth; changing one moves both.
constexpr int kSide = 5;
constexpr int kTitleTop = 11;
constexpr int kLineHeight = 17;
constexpr int kDateGap = 4;
constexpr int kContentGap = 11;
constexpr int kBottomGap = 11;

QLabel *makeLabel(QWidget *parent, const QString &name, double fontSize, bool wraps)
{
    auto *label = new Label(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontSize));
    label->setWordWrap(wraps);
    label->setAlignment(Qt::AlignLeft | (wraps ? Qt::AlignTop : Qt::AlignVCenter));
    ArchiveStyle::setTextColor(label, Qt::black);
    return label;
}

LayerView *makeLine(QWidget *parent, const QString &name)
{
    auto *line = new LayerView(parent);
    line->setObjectName(name);
    QColor hairline = ArchiveStyle::kHairline;
    hairline.setAlphaF(0.5); // half a point: one pixel at half strength
    line->setBackgroundColor(hairline);
    return line;
}

// Whether the text starts with a number (blanks and a sign before its digits).
bool startsWithNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    // Examples: " -12" and "+3" are true; "+" and "abc" are false.
    return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9';
}
} // namespace

MyMessageCell::MyMessageCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    m_titleLabel = makeLabel(contentView(), QStringLiteral("titleLabel"), 15, false);
    m_dateTimeLabel = makeLabel(contentView(), QStringLiteral("dateTimeLabel"), 12, false);
    m_contentLabel = makeLabel(contentView(), QStringLiteral("contentLabel"), 12, true);
    // The lines belong to the cell itself rather than contentView; layoutViews raises them so the
    // labels never cover them.
    m_bottomLineView = makeLine(this, QStringLiteral("bottomLineView"));
    m_topLineView = makeLine(this, QStringLiteral("topLineView"));
}

QString MyMessageCell::dateTextFromSendDatetime(const QString &sendDatetime)
{
    // A missing or unreadable time shows no date rather than the first day of 1970.
    if (!startsWithNumber(sendDatetime))
        return QString();
    // Whole seconds: the milliseconds are dropped, never rounded.
    const qint64 seconds = kx_integerValue(sendDatetime) / 1000;
    // For example "1999" becomes 1 second.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(seconds, Clock::timeZone());
    return date.isValid() ? KXDate::formateDateWithType(date, 7) : QString();
}

void MyMessageCell::showContentValueWithModel(const NoticeInfoSendResultList &model)
{
    m_titleLabel->setText(model.title);
    m_dateTimeLabel->setText(dateTextFromSendDatetime(model.sendDatetime));
    m_contentLabel->setText(model.content);
    // The title keeps the black set at creation; only date and body turn grey.
    ArchiveStyle::setTextColor(m_dateTimeLabel, ArchiveStyle::kSecondaryText);
    ArchiveStyle::setTextColor(m_contentLabel, ArchiveStyle::kSecondaryText);
    // Laid out here too, because a reused cell of unchanged size gets no resize event.
    layoutViews();
}

void MyMessageCell::setHiddelLine(bool hidden)
{
    m_hiddelLine = hidden;
    m_bottomLineView->setVisible(!hidden);
}

int MyMessageCell::contentHeightForWidth(int labelWidth) const
{
    if (m_contentLabel->text().isEmpty())
        return 0;
    // The width is at least 1 so a cell narrower than 10 pixels still asks for a valid width.
    return m_contentLabel->heightForWidth(qMax(1, labelWidth));
}

int MyMessageCell::systemLayoutHeightForWidth(int width) const
{
    const int labelWidth = width - 2 * kSide;
    // Example with a body 17 high: 11 + 17 + 4 + 17 + 11 + 17 + 11 = 88.
    return kTitleTop + kLineHeight + kDateGap + kLineHeight + kContentGap + contentHeightForWidth(labelWidth)
           + kBottomGap;
}

void MyMessageCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void MyMessageCell::layoutViews()
{
    const int w = width();
    const int labelWidth = w - 2 * kSide;
    m_titleLabel->setGeometry(kSide, kTitleTop, labelWidth, kLineHeight);
    m_dateTimeLabel->setGeometry(kSide, kTitleTop + kLineHeight + kDateGap, labelWidth, kLineHeight);
    // bottom() is the label's last pixel row, so + 1 gives its lower edge: the date spans 32 to
    // 48, and the body starts at 49 + 11 = 60.
    const int contentTop = m_dateTimeLabel->geometry().bottom() + 1 + kContentGap;
    // Never negative: a cell shorter than 71 gives the body zero height.
    m_contentLabel->setGeometry(kSide, contentTop, labelWidth, qMax(0, height() - kBottomGap - contentTop));
    m_topLineView->setGeometry(0, 0, w, 1);
    m_bottomLineView->setGeometry(0, height() - 1, w, 1);
    m_topLineView->raise();
    m_bottomLineView->raise();
}
