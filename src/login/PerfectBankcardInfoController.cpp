/*
 * Runs the bank-card step of activation. The form view reports taps through its delegate methods.
 * The bank picker answers through selectBandTypeWith, while the address pickers answer through a
 * notification that finishSelectedBandAddress takes once per tap. Picker results go into the
 * screen's own form and into the view's fields. The next step opens only after the server accepts
 * the card number and phone of the form that the view hands over.
 */
#include "PerfectBankcardInfoController.h"

#include "BankList.h"
#include "FormScreenSupport.h"
#include "LoginStyle.h"
#include "MemberActivateCheckFirstApi.h"
#include "PerfectBaseInfoController.h"
#include "SelectBandController.h"
#include "SelectProvinceController.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"

PerfectBankcardInfoController::PerfectBankcardInfoController(QObject *parent)
    : ViewController(parent)
{
}

// Builds the screen, then shows a one-button alert. Its block ignores the result, so the button
// only dismisses it.
void PerfectBankcardInfoController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("perfectBankcardInfoView"));
    initialNavigationViews();
    initialViews();
    (new CustomAlertView(QString(), QStringLiteral("请谨慎填写资料，个人将无法修改重要信息"), nullptr,
                         QStringLiteral("知道了"), {}))
        ->showWithBlock([](qint64) {});
}

void PerfectBankcardInfoController::initialNavigationViews()
{
    // The back button gets an empty image, and leftbarButtonItemOnclick ignores the tap.
    setLeftBackButtonImage(this, QImage());
    setCustomTitle(this, QStringLiteral("完善资料"), Qt::black);
}

void PerfectBankcardInfoController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
}

void PerfectBankcardInfoController::initialViews()
{
    LoginStyle::setBackgroundColor(view(), LoginStyle::kPageBackground);
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setTranslucent(true);
    setAutomaticallyAdjustsScrollViewInsets(false);
    _bankcardInfoView = new BankcardInfoFormView;
    _bankcardInfoView->setMdelegate(this);
    FormScreenSupport::placeForm(this, _bankcardInfoView);
    // The form must exist before any picker answers, because selectBandTypeWith and
    // finishSelectedBandAddress write into it without a null check. Pickers open only from taps on
    // the view created just above.
    _bankInfoForm = std::make_shared<BankInformationForm>();
}

void PerfectBankcardInfoController::selectBankType()
{
    auto *picker = new SelectBandController;
    picker->setDelegate(this);
    // Without a navigation controller the picker is never shown, so it is deleted here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void PerfectBankcardInfoController::selectBandTypeWith(const BankList &bank)
{
    _bankInfoForm->bankType = bank.theName;
    if (_bankcardInfoView)
        _bankcardInfoView->setBankType(bank.theName);
}

void PerfectBankcardInfoController::selectBankAddress()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const QString name = QLatin1String(kAddressNotification);
    // One observation per tap, however the last pass through the pickers ended.
    center.removeObserver(this, name);
    // The lambda captures this. Removing the observer in finishSelectedBandAddress or
    // backPerfectBankInfoVC keeps later posts from reaching this screen.
    center.addObserver(this, name, [this](const Notification &notification) { finishSelectedBandAddress(notification); });
    auto *picker = new SelectProvinceController;
    picker->setDelegate(this);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void PerfectBankcardInfoController::finishSelectedBandAddress(const Notification &notification)
{
    // Only a posted BankInformationFormPtr is read. Any other object still ends the observation
    // below.
    if (notification.object.canConvert<BankInformationFormPtr>()) {
        if (const BankInformationFormPtr chosen = notification.object.value<BankInformationFormPtr>()) {
            _bankInfoForm->province = chosen->province;
            _bankInfoForm->city = chosen->city;
            _bankInfoForm->area = chosen->area;
            // The address is a plain concatenation: province "A", city "B" and area "C" give
            // "ABC". A missing part is skipped, so with no province the text starts with the city.
            QString address = _bankInfoForm->province ? _bankInfoForm->province->theName : QString();
            if (_bankInfoForm->city)
                address += _bankInfoForm->city->theName;
            if (_bankInfoForm->area)
                address += _bankInfoForm->area->theName;
            if (_bankcardInfoView)
                _bankcardInfoView->setBankAddress(address);
            _bankInfoForm->bankAddress = address;
        }
    }
    // Removed whether or not the object was usable, so each tap yields at most one selection.
    NotificationCenter::defaultCenter().removeObserver(this, QLatin1String(kAddressNotification));
}

void PerfectBankcardInfoController::backPerfectBankInfoVC()
{
    // Leaving the province picker by its back button ends the observation, so posts are ignored
    // until the next tap on the address field.
    NotificationCenter::defaultCenter().removeObserver(this, QLatin1String(kAddressNotification));
}

void PerfectBankcardInfoController::nextStepWithForm(const BankInformationFormPtr &form)
{
    // The progress HUD is hidden explicitly only on success; on failure the error message is shown
    // in its place.
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // Card and phone come from the form the view passes in, not from the screen's own form. That
    // same view form is captured by shared pointer and handed to step 2.
    auto *api = new MemberActivateCheckFirstApi(form->bankNumber, form->phoneNumber);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, form](KXBaseRequest *, const QJsonObject &) {
            HUD::hideHud(this);
            auto *next = new PerfectBaseInfoController;
            next->setBankInfoForm(form);
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(next, true);
            else
                delete next;
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}
