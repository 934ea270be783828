#pragma once

#include "HomeOperationDelegate.h"

#include "platform/InterfacePointer.h"

#include <QWidget>

class HomeOperationButton;

// The row with the two big buttons that start a share or a harvest; it only reports the tap.
class HomeOperationView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeOperationView)
public:
    explicit HomeOperationView(QWidget *parent = nullptr);

    HomeOperationDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HomeOperationDelegate *delegate) { m_delegate = delegate; }

    HomeOperationButton *thePayButton() const { return m_thePayButton; }
    HomeOperationButton *theGainButton() const { return m_theGainButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buttonTapped(int operation);

    InterfacePointer<HomeOperationDelegate> m_delegate;
    HomeOperationButton *m_thePayButton = nullptr;
    HomeOperationButton *m_theGainButton = nullptr;
    QWidget *m_line = nullptr;
};
