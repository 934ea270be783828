/*
 * Declares the login-code chooser screen. It is its own table's data source and delegate, so row
 * counts, cells and taps all resolve against this object's list and marked index. The value block
 * given to the constructor is how a chosen code reaches the caller. The table and button are held
 * through QPointer, so the getters return null once those widgets are destroyed.
 */
#pragma once

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <QStringList>
#include <functional>

#include "AccentButton.h"
#include <QLabel>

// Chooses the new member's login code from a batch the service proposes; a pull-down
// proposes another batch. "确定" hands the marked code back once and closes.
class LoginNumberListVC final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginNumberListVC)
public:
    using ValueBlock = std::function<void(const QString &loginCode)>;

    // The block is stored as given; hasValueBlock reports whether it is callable.
    explicit LoginNumberListVC(ValueBlock block, QObject *parent = nullptr);

    void viewDidLoad() override;

    QStringList dataSource() const { return m_dataSource; }
    qint64 selectedIndex() const { return m_selectedIndex; }
    bool hasValueBlock() const { return bool(m_theValueBlock); }
    TableView *loginNumberListTableView();
    AccentButton *saveButton() const { return m_saveButton; }

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    void initialViews();
    void theHeaderBeginToRefresh();
    void requestLoginCodeList();
    void saveLoginNumberClick();

    QStringList m_dataSource;
    // Starts at -1, before any row has been tapped.
    qint64 m_selectedIndex = -1;
    ValueBlock m_theValueBlock;
    QPointer<TableView> m_loginNumberListTableView;
    QPointer<AccentButton> m_saveButton;
    // A counter that starts at zero.
    quint64 m_loadGeneration = 0;
};
