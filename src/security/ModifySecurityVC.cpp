/*
 * Runs the security-questions change screen: a ModifySecurityView seeded from the current member's
 * saved questions, plus a shared form holding the chosen question id of each of the three slots. A
 * tap on slot 1 to 3 remembers the slot and pushes the picker with that form. The picked
 * question's id goes into the slot and its text into the view. Saving merges the view's answers
 * and safe-password digest with the slot ids and sends the update. On success it writes the sent
 * questions into the member who started it and pops this screen if it still exists and is on top.
 */
#include "ModifySecurityVC.h"

#include "MPTextFieldView.h"
#include "MemberUpdateSaveQuestionAPI.h"
#include "MemberUpdateSaveQuestionModel.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"

#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "session/MemberManager.h"
#include "ui/HUD.h"

ModifySecurityVC::ModifySecurityVC(QObject *parent) : ViewController(parent) {}

void ModifySecurityVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
}

void ModifySecurityVC::initialViews()
{
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    const std::optional<SaveQuestion> saved = member ? member->saveQuestion : std::nullopt;
    // The form starts with the saved ids, so slots the member leaves untouched are sent with their
    // current ids; with nothing saved, the ids keep the form's defaults.
    m_questionForm = std::make_shared<BankInformationForm>();
    if (saved) {
        m_questionForm->questionOneId = saved->questionOneIndex;
        m_questionForm->questionTwoId = saved->questionTwoIndex;
        m_questionForm->questionThreeId = saved->questionThreeIndex;
    }

    // The view gets the same optional and fills its rows only when it holds a value.
    m_modifySecurityView = new ModifySecurityView(saved);
    m_modifySecurityView->setMdelegate(this);
    SecurityFormParts::showFormAsPage(this, QStringLiteral("modifySecurityPage"),
                                      QStringLiteral("修改密保问题"), m_modifySecurityView);
}

void ModifySecurityVC::selectQuestionWithIndex(qint64 index)
{
    NavigationController *navigation = navigationController();
    // A screen outside a navigation stack, or an index outside 1 to 3, opens nothing, and
    // m_selectIndex keeps its last value.
    if (!navigation || index < 1 || index > 3)
        return;
    m_selectIndex = index;
    auto *picker = new SelectQuestionController;
    picker->setDelegate(this);
    // The picker gets the shared form pointer, so it works with the ids now held for all three
    // slots.
    picker->setBankInfoForm(m_questionForm);
    navigation->pushViewController(picker, true);
}

void ModifySecurityVC::selectQuestionWith(const QuestionList &question)
{
    // m_selectIndex is the slot of the last tap; while it is still 0, a picked question changes
    // nothing.
    switch (m_selectIndex) {
    case 1:
        m_questionForm->questionOneId = question.tableId;
        break;
    case 2:
        m_questionForm->questionTwoId = question.tableId;
        break;
    case 3:
        m_questionForm->questionThreeId = question.tableId;
        break;
    default:
        return;
    }
    if (m_modifySecurityView) {
        // Fills the slot's question row and moves the caret to its answer, then rechecks the
        // button, because question rows have no edit connections of their own.
        m_modifySecurityView->setQuestionWith(question.theName, m_selectIndex);
        m_modifySecurityView->changeButtonState();
    }
}

void ModifySecurityVC::saveNewSecurityWithForm(const UpdateQuestionForm &form)
{
    // Success hides this progress only while the screen exists; failure shows its message on the
    // same screen.
    HUD::showProgress(this);
    m_updateForm = form;
    // The ids come from the slot form and replace whatever the view's form held.
    m_updateForm.questionOneId = m_questionForm->questionOneId;
    m_updateForm.questionTwoId = m_questionForm->questionTwoId;
    m_updateForm.questionThreeId = m_questionForm->questionThreeId;

    // What a success makes the member's saved questions: the ids, texts and answers sent.
    SaveQuestion sent;
    sent.questionOneIndex = m_updateForm.questionOneId;
    sent.questionTwoIndex = m_updateForm.questionTwoId;
    sent.questionThreeIndex = m_updateForm.questionThreeId;
    // Question texts are read from the rows, since the shared form keeps only ids.
    sent.questionOne = m_modifySecurityView->questionOneTextFieldView()->contentTextField()->text();
    sent.questionTwo = m_modifySecurityView->questionTwoTextFieldView()->contentTextField()->text();
    sent.questionThree = m_modifySecurityView->questionThreeTextFieldView()->contentTextField()->text();
    sent.answerOne = m_updateForm.answerOne;
    sent.answerTwo = m_updateForm.answerTwo;
    sent.answerThree = m_updateForm.answerThree;
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    // The member id at send time; a null id, as when there is no member, stops the write-back
    // below.
    const QString memberId = member ? member->memberId : QString();

    auto *api = new MemberUpdateSaveQuestionAPI(m_updateForm);
    // The request carries the outcome, so going back cannot lose it; only this screen's
    // own effects wait for the screen to be there.
    QPointer<ModifySecurityVC> self(this);
    api->startRequestWithCompletionBlockWithSuccess(
        [self, sent, memberId](KXBaseRequest *, const QJsonObject &responseObject) {
            const MemberUpdateSaveQuestionModel model(responseObject);
            // Only the member who made the change; after a logout or another login, nobody.
            const std::shared_ptr<Member> current = MemberManager::shareInstance()->member();
            if (current && !memberId.isNull() && current->memberId == memberId)
                current->saveQuestion = sent;
            // The success message goes to the key window before the screen check, so it shows even
            // after the member has gone back.
            HUD::showSuccessMessageOnKeyWindow(model.info, SecurityStyle::kReplyMessageSeconds);
            if (!self)
                return;
            HUD::hideHud(self.data());
            NavigationController *navigation = self->navigationController();
            // Pops only when this screen is still on top, so a screen pushed meanwhile is not
            // removed.
            if (navigation && navigation->topViewController() == self)
                navigation->popViewControllerAnimated(true);
        },
        [self](KXBaseRequest *, const QString &message) {
            // A failure changes nothing in the member record; its message shows only while the
            // screen exists.
            if (self)
                HUD::showErrorMessage(self.data(), message, SecurityStyle::kReplyMessageSeconds);
        });
}
