#pragma once

#include "DisputeOpener.h"

#include "orders/EvidenceSubmission.h"
#include "platform/ViewController.h"
#include "ui/BottomPassManager.h"
#include "ui/PyxoImagePickerControllerDelegate.h"

#include <QJsonObject>
#include <QPointer>

class DisputeFormView;
class KXBaseRequest;
class RefreshPayHarvestListDelegate;

// What the report and appeal screens share: the form under a black title on a white view,
// the photo picker topping up the form's grid, and the submission: the safe password, the
// upload, then the request, whose success pops the screen (while it is on top) and asks the
// opener to reload, also when the member has left the screen meanwhile.
class DisputeFormVC : public ViewController, public PyxoImagePickerControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisputeFormVC)
public:
    // Held weakly; the delegate must be a QObject.
    void setDelegate(RefreshPayHarvestListDelegate *delegate) { m_delegate = DisputeOpener(delegate); }
    RefreshPayHarvestListDelegate *delegate() const { return m_delegate.get(); }
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    QString reportType() const { return m_reportType; }
    void setReportType(const QString &reportType) { m_reportType = reportType; }

    BottomPassManager *thePassManager() const { return m_thePassManager; }
    QString reasonText() const { return m_reasonText; }

    void pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages) override;
    void pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker) override;

protected:
    explicit DisputeFormVC(QObject *parent);

    // Fills the view with the form, named for the screen, under its title.
    void showForm(DisputeFormView *form, const QString &viewName, const QString &title);
    void presentPhotoPicker();
    // Asks for the safe password over a new sheet, uploads the form's photos, then sends.
    void startSubmission(const QString &reasonText, EvidenceSubmission::SendBlock send);
    const DisputeOpener &opener() const { return m_delegate; }

    // Sends a filled form; its outcome reaches the screen only while it exists, and the
    // opener while it exists. successInfo reads the message of a success from the reply.
    static void sendForm(KXBaseRequest *api, const QPointer<ViewController> &screen, const QString &reportType,
                         const DisputeOpener &opener, QString (*successInfo)(const QJsonObject &reply));

private:
    DisputeOpener m_delegate;
    QString m_orderId;
    QString m_reportType;
    DisputeFormView *m_form = nullptr;
    QPointer<BottomPassManager> m_thePassManager;
    QString m_reasonText;
};
