/*
 * Declares the area picker's inputs: a province, an optional city and the area list, all set by
 * the caller before viewDidLoad. The controller serves as its own table's data source and
 * delegate.
 */
#pragma once

#include "AreaList.h"
#include "CityList.h"
#include "ProvinceList.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <optional>

// The area picker, titled with the city's name (or the province's, for a direct
// province): a tapped area finishes the address. It sends no request.
class SelectAreaController final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectAreaController)
public:
    explicit SelectAreaController(QObject *parent = nullptr);

    void setSelectProvince(const ProvinceList &province) { m_selectProvince = province; }
    void setSelectCity(const CityList &city) { m_selectCity = city; }
    void setAreaList(const QList<AreaList> &areaList) { m_areaList = areaList; }
    // Empty until setSelectProvince is called.
    std::optional<ProvinceList> selectProvince() const { return m_selectProvince; }
    // Empty when opened from a direct province, since that path sets no city.
    std::optional<CityList> selectCity() const { return m_selectCity; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // Null until viewDidLoad has run.
    TableView *areaListTableView() const { return m_areaListTableView; }
    QList<AreaList> areaArray() const { return m_areaArray; }

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    std::optional<ProvinceList> m_selectProvince;
    std::optional<CityList> m_selectCity;
    // As handed in by setAreaList; m_areaArray is the copy the table reads, made in viewDidLoad.
    QList<AreaList> m_areaList;
    QList<AreaList> m_areaArray;
    // Weak, so it turns null if the table is destroyed.
    QPointer<TableView> m_areaListTableView;
};
