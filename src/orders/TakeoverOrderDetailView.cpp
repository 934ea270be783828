/*
 * Builds the order-facts block: a title, then a bordered box of five 40-point rows, each a
 * 70-point caption followed by a value label, with a hairline under every row except the last.
 * showOrderDetailValue writes the flow number, the amount, the apply and create dates and the time
 * left, then lays the block out again, because each value's width follows its text. Rows sit in
 * m_lines in creation order, which is also their order from top to bottom.
 */
#include "TakeoverOrderDetailView.h"

#include "TakeoverDetailStyle.h"

#include "extensions/KXDate.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "network/OrderDivisionForTakingOverDetail.h"
#include "orders/OrderTime.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr int kDetailLineHeight = 40;
constexpr int kLineInset = 14;
constexpr int kCaptionWidth = 70;
constexpr int kTextHeight = 15;

int labelTextWidth(const QLabel *label)
{
    // Empty text takes no width at all rather than the label's minimum hint.
    return label->text().isEmpty() ? 0 : label->sizeHint().width();
}

// A time stamp is there when the text starts with a number; "" or "abc" is no time at all.
bool holdsTimeStamp(const QString &milliseconds)
{
    // Surrounding spaces are ignored; " -12" counts, "+" alone does not.
    const QString text = milliseconds.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    // Only an ASCII digit counts, so a non-ASCII digit that isDigit accepts still fails.
    return i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128;
}

} // namespace

TakeoverOrderDetailView::TakeoverOrderDetailView(QWidget *parent)
    : QWidget(parent)
{
    using namespace TakeoverDetailStyle;
    setBackgroundColor(this, TakeoverDetailStyle::kPageBackground);
    m_titleLabel = createLabel(QStringLiteral("订单信息:"), kBlockTitle, 15, this);
    m_boxView = new BoxView(this);

    // Created without a parent; createView moves each one into its row.
    m_orderNumberLabel = createLabel(QString(), Qt::black, 14);
    m_orderNumberLabel->setObjectName(QStringLiteral("orderNumberLabel"));
    m_applyDateLabel = createLabel(QString(), Qt::black, 14);
    m_applyDateLabel->setObjectName(QStringLiteral("applyDateLabel"));
    m_createDateLabel = createLabel(QString(), Qt::black, 14);
    m_createDateLabel->setObjectName(QStringLiteral("createDateLabel"));
    m_restTimeLabel = createLabel(QString(), kRed, 14);
    m_restTimeLabel->setObjectName(QStringLiteral("restTimeLabel"));
    m_payMoneyLabel = createLabel(QString(), kRed, 14);
    m_payMoneyLabel->setObjectName(QStringLiteral("payMoneyLabel"));

    createView(QStringLiteral("订单编号："), m_orderNumberLabel, true);
    createView(QStringLiteral("申请日期："), m_applyDateLabel, true);
    createView(QStringLiteral("生成日期"), m_createDateLabel, true);
    createView(QStringLiteral("剩余时间："), m_restTimeLabel, true);
    // The last row gets no hairline; the box's own border closes it.
    createView(QStringLiteral("分享数额："), m_payMoneyLabel, false);

    // Screen width by kHeight, then an initial layout.
    resize(sizeHint());
    layoutBlock();
}

QSize TakeoverOrderDetailView::sizeHint() const
{
    return QSize(Screen::mainScreen()->width(), kHeight);
}

QLabel *TakeoverOrderDetailView::createLabel(const QString &text, const QColor &color, int fontSize, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TakeoverDetailStyle::setTextColor(label, color);
    label->setText(text);
    return label;
}

QWidget *TakeoverOrderDetailView::createView(const QString &caption, QLabel *contentLabel, bool showLine)
{
    Line line;
    line.view = new QWidget(m_boxView);
    line.caption = createLabel(caption, Qt::black, 14, line.view);
    line.value = contentLabel;
    // Moves the value label into the row's widget, so it is placed relative to the row.
    contentLabel->setParent(line.view);
    if (showLine)
        line.hairline = new TakeoverDetailStyle::HairlineView(line.view);
    m_lines.append(line);
    return line.view;
}

QList<QWidget *> TakeoverOrderDetailView::lineViews() const
{
    QList<QWidget *> views;
    for (const Line &line : m_lines)
        views << line.view;
    return views;
}

void TakeoverOrderDetailView::showOrderDetailValue(const OrderDivisionForTakingOverDetail &model)
{
    m_orderNumberLabel->setText(model.flowNumber);
    // The amount is shown with no decimals.
    m_payMoneyLabel->setText(kx_formatFixed(model.theCount, 0));
    m_applyDateLabel->setText(dateText(model.applyDatetime));
    m_createDateLabel->setText(dateText(model.createDatetime));
    m_restTimeLabel->setText(restTimeText(model.timeoutDatetime));
    layoutBlock();
}

QString TakeoverOrderDetailView::dateText(const QString &milliseconds)
{
    // Text that is not a time stamp shows as an empty date.
    if (!holdsTimeStamp(milliseconds))
        return QString();
    // Whole seconds: the remainder of the milliseconds is dropped, not rounded.
    const qint64 seconds = kx_integerValue(milliseconds) / 1000;
    return KXDate::formateDateWithType(KXDate::dateWithTimeIntervalSince1970(double(seconds)), 9);
}

QString TakeoverOrderDetailView::restTimeText(const QString &timeoutDatetime)
{
    return OrderTime::hoursAndMinutesLeftText(timeoutDatetime);
}

void TakeoverOrderDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBlock();
}

void TakeoverOrderDetailView::layoutBlock()
{
    m_titleLabel->setGeometry(10, 10, labelTextWidth(m_titleLabel), kTextHeight);
    // The box's side borders lie just outside the screen.
    const int boxWidth = width() + 2;
    // Forty points per row, so 200 for the five rows.
    m_boxView->setGeometry(-1, TakeoverDetailStyle::kBoxTop, boxWidth, kDetailLineHeight * int(m_lines.size()));
    // On a 375-point screen the box is 377 wide and each row 349, inset 14 on both sides.
    const int lineWidth = qMax(0, boxWidth - 2 * kLineInset);
    int top = 0;
    for (const Line &line : std::as_const(m_lines)) {
        line.view->setGeometry(kLineInset, top, lineWidth, kDetailLineHeight);
        // (40 − 15) / 2 = 12, so the text is centred in its row.
        const int textTop = (kDetailLineHeight - kTextHeight) / 2;
        line.caption->setGeometry(0, textTop, kCaptionWidth, kTextHeight);
        // The value is as wide as its text but never past the row's end: at most 349 − 70 = 279 in
        // the example above.
        const int valueWidth = qMax(0, qMin(labelTextWidth(line.value), lineWidth - kCaptionWidth));
        line.value->setGeometry(kCaptionWidth, textTop, valueWidth, kTextHeight);
        if (line.hairline)
            line.hairline->setGeometry(0, kDetailLineHeight - 1, lineWidth, 1);
        top += kDetailLineHeight;
    }
}
