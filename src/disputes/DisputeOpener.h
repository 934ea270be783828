#pragma once

#include "orders/RefreshPayHarvestListDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ViewController;

// The detail screen that opened a report or an appeal, held weakly: the delegate must be a
// QObject, and it is told nothing once it is gone.
class DisputeOpener final
{
public:
    DisputeOpener() = default;
    explicit DisputeOpener(RefreshPayHarvestListDelegate *delegate)
        : m_object(dynamic_cast<QObject *>(delegate))
        , m_delegate(delegate)
    {
    }

    RefreshPayHarvestListDelegate *get() const { return m_object ? m_delegate : nullptr; }

    // The reload that suits the side that reported or appealed: the payer's list for
    // "payoutMember", the harvester's otherwise.
    void refreshFor(const QString &reportType) const;

    // After a success: the message on the screen, the screen popped while it is on top,
    // then the opener asked to reload, also when the member has left the screen meanwhile.
    static void finishSubmission(const QPointer<ViewController> &screen, const QString &info, int seconds,
                                 const QString &reportType, const DisputeOpener &opener);
    // Pops the screen when it is still the top of its stack.
    static void popIfOnTop(ViewController *screen);

private:
    QPointer<QObject> m_object;
    RefreshPayHarvestListDelegate *m_delegate = nullptr;
};
