/*
 * Builds the share-ticket header. A title, a centred rich-text count and a rounded transfer button
 * are stacked 10 points apart, with a line on the bottom edge. updateTicketsValue rewrites the
 * count and turns the button on or off.
 */
#include "ShareTicketsHeaderView.h"

#include "LedgerStyle.h"

#include "extensions/KXString.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

ShareTicketsHeaderView::ShareTicketsHeaderView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("theHeaderView"));
    setGeometry(frame);
    LedgerStyle::setBackgroundColor(this, Qt::white);
    initializeViews();
}

void ShareTicketsHeaderView::initializeViews()
{
    // Widths follow the main screen's width, not the frame's width.
    const int width = Screen::mainScreen()->width();
    m_theTitleLabel = LedgerStyle::createLabel(QStringLiteral("当前分享券："), LedgerStyle::kTicketTitle, 15, this);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theTitleLabel->setGeometry(10, 10, width - 20, 20);

    m_theContentLabel = LedgerStyle::createLabel(QString(), LedgerStyle::kDebitRed, 15, this);
    m_theContentLabel->setObjectName(QStringLiteral("theContentLabel"));
    // Only our own number goes into the markup.
    m_theContentLabel->setTextFormat(Qt::RichText);
    m_theContentLabel->setAlignment(Qt::AlignCenter);
    // bottom() + 1 is the first row under the title. The title covers rows 10 to 29, so the count
    // starts at 40; the button then starts at 85 and ends at 124.
    m_theContentLabel->setGeometry(0, m_theTitleLabel->geometry().bottom() + 1 + 10, width, 35);

    m_theConfirmButton = new QPushButton(QStringLiteral("转出分享券"), this);
    m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
    m_theConfirmButton->setFocusPolicy(Qt::NoFocus);
    m_theConfirmButton->setFont(KXString::systemFontOfSize(15));
    m_theConfirmButton->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(255, 77, 33); border: none; border-radius: 10px;"
                       " color: white; }"
                       " QPushButton:disabled { color: rgb(255, 169, 156); }"));
    m_theConfirmButton->setGeometry(15, m_theContentLabel->geometry().bottom() + 1 + 10, width - 30, 40);
    // Stays disabled until a count of at least 1 arrives.
    m_theConfirmButton->setEnabled(false);

    QWidget *line = LedgerStyle::createColorView(LedgerStyle::kLightSeparator, this);
    line->setObjectName(QStringLiteral("bottomLine"));
    // Uses the frame height set by the constructor before this call; with the 140-point height the
    // line sits at row 139.
    line->setGeometry(0, height() - 1, width, 1);
}

void ShareTicketsHeaderView::updateTicketsValue(int count)
{
    // For a count of 12 the text is the markup <span style="font-size:30px">12</span> followed by
    // " 张".
    m_theContentLabel->setText(QStringLiteral("<span style=\"font-size:%1px\">%2</span> 张")
                                   .arg(kNumberFontSize)
                                   .arg(QString::number(count)));
    // A count of 0 or below leaves the button disabled.
    m_theConfirmButton->setEnabled(count >= 1);
}
