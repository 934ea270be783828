/*
 * Draws the left block of an in-progress request row on a stretched background image. The first
 * line holds a clock icon with the time text, and the second a money icon with the paid/total text
 * above a thin bar. Every child is created on demand by its getter, so initializeViews,
 * layoutLines and the two update methods can reach them in any order. initializeViews calls each
 * getter once to create them, then lays them out. The owning cell only pushes text and amounts in;
 * the view keeps no timer or model.
 */
#include "ProcessLeftView.h"

#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/ProgressView.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

namespace {
// Both lines share this width and are centred in the view; on the second line the icon, gap and
// text fill it exactly (20 + 5 + 75).
constexpr int kLineWidth = 100;
constexpr int kProcessLeftViewLineLead = 5; // above the first line and below the second
constexpr int kIconWidth = 20;
constexpr int kIconHeight = 23;
constexpr int kIconGap = 5;
// Corner size of the background image that is never scaled, in both the source and the target; see
// paintEvent.
constexpr int kBgCap = 6;

QLabel *iconLabel(const QString &name, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setPixmap(QPixmap::fromImage(Images::named(name)));
    label->setScaledContents(true);
    return label;
}

// A plain-text white label; vertical centring is always added to the horizontal alignment passed
// in.
QLabel *whiteLabel(double fontSize, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontSize));
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    return label;
}
} // namespace

ProcessLeftView::ProcessLeftView(const QString &bgImageName, QWidget *parent)
    : QWidget(parent)
    , m_theBgImageName(bgImageName)
{
    initializeViews();
}

void ProcessLeftView::initializeViews()
{
    // The white fill is what shows when the background resource fails to load, since paintEvent
    // then draws nothing over it.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    m_theBgImage = Images::named(m_theBgImageName);
    theClockImageView();
    theTimeLabel();
    theMoneyTagImageView();
    theMoneyLabel();
    theProgressView();
    layoutLines();
}

// Created on the first call only; later calls return the same label, so layout code may call it
// freely.
QLabel *ProcessLeftView::theClockImageView()
{
    if (!m_theClockImageView) {
        m_theClockImageView = iconLabel(QStringLiteral("ico_time"), this);
        m_theClockImageView->setObjectName(QStringLiteral("theClockImageView"));
    }
    return m_theClockImageView;
}

QLabel *ProcessLeftView::theTimeLabel()
{
    if (!m_theTimeLabel) {
        m_theTimeLabel = whiteLabel(18, Qt::AlignLeft, this);
        m_theTimeLabel->setObjectName(QStringLiteral("theTimeLabel"));
    }
    return m_theTimeLabel;
}

QLabel *ProcessLeftView::theMoneyTagImageView()
{
    if (!m_theMoneyTagImageView) {
        m_theMoneyTagImageView = iconLabel(QStringLiteral("ico_money"), this);
        m_theMoneyTagImageView->setObjectName(QStringLiteral("theMoneyTagImageView"));
    }
    return m_theMoneyTagImageView;
}

QLabel *ProcessLeftView::theMoneyLabel()
{
    if (!m_theMoneyLabel) {
        m_theMoneyLabel = whiteLabel(12, Qt::AlignHCenter, this);
        m_theMoneyLabel->setObjectName(QStringLiteral("theMoneyLabel"));
    }
    return m_theMoneyLabel;
}

ProgressView *ProcessLeftView::theProgressView()
{
    if (!m_theProgressView) {
        m_theProgressView = new ProgressView(this);
        m_theProgressView->setObjectName(QStringLiteral("theProgressView"));
        m_theProgressView->setProgressTintColor(Qt::white);
        m_theProgressView->setTrackTintColor(Qt::transparent);
        m_theProgressView->setBorder(0.5, Qt::white);
        m_theProgressView->setCornerRadius(1);
        m_theProgressView->setProgress(0.5f);
    }
    return m_theProgressView;
}

void ProcessLeftView::updateCountdownValue(const QString &text)
{
    theTimeLabel()->setText(text);
}

void ProcessLeftView::updateInfoWithCurrentMoney(double currentMoney, double totoal)
{
    theMoneyLabel()->setText(kx_formatFixed(currentMoney, 0) + QLatin1Char('/') + kx_formatFixed(totoal, 0));
    // A total of 0 or below gives an empty bar instead of a division by zero; 300 of 1200 gives
    // 300/1200 and a bar at 0.25.
    theProgressView()->setProgress(totoal > 0 ? float(currentMoney / totoal) : 0.0f);
}

void ProcessLeftView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Positions depend on the current width and height, so they are recomputed on every resize.
    layoutLines();
}

// Two lines 100 wide, centred, stacked with 5 above, 5 below and none between.
void ProcessLeftView::layoutLines()
{
    // At 200 by 60 the lines start at x 50 with their text at x 75, and each line is 25 high with
    // centres at 17.5 and 42.5. That puts the clock at y 6, the time text at y 8, the money icon
    // at y 31, the amounts at y 28 and the bar at y 48.
    const int lineX = (width() - kLineWidth) / 2;
    const double lineHeight = (height() - 2.0 * kProcessLeftViewLineLead) / 2;
    const double firstCentre = kProcessLeftViewLineLead + lineHeight / 2;
    const double secondCentre = kProcessLeftViewLineLead + lineHeight + lineHeight / 2;
    const int textX = lineX + kIconWidth + kIconGap;

    theClockImageView()->setGeometry(lineX, qRound(firstCentre - kIconHeight / 2.0), kIconWidth, kIconHeight);
    theTimeLabel()->setGeometry(textX, qRound(firstCentre - 10), 80, 20);
    theMoneyTagImageView()->setGeometry(lineX, qRound(secondCentre - kIconHeight / 2.0), kIconWidth, kIconHeight);
    const int textWidth = kLineWidth - kIconWidth - kIconGap;
    // The amounts fill the 15 points above the second centre and the bar starts 5 below it, so the
    // pair straddles the centre.
    theMoneyLabel()->setGeometry(textX, qRound(secondCentre) - 15, textWidth, 15);
    theProgressView()->setGeometry(textX, qRound(secondCentre) + 5, textWidth, 3);
}

void ProcessLeftView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Without an image, only the white fill set in initializeViews shows.
    if (m_theBgImage.isNull())
        return;
    // The background stretches between caps of 6 points, so its corners keep their shape.
    QPainter painter(this);
    // The pixmap is rebuilt from the stored image on each paint.
    const QPixmap pixmap = QPixmap::fromImage(m_theBgImage);
    const QMargins caps(kBgCap, kBgCap, kBgCap, kBgCap);
    // The corner squares are drawn 6 by 6 from the same-size source corners. The edge strips
    // stretch along their length and the centre stretches both ways, filling rect().
    qDrawBorderPixmap(&painter, rect(), caps, pixmap, pixmap.rect(), caps);
}
