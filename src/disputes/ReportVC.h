#pragma once

#include "DisputeFormVC.h"
#include "OrderReportAddForm.h"
#include "SubmitReportViewDelegate.h"

class SubmitReportView;

// "举报": the member reports the other side of an order with a reason, an explanation and
// evidence photos, confirmed with the safe password.
class ReportVC final : public DisputeFormVC, public SubmitReportViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportVC)
public:
    explicit ReportVC(QObject *parent = nullptr);

    QString memberId() const { return m_memberId; }
    void setMemberId(const QString &memberId) { m_memberId = memberId; }

    SubmitReportView *reportView() const { return m_reportView; }
    QString reportTag() const { return m_reportTag; }

    void viewDidLoad() override;

    void selectPhotoFromPhotoAlbum() override { presentPhotoPicker(); }
    void submitReportTag(const QString &reportTag, const QString &reasonText) override;

    // Sends the report; its outcome reaches the screen only while it exists, and the
    // opener while it exists.
    static void OrderReportAdd(QPointer<ReportVC> screen, OrderReportAddForm form, const DisputeOpener &opener);

private:
    QString m_memberId;
    SubmitReportView *m_reportView = nullptr;
    QString m_reportTag;
};
