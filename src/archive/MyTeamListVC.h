#pragma once

#include "MyTeamCell.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

class MemberTeamForMeModel;

// "共享体系": the member's first-level members, each beside the members under it, from
// one request when the screen is built; no reload, no paging, no selection.
class MyTeamListVC final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyTeamListVC)
public:
    explicit MyTeamListVC(QObject *parent = nullptr);

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // Turns the reply's team into rows and their alternating tints.
    void handleMyTeamListData(const MemberTeamForMeModel &model);

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    TableView *myTeamListTableView();
    const QList<MyTeamEntry> &dataSource() const { return m_dataSource; }
    const QList<bool> &lastClearColorArray() const { return m_lastClearColorArray; }

private:
    void initialNavigationItem();
    void initialTableView();
    QWidget *makeTableHeaderView() const;
    void requestMyTeamList();

    QList<MyTeamEntry> m_dataSource;
    QList<bool> m_lastClearColorArray;
    QPointer<TableView> m_myTeamListTableView;
};
