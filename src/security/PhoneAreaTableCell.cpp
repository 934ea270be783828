/*
 * Builds a list cell with no selection style, holding two plain-text labels for an area name and
 * its dialling code, filled from a CountryList model. layoutViews places the labels again on every
 * resize. The name label's width follows the main screen, while the code label's width follows the
 * cell.
 */
#include "PhoneAreaTableCell.h"

#include "CountryList.h"
#include "SecurityStyle.h"

#include "extensions/KXString.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>

namespace {
constexpr int kLeft = 15;
constexpr int kCodeRight = 20; // clear of the letter index
constexpr int kPhoneAreaTableCellLabelHeight = 20;

QLabel *makeLabel(QWidget *parent, const QString &name, Qt::Alignment alignment)
{
    auto *label = new Label(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(14));
    // Set explicitly: widgets inside a list would otherwise take its clear colours.
    SecurityStyle::setTextColor(label, Qt::black);
    // Vertical centring is always added to the caller's horizontal alignment, so text sits in the
    // middle of the 20-point band.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}
} // namespace

PhoneAreaTableCell::PhoneAreaTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    m_areaLabel = makeLabel(this, QStringLiteral("areaLabel"), Qt::AlignLeft);
    m_codeLabel = makeLabel(this, QStringLiteral("codeLabel"), Qt::AlignRight);
}

void PhoneAreaTableCell::showContentValueWithModel(const CountryList &model)
{
    m_areaLabel->setText(model.theName);
    m_codeLabel->setText(model.theAreaCode);
}

void PhoneAreaTableCell::layoutViews()
{
    const int screenWidth = Screen::mainScreen()->size().width();
    const int top = (height() - kPhoneAreaTableCellLabelHeight) / 2;
    const int areaWidth = screenWidth * 3 / 5;
    m_areaLabel->setGeometry(kLeft, top, areaWidth, kPhoneAreaTableCellLabelHeight);
    const int codeLeft = kLeft + areaWidth;
    // On a 375-point screen the name is 225 wide, so the code label starts at 240. In a 375-point
    // cell it is 375 - 20 - 240 = 115 wide. qMax keeps the width at zero in a narrower cell.
    m_codeLabel->setGeometry(codeLeft, top, qMax(0, width() - kCodeRight - codeLeft), kPhoneAreaTableCellLabelHeight);
}

void PhoneAreaTableCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}
