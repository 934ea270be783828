/*
 * Gives a forgotten-password screen its page background, a translucent navigation bar when the
 * screen has one, the back image and the black title. These are the same steps as
 * FormScreenSupport::setUpScreen, with the title fixed.
 */
#include "ForgetPasswordSupport.h"

#include "LoginStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"

namespace ForgetPasswordSupport {

void setUpScreen(ViewController *controller)
{
    LoginStyle::setBackgroundColor(controller->view(), LoginStyle::kPageBackground);
    // Outside a navigation controller the bar step is skipped, and the rest still applies.
    if (NavigationController *navigation = controller->navigationController())
        navigation->navigationBar()->setTranslucent(true);
    setLeftBackButtonImage(controller, Images::named(QStringLiteral("ico_nav_back.png")));
    setCustomTitle(controller, QStringLiteral("忘记密码"), Qt::black);
}

} // namespace ForgetPasswordSupport
