/*
 * Runs a small state machine (Idle, Pulling, Refreshing, NoMoreData) whose current state picks the
 * title on a centred, bold label covering the footer. The attached TableViewScrollArea drives
 * Idle/Pulling through setPulling(). It is told through footerStateChanged() after every state or
 * trigger change, before stateChanged is emitted. beginRefreshing() enters Refreshing and runs the
 * stored action. endRefreshing(), endRefreshingWithNoMoreData() and resetNoMoreData() move the
 * state on from there.
 */
#include "LoadMoreFooter.h"

#include "Label.h"
#include "TableViewScrollArea.h"

#include <QLabel>

LoadMoreFooter::LoadMoreFooter(std::function<void()> refreshingBlock, QWidget *parent)
    : QWidget(parent), m_action(std::move(refreshingBlock)), m_stateLabel(new Label(this))
{
    setObjectName(QStringLiteral("loadMoreFooter"));
    // Keeps the current width and fixes only the height.
    resize(width(), kHeight);
    m_titles = {{State::Idle, QStringLiteral("上拉或点击加载更多")},
                {State::Pulling, QStringLiteral("松开加载更多")},
                {State::Refreshing, QStringLiteral("正在加载...")},
                {State::NoMoreData, QStringLiteral("没有更多了")}};
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    // The label fills the footer, so it lets presses through to the footer underneath.
    m_stateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_stateLabel->font();
    font.setPixelSize(14);
    font.setBold(true);
    m_stateLabel->setFont(font);
    QPalette palette = m_stateLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(90, 90, 90));
    m_stateLabel->setPalette(palette);
    // m_state starts Idle, so the Idle title is shown first.
    m_stateLabel->setText(m_titles.value(m_state));
}

LoadMoreFooter::LoadMoreFooter(QObject *target, std::function<void()> action, QWidget *parent)
    : LoadMoreFooter(std::move(action), parent)
{
    m_target = target;
    // The flag records that a target was given, so once the guarded target is destroyed and reads
    // null, beginRefreshing() skips the action.
    m_hasTarget = true;
}

LoadMoreFooter::~LoadMoreFooter() = default;

TableViewScrollArea *LoadMoreFooter::scrollView() const
{
    return m_scrollView;
}

void LoadMoreFooter::attach(TableViewScrollArea *scrollView)
{
    m_scrollView = scrollView;
}

LoadMoreFooter *LoadMoreFooter::footerWithRefreshingBlock(std::function<void()> block)
{
    return new LoadMoreFooter(std::move(block));
}

void LoadMoreFooter::setRefreshingBlock(std::function<void()> block)
{
    m_action = std::move(block);
    // A plain block runs with no target check.
    m_target = nullptr;
    m_hasTarget = false;
}

void LoadMoreFooter::setRefreshingTarget(QObject *target, std::function<void()> action)
{
    m_action = std::move(action);
    m_target = target;
    m_hasTarget = true;
}

void LoadMoreFooter::setTrigger(Trigger trigger)
{
    if (m_trigger == trigger)
        return;
    m_trigger = trigger;
    if (m_scrollView)
        m_scrollView->footerStateChanged();
}

void LoadMoreFooter::beginRefreshing()
{
    // Only Idle or Pulling can start a load, so repeated calls while Refreshing or NoMoreData do
    // nothing.
    if (m_state != State::Idle && m_state != State::Pulling)
        return;
    setState(State::Refreshing);
    // With the target gone, the state still stays Refreshing until endRefreshing().
    if (m_hasTarget && !m_target)
        return;
    if (m_action) {
        // Runs a copy, so an action that replaces m_action while it runs does not destroy the
        // function being executed.
        const auto action = m_action;
        action();
    }
}

void LoadMoreFooter::endRefreshing()
{
    // NoMoreData is left alone here and needs resetNoMoreData().
    if (m_state == State::Refreshing || m_state == State::Pulling)
        setState(State::Idle);
}

void LoadMoreFooter::endRefreshingWithNoMoreData()
{
    setState(State::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData()
{
    if (m_state == State::NoMoreData)
        setState(State::Idle);
}

void LoadMoreFooter::setPulling(bool pulling)
{
    // Only Idle↔Pulling moves happen here; Refreshing and NoMoreData ignore the pull.
    if (m_state == State::Idle && pulling)
        setState(State::Pulling);
    else if (m_state == State::Pulling && !pulling)
        setState(State::Idle);
}

void LoadMoreFooter::setState(State state)
{
    // An unchanged state updates no text, notifies no scroll view and emits nothing.
    if (m_state == state)
        return;
    m_state = state;
    m_stateLabel->setText(m_titles.value(state));
    if (m_scrollView)
        m_scrollView->footerStateChanged();
    Q_EMIT stateChanged(state);
}

void LoadMoreFooter::setTitle(const QString &title, State state)
{
    // The label is refreshed from the current state, so setting another state's title changes
    // nothing shown.
    m_titles.insert(state, title);
    m_stateLabel->setText(m_titles.value(m_state));
}

QString LoadMoreFooter::title(State state) const
{
    return m_titles.value(state);
}

void LoadMoreFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_stateLabel->setGeometry(rect());
}
