#pragma once

#include "platform/ViewController.h"

// Stands in for a ledger or record screen of the finance tab that is not built yet:
// a titled, empty page.
class FinanceRecordPlaceholderController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceRecordPlaceholderController)
public:
    explicit FinanceRecordPlaceholderController(const QString &title, QObject *parent = nullptr);

    QString screenTitle() const { return m_screenTitle; }

    void viewDidLoad() override;

private:
    QString m_screenTitle;
};
