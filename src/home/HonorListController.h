/*
 * Declares the honour roll controller. Its HomePagedListController hooks fill m_theDataArray and
 * its rows. The banner label is held by QPointer, so theHeaderImageView rebuilds it if it is
 * destroyed.
 */
#pragma once

#include "HomePagedListController.h"
#include "HonorRollList.h"

#include <QPointer>

class QLabel;

// The members the platform honours, 20 a page, under a banner.
class HonorListController final : public HomePagedListController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HonorListController)
public:
    explicit HonorListController(QObject *parent = nullptr);

    const QList<HonorRollList> &theDataArray() const { return m_theDataArray; }
    QLabel *theHeaderImageView();

protected:
    KXRequest *requestWithPage(int page) override;
    bool applyReply(const QJsonObject &reply, bool append, int *totalPage) override;
    // One table row per loaded member.
    qint64 rowCount() const override { return m_theDataArray.size(); }
    void registerCell(TableView *table) override;
    void fillCell(TableViewCell *cell, qint64 row) override;
    void configureTable(TableView *table) override;

private:
    QList<HonorRollList> m_theDataArray;
    QPointer<QLabel> m_theHeaderImageView;
};
