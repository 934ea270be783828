#include "TakeoverOrderDetailVC.h"

#include "MarketStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"

#include <QWidget>

TakeoverOrderDetailVC::TakeoverOrderDetailVC(std::function<void()> block, QObject *parent)
    : ViewController(parent)
    , m_block(std::move(block))
{
    setHidesBottomBarWhenPushed(true);
}

void TakeoverOrderDetailVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TakeoverOrderDetailVC"));
    MarketStyle::setBackgroundColor(view(), MarketStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("接管详情"));
    setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back")));
}

void TakeoverOrderDetailVC::leftbarButtonItemOnclick(QObject *)
{
    // Once only: the block is dropped before the pop.
    if (auto block = std::exchange(m_block, nullptr))
        block();
    NavigationController *stack = navigationController();
    if (stack && stack->topViewController() == this)
        stack->popViewControllerAnimated(true);
}
