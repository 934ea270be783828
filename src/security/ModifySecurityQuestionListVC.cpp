/*
 * Shows the member's three saved security questions as a plain table that fills the page, read
 * once from the current member record. A tap passes the chosen entry to the handler given at
 * construction. The screen then pops itself if it is the top of its navigation stack. The handler
 * is cleared on first use, so each instance reports at most one choice.
 */
#include "ModifySecurityQuestionListVC.h"

#include "SecurityStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {
// Reuse identifier under which the plain cell class is registered and dequeued.
const QString kModifySecurityQuestionListVCCellIdentifier = QStringLiteral("cell");
} // namespace

ModifySecurityQuestionListVC::ModifySecurityQuestionListVC(ValueBlock block, QObject *parent)
    : ViewController(parent), m_theValueBlock(std::move(block))
{
}

void ModifySecurityQuestionListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("modifySecurityQuestionListView"));
    setCustomTitle(this, QStringLiteral("选择密保问题"), Qt::black);
    SecurityStyle::setBackgroundColor(view(), SecurityStyle::kPageBackground);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(theTabelView());
}

TableView *ModifySecurityQuestionListVC::theTabelView()
{
    // Built on the first call and kept in a QPointer; viewDidLoad makes that first call and puts
    // the table into the layout.
    if (!m_theTabelView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("theTabelView"));
        table->setRowHeight(kRowHeight);
        table->registerClass<TableViewCell>(kModifySecurityQuestionListVCCellIdentifier);
        // A thin grey footer, so no empty rows with separators show below the three.
        auto *footer = new QWidget;
        footer->setObjectName(QStringLiteral("footerLine"));
        SecurityStyle::setBackgroundColor(footer, Qt::lightGray);
        // The footer takes the main screen's width, not the table's.
        footer->setFixedSize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        // This controller is both data source and delegate, so row counts, cells and taps all come
        // back to the methods below.
        table->setDataSource(this);
        table->setDelegate(this);
        m_theTabelView = table;
    }
    return m_theTabelView;
}

const QList<SecurityQuestionModel> &ModifySecurityQuestionListVC::theDataArray()
{
    // Filled once and cached, so later changes to the member's saved questions do not show in this
    // chooser. With no member or no saved questions, a default SaveQuestion still yields three
    // entries from its default fields.
    if (!m_theDataArray) {
        const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
        const std::optional<SaveQuestion> saved = member ? member->saveQuestion : std::nullopt;
        const SaveQuestion questions = saved.value_or(SaveQuestion());
        m_theDataArray = QList<SecurityQuestionModel>{
            {questions.questionOne, questions.questionOneIndex},
            {questions.questionTwo, questions.questionTwoIndex},
            {questions.questionThree, questions.questionThreeIndex},
        };
    }
    return *m_theDataArray;
}

qint64 ModifySecurityQuestionListVC::numberOfRowsInSection(TableView *, qint64)
{
    // Always three, since theDataArray builds a fixed three-entry list; the section argument is
    // ignored.
    return theDataArray().size();
}

TableViewCell *ModifySecurityQuestionListVC::cellForRowAtIndexPath(TableView *tableView,
                                                                   const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kModifySecurityQuestionListVCCellIdentifier, indexPath);
    // Plain text, so a question containing markup is shown literally.
    cell->textLabel()->setTextFormat(Qt::PlainText);
    // value() gives a default model for a row outside the list instead of failing.
    cell->textLabel()->setText(theDataArray().value(indexPath.row).theName);
    return cell;
}

void ModifySecurityQuestionListVC::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // At most once: a second tap while the chooser leaves calls nothing.
    if (!m_theValueBlock)
        return;
    // The handler is taken out before it is called, so a tap that arrives during the call finds it
    // empty.
    const ValueBlock block = std::exchange(m_theValueBlock, nullptr);
    block(theDataArray().value(indexPath.row));
    NavigationController *navigation = navigationController();
    // Pops only when this is the top screen, so a screen that the handler pushed is not removed.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}
