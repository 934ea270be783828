/*
 * Carries a successful report or appeal back to the detail screen that opened it. That screen is
 * held weakly through its QObject side. The form screen is popped only while it is still on top of
 * its stack.
 */
#include "DisputeOpener.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "ui/HUD.h"

void DisputeOpener::refreshFor(const QString &reportType) const
{
    RefreshPayHarvestListDelegate *target = get();
    if (!target)
        return;
    // Any other type, including an empty one, reloads the harvester list.
    if (reportType == QLatin1String("payoutMember"))
        target->RefreshPayDetailList();
    else
        target->RefreshHarvestDetailList();
}

void DisputeOpener::finishSubmission(const QPointer<ViewController> &screen, const QString &info, int seconds,
                                     const QString &reportType, const DisputeOpener &opener)
{
    HUD::showSuccessMessageOnKeyWindow(info, seconds);
    if (screen) {
        HUD::hideHud(screen.data());
        popIfOnTop(screen.data());
    }
    // This runs outside the screen check, so the opener still reloads after the form screen has
    // gone.
    opener.refreshFor(reportType);
}

void DisputeOpener::popIfOnTop(ViewController *screen)
{
    NavigationController *stack = screen ? screen->navigationController() : nullptr;
    if (stack && stack->topViewController() == screen)
        stack->popViewControllerAnimated(true);
}
