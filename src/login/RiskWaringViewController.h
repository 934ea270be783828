#pragma once

#include "platform/ViewController.h"

#include <QWidget>

// The risk warning a member who is not yet activated must accept before activation.
// For now it offers only "放弃", back to the login screen.
class RiskWaringViewController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RiskWaringViewController)
public:
    explicit RiskWaringViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    // The bar's left place shows nothing and does nothing.
    void leftbarButtonItemOnclick(QObject *sender) override;
    // "放弃": back to the login screen, without animation.
    void disagreeClause();
};
