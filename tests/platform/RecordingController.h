#pragma once

#include "platform/ViewController.h"

#include <QStringList>
#include <QWidget>

// A screen that writes "<name>.<hook>" into a shared log for every load and
// appearance hook, so tests can compare the order of events with an expected list.
class RecordingController final : public ViewController
{
    Q_OBJECT
public:
    RecordingController(const QString &name, QStringList *log, QObject *parent = nullptr)
        : ViewController(parent)
        , m_name(name)
        , m_log(log)
    {
        setObjectName(name);
    }

    int loads = 0;

    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        ++loads;
        record(QStringLiteral("load"));
    }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        record(QStringLiteral("willAppear"));
    }
    void viewDidAppear(bool animated) override
    {
        ViewController::viewDidAppear(animated);
        record(QStringLiteral("didAppear"));
    }
    void viewWillDisappear(bool animated) override
    {
        ViewController::viewWillDisappear(animated);
        record(QStringLiteral("willDisappear"));
    }
    void viewDidDisappear(bool animated) override
    {
        ViewController::viewDidDisappear(animated);
        record(QStringLiteral("didDisappear"));
    }

private:
    void record(const QString &hook)
    {
        if (m_log)
            m_log->append(m_name + QLatin1Char('.') + hook);
    }

    QString m_name;
    QStringList *m_log;
};
