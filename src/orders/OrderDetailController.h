#pragma once

#include "network/ProofList.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QStringList>

class OrderDetailHeaderView;

// What the payer's and the harvester's order detail screens share: "订单详情", the order
// loaded once when the view loads, the seven-row header and one card per proof group; a
// thumbnail opens the photo browser on every photo of its group.
class OrderDetailController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDetailController)
public:
    static constexpr int kHeaderHeight = 211;

    QString theOrderId() const { return m_theOrderId; }
    void setTheOrderId(const QString &orderId) { m_theOrderId = orderId; }
    // "payout" or "harvest": whose view of the order the server gives.
    QString detailType() const { return m_type; }

    void viewDidLoad() override;
    void startRequest();

    TableView *theTableView();
    OrderDetailHeaderView *theHeaderView();
    const QList<ProofList> &theDataArray() const { return m_theDataArray; }

    // The row height of a group at the main screen's width.
    static double cellHeightCalculation(const ProofList &group);
    static double cellHeightCalculation(const ProofList &group, double screenWidth);

    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *tableView, qint64 section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, qint64 section) override;

protected:
    explicit OrderDetailController(const QString &type, QObject *parent = nullptr);

    virtual OrderDetailHeaderView *makeHeaderView(const QRect &frame) const = 0;
    virtual void registerCells(TableView *table) = 0;
    // The screen as the grid's delegate of its own set.
    virtual void configureCell(TableViewCell *cell, const ProofList &group) = 0;
    // Presents the browser over the screen on the photos at that index.
    void presentBrowser(const QStringList &imageUrls, qint64 selectIndex);

private:
    void loadSucceeded(const QJsonObject &reply);

    QString m_theOrderId;
    QString m_type;
    TableView *m_theTableView = nullptr;
    OrderDetailHeaderView *m_theHeaderView = nullptr;
    QList<ProofList> m_theDataArray;
};
