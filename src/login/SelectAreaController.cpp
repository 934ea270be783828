/*
 * Drives the last address picker. It lists the areas handed over by the province or city picker,
 * one plain row per area, and passes the chosen area with the stored province and city to
 * PickerSupport::finishBankAddress. It sends no request of its own.
 */
#include "SelectAreaController.h"

#include "PickerSupport.h"

#include "platform/NavigationController.h"

#include <QLabel>

SelectAreaController::SelectAreaController(QObject *parent)
    : ViewController(parent)
{
}

void SelectAreaController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("selectAreaView"));
    // The city's name wins. With only a province set (a direct province) its name is used, and
    // with neither set the title is empty.
    const QString title = m_selectCity ? m_selectCity->theName : m_selectProvince ? m_selectProvince->theName : QString();
    PickerSupport::setUpPicker(this, title);
    // Rows come from this copy, taken once here, so setAreaList has to be called before the view
    // loads.
    m_areaArray = m_areaList;
    m_areaListTableView = PickerSupport::addPickerTable(this);
    m_areaListTableView->setObjectName(QStringLiteral("areaListTableView"));
    m_areaListTableView->setDataSource(this);
    m_areaListTableView->setDelegate(this);
}

qint64 SelectAreaController::numberOfRowsInSection(TableView *, qint64)
{
    return m_areaArray.size();
}

TableViewCell *SelectAreaController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = PickerSupport::defaultCell(tableView);
    cell->textLabel()->setText(m_areaArray.value(indexPath.row).theName);
    cell->setAccessoryType(TableViewCell::AccessoryType::None);
    return cell;
}

double SelectAreaController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return PickerSupport::kRowHeight;
}

void SelectAreaController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Ignores rows outside the list, e.g. row 3 of a three-area list.
    if (indexPath.row < 0 || indexPath.row >= m_areaArray.size())
        return;
    // The province and city are passed as they stand, so a picker opened from a direct province
    // finishes without a city.
    PickerSupport::finishBankAddress(this, m_selectProvince, m_selectCity, m_areaArray.at(indexPath.row));
}

void SelectAreaController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
