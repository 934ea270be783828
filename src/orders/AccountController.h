#pragma once

#include "AccountManagerHeaderBarDelegate.h"

#include "platform/Timer.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

class AccountManagerHeaderBar;
class QWidget;

// The root screen of the account tab (tab 1): a header bar choosing one of three child
// lists (payout requests, harvest requests, takeover information) with unread badges,
// and, while visible, the one-second tick "NOTIFICATION_TIME_CELL" for the countdowns.
class AccountController final : public ViewController, public AccountManagerHeaderBarDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountController)
public:
    explicit AccountController(QObject *parent = nullptr);
    ~AccountController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    AccountManagerHeaderBar *theHeaderBar();
    QWidget *theContainerView();
    QList<ViewController *> theChildViewControllerArray();
    ViewController *theSelectedViewController() const { return m_theSelectedViewController; }
    void setTheSelectedViewController(ViewController *controller);
    Timer *theCuntDownTimer() const { return m_theCuntDownTimer; }

    void accountManagerHeaderBarDinOnclick(int index) override;

    void startCutDown();
    void updateTheHeaderBarBadgeValue();

protected:
    void viewDidLayoutSubviews() override;

private:
    void initializeViews();
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
    void theCuntDownTimerEvent();
    void transitionToChildViewController(ViewController *controller);

    AccountManagerHeaderBar *m_theHeaderBar = nullptr;
    QWidget *m_theContainerView = nullptr;
    QList<QPointer<ViewController>> m_theChildViewControllerArray;
    QPointer<ViewController> m_theSelectedViewController;
    QPointer<Timer> m_theCuntDownTimer;
};
