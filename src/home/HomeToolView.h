#pragma once

#include "HomeToolViewDelegate.h"

#include "platform/InterfacePointer.h"

#include <QList>
#include <QWidget>

class HomeToolButton;

// The six tools of the home tab in two rows of three. Five carry the unread counts of
// HomeMessageManager; a tap reports the tool and then clears its badge and stored events.
class HomeToolView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeToolView)
public:
    explicit HomeToolView(QWidget *parent = nullptr);

    HomeToolViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HomeToolViewDelegate *delegate) { m_delegate = delegate; }

    // Re-reads the five counts.
    void updateHomeToolViewBadgeValue();
    void theButtonDidOnclick(HomeToolButton *button);
    void clearBadgeValue(HomeToolButton *button);

    HomeToolButton *theHonorButton() const { return m_buttons.at(0); }
    HomeToolButton *theNewsButton() const { return m_buttons.at(1); }
    HomeToolButton *theLuckButton() const { return m_buttons.at(2); }
    HomeToolButton *theMarketButton() const { return m_buttons.at(3); }
    HomeToolButton *theServiceButton() const { return m_buttons.at(4); }
    HomeToolButton *theSignButton() const { return m_buttons.at(5); }
    // The button with that tag, or null.
    HomeToolButton *buttonWithTag(int tag) const { return m_buttons.value(tag); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    InterfacePointer<HomeToolViewDelegate> m_delegate;
    QList<HomeToolButton *> m_buttons; // in tag order
    QList<QWidget *> m_horizontalLines;
    QList<QWidget *> m_verticalLines;
};
