#pragma once

#include "platform/ViewController.h"

#include <QWidget>

// The root screen of the finance tab (tab 2). Creating it forgets when the finance
// records were last loaded, so they load afresh on the first show.
class FinanceController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceController)
public:
    static constexpr const char *kCurrentLocalTimeKey = "FinancialCurrentLocalTime";

    explicit FinanceController(QObject *parent = nullptr);

    void viewDidLoad() override;
};
