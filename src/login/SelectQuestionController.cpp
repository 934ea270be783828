/*
 * Lists the security questions from SecurityQuestionListAPI and reports one tapped question to the
 * delegate before popping back. Questions whose tableId already fills a slot in m_bankInfoForm are
 * drawn in kUsedColor and cannot be picked. m_reported lets only the first accepted tap through.
 */
#include "SelectQuestionController.h"

#include "PickerSupport.h"
#include "SecurityQuestionListAPI.h"
#include "SecurityQuestionListModel.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

#include <QLabel>

SelectQuestionController::SelectQuestionController(QObject *parent)
    : ViewController(parent)
{
}

void SelectQuestionController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("selectQuestionView"));
    PickerSupport::setUpPicker(this, QStringLiteral("选择密保问题"));
    m_questionListTableVIew = PickerSupport::addPickerTable(this);
    m_questionListTableVIew->setObjectName(QStringLiteral("questionListTableVIew"));
    m_questionListTableVIew->setDataSource(this);
    m_questionListTableVIew->setDelegate(this);
    // The request starts once the table is wired, as its handler reloads that table.
    startRequestQuestionList();
}

void SelectQuestionController::startRequestQuestionList()
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    auto *api = new SecurityQuestionListAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const SecurityQuestionListModel model(responseObject);
            if (!model.isValid()) {
                HUD::showErrorMessage(this, QStringLiteral("数据错误"), 1);
                return;
            }
            HUD::hideHud(this);
            m_questionArray = model.questionList;
            m_questionListTableVIew->reloadData();
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}

bool SelectQuestionController::isQuestionInUse(const QuestionList &question) const
{
    // With no form, or a question without a tableId, nothing counts as used.
    if (!m_bankInfoForm || question.tableId.isNull())
        return false;
    // Checks the form's three question ids; e.g. ids "a", "b" and a null third make question "b"
    // in use and "c" free.
    for (const QString &id : {m_bankInfoForm->questionOneId, m_bankInfoForm->questionTwoId, m_bankInfoForm->questionThreeId}) {
        if (!id.isNull() && id == question.tableId)
            return true;
    }
    return false;
}

qint64 SelectQuestionController::numberOfRowsInSection(TableView *, qint64)
{
    return m_questionArray.size();
}

TableViewCell *SelectQuestionController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = PickerSupport::defaultCell(tableView);
    const QuestionList question = m_questionArray.value(indexPath.row);
    QLabel *label = cell->textLabel();
    label->setText(question.theName);
    QPalette palette = label->palette();
    // Used questions get kUsedColor and all others black.
    palette.setColor(QPalette::WindowText, isQuestionInUse(question) ? kUsedColor : QColor(Qt::black));
    label->setPalette(palette);
    return cell;
}

double SelectQuestionController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return PickerSupport::kRowHeight;
}

void SelectQuestionController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // After one accepted tap m_reported stays true, so later taps while the pop runs do nothing.
    if (indexPath.row < 0 || indexPath.row >= m_questionArray.size() || m_reported)
        return;
    const QuestionList question = m_questionArray.at(indexPath.row);
    // A tap on a question already in use is ignored, and the picker stays open.
    if (isQuestionInUse(question))
        return;
    // Reported once, however often the row is tapped while the picker leaves.
    m_reported = true;
    // A missing or non-implementing delegate gets no call, but the picker still pops.
    if (auto *delegate = m_delegate ? dynamic_cast<SelectQuestionControllerDelegate *>(m_delegate.data()) : nullptr)
        delegate->selectQuestionWith(question);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SelectQuestionController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    // Going back reports nothing and leaves m_reported unchanged.
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
