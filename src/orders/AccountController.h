#pragma once

#include "platform/ViewController.h"

#include <QWidget>

// The root screen of the account tab (tab 1): the member's order lists.
class AccountController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountController)
public:
    explicit AccountController(QObject *parent = nullptr);

    void viewDidLoad() override;
};
