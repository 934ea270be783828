#pragma once

#include "AccountInfoHeaderView.h"
#include "BranchNavigationView.h"

#include "disputes/EvaluationDelegate.h"

#include "platform/ViewController.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

// The root screen of the archive tab (tab 3): the member's header, the branch bar and a
// page area showing one of three child pages (personal information, security centre,
// evaluation history), switched with a sliding animation. From its creation it follows
// the archive and evaluation pushes: it keeps the message icon, the evaluation dot and
// the two stored flags in step and is the one screen that takes the dot off the tab.
class ArchiveController final : public ViewController,
                                public AccountInfoHeaderViewDelegate,
                                public BranchNavigationViewDelegate,
                                public EvaluationDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchiveController)
public:
    explicit ArchiveController(QObject *parent = nullptr);
    ~ArchiveController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didReceiveLocalNotification();
    void didReceiveLocalEvaluationNotification();
    // The message icon ("profile_message" when there is a message), the flag, the tab dot.
    void updateRightBarButtonStateWithMessage(bool message);
    // The branch bar's dot (once the bar exists), the evaluation flag, the tab dot.
    void updateEvaluationBadge(bool badge);
    // Shows the dot on tab 3 while either flag is set, else removes it.
    void updateTabbarValue();
    // The message icon: the member opens the messages.
    void rightbarButtonItemOnclick(QObject *sender) override;
    // The evaluation history has loaded: its news have been seen.
    void didFinishLoadEvaluationFromServer() override;

    // AccountInfoHeaderViewDelegate
    void accountInfoHeaderViewEditButtonDidOnclick(AccountInfoHeaderView *view) override;
    // BranchNavigationViewDelegate
    void transitionViewControllerWithSelectIndex(qint64 index) override;

    // Records the shown child after switching to it.
    void setSelectedViewController(ViewController *controller);
    ViewController *selectedViewController() const { return m_selectedViewController; }
    QList<ViewController *> childControllers() const;

    AccountInfoHeaderView *accountHeaderView() const { return m_accountHeaderView; }
    BranchNavigationView *branchView() const { return m_branchView; }
    QWidget *containerView() const { return m_containerView; }

private:
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
    void initialNavigationItem();
    void initializeViews();
    void initialViewControllers();
    void transitionToChildViewController(ViewController *toViewController);
    void setRootViewInteractionEnabled(bool enabled);

    QPointer<AccountInfoHeaderView> m_accountHeaderView;
    QPointer<BranchNavigationView> m_branchView;
    QPointer<QWidget> m_containerView;
    QList<QPointer<ViewController>> m_childControllers;
    QPointer<ViewController> m_selectedViewController;
    std::optional<bool> m_rightButtonShowsMessage;
};
