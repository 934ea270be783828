/*
 * Shared setup for form screens. setUpScreen styles the view and the bar and sets the back image
 * and the title. placeForm puts the form into a vertical layout on the controller's view.
 */
#include "FormScreenSupport.h"

#include "LoginStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"

#include <QVBoxLayout>

namespace FormScreenSupport {

void setUpScreen(ViewController *controller, const QString &title)
{
    LoginStyle::setBackgroundColor(controller->view(), LoginStyle::kPageBackground);
    // Outside a navigation controller the bar is left alone, and the background, back image and
    // title are still set.
    if (NavigationController *navigation = controller->navigationController())
        navigation->navigationBar()->setTranslucent(true);
    setLeftBackButtonImage(controller, Images::named(QStringLiteral("ico_nav_back.png")));
    setCustomTitle(controller, title, Qt::black);
}

void placeForm(ViewController *controller, QWidget *form)
{
    auto *layout = new QVBoxLayout(controller->view());
    // The 64-point top margin leaves the bar's height clear, and the form takes the rest of the
    // view.
    layout->setContentsMargins(0, 64, 0, 0);
    layout->addWidget(form);
}

} // namespace FormScreenSupport
