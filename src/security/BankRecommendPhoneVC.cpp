/*
 * Screen controller for changing the bank's reserved phone. It shows the form as a page; when the
 * form hands over the number and the password digest, it sends the update request under a progress
 * HUD. On success the reply's message shows on the key window, the delegate gets the number and
 * the screen pops itself if still on top. On failure the error shows on this screen, if it still
 * exists.
 */
#include "BankRecommendPhoneVC.h"

#include "MemberUpdateBankPhoneAPI.h"
#include "MemberUpdateBankPhoneModel.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

BankRecommendPhoneVC::BankRecommendPhoneVC(QObject *parent) : ViewController(parent) {}

void BankRecommendPhoneVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
}

void BankRecommendPhoneVC::initialViews()
{
    m_bankRecommendPhoneView = new BankRecommendPhoneView;
    m_bankRecommendPhoneView->setMdelegate(this);
    SecurityFormParts::showFormAsPage(this, QStringLiteral("bankRecommendPhonePage"),
                                      QStringLiteral("修改银行预留手机号"), m_bankRecommendPhoneView);
}

void BankRecommendPhoneVC::saveNewPhone(const QString &phone, const QString &safePassword)
{
    HUD::showProgress(this);
    auto *api = new MemberUpdateBankPhoneAPI(phone, safePassword);
    // The request carries the outcome: the centre learns the number even after a back tap;
    // only this screen's own effects wait for it to be there.
    QPointer<BankRecommendPhoneVC> self(this);
    // Copied now, so the success handler reaches the delegate even after this controller is gone.
    InterfacePointer<BankRecommendPhoneVCDelegate> delegate = m_delegate;
    api->startRequestWithCompletionBlockWithSuccess(
        [self, delegate, phone](KXBaseRequest *, const QJsonObject &responseObject) {
            const MemberUpdateBankPhoneModel model(responseObject);
            // Shown on the key window, so the message appears even when this screen has been left.
            HUD::showSuccessMessageOnKeyWindow(model.info, SecurityStyle::kReplyMessageSeconds);
            if (self)
                HUD::hideHud(self.data());
            if (BankRecommendPhoneVCDelegate *receiver = delegate.get())
                receiver->changeBankPhone(phone);
            if (!self)
                return;
            NavigationController *navigation = self->navigationController();
            // Pops only while this screen is on top, so a screen pushed over it meanwhile is not
            // removed.
            if (navigation && navigation->topViewController() == self)
                navigation->popViewControllerAnimated(true);
        },
        [self](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message, SecurityStyle::kReplyMessageSeconds);
        });
}
