#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class TableViewScrollArea;

// The load-more footer under the last row of a table or collection view. Its action
// runs when the member pulls the list up past its end and lets go (PullUp, the
// default: the footer springs back when the load ends), when the footer scrolls fully
// into view by the member's scrolling (Automatic), when the footer is tapped, or on
// beginRefreshing(). endRefreshingWithNoMoreData() leaves it saying so until
// resetNoMoreData(); a hidden footer (setHidden) takes no space and never triggers.
// It shows only while the list has rows.
class LoadMoreFooter : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadMoreFooter)
public:
    enum class State { Idle, Pulling, Refreshing, NoMoreData };
    Q_ENUM(State)
    enum class Trigger { PullUp, Automatic };
    Q_ENUM(Trigger)

    static constexpr int kHeight = 44;

    explicit LoadMoreFooter(std::function<void()> refreshingBlock = {}, QWidget *parent = nullptr);
    LoadMoreFooter(QObject *target, std::function<void()> action, QWidget *parent = nullptr);
    template <class T>
    LoadMoreFooter(T *target, void (T::*action)(), QWidget *parent = nullptr)
        : LoadMoreFooter(static_cast<QObject *>(target), [target, action] { (target->*action)(); }, parent)
    {
    }
    ~LoadMoreFooter() override;

    static LoadMoreFooter *footerWithRefreshingBlock(std::function<void()> block);

    void setRefreshingBlock(std::function<void()> block);
    void setRefreshingTarget(QObject *target, std::function<void()> action);

    Trigger trigger() const { return m_trigger; }
    void setTrigger(Trigger trigger);

    void beginRefreshing(); // runs the action once; nothing unless idle
    void endRefreshing();   // a load ended: idle again (no-more-data stays)
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    bool isRefreshing() const { return m_state == State::Refreshing; }
    State state() const { return m_state; }

    void setTitle(const QString &title, State state);
    QString title(State state) const;
    QLabel *stateLabel() const { return m_stateLabel; }

    TableViewScrollArea *scrollView() const;

Q_SIGNALS:
    void stateChanged(LoadMoreFooter::State state);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableViewScrollArea;
    void attach(TableViewScrollArea *scrollView);
    void setPulling(bool pulling);
    void setState(State state);

    State m_state = State::Idle;
    Trigger m_trigger = Trigger::PullUp;
    std::function<void()> m_action;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    QPointer<TableViewScrollArea> m_scrollView;
    QHash<State, QString> m_titles;
    QLabel *m_stateLabel;
};
