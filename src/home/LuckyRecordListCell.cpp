/*
 * Builds and lays out one row of the draw records list. The constructor creates every label once:
 * the award card background, the ticket count and type on the card's left, and a right column of
 * three dot-marked lines for level, a fixed note and the time. updateCellInfoWithModel only
 * rewrites the ticket, level and time texts. resizeEvent places everything from the screen size,
 * so the card's size follows the screen width while its horizontal position follows the cell
 * width.
 */
#include "LuckyRecordListCell.h"

#include "HomeStyle.h"
#include "LuckyDrawHistoryList.h"

#include "platform/Screen.h"

#include <QLabel>

namespace {
constexpr int kCardTop = 12;
constexpr int kCardMargin = 12;
constexpr int kTicketsLeft = 15;
constexpr int kTicketsPastColumn = 30;
constexpr int kTicketsHeight = 35;
constexpr int kTicketsBelowCentre = 5;
constexpr int kTypeHeight = 20;
constexpr int kTypeWidth = 100;
constexpr int kColumnPadding = 5;
constexpr int kLineLeft = 10;
constexpr int kPointSize = 6;
constexpr int kPointGap = 5;
constexpr double kLuckyRecordListCellBoldNumberSize = 30;
} // namespace

LuckyRecordListCell::LuckyRecordListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    initializeViews();
}

double LuckyRecordListCell::rowHeightForWidth(double screenWidth)
{
    // This is the card height (a quarter of the card width) plus 10. For a width of 320: (320 -
    // 24) * 0.25 + 10 = 84, while the card runs from 12 to 86.
    return (screenWidth - 2 * kCardMargin) * 0.25 + 10;
}

void LuckyRecordListCell::initializeViews()
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_theBgImageView =
        HomeStyle::imageView(contentView(), QStringLiteral("home_award_bg_record"), QStringLiteral("theBgImageView"));
    m_theTicketsLabel = HomeStyle::plainLabel(contentView(), HomeStyle::systemFont(17), Qt::white,
                                              Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("theTicketsLabel"));
    // Rich text, so the string built by HomeStyle::boldNumberText is read as markup rather than
    // shown literally.
    m_theTicketsLabel->setTextFormat(Qt::RichText);
    m_theTypeLabel = HomeStyle::plainLabel(contentView(), HomeStyle::systemFont(15), Qt::white,
                                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theTypeLabel"));
    m_theTypeLabel->setText(QStringLiteral("分享券"));
    // The level, tip and time labels are only created in this call, so those pointers stay null
    // until initializeViews has run.
    m_rightColumn = rightContentView();
}

QWidget *LuckyRecordListCell::rightContentView()
{
    auto *column = new QWidget(contentView());
    column->setObjectName(QStringLiteral("rightContentView"));
    m_theLevelLabel = HomeStyle::plainLabel(nullptr, HomeStyle::systemFont(15), Qt::black,
                                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theLevelLabel"));
    m_theTipLabel = HomeStyle::plainLabel(nullptr, HomeStyle::systemFont(15), Qt::black,
                                          Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theTipLabel"));
    m_theTipLabel->setText(QStringLiteral("分享券已放入您的账户"));
    m_theTimeLabel = HomeStyle::plainLabel(nullptr, HomeStyle::systemFont(15), Qt::black,
                                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theTimeLabel"));
    // Order matters: resizeEvent picks the label for line i in this same order (level, tip, time).
    for (QLabel *label : {m_theLevelLabel, m_theTipLabel, m_theTimeLabel}) {
        QWidget *line = lineViewWithLabel(label);
        line->setParent(column);
        m_lines.append(line);
    }
    return column;
}

QWidget *LuckyRecordListCell::lineViewWithLabel(QLabel *label)
{
    auto *line = new QWidget;
    // resizeEvent finds this dot by its object name, so the name must stay "point".
    QLabel *point = HomeStyle::imageView(line, QStringLiteral("home_award_point"));
    point->setObjectName(QStringLiteral("point"));
    label->setParent(line);
    return line;
}

void LuckyRecordListCell::updateCellInfoWithModel(const Marlo *model)
{
    const auto *record = dynamic_cast<const LuckyDrawHistoryList *>(model);
    if (!record)
        return;
    updateTicketNumber(record->ticketCount);
    m_theLevelLabel->setText(leveString(record->awards));
    m_theTimeLabel->setText(HomeStyle::dateTextFromMilliseconds(record->datetime));
}

QString LuckyRecordListCell::leveString(int awards)
{
    switch (awards) {
    case 1:
        return QStringLiteral("一等奖");
    case 2:
        return QStringLiteral("二等奖");
    case 3:
        return QStringLiteral("三等奖");
    default:
        return QStringLiteral("参与奖");
    }
}

void LuckyRecordListCell::updateTicketNumber(int number)
{
    // For example, 12 becomes "12" styled at size 30, followed by " 张".
    const QString text = QString::number(number);
    if (!text.isEmpty())
        m_theTicketsLabel->setText(HomeStyle::boldNumberText(text, kLuckyRecordListCellBoldNumberSize, QStringLiteral(" 张")));
}

void LuckyRecordListCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    // Sizes come from the screen, not the cell, so every row gets the same card; only cardLeft
    // depends on the cell's width.
    const QSize screen = Screen::mainScreen()->size();
    const double cardWidth = screen.width() - 2 * kCardMargin;
    const int cardHeight = qRound(cardWidth / 4);
    const int cardLeft = (width() - qRound(cardWidth)) / 2;
    // The card reaches 2 points below the row, as on the phone.
    const QRect card(cardLeft, kCardTop, qRound(cardWidth), cardHeight);
    m_theBgImageView->setGeometry(card);
    const int centreY = card.top() + cardHeight / 2;

    // The column starts 114/296 of the way across the card, measured from the screen margin rather
    // than from cardLeft. On a 320-wide screen in a 320-wide cell: the card is 296 wide and the
    // column sits at 126 and is 182 wide.
    const int columnLeft = qRound(cardWidth * 114 / 296 + kCardMargin);
    const QRect column(columnLeft, card.top(), card.right() + 1 - columnLeft, cardHeight);
    m_rightColumn->setGeometry(column);

    const int ticketsLeft = card.left() + kTicketsLeft;
    // The tickets label runs 30 points past the column's left edge, and its bottom sits 5 points
    // below the card centre; in the 320 example that is x 27, width 129, y 19 to 54.
    m_theTicketsLabel->setGeometry(ticketsLeft, centreY + kTicketsBelowCentre - kTicketsHeight,
                                   columnLeft + kTicketsPastColumn - ticketsLeft, kTicketsHeight);
    // This offset scales with screen height; a 568-tall screen gives 5.
    m_theTypeLabel->setGeometry(ticketsLeft, centreY + qRound(screen.height() / 568.0 * 5), kTypeWidth, kTypeHeight);

    // Splits the padded card height into equal lines and rounds each boundary on its own, so the
    // lines touch without gaps. For a card height of 74 the lines span 5–26, 26–48 and 48–69.
    const double lineHeight = (cardHeight - 2.0 * kColumnPadding) / m_lines.size();
    for (int i = 0; i < m_lines.size(); ++i) {
        QWidget *line = m_lines[i];
        const int top = qRound(kColumnPadding + i * lineHeight);
        line->setGeometry(kLineLeft, top, column.width() - kLineLeft, qRound(kColumnPadding + (i + 1) * lineHeight) - top);
        auto *point = line->findChild<QLabel *>(QStringLiteral("point"));
        point->setGeometry(0, (line->height() - kPointSize) / 2, kPointSize, kPointSize);
        QLabel *label = i == 0 ? m_theLevelLabel : i == 1 ? m_theTipLabel : m_theTimeLabel;
        label->setGeometry(kPointSize + kPointGap, 0, line->width() - kPointSize - kPointGap, line->height());
    }
}
