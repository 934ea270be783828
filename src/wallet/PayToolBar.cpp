/*
 * Sets up the share sheet's amount bar. The default constructor spans the main screen's width at
 * kBarHeight. The frame constructor passes AmountToolBar the button title and the placeholder,
 * then places a hint label above the keyboard as the input accessory view.
 */
#include "PayToolBar.h"

#include "ApplicationSheetStyle.h"

#include "extensions/KXString.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>

using namespace ApplicationSheetStyle;

PayToolBar::PayToolBar(QWidget *parent)
    : PayToolBar(QRect(0, 0, Screen::mainScreen()->width(), kBarHeight), parent)
{
}

PayToolBar::PayToolBar(const QRect &frame, QWidget *parent)
    : AmountToolBar(frame, QStringLiteral("分享"), QStringLiteral("请输入1000的倍数"), parent)
{
    setInputAccessoryView(getInputAccessoryView());
}

PayToolBar::~PayToolBar() = default;

QLabel *PayToolBar::getInputAccessoryView()
{
    // Makes a new label on every call; only the constructor calls it, so m_theHintLabel is the
    // label that is shown.
    m_theHintLabel = new Label(QStringLiteral("每分享1000需要1张分享券"));
    m_theHintLabel->setObjectName(QStringLiteral("theHintLabel"));
    m_theHintLabel->resize(Screen::mainScreen()->width(), kAccessoryHeight);
    m_theHintLabel->setAlignment(Qt::AlignCenter);
    m_theHintLabel->setFont(KXString::systemFontOfSize(15));
    m_theHintLabel->setStyleSheet(QStringLiteral("QLabel{color:%1;background:white;border:1px solid %2}")
                                      .arg(css(kHintText), css(kAccessoryBorder)));
    return m_theHintLabel;
}
