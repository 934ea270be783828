/*
 * Draws one team entry as two columns side by side: a bordered box on the left holding the
 * first-level member, and on the right one bordered line per second-level member, or a single "无"
 * line when there are none. showContentValueWithModel rebuilds the right column's lines each time,
 * and layoutViews stacks them and gives the left box the same total height.
 */
#include "MyTeamCell.h"

#include "ArchiveStyle.h"
#include "AttributedTextLabel.h"
#include "LayerView.h"

#include "extensions/KXString.h"

MyTeamCell::MyTeamCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    m_leftBox = new LayerView(contentView());
    m_leftBox->setObjectName(QStringLiteral("firstLevelBox"));
    m_leftBox->setBorder(0.5, ArchiveStyle::kTeamBorder);
    m_nextGenerationLabel = new AttributedTextLabel(m_leftBox);
    m_nextGenerationLabel->setObjectName(QStringLiteral("nextGenerationLabel"));
    m_nextTwoGenerationView = new QWidget(contentView());
    m_nextTwoGenerationView->setObjectName(QStringLiteral("nextTwoGenerationView"));
}

void MyTeamCell::setMemberText(AttributedTextLabel *label, const UnderLevelMember &member)
{
    const QString name = KXString::isolated(member.theName);
    const QString text = QStringLiteral("%1（%2）").arg(name, KXString::isolated(member.loginCode));
    label->setText(text, KXString::systemFontOfSize(13), int(name.size()), KXString::systemFontOfSize(11));
}

void MyTeamCell::showContentValueWithModel(const MyTeamEntry &entry, bool lastClearColor)
{
    setMemberText(m_nextGenerationLabel, entry.first);
    // A reused cell starts its column afresh.
    qDeleteAll(m_lines);
    m_lines.clear();

    bool clear = lastClearColor;
    if (!entry.second.isEmpty()) {
        for (const UnderLevelMember &member : entry.second) {
            // Flipped before each line: with lastClearColor false, three members give clear,
            // tinted, clear, and an empty list gives the shade a first member would.
            clear = !clear;
            addLine(clear, &member);
        }
    } else {
        addLine(!clear, nullptr);
    }
    layoutViews();
}

void MyTeamCell::addLine(bool clear, const UnderLevelMember *member)
{
    auto *line = new LayerView(m_nextTwoGenerationView);
    line->setObjectName(QStringLiteral("teamLine"));
    line->setBorder(0.5, ArchiveStyle::kTeamBorder);
    line->setBackgroundColor(clear ? QColor(Qt::transparent) : ArchiveStyle::kTeamTint);
    auto *label = new AttributedTextLabel(line);
    label->setObjectName(QStringLiteral("teamLineLabel"));
    if (member)
        setMemberText(label, *member);
    else
        label->setText(QStringLiteral("无"), KXString::systemFontOfSize(13));
    // Children added to an already visible widget stay hidden until shown.
    line->show();
    m_lines.append(line);
}

void MyTeamCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void MyTeamCell::layoutViews()
{
    const int cellWidth = contentView()->width();
    // The left half rounds down and the right column takes the rest: width 375 gives 187 and 188.
    const int half = cellWidth / 2;
    const int columnWidth = cellWidth - half;
    int y = 0;
    for (LayerView *line : std::as_const(m_lines)) {
        line->setGeometry(0, y, columnWidth, kLineHeight);
        // Found by object name, so the name addLine gives the label must stay the same.
        if (QWidget *label = line->findChild<QWidget *>(QStringLiteral("teamLineLabel")))
            label->setGeometry(9, (kLineHeight - 15) / 2, columnWidth - 18, 15);
        y += kLineHeight;
    }
    // Both columns share the summed height, so three lines make both sides 3 × kLineHeight tall.
    m_nextTwoGenerationView->setGeometry(half, 0, columnWidth, y);
    m_leftBox->setGeometry(0, 0, half, y);
    m_nextGenerationLabel->setGeometry(9, 10, half - 18, 15);
}
