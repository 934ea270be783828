#include "PayDetailListVC.h"

#include "AccountStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"

#include <QWidget>

PayDetailListVC::PayDetailListVC(std::function<void()> block, QObject *parent)
    : ViewController(parent)
    , m_block(std::move(block))
{
    setHidesBottomBarWhenPushed(true);
}

void PayDetailListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    AccountStyle::setBackgroundColor(view(), AccountStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("订单详情"));
    setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back")));
}

void PayDetailListVC::leftbarButtonItemOnclick(QObject *)
{
    // Once only: the block is dropped before the pop.
    if (auto block = std::exchange(m_block, nullptr))
        block();
    NavigationController *stack = navigationController();
    if (stack && stack->topViewController() == this)
        stack->popViewControllerAnimated(true);
}
