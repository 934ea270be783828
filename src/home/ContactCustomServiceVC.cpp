/*
 * Drives the customer-service screen and its feedback form. viewDidLoad sets the title and the
 * "记录" button, builds ContactCustomServiceView and fills its topics from MemberManager's feedback
 * type list. A submission from the view stores the topic and text and shows progress. It then
 * either uploads the form's photos through QiniuUploader and passes their addresses to
 * feedbackAdd, or calls feedbackAdd with no addresses. On success an alert shows the server's
 * info, and closing it clears the form and pushes the record list.
 */
#include "ContactCustomServiceVC.h"

#include "ContactCustomServiceView.h"
#include "CustomServiceRecordListVC.h"
#include "FeedbackAddAPI.h"
#include "FeedbackAddModel.h"
#include "HomeStyle.h"

#include "extensions/NavigationCategories.h"
#include "network/QiniuFile.h"
#include "network/QiniuUploader.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"
#include "ui/PyxoImagePickerController.h"

ContactCustomServiceVC::ContactCustomServiceVC(QObject *parent)
    : ViewController(parent)
{
}

ContactCustomServiceVC::~ContactCustomServiceVC() = default;

ContactCustomServiceView *ContactCustomServiceVC::contactView() const
{
    return m_contactView;
}

void ContactCustomServiceVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    HomeStyle::setBackgroundColor(view(), Qt::white);
    setAutomaticallyAdjustsScrollViewInsets(false);
    initialNavigationItems();
    initialViews();
    // Must come after initialViews, which creates m_contactView.
    m_contactView->showReportsWith(MemberManager::shareInstance()->feedbackTypeList());
}

void ContactCustomServiceVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void ContactCustomServiceVC::initialNavigationItems()
{
    setCustomTitle(this, QStringLiteral("联系客服"), Qt::black);
    setRightBackButtontile(this, QStringLiteral("记录"), QColor(255, 77, 33));
}

void ContactCustomServiceVC::initialViews()
{
    m_contactView = new ContactCustomServiceView(view());
    // The view calls back here to open the photo picker and to submit.
    m_contactView->setMdelegate(this);
    m_contactView->setGeometry(view()->rect());
    m_contactView->show();
}

void ContactCustomServiceVC::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    // m_contactView is a QPointer, so it is null before viewDidLoad and after the view is
    // destroyed.
    if (m_contactView)
        m_contactView->setGeometry(view()->rect());
}

void ContactCustomServiceVC::rightbarButtonItemOnclick(QObject *)
{
    // Pushes a fresh record list. The same call runs after a successful submission.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new CustomServiceRecordListVC, true);
}

// Photos

void ContactCustomServiceVC::selectPhotoFromPhotoAlbum()
{
    auto *picker = new PyxoImagePickerController;
    // The picker is capped at the free slots. With 2 photos already in the form, it allows 5 − 2 =
    // 3 more.
    picker->setMaximumImagesCount(ContactCustomServiceView::kMaxPhotos
                                  - m_contactView->photoView()->allImageArray().size());
    picker->setReturnsOriginalImage(true);
    picker->setReturnsImage(true);
    picker->setOnOrder(true);
    picker->setMediaTypes({QStringLiteral("public.image")});
    picker->setImagePickerDelegate(this);
    presentViewController(picker, true);
}

void ContactCustomServiceVC::pyxoImagePickerController(PyxoImagePickerController *picker,
                                                       const QList<QImage> &selectImages)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
    // The view adds the images to its grid and lays the form out again.
    m_contactView->addNewImages(selectImages);
}

void ContactCustomServiceVC::pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
}

// Submission

void ContactCustomServiceVC::submitThemeTag(const QString &themeTag, const QString &questionText)
{
    m_themeTag = themeTag;
    m_questionText = questionText;
    // The progress indicator is hidden in the success paths or replaced by an error message.
    HUD::showProgress(this);
    // Without photos the upload step is skipped entirely.
    if (!m_contactView->photoView()->allImageArray().isEmpty())
        uploadImagesToAWS();
    else
        feedbackAdd(std::nullopt);
}

// Wraps each form photo in a QiniuFile, in the grid's order, and uploads them as one batch.
void ContactCustomServiceVC::uploadImagesToAWS()
{
    QiniuFileList files;
    for (const QImage &image : m_contactView->photoView()->allImageArray()) {
        auto file = std::make_shared<QiniuFile>();
        file->setTheImage(image);
        files.append(file);
    }
    auto *uploader = new QiniuUploader(files);
    // Records which login session started the upload, so the result can be checked against it
    // later.
    const OutcomeOwner owner = OutcomeOwner::current();
    // Context: a screen popped meanwhile drops the result.
    uploader->startUploadWithSuccess(
        [this, owner](const QiniuFileList &uploaded) {
            // Sent now, the form would go out under whoever is logged in by then.
            if (!owner.isCurrent()) {
                HUD::hideHud(this);
                return;
            }
            QStringList addresses;
            // The addresses follow the order of the uploaded list.
            for (const auto &file : uploaded)
                addresses.append(file->theImageUrl());
            feedbackAdd(addresses);
        },
        [this](const QString &) { HUD::showErrorMessage(this, QStringLiteral("上传失败")); }, this);
}

void ContactCustomServiceVC::feedbackAdd(const std::optional<QStringList> &imagePaths)
{
    // Sends the topic and text stored by submitThemeTag, plus any photo addresses.
    auto *api = new FeedbackAddAPI(m_themeTag, m_questionText, imagePaths);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            HUD::hideHud(this);
            const FeedbackAddModel model(responseObject);
            // The alert can outlive this controller. The guard makes the close block do nothing
            // once the screen is gone.
            QPointer<ContactCustomServiceVC> screen(this);
            auto *alert = new CustomAlertView(QString(), model.info, nullptr, QStringLiteral("知道了"), {});
            alert->showWithBlock([screen](qint64) {
                if (!screen)
                    return;
                // Empties the form before opening the history, so returning shows a blank form.
                screen->m_contactView->clearAllFillInInformation();
                screen->rightbarButtonItemOnclick(nullptr);
            });
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}
