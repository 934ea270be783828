#pragma once

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class TableViewScrollArea;

// The pull-down refresh header of a table or collection view. Pulling the list down
// past the header's height and letting go, or beginRefreshing() from code, shows the
// header in its refreshing state and runs the action once; endRefreshing() returns it
// to idle and the list springs back. Made with a block, or with a target and an action
// that runs only while the target lives:
//
//     table->setRefreshHeader(new RefreshHeader(this, &MyList::theHeaderBeginToRefresh));
class RefreshHeader : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RefreshHeader)
public:
    enum class State { Idle, Pulling, Refreshing };
    Q_ENUM(State)

    static constexpr int kHeight = 54;

    explicit RefreshHeader(std::function<void()> refreshingBlock = {}, QWidget *parent = nullptr);
    RefreshHeader(QObject *target, std::function<void()> action, QWidget *parent = nullptr);
    template <class T>
    RefreshHeader(T *target, void (T::*action)(), QWidget *parent = nullptr)
        : RefreshHeader(static_cast<QObject *>(target), [target, action] { (target->*action)(); }, parent)
    {
    }
    ~RefreshHeader() override;

    static RefreshHeader *headerWithRefreshingBlock(std::function<void()> block);

    void setRefreshingBlock(std::function<void()> block);
    void setRefreshingTarget(QObject *target, std::function<void()> action);

    void beginRefreshing(); // runs the action once; nothing while already refreshing
    void endRefreshing();
    bool isRefreshing() const { return m_state == State::Refreshing; }
    State state() const { return m_state; }

    // The time of the last refresh that ended (from Clock); null before the first.
    QDateTime lastUpdatedTime() const { return m_lastUpdatedTime; }
    void setLastUpdatedTimeLabelHidden(bool hidden);
    void setStateLabelHidden(bool hidden);
    void setTitle(const QString &title, State state);
    QString title(State state) const;

    QLabel *stateLabel() const { return m_stateLabel; }
    QLabel *lastUpdatedTimeLabel() const { return m_timeLabel; }

    TableViewScrollArea *scrollView() const;

Q_SIGNALS:
    void stateChanged(RefreshHeader::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableViewScrollArea;
    void attach(TableViewScrollArea *scrollView);
    void setPulling(bool pulling); // while dragged, by the scroll view
    void setState(State state);
    void updateTexts();
    void relayoutLabels();

    State m_state = State::Idle;
    std::function<void()> m_action;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    QPointer<TableViewScrollArea> m_scrollView;
    QDateTime m_lastUpdatedTime;
    QHash<State, QString> m_titles;
    QLabel *m_stateLabel;
    QLabel *m_timeLabel;
};
