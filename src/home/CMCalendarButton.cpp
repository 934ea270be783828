/*
 * Draws one calendar entry as a plain fill, with a centred title label and a small tick image in
 * the bottom-right corner. setTheState is the main entry point: it sets the fill, the title colour
 * and the tick's visibility together. setTitleColor and setBackgroundColor can also be called
 * alone afterwards to override one part. paintEvent draws only the fill. The label and the tick
 * are child widgets placed in resizeEvent, and both let presses through to the button.
 */
#include "CMCalendarButton.h"

#include "HomeStyle.h"

#include "platform/Images.h"
#include "platform/Label.h"
#include "ui/ScaledImageView.h"

#include <QLabel>
#include <QPainter>

namespace {
const QColor kDayGrey(124, 126, 128);
const QColor kCheckedOrange(255, 77, 33);
} // namespace

CMCalendarButton::CMCalendarButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(HomeStyle::systemFont(14));
    // The label covers the whole button, so presses must pass through it for the button's clicked
    // signal to fire.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTitleColor(kDayGrey);

    m_arrowImageView = new ScaledImageView(this);
    m_arrowImageView->setObjectName(QStringLiteral("arrowImageView"));
    m_arrowImageView->setImage(Images::named(QStringLiteral("home_signin_yes")));
    m_arrowImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrowImageView->hide();
}

CMCalendarButton::~CMCalendarButton() = default;

QString CMCalendarButton::title() const
{
    return m_titleLabel->text();
}

void CMCalendarButton::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void CMCalendarButton::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    HomeStyle::setTextColor(m_titleLabel, color);
}

void CMCalendarButton::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void CMCalendarButton::setTheState(quint64 state)
{
    m_theState = state;
    // State 0 leaves the title colour as it was, so callers set that colour themselves. Any other
    // unknown value is stored but changes nothing on screen.
    switch (state) {
    case 0:
        setBackgroundColor(Qt::transparent);
        m_arrowImageView->hide();
        break;
    case 1:
        setBackgroundColor(Qt::white);
        setTitleColor(kDayGrey);
        m_arrowImageView->hide();
        break;
    case 2:
        setBackgroundColor(kCheckedOrange);
        setTitleColor(Qt::white);
        m_arrowImageView->show();
        break;
    default:
        break;
    }
}

void CMCalendarButton::paintEvent(QPaintEvent *)
{
    // A transparent fill, as in state 0, skips painting so the parent shows through.
    if (m_backgroundColor.alpha() > 0)
        QPainter(this).fillRect(rect(), m_backgroundColor);
}

void CMCalendarButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_titleLabel->setGeometry(rect());
    // The 12×9 tick sits 1 px from the right edge and 2 px from the bottom. For a 50×50 button it
    // lands at x = 37, y = 39.
    m_arrowImageView->setGeometry(width() - 1 - 12, height() - 2 - 9, 12, 9);
}
