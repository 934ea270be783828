#pragma once

#include "HomeHeadDelegate.h"
#include "HomeOperationDelegate.h"
#include "HomeToolViewDelegate.h"

#include "platform/ScrollView.h"
#include "platform/ViewController.h"

#include <QPointer>

class HomeFinancialView;
class HomeGainHandler;
class HomeHeadView;
class HomePayHandler;
class HomeOperationView;
class HomeToolView;
class QWidget;
struct Notification;

// The root screen of the home tab: the member header with the wallet strip, the share
// and harvest row, the tip line and the tool grid on one scroll view. It keeps the header
// and the badges current when the push router reports home events or a fresh member.
class HomeController final : public ViewController,
                             public HomeHeadDelegate,
                             public HomeOperationDelegate,
                             public HomeToolViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeController)
public:
    static constexpr int kSectionGap = 12;

    explicit HomeController(QObject *parent = nullptr);
    ~HomeController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // HomeHeadDelegate
    void headerViewDidOnclick(HomeHeadView *headView, int operation) override;
    void wallectToolDidOnclick(HomeHeadView *headView, int operation) override;
    // HomeOperationDelegate
    void homeOperationButtonDidOnclick(int operation) override;
    // HomeToolViewDelegate
    void theHomeToolViewDidOnclickWithType(int type) override;

    // Header from the session's member, badges from the home counters.
    void didReceiveLocalNotification(const Notification *notification = nullptr);
    void startUpdateTipRequest();
    void handlePayOperation();
    void handleGainOperation();
    // The result of an application: the server's message with "知道了".
    void showAlertViewWithInfo(const QString &info);

    ScrollView *homeContentScrollView();
    QWidget *homeContentView();
    HomeHeadView *homeHeadView();
    HomeOperationView *homeOperationView();
    HomeFinancialView *homeFinancialView();
    HomeToolView *homeToolView();
    // The handlers of the last share and harvest taps, or null.
    HomePayHandler *thePayHandler() const;
    HomeGainHandler *theGainHandler() const;

    // The scrollable height at a screen width.
    static int contentHeightForWidth(int width);

protected:
    void viewDidLayoutSubviews() override;

private:
    void initializeViews();
    void layoutContent();
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
    void showLogoutConfirmation();
    void applicationDidSucceed(const QString &info);

    QPointer<ScrollView> m_homeContentScrollView;
    QPointer<QWidget> m_homeContentView;
    QPointer<HomeHeadView> m_homeHeadView;
    QPointer<HomeOperationView> m_homeOperationView;
    QPointer<HomeFinancialView> m_homeFinancialView;
    QPointer<HomeToolView> m_homeToolView;
    QPointer<HomePayHandler> m_thePayHandler;
    QPointer<HomeGainHandler> m_theGainHandler;
};
