/*
 * Builds one header button out of child widgets: a content view holding a fixed-width caption with
 * the badge to its right, centred in the button. A badge change recomputes the content width from
 * the badge text and lays everything out again, as does every resize. Selection only recolours the
 * caption and badge and makes the button ignore the mouse.
 */
#include "AccountHeaderBarButton.h"

#include "platform/Label.h"

#include "AccountStyle.h"

#include "extensions/KXString.h"
#include "store/BadgeLabel.h"

#include <QLabel>
#include <QtMath>

AccountHeaderBarButton::AccountHeaderBarButton(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_theTitle(title)
    , m_contentWidth(AccountStyle::kCaptionWidth)
{
    initializeViews();
}

void AccountHeaderBarButton::initializeViews()
{
    setObjectName(m_theTitle);
    // Chosen by touch only: no key focus, so no key can switch the lists mid-slide.
    setFocusPolicy(Qt::NoFocus);
    m_theContentView = new QWidget(this);
    m_theContentView->setObjectName(QStringLiteral("theContentView"));
    // Taps go through to the button.
    m_theContentView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_theTitleLabel = new Label(m_theContentView);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theTitleLabel->setTextFormat(Qt::PlainText);
    m_theTitleLabel->setText(m_theTitle);
    m_theTitleLabel->setFont(KXString::systemFontOfSize(15));
    m_theTitleLabel->setAlignment(Qt::AlignCenter);
    QPalette colours = m_theTitleLabel->palette();
    colours.setColor(QPalette::WindowText, AccountStyle::kCaption);
    m_theTitleLabel->setPalette(colours);

    m_theBadageLabel = new BadgeLabel(m_theContentView);
    m_theBadageLabel->setObjectName(QStringLiteral("theBadageLabel"));
    // The button pins the badge between caption and content edge.
    m_theBadageLabel->setWidthFollowsText(false);
    m_theBadageLabel->setCornerRadius(AccountStyle::kBadgeRadius);
    layoutContent();
}

void AccountHeaderBarButton::setButtonSelected(bool selected)
{
    m_selected = selected;
    if (selected)
        changeToSelectedState();
    else
        changeToDeselectedState();
}

void AccountHeaderBarButton::changeToSelectedState()
{
    // Set while selected so clicks pass through to the widget beneath instead of re-selecting this
    // button.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QPalette caption = m_theTitleLabel->palette();
    caption.setColor(QPalette::WindowText, AccountStyle::kSelectedCaption);
    m_theTitleLabel->setPalette(caption);
    QPalette badge = m_theBadageLabel->palette();
    badge.setColor(QPalette::Window, AccountStyle::kSelectedBadge);
    m_theBadageLabel->setPalette(badge);
}

void AccountHeaderBarButton::changeToDeselectedState()
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QPalette caption = m_theTitleLabel->palette();
    caption.setColor(QPalette::WindowText, AccountStyle::kCaption);
    m_theTitleLabel->setPalette(caption);
    QPalette badge = m_theBadageLabel->palette();
    badge.setColor(QPalette::Window, AccountStyle::kBadge);
    m_theBadageLabel->setPalette(badge);
}

void AccountHeaderBarButton::updateBadgeValue(int value)
{
    m_theBadageLabel->updateTheBadgeValue(value);
    const QString text = m_theBadageLabel->text();
    // A cleared badge has no text and measures nothing.
    const double textWidth = text.isEmpty() ? 0 : KXString::widthWithFontSize(text, 13, 100);
    // For example, a badge text measuring 7.3 px rounds up to 8, so the content becomes caption
    // width plus gap plus 8.
    m_contentWidth = AccountStyle::kCaptionWidth + AccountStyle::kBadgeGap + qCeil(textWidth);
    layoutContent();
}

void AccountHeaderBarButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    layoutContent();
}

void AccountHeaderBarButton::layoutContent()
{
    const int h = height();
    // Centres the content: a button 120 wide with content 90 wide puts the content at x 15;
    // content wider than the button gets a negative x.
    m_theContentView->setGeometry((width() - m_contentWidth) / 2, 0, m_contentWidth, h);
    m_theTitleLabel->setGeometry(0, 0, AccountStyle::kCaptionWidth, h);
    // The badge fills whatever width remains past the caption and is centred vertically.
    m_theBadageLabel->setGeometry(AccountStyle::kCaptionWidth, (h - AccountStyle::kBadgeHeight) / 2,
                                  m_contentWidth - AccountStyle::kCaptionWidth, AccountStyle::kBadgeHeight);
}
