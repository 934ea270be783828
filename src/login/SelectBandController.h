#pragma once

#include "BankList.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>

// The bank picker ("选择开户银行"): the server's bank list; a tap hands the bank to the
// delegate and goes back.
class SelectBandController final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectBandController)
public:
    explicit SelectBandController(QObject *parent = nullptr);

    // A QObject implementing SelectBandControllerDelegate, held weakly.
    void setDelegate(QObject *delegate) { _delegate = delegate; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    TableView *bandListTableView();
    QList<BankList> dataSource() const { return _dataSource; }

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void initialNavigationViews();
    void initialViews();
    void startRequestBandTypeList();

    QList<BankList> _dataSource;
    QPointer<QObject> _delegate;
    QPointer<TableView> _bandListTableView;
};
