#pragma once

#include "platform/ViewController.h"

#include <QWidget>

// The root screen of the home tab (tab 0).
class HomeController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeController)
public:
    explicit HomeController(QObject *parent = nullptr);

    void viewDidLoad() override;
};
