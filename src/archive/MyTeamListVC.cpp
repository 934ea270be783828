/*
 * Shows the member's team as a table. viewDidLoad builds the title, back button and table, then
 * sends one request; handleMyTeamListData turns its reply into rows plus one flag per row saying
 * whether that row's last line is clear. The table reads both lists back. heightForRowAtIndexPath
 * gives each row one 35-point line per second-level member. cellForRowAtIndexPath hands each cell
 * its entry and the flag of the row above, so the tints alternate across row boundaries. The
 * header strip and the empty placeholder are fixed when the table is first made.
 */
#include "MyTeamListVC.h"

#include "ArchiveStyle.h"
#include "MemberTeamForMeAPI.h"
#include "MemberTeamForMeModel.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kMyTeamListVCCellIdentifier = QStringLiteral("cell");
const QString kMyTeamListVCMalformedReply = QStringLiteral("数据错误");
} // namespace

MyTeamListVC::MyTeamListVC(QObject *parent)
    : ViewController(parent)
{
}

void MyTeamListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("myTeamListView"));
    ArchiveStyle::setBackgroundColor(view(), ArchiveStyle::kPageBackground);
    initialNavigationItem();
    initialTableView();
    requestMyTeamList();
}

void MyTeamListVC::initialNavigationItem()
{
    setCustomTitle(this, QStringLiteral("共享体系"));
    setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back.png")));
}

// Pops only while this screen is on top, so a late tap after another screen was pushed does not
// pop that other screen.
void MyTeamListVC::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

// Made on the first call and kept. The layout in viewDidLoad and the reload in
// handleMyTeamListData both go through here, so the set-up below runs once.
TableView *MyTeamListVC::myTeamListTableView()
{
    if (!m_myTeamListTableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("myTeamListTableView"));
        table->setShowsVerticalScrollIndicator(false);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        table->setBackgroundColor(ArchiveStyle::kPageBackground);
        table->registerClass<MyTeamCell>(kMyTeamListVCCellIdentifier);
        table->setDataSource(this);
        table->setDelegate(this);
        table->setEmptyPlaceholder(Images::named(QLatin1String(ArchiveStyle::kEmptyListImage)),
                                   QStringLiteral("您的团队还空着"));
        table->emptyPlaceholder()->setTitleFont(KXString::systemFontOfSize(15));
        table->setEmptyPlaceholderAllowsScroll(true);
        table->setTableHeaderView(makeTableHeaderView());
        m_myTeamListTableView = table;
    }
    return m_myTeamListTableView;
}

QWidget *MyTeamListVC::makeTableHeaderView() const
{
    // Ten less than the screen, matching the layout's 5-point side margins. On a 375-point screen
    // the width is 365 and each title box is 182 wide; its label sits (35 - 16) / 2 = 9 points
    // down.
    const int width = Screen::mainScreen()->width() - 10;
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("teamHeaderView"));
    strip->setGeometry(5, 0, width, MyTeamCell::kLineHeight);
    const int half = width / 2;
    const QStringList titles{QStringLiteral("一级共享成员"), QStringLiteral("二级共享成员")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *box = new QWidget(strip);
        ArchiveStyle::setBackgroundColor(box, ArchiveStyle::kTeamHeader);
        box->setGeometry(i * half, 0, half, MyTeamCell::kLineHeight);
        auto *label = new Label(box);
        label->setTextFormat(Qt::PlainText);
        label->setFont(KXString::systemFontOfSize(13));
        ArchiveStyle::setTextColor(label, Qt::white);
        label->setText(titles.at(i));
        label->setGeometry(9, (MyTeamCell::kLineHeight - 16) / 2, half - 18, 16);
    }
    return strip;
}

void MyTeamListVC::initialTableView()
{
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(5, 6, 5, 0);
    layout->setSpacing(0);
    layout->addWidget(myTeamListTableView());
}

// The guarded pointer lets both replies do nothing once the screen is gone. A reply the model
// rejects shows the error text instead of rows. An empty team only hides the progress, leaving the
// table's empty placeholder on show.
void MyTeamListVC::requestMyTeamList()
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    QPointer<MyTeamListVC> self(this);
    auto *api = new MemberTeamForMeAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [self](KXBaseRequest *, const QJsonObject &responseObject) {
            if (!self)
                return;
            const MemberTeamForMeModel model(responseObject);
            if (!model.isValid()) {
                HUD::showErrorMessage(self.data(), kMyTeamListVCMalformedReply);
                return;
            }
            HUD::hideHud(self.data());
            if (!model.team.isEmpty())
                self->handleMyTeamListData(model);
        },
        [self](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message);
        },
        this);
}

void MyTeamListVC::handleMyTeamListData(const MemberTeamForMeModel &model)
{
    for (const MemberTeam &team : model.team) {
        MyTeamEntry entry;
        if (team.underOneLevelMember)
            entry.first = *team.underOneLevelMember;
        entry.second = team.underTwoLevelList;
        m_dataSource.append(entry);
    }
    // Whether each row ends on a clear line: an odd number of lines flips the tint.
    m_lastClearColorArray.clear();
    // Row k's flag is true when its last line is clear; a row with no members still draws one
    // line, so it counts as odd. For rows of 2, 0 and 3 members: row 0 is even, so false; row 1
    // counts 1, odd, and true != false gives true; row 2 is odd, and true != true gives false.
    for (qsizetype k = 0; k < m_dataSource.size(); ++k) {
        const qsizetype n = m_dataSource.at(k).second.size();
        const bool odd = n == 0 || n % 2 == 1;
        m_lastClearColorArray.append(k == 0 ? odd : (odd != m_lastClearColorArray.at(k - 1)));
    }
    myTeamListTableView()->reloadData();
}

qint64 MyTeamListVC::numberOfRowsInSection(TableView *, qint64)
{
    return m_dataSource.size();
}

double MyTeamListVC::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // value() gives an empty entry for an index past the end, so such a row is one line high. A
    // row of three members is 3 * 35 = 105, and one of none is 35.
    const qsizetype n = m_dataSource.value(indexPath.row).second.size();
    return MyTeamCell::kLineHeight * double(qMax<qsizetype>(n, 1));
}

TableViewCell *MyTeamListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<MyTeamCell>(kMyTeamListVCCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    const qsizetype row = indexPath.row;
    // Row 0 is told the line above was not clear; every other row reads the previous row's flag.
    cell->showContentValueWithModel(m_dataSource.at(row), row == 0 ? false : m_lastClearColorArray.at(row - 1));
    return cell;
}
