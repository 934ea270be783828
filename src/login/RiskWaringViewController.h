#pragma once

#include "RiskWaringView.h"

#include "platform/ViewController.h"

#include <QWidget>

// The risk warning a member who is not yet activated must accept: "同意" opens the first
// activation step, "放弃" goes back to the login screen.
class RiskWaringViewController final : public ViewController, public RiskWaringViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RiskWaringViewController)
public:
    explicit RiskWaringViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    // The bar's left place shows nothing and does nothing.
    void leftbarButtonItemOnclick(QObject *sender) override;

    // RiskWaringViewDelegate
    void agressClause() override;
    void disagreeClause() override;

    RiskWaringView *riskWaringView() const { return m_riskWaringView; }

private:
    void initialNavigationViews();
    void initialViews();

    QPointer<RiskWaringView> m_riskWaringView;
};
