#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class TakeoverDetailHeaderViewDelegate;

// The state banner of a taken-over order: one centred line in the state's colours, the
// whole banner a button that asks the delegate to show the order's detail.
class TakeoverDetailHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TakeoverDetailHeaderView)
public:
    explicit TakeoverDetailHeaderView(QWidget *parent = nullptr);

    // Text and colours of the display state (1 to 9). A cancelled order (4) and any state
    // outside 1 to 9 put the banner back to its first look: no text, the page's colour.
    void changeTheState(quint64 state);

    // Held weakly; the delegate must be a QObject.
    void setDelegate(TakeoverDetailHeaderViewDelegate *delegate);
    TakeoverDetailHeaderViewDelegate *delegate() const;

    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *checkButton() const { return m_checkButton; }
    QColor backgroundColor() const;
    QColor textColor() const;

    void checkOrderDetailOnClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTitle();

    QLabel *m_titleLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    QPointer<QObject> m_delegateObject;
    TakeoverDetailHeaderViewDelegate *m_delegate = nullptr;
};
