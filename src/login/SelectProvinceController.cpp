/*
 * Starts the address pickers. It requests the province list on load and, for a tapped province,
 * either opens SelectCityController or, for a direct province, requests the province's own areas
 * and opens SelectAreaController with them. Going back tells the delegate through
 * backPerfectBankInfoVC before popping.
 */
#include "SelectProvinceController.h"

#include "AreaListAPI.h"
#include "AreaListModel.h"
#include "PerfectBankcardInfoController.h"
#include "PickerSupport.h"
#include "ProvinceListAPI.h"
#include "ProvinceListModel.h"
#include "SelectAreaController.h"
#include "SelectCityController.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

#include <QLabel>

SelectProvinceController::SelectProvinceController(QObject *parent)
    : ViewController(parent)
{
}

void SelectProvinceController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("selectProvinceView"));
    PickerSupport::setUpPicker(this, QStringLiteral("省市区"));
    m_provinceTableView = PickerSupport::addPickerTable(this);
    m_provinceTableView->setObjectName(QStringLiteral("provinceTableView"));
    m_provinceTableView->setDataSource(this);
    m_provinceTableView->setDelegate(this);
    // The table is wired up before the request, because the reply handler reloads it.
    startRequestProvinceList();
}

void SelectProvinceController::startRequestProvinceList()
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    auto *api = new ProvinceListAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const ProvinceListModel model(responseObject);
            if (!model.isValid()) {
                HUD::showErrorMessage(this, QStringLiteral("数据错误"), 1);
                return;
            }
            HUD::hideHud(this);
            // An invalid reply keeps the old list; a valid one replaces it whole.
            m_provinceArray = model.provinceList;
            m_provinceTableView->reloadData();
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}

void SelectProvinceController::startRequestAreaList(const ProvinceList &province)
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // The direct province's own areaCode serves as the key for its areas.
    auto *api = new AreaListAPI(province.areaCode);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, province](KXBaseRequest *, const QJsonObject &responseObject) {
            const AreaListModel model(responseObject);
            if (!model.isValid()) {
                HUD::showErrorMessage(this, QStringLiteral("数据错误"), 1);
                return;
            }
            HUD::hideHud(this);
            auto *picker = new SelectAreaController;
            // No city is set, so the area picker is titled with the province's name and finishes
            // the address without a city.
            picker->setSelectProvince(province);
            // An empty area list still opens the picker, which then shows no rows.
            picker->setAreaList(model.areaList);
            // Without a navigation controller nothing takes the picker, so it is deleted.
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(picker, true);
            else
                delete picker;
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}

qint64 SelectProvinceController::numberOfRowsInSection(TableView *, qint64)
{
    return m_provinceArray.size();
}

TableViewCell *SelectProvinceController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = PickerSupport::defaultCell(tableView);
    cell->textLabel()->setText(m_provinceArray.value(indexPath.row).theName);
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

double SelectProvinceController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return PickerSupport::kRowHeight;
}

void SelectProvinceController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Taps outside the list are ignored.
    if (indexPath.row < 0 || indexPath.row >= m_provinceArray.size())
        return;
    const ProvinceList province = m_provinceArray.at(indexPath.row);
    // A direct province skips the city step; e.g. a tap on such a province makes one area request
    // and opens no city picker.
    if (province.isDirect) {
        startRequestAreaList(province);
        return;
    }
    // The city picker starts its own city request in viewDidLoad, so no request is made here.
    auto *picker = new SelectCityController;
    picker->setSelectProvince(province);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void SelectProvinceController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    // The delegate is told before the pop. A missing or non-implementing delegate is skipped, and
    // the pop still happens.
    if (auto *delegate = m_delegate ? dynamic_cast<SelectProvinceControllerDelegate *>(m_delegate.data()) : nullptr)
        delegate->backPerfectBankInfoVC();
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
