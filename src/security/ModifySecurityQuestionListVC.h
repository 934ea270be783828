#pragma once

#include "SecurityQuestionModel.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

// The chooser of one of the member's three saved security questions (from the member
// record, no request). The handler gets the tapped question once; then the chooser pops.
// Leaving by the back button calls nothing.
class ModifySecurityQuestionListVC final : public ViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifySecurityQuestionListVC)
public:
    using ValueBlock = std::function<void(const SecurityQuestionModel &question)>;

    explicit ModifySecurityQuestionListVC(ValueBlock block, QObject *parent = nullptr);

    void viewDidLoad() override;

    // The three entries, read from the member record on first use.
    const QList<SecurityQuestionModel> &theDataArray();
    TableView *theTabelView();

    // TableViewDataSource
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    static constexpr int kRowHeight = 44;

private:
    ValueBlock m_theValueBlock;
    std::optional<QList<SecurityQuestionModel>> m_theDataArray;
    QPointer<TableView> m_theTabelView;
};
