/*
 * Lists the banks returned by BankListAPI and reports the tapped one. viewDidLoad builds the
 * navigation, lays the lazily created table into the view and starts the request. A valid reply
 * fills _dataSource and reloads the table, and a tap hands the bank to the weakly held delegate
 * before popping back.
 */
#include "SelectBandController.h"

#include "BandTableViewCell.h"
#include "BankListAPI.h"
#include "BankListModel.h"
#include "LoginStyle.h"
#include "PerfectBankcardInfoController.h"
#include "PickerSupport.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

SelectBandController::SelectBandController(QObject *parent)
    : ViewController(parent)
{
}

void SelectBandController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("selectBandView"));
    initialNavigationViews();
    initialViews();
    startRequestBandTypeList();
}

void SelectBandController::initialNavigationViews()
{
    PickerSupport::setUpPicker(this, QStringLiteral("选择开户银行"));
}

void SelectBandController::initialViews()
{
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bandListTableView());
}

TableView *SelectBandController::bandListTableView()
{
    // Created on first call, from initialViews or the request handler, and kept afterwards. The
    // QPointer goes null if the table is destroyed, so the next call would build a new one.
    if (!_bandListTableView) {
        _bandListTableView = new TableView(TableView::Style::Plain);
        _bandListTableView->setObjectName(QStringLiteral("bandListTableView"));
        _bandListTableView->setDelegate(this);
        _bandListTableView->setDataSource(this);
        _bandListTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The cells draw their own lines.
        _bandListTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
        // Registers the cell class under "cell", the identifier cellForRowAtIndexPath dequeues
        // with.
        _bandListTableView->registerClass<BandTableViewCell>(QStringLiteral("cell"));
        LoginStyle::setBackgroundColor(_bandListTableView, Qt::white);
        // A one-pixel-high footer as wide as the screen sits after the last row.
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->size().width(), 1);
        _bandListTableView->setTableFooterView(footer);
    }
    return _bandListTableView;
}

void SelectBandController::startRequestBandTypeList()
{
    // The HUD stays until the reply: it is hidden on success and replaced by an error message on
    // failure.
    HUD::showProgress(this, QStringLiteral("加载中..."));
    auto *api = new BankListAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const BankListModel model(responseObject);
            // An invalid reply shows "数据错误" and leaves _dataSource and the table as they were.
            if (!model.isValid()) {
                HUD::showErrorMessage(this, QStringLiteral("数据错误"), 1);
                return;
            }
            HUD::hideHud(this);
            // The whole list is replaced, not appended, so a repeated request leaves no
            // duplicates.
            _dataSource = model.bankList;
            bandListTableView()->reloadData();
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}

qint64 SelectBandController::numberOfRowsInSection(TableView *, qint64)
{
    return _dataSource.size();
}

TableViewCell *SelectBandController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<BandTableViewCell>(QStringLiteral("cell"), indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // value() gives a default-built BankList for a row outside the list instead of failing.
    cell->showContent(_dataSource.value(indexPath.row));
    return cell;
}

double SelectBandController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return PickerSupport::kRowHeight;
}

void SelectBandController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Taps outside the list are ignored.
    if (indexPath.row < 0 || indexPath.row >= _dataSource.size())
        return;
    const BankList bank = _dataSource.at(indexPath.row);
    // A delegate that is gone, or that does not implement SelectBandControllerDelegate, gets no
    // call, but the picker still closes.
    if (auto *delegate = _delegate ? dynamic_cast<SelectBandControllerDelegate *>(_delegate.data()) : nullptr)
        delegate->selectBandTypeWith(bank);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SelectBandController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    // Going back reports nothing to the delegate.
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
