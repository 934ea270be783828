/*
 * Shows the country and area list from CountryListAPI as a sectioned table with a letter index.
 * viewDidLoad builds the table and then starts the request. The success handler turns each group
 * of the reply into one section title and one row list. These are kept side by side in
 * m_sectionTitleArray and m_areaGroups, and every data-source method indexes both by section.
 * Selecting a row hands its CountryList to the one-shot callback and then pops this screen if it
 * is on top.
 */
#include "InviteFriendPhoneAreaListVC.h"

#include "CountryListAPI.h"
#include "CountryListModel.h"
#include "InviteStyle.h"
#include "PhoneAreaTableCell.h"
#include "SecurityStyle.h"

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
// The same identifier registers the cell class in phoneAreaTableView and dequeues it in
// cellForRowAtIndexPath, so the two uses must match.
const QString kCellIdentifier = QStringLiteral("PhoneAreaTableCell");
// The header is 20 high and its label is inset 15 from the left and 6 from the top, which leaves
// the label 14 high.
constexpr int kHeaderHeight = 20;
constexpr int kHeaderLabelLeft = 15;
constexpr int kHeaderLabelTop = 6;
} // namespace

InviteFriendPhoneAreaListVC::InviteFriendPhoneAreaListVC(QObject *parent)
    : ViewController(parent)
{
}

void InviteFriendPhoneAreaListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    // initialViews runs first, so the table is already in the layout when the reply reloads it.
    requestCountryList();
}

void InviteFriendPhoneAreaListVC::initialViews()
{
    view()->setObjectName(QStringLiteral("phoneAreaListPage"));
    SecurityStyle::setBackgroundColor(view(), InviteStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("国家地区"), Qt::black);
    // Both lists start empty, so the table reports zero sections until a reply fills them.
    m_sectionTitleArray.clear();
    m_areaGroups.clear();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(phoneAreaTableView());
}

TableView *InviteFriendPhoneAreaListVC::phoneAreaTableView()
{
    // The table is built only on the first call. If it is destroyed, the QPointer becomes null and
    // the next call builds a new one.
    if (!m_phoneAreaTableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("phoneAreaTableView"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setBackgroundColor(Qt::white);
        table->setShowsVerticalScrollIndicator(false);
        table->registerClass<PhoneAreaTableCell>(kCellIdentifier);
        auto *footer = new QWidget;
        // The footer is one pixel high and spans the screen width.
        footer->resize(Screen::mainScreen()->size().width(), 1);
        table->setTableFooterView(footer);
        table->setSectionIndexColor(InviteStyle::kIndexBlue);
        table->setSectionIndexBackgroundColor(Qt::transparent);
        table->setEmptyPlaceholder(Images::named(QStringLiteral("profile_evaluate_logo")),
                                   QStringLiteral("您的国家地区还空着"));
        table->emptyPlaceholder()->setTitleFont(KXString::systemFontOfSize(15));
        m_phoneAreaTableView = table;
    }
    return m_phoneAreaTableView;
}

void InviteFriendPhoneAreaListVC::requestCountryList()
{
    // A cached reply answers inside the start: the HUD must already be up.
    HUD::showProgress(this);
    auto *api = new CountryListAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const CountryListModel model(responseObject);
            // An invalid reply shows an error and keeps whatever sections were already loaded.
            if (!model.isValid()) {
                HUD::showErrorMessage(this, QString::fromUtf8(InviteStyle::kMalformedReply));
                return;
            }
            HUD::hideHud(this);
            // Clearing first makes a later reply replace the list rather than append to it.
            // Appending title and group together keeps index i of both lists on the same group: a
            // group "A" with 3 countries becomes section 0, titled "A", with 3 rows.
            m_sectionTitleArray.clear();
            m_areaGroups.clear();
            for (const CountryMap &group : model.countryInfo) {
                m_sectionTitleArray.append(group.theFirstLetter);
                m_areaGroups.append(group.countryList);
            }
            phoneAreaTableView()->reloadData();
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

qint64 InviteFriendPhoneAreaListVC::numberOfSectionsInTableView(TableView *)
{
    return m_sectionTitleArray.size();
}

qint64 InviteFriendPhoneAreaListVC::numberOfRowsInSection(TableView *, qint64 section)
{
    // A section outside the loaded range reports 0 rows.
    return section >= 0 && section < m_areaGroups.size() ? m_areaGroups.at(section).size() : 0;
}

TableViewCell *InviteFriendPhoneAreaListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<PhoneAreaTableCell>(kCellIdentifier, indexPath);
    // value() yields empty entries for an index path outside the lists, so a stale path shows an
    // empty CountryList instead of reading out of range.
    cell->showContentValueWithModel(m_areaGroups.value(indexPath.section).value(indexPath.row));
    return cell;
}

QString InviteFriendPhoneAreaListVC::titleForHeaderInSection(TableView *, qint64 section)
{
    return m_sectionTitleArray.value(section);
}

QStringList InviteFriendPhoneAreaListVC::sectionIndexTitlesForTableView(TableView *)
{
    // The index shows the same titles as the sections, so a letter that repeats in the reply
    // appears twice in the index.
    return m_sectionTitleArray;
}

qint64 InviteFriendPhoneAreaListVC::sectionForSectionIndexTitle(TableView *, const QString &, qint64 index)
{
    // Index titles and sections correspond one to one, so index i scrolls to section i.
    return index;
}

double InviteFriendPhoneAreaListVC::heightForHeaderInSection(TableView *, qint64)
{
    return kHeaderHeight;
}

QWidget *InviteFriendPhoneAreaListVC::viewForHeaderInSection(TableView *, qint64 section)
{
    // Each call builds a new header widget sized to the screen width.
    const int width = Screen::mainScreen()->size().width();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->resize(width, kHeaderHeight);
    SecurityStyle::setBackgroundColor(header, InviteStyle::kPageBackground);
    auto *label = new Label(header);
    label->setObjectName(QStringLiteral("sectionLetterLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(13));
    SecurityStyle::setTextColor(label, Qt::black);
    label->setText(m_sectionTitleArray.value(section));
    // With a 375-wide screen the label sits at (15, 6) and is 360 wide and 14 high.
    label->setGeometry(kHeaderLabelLeft, kHeaderLabelTop, width - kHeaderLabelLeft, kHeaderHeight - kHeaderLabelTop);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return header;
}

void InviteFriendPhoneAreaListVC::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // This is a copy of the group. It is empty for a bad section, so the row check below rejects
    // the tap.
    const QList<CountryList> group = m_areaGroups.value(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= group.size())
        return;
    // Moving the callback out and nulling the member makes it fire at most once, even if another
    // row is tapped before the pop completes. The explicit reset is needed because a moved-from
    // std::function is left in an unspecified state.
    PhoneAreaBlock block = std::move(m_phoneAreaBlock);
    m_phoneAreaBlock = nullptr;
    if (block)
        block(group.at(indexPath.row));
    NavigationController *navigation = navigationController();
    // The screen pops only if it is still on top, so a screen that now lies above it is not popped
    // instead.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}
