#include "HarvestDetailVC.h"

#include "AccountStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"

#include <QWidget>

HarvestDetailVC::HarvestDetailVC(std::function<void()> block, QObject *parent)
    : ViewController(parent)
    , m_block(std::move(block))
{
    setHidesBottomBarWhenPushed(true);
}

void HarvestDetailVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    AccountStyle::setBackgroundColor(view(), AccountStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("订单详情"));
    setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back")));
}

void HarvestDetailVC::leftbarButtonItemOnclick(QObject *)
{
    // Once only: the block is dropped before the pop.
    if (auto block = std::exchange(m_block, nullptr))
        block();
    NavigationController *stack = navigationController();
    if (stack && stack->topViewController() == this)
        stack->popViewControllerAnimated(true);
}
