/*
 * Sets up the harvest amount bar. It builds a full-width wallet switch button and hands it to
 * setInputAccessoryView. updateTheContentValue then sets the switch's title and the input field's
 * placeholder from the kWalletTexts row for the given wallet type.
 */
#include "GainToolBar.h"

#include "ApplicationSheetStyle.h"
#include "WalletApplicationRules.h"

#include "extensions/KXString.h"
#include "platform/Screen.h"

#include <QPushButton>

using namespace ApplicationSheetStyle;

namespace {
struct WalletTexts
{
    const char16_t *title;
    const char16_t *placeholder;
};

// By wallet type.
const WalletTexts kWalletTexts[] = {
    {u"从P钱包中收获，更换 >", u"请输入500的倍数，最低500"},
    {u"从G钱包中收获，更换 >", u"请输入100的倍数，最低1000"},
};
} // namespace

// Without a frame, the bar spans the main screen's width at kBarHeight.
GainToolBar::GainToolBar(QWidget *parent)
    : GainToolBar(QRect(0, 0, Screen::mainScreen()->width(), kBarHeight), parent)
{
}

GainToolBar::GainToolBar(const QRect &frame, QWidget *parent)
    : AmountToolBar(frame, QStringLiteral("收获"), QString(), parent)
{
    m_theButton = new QPushButton;
    m_theButton->setObjectName(QStringLiteral("theButton"));
    m_theButton->resize(Screen::mainScreen()->width(), kAccessoryHeight);
    m_theButton->setFont(KXString::systemFontOfSize(15));
    m_theButton->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:white;border:1px solid %2}")
                                   .arg(css(kSwitchTitle), css(kAccessoryBorder)));
    setInputAccessoryView(m_theButton);
}

GainToolBar::~GainToolBar() = default;

void GainToolBar::updateTheContentValue(uint walletType)
{
    // Types past the table's end, 2 and up, leave the button and placeholder as they were. Being
    // uint, the type is never negative.
    if (walletType >= std::size(kWalletTexts))
        return;
    const WalletTexts &texts = kWalletTexts[walletType];
    m_theButton->setText(QString::fromUtf16(texts.title));
    theInputTextField()->setPlaceholderText(QString::fromUtf16(texts.placeholder));
}
