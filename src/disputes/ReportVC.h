#pragma once

#include "DisputeOpener.h"
#include "OrderReportAddForm.h"
#include "SubmitReportViewDelegate.h"

#include "platform/ViewController.h"
#include "ui/BottomPassManager.h"
#include "ui/PyxoImagePickerControllerDelegate.h"

#include <QPointer>

class RefreshPayHarvestListDelegate;
class SubmitReportView;

// "举报": the member reports the other side of an order with a reason, an explanation and
// evidence photos, confirmed with the safe password. A success pops the screen (while it
// is on top) and asks the opener to reload, also when the member has left it meanwhile.
class ReportVC final : public ViewController, public SubmitReportViewDelegate, public PyxoImagePickerControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportVC)
public:
    explicit ReportVC(QObject *parent = nullptr);

    // Held weakly; the delegate must be a QObject.
    void setDelegate(RefreshPayHarvestListDelegate *delegate) { m_delegate = DisputeOpener(delegate); }
    RefreshPayHarvestListDelegate *delegate() const { return m_delegate.get(); }
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    QString memberId() const { return m_memberId; }
    void setMemberId(const QString &memberId) { m_memberId = memberId; }
    QString reportType() const { return m_reportType; }
    void setReportType(const QString &reportType) { m_reportType = reportType; }

    SubmitReportView *reportView() const { return m_reportView; }
    BottomPassManager *thePassManager() const { return m_thePassManager; }
    QString reportTag() const { return m_reportTag; }
    QString reasonText() const { return m_reasonText; }

    void viewDidLoad() override;

    void selectPhotoFromPhotoAlbum() override;
    void submitReportTag(const QString &reportTag, const QString &reasonText) override;
    void pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages) override;
    void pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker) override;

    // Sends the report; its outcome reaches the screen only while it exists, and the
    // opener while it exists.
    static void OrderReportAdd(QPointer<ReportVC> screen, OrderReportAddForm form, const DisputeOpener &opener);

private:
    DisputeOpener m_delegate;
    QString m_orderId;
    QString m_memberId;
    QString m_reportType;
    SubmitReportView *m_reportView = nullptr;
    QPointer<BottomPassManager> m_thePassManager;
    QString m_reportTag;
    QString m_reasonText;
};
