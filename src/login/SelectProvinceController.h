#pragma once

#include "ProvinceList.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>

// The province picker ("省市区"), first of the address pickers: a direct province opens
// the area picker with its own areas, any other the city picker.
class SelectProvinceController final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectProvinceController)
public:
    explicit SelectProvinceController(QObject *parent = nullptr);

    // A QObject implementing SelectProvinceControllerDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    TableView *provinceTableView() const { return m_provinceTableView; }
    QList<ProvinceList> provinceArray() const { return m_provinceArray; }

    // Asks for a direct province's areas and opens the area picker with them.
    void startRequestAreaList(const ProvinceList &province);

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void startRequestProvinceList();

    QList<ProvinceList> m_provinceArray;
    QPointer<TableView> m_provinceTableView;
    QPointer<QObject> m_delegate;
};
