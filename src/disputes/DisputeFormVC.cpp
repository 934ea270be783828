/*
 * Base screen for the report and appeal forms. showForm puts the form into the view, and
 * presentPhotoPicker lets the member add photos up to the form's limit. startSubmission runs the
 * password and upload steps before the subclass's send block. sendForm then sends the request:
 * success goes through DisputeOpener, and an error shows as a HUD message while the screen still
 * exists.
 */
#include "DisputeFormVC.h"

#include "DisputeFormView.h"
#include "DisputesStyle.h"

#include "extensions/NavigationCategories.h"
#include "network/KXBaseRequest.h"
#include "ui/HUD.h"
#include "ui/PyxoImagePickerController.h"

#include <QVBoxLayout>

namespace {
// How long the success and error messages stay up, in seconds.
constexpr int kDisputeFormVCMessageSeconds = 3;
} // namespace

DisputeFormVC::DisputeFormVC(QObject *parent)
    : ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void DisputeFormVC::showForm(DisputeFormView *form, const QString &viewName, const QString &title)
{
    view()->setObjectName(viewName);
    DisputesStyle::setBackgroundColor(view(), Qt::white);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, title, Qt::black);
    m_form = form;
    // The layout has no margins and takes the form as its only widget, so the form fills the view.
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
}

void DisputeFormVC::presentPhotoPicker()
{
    auto *picker = new PyxoImagePickerController;
    // Only the free places are offered. For example, with kMaxPhotos at 10 and 3 photos already in
    // the grid, at most 7 more can be picked.
    picker->setMaximumImagesCount(DisputeFormView::kMaxPhotos - m_form->photoView()->allImageArray().size());
    picker->setReturnsOriginalImage(true);
    picker->setReturnsImage(true);
    picker->setOnOrder(true);
    picker->setMediaTypes({QStringLiteral("public.image")});
    picker->setImagePickerDelegate(this);
    presentViewController(picker, true);
}

void DisputeFormVC::pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages)
{
    // Asked of the picker: the stand-in hands a dismissal only to the presenting chain.
    if (picker)
        picker->dismissViewControllerAnimated(true);
    // showForm must have set m_form before the picker was presented, since it is used here with no
    // null check.
    m_form->addNewImages(selectImages);
}

void DisputeFormVC::pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
}

void DisputeFormVC::startSubmission(const QString &reasonText, EvidenceSubmission::SendBlock send)
{
    m_reasonText = reasonText;
    // Any earlier password manager is deleted first, so only one submission flow is live at a
    // time. Deleting the data of a null QPointer does nothing.
    delete m_thePassManager.data();
    m_thePassManager = EvidenceSubmission::start(this, m_form->photoView()->allImageArray(), std::move(send));
}

void DisputeFormVC::sendForm(KXBaseRequest *api, const QPointer<ViewController> &screen, const QString &reportType,
                             const DisputeOpener &opener, QString (*successInfo)(const QJsonObject &reply))
{
    // The callbacks capture the screen, the opener and the function pointer by value, never this.
    // The static function therefore stays usable after the screen has been destroyed.
    api->startRequestWithCompletionBlockWithSuccess(
        [screen, reportType, opener, successInfo](KXBaseRequest *, const QJsonObject &reply) {
            // successInfo turns the reply into the message text; finishSubmission shows it, pops
            // the screen if it is on top and asks the opener to reload.
            DisputeOpener::finishSubmission(screen, successInfo(reply), kDisputeFormVCMessageSeconds, reportType, opener);
        },
        [screen](KXBaseRequest *, const QString &message) {
            if (screen)
                HUD::showErrorMessage(screen.data(), message, kDisputeFormVCMessageSeconds);
        });
}
