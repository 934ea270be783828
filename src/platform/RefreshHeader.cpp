/*
 * A header widget with a state label and a last-updated label, and an arrow or still spinner drawn
 * to the left of their text. It moves between Idle, Pulling and Refreshing through setState, which
 * refreshes the texts, repaints, tells the attached scroll view and emits stateChanged. The scroll
 * view, a friend, attaches itself and drives Idle and Pulling through setPulling; beginRefreshing
 * runs the stored action, and endRefreshing stamps the time from Clock and returns to Idle.
 */
#include "RefreshHeader.h"

#include "Clock.h"
#include "Label.h"
#include "TableViewScrollArea.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
const QColor kTextColor(90, 90, 90);
constexpr int kIndicatorSize = 20;
constexpr int kIndicatorGap = 20; // between the indicator and the texts

// An invalid time gives a fixed text. Otherwise the time is moved into the zone of Clock::now, so
// both dates are compared in one zone: the same day shows only hours and minutes, the same year
// adds month and day, and any other year shows the full date.
QString lastUpdatedText(const QDateTime &time)
{
    if (!time.isValid())
        return QStringLiteral("上次更新：暂无记录");
    const QDateTime now = Clock::now();
    const QDateTime local = time.toTimeZone(now.timeZone());
    if (local.date() == now.date())
        return QStringLiteral("上次更新：今天 ") + local.toString(QStringLiteral("HH:mm"));
    if (local.date().year() == now.date().year())
        return QStringLiteral("上次更新：") + local.toString(QStringLiteral("MM-dd HH:mm"));
    return QStringLiteral("上次更新：") + local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
} // namespace

RefreshHeader::RefreshHeader(std::function<void()> refreshingBlock, QWidget *parent)
    : QWidget(parent), m_action(std::move(refreshingBlock)), m_stateLabel(new Label(this)),
      m_timeLabel(new Label(this))
{
    setObjectName(QStringLiteral("refreshHeader"));
    // Only the height is set to kHeight; the width stays whatever it already is.
    resize(width(), kHeight);
    // All three states get a title here, so title() and updateTexts find one for each state until
    // setTitle replaces it.
    m_titles = {{State::Idle, QStringLiteral("下拉刷新")},
                {State::Pulling, QStringLiteral("松开刷新")},
                {State::Refreshing, QStringLiteral("正在刷新...")}};
    // Plain text keeps a title from being read as rich text, and mouse events pass through the
    // labels to the header.
    for (QLabel *label : {m_stateLabel, m_timeLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kTextColor);
        label->setPalette(palette);
    }
    QFont stateFont = m_stateLabel->font();
    stateFont.setPixelSize(14);
    stateFont.setBold(true);
    m_stateLabel->setFont(stateFont);
    QFont timeFont = m_timeLabel->font();
    timeFont.setPixelSize(13);
    m_timeLabel->setFont(timeFont);
    updateTexts();
}

// m_hasTarget tells a target that was given and has since been destroyed (m_target null) from no
// target at all.
RefreshHeader::RefreshHeader(QObject *target, std::function<void()> action, QWidget *parent)
    : RefreshHeader(std::move(action), parent)
{
    m_target = target;
    m_hasTarget = true;
}

RefreshHeader::~RefreshHeader() = default;

TableViewScrollArea *RefreshHeader::scrollView() const
{
    return m_scrollView;
}

void RefreshHeader::attach(TableViewScrollArea *scrollView)
{
    m_scrollView = scrollView;
}

RefreshHeader *RefreshHeader::headerWithRefreshingBlock(std::function<void()> block)
{
    return new RefreshHeader(std::move(block));
}

void RefreshHeader::setRefreshingBlock(std::function<void()> block)
{
    m_action = std::move(block);
    m_target = nullptr;
    m_hasTarget = false;
}

void RefreshHeader::setRefreshingTarget(QObject *target, std::function<void()> action)
{
    m_action = std::move(action);
    m_target = target;
    m_hasTarget = true;
}

// The state is set before the action runs, so the action already sees isRefreshing() as true and
// may call endRefreshing itself.
void RefreshHeader::beginRefreshing()
{
    if (m_state == State::Refreshing)
        return;
    setState(State::Refreshing);
    // The action may end the refresh before it returns (a cached reply): that is fine.
    if (m_hasTarget && !m_target)
        return;
    if (m_action) {
        const auto action = m_action; // the action may replace it
        action();
    }
}

// The time is stamped before setState, so the updateTexts that setState calls already shows the
// new time.
void RefreshHeader::endRefreshing()
{
    if (m_state != State::Refreshing)
        return;
    m_lastUpdatedTime = Clock::now();
    setState(State::Idle);
}

// A drag never changes the state while a refresh is running.
void RefreshHeader::setPulling(bool pulling)
{
    if (m_state == State::Refreshing)
        return;
    setState(pulling ? State::Pulling : State::Idle);
}

// Setting the same state again does nothing, so the scroll view and stateChanged hear only of real
// changes.
void RefreshHeader::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    updateTexts();
    update();
    if (m_scrollView)
        m_scrollView->headerStateChanged();
    Q_EMIT stateChanged(state);
}

void RefreshHeader::setLastUpdatedTimeLabelHidden(bool hidden)
{
    m_timeLabel->setHidden(hidden);
    relayoutLabels();
}

void RefreshHeader::setStateLabelHidden(bool hidden)
{
    m_stateLabel->setHidden(hidden);
    relayoutLabels();
}

// A title for the current state shows at once; any other is kept until that state comes.
void RefreshHeader::setTitle(const QString &title, State state)
{
    m_titles.insert(state, title);
    updateTexts();
}

QString RefreshHeader::title(State state) const
{
    return m_titles.value(state);
}

void RefreshHeader::updateTexts()
{
    m_stateLabel->setText(m_titles.value(m_state));
    m_timeLabel->setText(lastUpdatedText(m_lastUpdatedTime));
    relayoutLabels();
}

void RefreshHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayoutLabels();
}

// With both labels shown, they overlap by 2 px: at h = 54 the state label covers 0 to 29 and the
// time label starts at 27 with height 23. With neither shown, no geometry changes.
void RefreshHeader::relayoutLabels()
{
    const bool stateShown = !m_stateLabel->isHidden();
    const bool timeShown = !m_timeLabel->isHidden();
    const int h = height();
    if (stateShown && timeShown) {
        m_stateLabel->setGeometry(0, 0, width(), h / 2 + 2);
        m_timeLabel->setGeometry(0, h / 2, width(), h - h / 2 - 4);
    } else if (stateShown) {
        m_stateLabel->setGeometry(0, 0, width(), h);
    } else if (timeShown) {
        m_timeLabel->setGeometry(0, 0, width(), h);
    }
}

// The indicator's centre sits left of the widest shown text by kIndicatorGap plus half the
// indicator: width 320 and text 100 give cx = 160 - 50 - 20 - 10 = 80. With no shown text it is
// centred.
void RefreshHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int textWidth = 0;
    for (const QLabel *label : {m_stateLabel, m_timeLabel}) {
        if (!label->isHidden())
            textWidth = qMax(textWidth, label->fontMetrics().horizontalAdvance(label->text()));
    }
    const qreal cx = textWidth > 0 ? width() / 2.0 - textWidth / 2.0 - kIndicatorGap - kIndicatorSize / 2.0
                                   : width() / 2.0;
    const qreal cy = height() / 2.0;
    painter.translate(cx, cy);
    // Eight spokes, 45 degrees apart, run from radius 5 to 9, their opacity rising from 0.25 to
    // 1.0 around the circle.
    if (m_state == State::Refreshing) {
        // A still spinner: no timer runs while the list waits for its reply.
        for (int i = 0; i < 8; ++i) {
            QColor spoke = kTextColor;
            spoke.setAlphaF(0.25 + 0.75 * i / 7.0);
            painter.setPen(QPen(spoke, 2, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -5), QPointF(0, -9));
            painter.rotate(45);
        }
        return;
    }
    // The arrow is drawn pointing down (its head at +y); turning it 180 degrees makes it point up
    // while pulling.
    if (m_state == State::Pulling)
        painter.rotate(180);
    painter.setPen(QPen(kTextColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(0, -kIndicatorSize / 2.0 + 2), QPointF(0, kIndicatorSize / 2.0 - 2));
    QPainterPath head;
    head.moveTo(-5, kIndicatorSize / 2.0 - 7);
    head.lineTo(0, kIndicatorSize / 2.0 - 2);
    head.lineTo(5, kIndicatorSize / 2.0 - 7);
    painter.drawPath(head);
}
