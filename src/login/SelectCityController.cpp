/*
 * Lists the cities of the province set before loading and, on a tap, fetches that city's areas.
 * The city-list request starts in viewDidLoad and its reply fills _cityArray. The area reply then
 * decides, in handleAraeListInfo, between opening SelectAreaController and finishing the address
 * at once.
 */
#include "SelectCityController.h"

#include "AreaListAPI.h"
#include "CityListAPI.h"
#include "CityListModel.h"
#include "PickerSupport.h"
#include "SelectAreaController.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

#include <QLabel>

SelectCityController::SelectCityController(QObject *parent)
    : ViewController(parent)
{
}

void SelectCityController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("selectCityView"));
    // _selectProvince must be set before this point, as both the title and the request read it.
    PickerSupport::setUpPicker(this, _selectProvince.theName);
    _cityListTableVIew = PickerSupport::addPickerTable(this);
    _cityListTableVIew->setObjectName(QStringLiteral("_cityListTableVIew"));
    _cityListTableVIew->setDataSource(this);
    _cityListTableVIew->setDelegate(this);
    startRequestCityList();
}

void SelectCityController::startRequestCityList()
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // Cities are asked for by the province's areaCode.
    auto *api = new CityListAPI(_selectProvince.areaCode);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const CityListModel model(responseObject);
            if (!model.isValid()) {
                HUD::showErrorMessage(this, QStringLiteral("数据错误"), 1);
                return;
            }
            HUD::hideHud(this);
            _cityArray = model.cityList;
            // The city list replaces what was there; an invalid reply leaves it untouched.
            _cityListTableVIew->reloadData();
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}

void SelectCityController::startRequestAreaListWithCityCode(const CityList &city)
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // Areas are asked for by the tapped city's areaCode, and each tap starts a new request.
    auto *api = new AreaListAPI(city.areaCode);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, city](KXBaseRequest *, const QJsonObject &responseObject) {
            const AreaListModel model(responseObject);
            if (!model.isValid()) {
                // No duration is passed here, unlike the city-list errors, so HUD's default
                // applies.
                HUD::showErrorMessage(this, QStringLiteral("数据错误"));
                return;
            }
            HUD::hideHud(this);
            handleAraeListInfo(model, city);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void SelectCityController::handleAraeListInfo(const AreaListModel &model, const CityList &city)
{
    // A city with areas opens the area picker, carrying province, city and areas; e.g. a reply of
    // five areas gives a five-row picker.
    if (!model.areaList.isEmpty()) {
        auto *picker = new SelectAreaController;
        picker->setSelectProvince(_selectProvince);
        picker->setSelectCity(city);
        picker->setAreaList(model.areaList);
        // Without a navigation controller the new picker would have no owner, so it is deleted
        // instead of pushed.
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(picker, true);
        else
            delete picker;
        return;
    }
    // An empty area list finishes the address at once, with no area.
    PickerSupport::finishBankAddress(this, _selectProvince, city, std::nullopt);
}

qint64 SelectCityController::numberOfRowsInSection(TableView *, qint64)
{
    return _cityArray.size();
}

TableViewCell *SelectCityController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = PickerSupport::defaultCell(tableView);
    cell->textLabel()->setText(_cityArray.value(indexPath.row).theName);
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

double SelectCityController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return PickerSupport::kRowHeight;
}

void SelectCityController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Taps outside the list do nothing.
    if (indexPath.row >= 0 && indexPath.row < _cityArray.size())
        startRequestAreaListWithCityCode(_cityArray.at(indexPath.row));
}

void SelectCityController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
