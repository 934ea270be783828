/*
 * Holds the shared helpers for the bank and address picker screens: common navigation styling, a
 * plain table that fills a controller's view, a reusable default cell, and the hand-back of a
 * chosen address. finishBankAddress sends the notification that PerfectBankcardInfoController
 * observes, then returns the stack to that screen.
 */
#include "PickerSupport.h"

#include "LoginStyle.h"
#include "PerfectBankcardInfoController.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QVBoxLayout>

namespace PickerSupport {

void setUpPicker(ViewController *controller, const QString &title)
{
    LoginStyle::setBackgroundColor(controller->view(), LoginStyle::kPageBackground);
    if (NavigationController *navigation = controller->navigationController()) {
        navigation->navigationBar()->setTranslucent(true);
        configureNavigationBarBackgroundColor(navigation->navigationBar(), Qt::white);
    }
    setLeftBackButtonImage(controller, Images::named(QStringLiteral("ico_nav_back.png")));
    setCustomTitle(controller, title, Qt::black);
}

TableView *addPickerTable(ViewController *controller)
{
    auto *table = new TableView(TableView::Style::Plain);
    table->setObjectName(QStringLiteral("pickerTableView"));
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LoginStyle::setBackgroundColor(table, Qt::white);
    table->setRowHeight(kRowHeight);
    auto *footer = new QWidget;
    // A one-pixel footer, as wide as the screen, ends the table after the last row.
    footer->resize(Screen::mainScreen()->size().width(), 1);
    table->setTableFooterView(footer);
    auto *layout = new QVBoxLayout(controller->view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    return table;
}

TableViewCell *defaultCell(TableView *tableView)
{
    // All cells share the identifier "cell". A dequeued cell is reused, otherwise a new
    // default-style cell is made, and in both cases selection highlighting is turned off.
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

void finishBankAddress(ViewController *picker, const std::optional<ProvinceList> &province,
                       const std::optional<CityList> &city, const std::optional<AreaList> &area)
{
    NavigationController *navigation = picker->navigationController();
    // With no navigation controller, or no bank-card screen in the stack, nothing is posted and
    // nothing is popped.
    if (!navigation)
        return;
    PerfectBankcardInfoController *bankcardStep = nullptr;
    // The target is the first bank-card screen in the order viewControllers() returns them.
    for (ViewController *controller : navigation->viewControllers()) {
        if ((bankcardStep = qobject_cast<PerfectBankcardInfoController *>(controller)))
            break;
    }
    if (!bankcardStep)
        return;
    // The new form carries only province, city and area, which are the three fields the observer
    // copies and builds the address text from.
    auto form = std::make_shared<BankInformationForm>();
    form->province = province;
    form->city = city;
    form->area = area;
    // Posting comes before popping, so the bank-card screen has its address before it is shown
    // again. If it is not observing at that moment, the selection is dropped.
    NotificationCenter::defaultCenter().postNotificationName(
        QLatin1String(PerfectBankcardInfoController::kAddressNotification), QVariant::fromValue(form));
    navigation->popToViewController(bankcardStep, true);
}

} // namespace PickerSupport
