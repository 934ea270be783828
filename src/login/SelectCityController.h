/*
 * Declares the city picker, which needs its province through setSelectProvince before the view
 * loads. It exposes the area request and its handler publicly beside the table callbacks.
 */
#pragma once

#include "AreaListModel.h"
#include "CityList.h"
#include "ProvinceList.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>

// The city picker, titled with the province's name: a city with areas opens the area
// picker, a city without areas finishes the address with province and city.
class SelectCityController final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectCityController)
public:
    explicit SelectCityController(QObject *parent = nullptr);

    // Returns the stored province as set; it is a default-built value until setSelectProvince is
    // called.
    ProvinceList selectProvince() const { return _selectProvince; }
    void setSelectProvince(const ProvinceList &province) { _selectProvince = province; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    TableView *cityListTableVIew() const { return _cityListTableVIew; }
    QList<CityList> cityArray() const { return _cityArray; }

    // Shows a progress HUD and requests the city's areas; the reply goes to handleAraeListInfo.
    void startRequestAreaListWithCityCode(const CityList &city);
    // Pushes SelectAreaController when the model has areas, and otherwise finishes the address
    // without an area.
    void handleAraeListInfo(const AreaListModel &model, const CityList &city);

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void startRequestCityList();

    // Filled only by a valid city-list reply; until then it is empty, so the table shows no rows.
    QList<CityList> _cityArray;
    QPointer<TableView> _cityListTableVIew;
    // A default-built value until setSelectProvince is called.
    ProvinceList _selectProvince;
};
