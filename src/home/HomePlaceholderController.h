#pragma once

#include "platform/ViewController.h"

// A tool's screen that is not built yet: only its title and the way back.
class HomePlaceholderController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePlaceholderController)
public:
    explicit HomePlaceholderController(const QString &title, QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    QString placeholderTitle() const { return m_title; }

private:
    QString m_title;
};
