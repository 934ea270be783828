#pragma once

#include "CountryList.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

// The countries and areas with their dialling codes, grouped under their letters in the
// service's order with a letter index; a tapped row goes back through the callback.
class InviteFriendPhoneAreaListVC final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteFriendPhoneAreaListVC)
public:
    using PhoneAreaBlock = std::function<void(const CountryList &area)>;

    explicit InviteFriendPhoneAreaListVC(QObject *parent = nullptr);

    void setPhoneAreaBlock(PhoneAreaBlock block) { m_phoneAreaBlock = std::move(block); }
    bool hasPhoneAreaBlock() const { return bool(m_phoneAreaBlock); }

    void viewDidLoad() override;

    QStringList sectionTitleArray() const { return m_sectionTitleArray; }
    // The rows of each section, in the order of sectionTitleArray.
    QList<QList<CountryList>> areaGroups() const { return m_areaGroups; }
    TableView *phoneAreaTableView();

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfSectionsInTableView(TableView *tableView) override;
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, qint64 section) override;
    QStringList sectionIndexTitlesForTableView(TableView *tableView) override;
    qint64 sectionForSectionIndexTitle(TableView *tableView, const QString &title, qint64 index) override;
    double heightForHeaderInSection(TableView *tableView, qint64 section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, qint64 section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void initialViews();
    void requestCountryList();

    QStringList m_sectionTitleArray;
    // One entry per section: a repeated letter keeps both of its groups.
    QList<QList<CountryList>> m_areaGroups;
    PhoneAreaBlock m_phoneAreaBlock;
    QPointer<TableView> m_phoneAreaTableView;
};
