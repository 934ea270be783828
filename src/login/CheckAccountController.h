#pragma once

#include "platform/ViewController.h"

#include <QWidget>

// The first step of the forgotten-password flow. For now only its frame: the title and
// the way back.
class CheckAccountController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckAccountController)
public:
    explicit CheckAccountController(QObject *parent = nullptr);

    void viewDidLoad() override;
    // Back: pops, animated.
    void leftbarButtonItemOnclick(QObject *sender) override;
};
