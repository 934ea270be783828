/*
 * Runs the safe-password change. A tap on the question row pushes a question list, and its
 * callback stores the chosen id and name and writes the name into the form. On save, the stored id
 * goes out with the ID text, answer and new password. A success shows the reply's info and pops
 * this page if it is on top; a failure shows the error here.
 */
#include "ModifySafePasswordVC.h"

#include "MemberUpdatePayPasswordAPI.h"
#include "MemberUpdatePayPasswordModel.h"
#include "ModifySecurityQuestionListVC.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

ModifySafePasswordVC::ModifySafePasswordVC(QObject *parent) : ViewController(parent) {}

void ModifySafePasswordVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_modifySafePwdView = new ModifySafePasswordView;
    m_modifySafePwdView->setMdelegate(this);
    SecurityFormParts::showFormAsPage(this, QStringLiteral("modifySafePasswordPage"),
                                      QStringLiteral("修改安全密码"), m_modifySafePwdView);
}

// The index is ignored, so any chooser row opens the same question list.
void ModifySafePasswordVC::selectQuestionWithIndex(qint64)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The list's callback may run after this screen is gone; the QPointer makes it return instead.
    QPointer<ModifySafePasswordVC> self(this);
    auto *chooser = new ModifySecurityQuestionListVC([self](const SecurityQuestionModel &question) {
        if (!self)
            return;
        // The id is kept for the request and the name for display only.
        self->m_questionId = question.theId;
        self->m_questionName = question.theName;
        if (self->m_modifySafePwdView) {
            self->m_modifySafePwdView->setQuestionOne(question.theName);
            // Filling the question row by code fires no edit event, so the button state is
            // recomputed here.
            self->m_modifySafePwdView->changeButtonState();
        }
    });
    navigation->pushViewController(chooser, true);
}

void ModifySafePasswordVC::saveNewSafePasswordWith(const QString &newPassword, const QString &identityNumber,
                                                   const QString &questionOne, const QString &answerOne)
{
    Q_UNUSED(questionOne); // the id goes out, never the text
    HUD::showProgress(this);
    // The request gets the question id kept from the list, not the text the form passed in.
    auto *api = new MemberUpdatePayPasswordAPI(identityNumber, m_questionId, answerOne, newPassword);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const MemberUpdatePayPasswordModel model(responseObject);
            HUD::hideHud(this);
            HUD::showSuccessMessageOnKeyWindow(model.info, SecurityStyle::kReplyMessageSeconds);
            popIfOnTop();
        },
        [this](KXBaseRequest *, const QString &message) {
            HUD::showErrorMessage(this, message, SecurityStyle::kReplyMessageSeconds);
        },
        this);
}

// Pops only when this page is the top one, so a page pushed over it in the meantime stays.
void ModifySafePasswordVC::popIfOnTop()
{
    NavigationController *navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}
