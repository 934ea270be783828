#pragma once

#include "WalletSelectViewDelegate.h"

#include "platform/InterfacePointer.h"
#include "platform/TableView.h"

#include <QList>
#include <QWidget>

class QPushButton;

// The wallet chooser that the harvest sheet slides up: a title bar with the back button
// and "选择钱包", and the P, G and M wallets with their whole balances, read from the
// logged-in member when the list is first filled. A wallet below its harvest minimum is
// greyed and takes no taps; the M wallet always is. The back button, or a tap on an
// enabled row, reports the wallet now chosen.
class WalletSelectView final : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletSelectView)
public:
    static constexpr const char *kCellIdentifier = "cell";

    explicit WalletSelectView(QWidget *parent = nullptr);
    explicit WalletSelectView(const QRect &frame, QWidget *parent = nullptr);
    ~WalletSelectView() override;

    WalletSelectViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(WalletSelectViewDelegate *delegate) { m_delegate = delegate; }

    uint theSelectedType() const { return m_theSelectedType; }
    // Marks the wallet's row as chosen (its check image shows).
    void setTheSelectedType(uint type);

    TableView *theTableView() const { return m_theTableView; }
    QWidget *theTitleView() const { return m_theTitleView; }
    QPushButton *theBackButton() const { return m_theBackButton; }
    // P, G and M balances cut toward zero, a negative one counting as 0; made on first use.
    QList<quint64> theDatasource();

    void backButtonDidOnclick();

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();
    void layoutViews();

    InterfacePointer<WalletSelectViewDelegate> m_delegate;
    uint m_theSelectedType = 0;
    QWidget *m_theTitleView = nullptr;
    QPushButton *m_theBackButton = nullptr;
    QWidget *m_titleLabel = nullptr;
    QWidget *m_titleLine = nullptr;
    TableView *m_theTableView = nullptr;
    QList<quint64> m_theDatasource;
    bool m_datasourceMade = false;
};
