/*
 * Lets the user pick one login code from a list proposed by the server, and hands the choice back
 * through the block given at construction. On load it lays out a picture, two hint lines, a
 * bordered list and a confirm button, using smaller sizes when the screen is at most 480 high. It
 * then fetches codes behind a progress HUD. Pulling the list down clears the mark and fetches
 * again, and a generation counter lets only the latest request's reply count. Tapping a row marks
 * it; confirming passes the marked code to the block once and pops the page.
 */
#include "LoginNumberListVC.h"

#include "AccentButton.h"
#include "InviteStyle.h"
#include "LoginCodeListAPI.h"
#include "LoginCodeListModel.h"
#include "LoginNumberCell.h"
#include "SecurityStyle.h"

#include "archive/LayerView.h"
#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QJsonValue>
#include <QLabel>
#include <QPixmap>

namespace {
const QString kLoginNumberListVCCellIdentifier = QStringLiteral("LoginNumberCell");
constexpr int kSmallScreenHeight = 480;
constexpr int kPictureTop = 25;
constexpr QSize kPictureSize{124, 100};
constexpr QSizeF kSmallPictureSize{99.2, 80};
constexpr int kLineGap = 15;
constexpr QSize kLineSize{200, 14};
constexpr int kSecondLineGap = 2;
constexpr int kListGap = 16;
constexpr int kListHeight = 225;
constexpr int kSmallListHeight = 180;
constexpr int kRowHeight = 45;
constexpr int kLoginNumberListVCButtonGap = 15;
} // namespace

LoginNumberListVC::LoginNumberListVC(ValueBlock block, QObject *parent)
    : ViewController(parent)
    , m_theValueBlock(std::move(block))
{
}

void LoginNumberListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    HUD::showProgress(this);
    requestLoginCodeList();
    m_selectedIndex = -1;
}

void LoginNumberListVC::initialViews()
{
    QWidget *page = view();
    page->setObjectName(QStringLiteral("loginNumberListPage"));
    SecurityStyle::setBackgroundColor(page, InviteStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("选择登录编号"), Qt::black);

    const int screenWidth = Screen::mainScreen()->size().width();
    const bool small = Screen::mainScreen()->size().height() <= kSmallScreenHeight;
    // toSize rounds 99.2 by 80 to 99 by 80. Small screens also get the shorter list.
    const QSize pictureSize = small ? kSmallPictureSize.toSize() : kPictureSize;

    auto *picture = new Label(page);
    picture->setObjectName(QStringLiteral("chooseCodeImageView"));
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_choose_code.png"))));
    picture->setGeometry((screenWidth - pictureSize.width()) / 2, kPictureTop, pictureSize.width(),
                         pictureSize.height());

    auto line = [&](const QString &text, int top, const QString &name) {
        auto *label = new Label(page);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setFont(KXString::systemFontOfSize(12));
        SecurityStyle::setTextColor(label, Qt::black);
        label->setAlignment(Qt::AlignCenter);
        label->setText(text);
        label->setGeometry((screenWidth - kLineSize.width()) / 2, top, kLineSize.width(), kLineSize.height());
        return label;
    };
    QLabel *first = line(QStringLiteral("您可以选择您喜欢的字母数字组合"), picture->geometry().bottom() + 1 + kLineGap,
                         QStringLiteral("chooseHintLabel"));
    QLabel *second = line(QStringLiteral("下拉可以刷新编号"), first->geometry().bottom() + 1 + kSecondLineGap,
                          QStringLiteral("refreshHintLabel"));

    // The border sits around the list, half a point wide.
    const int listTop = second->geometry().bottom() + 1 + kListGap;
    // On a taller screen the picture spans 25 to 124, the first line sits at 140, the second at
    // 156, and the list starts at 186 and is 225 high, so the button starts at 186 + 225 + 15 =
    // 426.
    const int listHeight = small ? kSmallListHeight : kListHeight;
    auto *frame = new LayerView(page);
    frame->setObjectName(QStringLiteral("listFrame"));
    frame->setBackgroundColor(Qt::white);
    frame->setBorder(InviteStyle::kBorderWidth, InviteStyle::kHairline);
    frame->setGeometry(0, listTop, screenWidth, listHeight);
    TableView *table = loginNumberListTableView();
    table->setParent(frame);
    // Inset one pixel at top and bottom inside the frame so the table leaves the frame's top and
    // bottom borders visible.
    table->setGeometry(0, 1, screenWidth, listHeight - 2);

    m_saveButton = new AccentButton(QStringLiteral("确定"), InviteStyle::kPillRadius, InviteStyle::kPillFontSize,
                                    InviteStyle::kDisabledTitle, page);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setActive(true);
    m_saveButton->setGeometry(InviteStyle::kSideMargin, frame->geometry().bottom() + 1 + kLoginNumberListVCButtonGap,
                              screenWidth - 2 * InviteStyle::kSideMargin, InviteStyle::kPillHeight);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveLoginNumberClick(); });
}

// Created on the first call and reused afterwards, so initialViews and the reply handlers all
// reach the same table. It has no parent until initialViews puts it in the frame.
TableView *LoginNumberListVC::loginNumberListTableView()
{
    if (!m_loginNumberListTableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("loginNumberListTableView"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setRowHeight(kRowHeight);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
        table->setBackgroundColor(Qt::white);
        table->registerClass<LoginNumberCell>(kLoginNumberListVCCellIdentifier);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->size().width(), 1);
        table->setTableFooterView(footer);
        // Pulling down calls theHeaderBeginToRefresh; the header's time and state labels are
        // hidden.
        auto *header = new RefreshHeader(this, &LoginNumberListVC::theHeaderBeginToRefresh);
        header->setLastUpdatedTimeLabelHidden(true);
        header->setStateLabelHidden(true);
        table->setRefreshHeader(header);
        m_loginNumberListTableView = table;
    }
    return m_loginNumberListTableView;
}

// Clears the mark and redraws the current rows unmarked before asking for a new batch.
void LoginNumberListVC::theHeaderBeginToRefresh()
{
    m_selectedIndex = -1;
    loginNumberListTableView()->reloadData();
    requestLoginCodeList();
}

void LoginNumberListVC::requestLoginCodeList()
{
    // Each request takes a new generation number, and its callbacks return at once unless it is
    // still the latest. After two pulls, generations 2 and 3, a late reply to 2 is dropped,
    // leaving the HUD and header to the reply of 3.
    const quint64 generation = ++m_loadGeneration;
    QPointer<LoginNumberListVC> self(this);
    auto finish = [self] {
        HUD::hideHud(self.data());
        if (RefreshHeader *header = self->loginNumberListTableView()->refreshHeader())
            header->endRefreshing();
    };
    auto *api = new LoginCodeListAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [self, generation, finish](KXBaseRequest *, const QJsonObject &responseObject) {
            if (!self || generation != self->m_loadGeneration)
                return;
            const QJsonValue list = responseObject.value(QStringLiteral("loginCodeList"));
            // A missing or null loginCodeList goes on to the model. Any other non-array value
            // shows kMalformedReply, ends the refresh and keeps the current rows.
            if (!list.isUndefined() && !list.isNull() && !list.isArray()) {
                HUD::showErrorMessage(self.data(), QString::fromUtf8(InviteStyle::kMalformedReply),
                                      InviteStyle::kShortMessageSeconds);
                if (RefreshHeader *header = self->loginNumberListTableView()->refreshHeader())
                    header->endRefreshing();
                return;
            }
            const LoginCodeListModel model(responseObject);
            // An empty batch keeps the previous rows and mark; finish runs either way.
            if (!model.loginCodeList.isEmpty()) {
                self->m_dataSource = model.loginCodeList;
                // A mark belongs to the batch it was made on.
                self->m_selectedIndex = -1;
                self->loginNumberListTableView()->reloadData();
            }
            finish();
        },
        [self, generation](KXBaseRequest *, const QString &message) {
            if (!self || generation != self->m_loadGeneration)
                return;
            // A failure shows the server's message and ends the refresh; the current rows and mark
            // stay.
            HUD::showErrorMessage(self.data(), message, InviteStyle::kShortMessageSeconds);
            if (RefreshHeader *header = self->loginNumberListTableView()->refreshHeader())
                header->endRefreshing();
        },
        this);
}

// A tap with no mark only shows a toast. Otherwise the block is moved out and cleared, so it runs
// at most once, and it is skipped if the mark is out of range. The page is then popped only while
// it is the top one.
void LoginNumberListVC::saveLoginNumberClick()
{
    if (m_selectedIndex == -1) {
        HUD::showToastMessage(this, QStringLiteral("请您选择一个登录编号"), InviteStyle::kShortMessageSeconds);
        return;
    }
    if (m_selectedIndex >= 0 && m_selectedIndex < m_dataSource.size()) {
        ValueBlock block = std::move(m_theValueBlock);
        m_theValueBlock = nullptr;
        if (block)
            block(m_dataSource.at(m_selectedIndex));
    }
    NavigationController *navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

qint64 LoginNumberListVC::numberOfRowsInSection(TableView *, qint64)
{
    return m_dataSource.size();
}

TableViewCell *LoginNumberListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<LoginNumberCell>(kLoginNumberListVCCellIdentifier, indexPath);
    // value() gives an empty string for a row outside the batch. With no mark (-1), no row shows
    // one.
    cell->showContentWithCode(m_dataSource.value(indexPath.row), indexPath.row == m_selectedIndex);
    return cell;
}

void LoginNumberListVC::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The table's own selection is cleared at once, so selection shows only through the mark.
    // Reloading the whole table removes the mark from the previously marked row.
    tableView->deselectRowAtIndexPath(indexPath, false);
    m_selectedIndex = indexPath.row;
    tableView->reloadData();
}
