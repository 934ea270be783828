#include "ReportVC.h"

#include "DisputeFormStyle.h"
#include "OrderReportAddAPI.h"
#include "OrderReportAddModel.h"
#include "SubmitReportView.h"

#include "extensions/NavigationCategories.h"
#include "orders/EvidenceSubmission.h"
#include "session/MemberManager.h"
#include "ui/HUD.h"
#include "ui/PyxoAlbumPickerController.h" // completes the picker header's inline getter
#include "ui/PyxoImagePickerController.h"

#include <QVBoxLayout>

namespace {
constexpr int kMessageSeconds = 3;
} // namespace

ReportVC::ReportVC(QObject *parent)
    : ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void ReportVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("reportVCView"));
    DisputeFormStyle::setBackgroundColor(view(), Qt::white);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("举报"), Qt::black);
    m_reportView = new SubmitReportView;
    m_reportView->setObjectName(QStringLiteral("reportView"));
    m_reportView->setMdelegate(this);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_reportView);
    m_reportView->showReportsWith(MemberManager::shareInstance()->orderReportTypeList());
}

void ReportVC::selectPhotoFromPhotoAlbum()
{
    auto *picker = new PyxoImagePickerController;
    picker->setMaximumImagesCount(SubmitReportView::kMaxPhotos - m_reportView->photoView()->allImageArray().size());
    picker->setReturnsOriginalImage(true);
    picker->setReturnsImage(true);
    picker->setOnOrder(true);
    picker->setMediaTypes({QStringLiteral("public.image")});
    picker->setImagePickerDelegate(this);
    presentViewController(picker, true);
}

void ReportVC::pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages)
{
    // Asked of the picker: the stand-in hands a dismissal only to the presenting chain.
    if (picker)
        picker->dismissViewControllerAnimated(true);
    m_reportView->addNewImages(selectImages);
}

void ReportVC::pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
}

void ReportVC::submitReportTag(const QString &reportTag, const QString &reasonText)
{
    m_reportTag = reportTag;
    m_reasonText = reasonText;
    delete m_thePassManager.data();
    OrderReportAddForm form;
    form.orderId = m_orderId;
    form.memberId = m_memberId;
    form.reportType = m_reportType;
    form.reportExplain = m_reasonText;
    form.reportReason = m_reportTag;
    QPointer<ReportVC> self(this);
    const DisputeOpener opener = m_delegate;
    m_thePassManager = EvidenceSubmission::start(
        this, m_reportView->photoView()->allImageArray(),
        [self, form, opener](const QString &imagesPath, const QString &passwordDigest) {
            OrderReportAddForm filled = form;
            filled.imagesPath = imagesPath;
            filled.safePassword = passwordDigest;
            OrderReportAdd(self, filled, opener);
        });
}

void ReportVC::OrderReportAdd(QPointer<ReportVC> screen, OrderReportAddForm form, const DisputeOpener &opener)
{
    const QString reportType = form.reportType;
    auto *api = new OrderReportAddAPI(form);
    api->startRequestWithCompletionBlockWithSuccess(
        [screen, reportType, opener](KXBaseRequest *, const QJsonObject &reply) {
            const OrderReportAddModel model(reply);
            DisputeOpener::finishSubmission(QPointer<ViewController>(screen.data()), model.info, kMessageSeconds,
                                            reportType, opener);
        },
        [screen](KXBaseRequest *, const QString &message) {
            if (screen)
                HUD::showErrorMessage(screen.data(), message, kMessageSeconds);
        });
}
