/*
 * Collects a report from SubmitReportView and sends it. submitReportTag fills the form with the
 * order, the members, the type, the reason and the explanation. startSubmission later supplies the
 * evidence addresses and the password digest to a callback, which completes the form and calls
 * OrderReportAdd. OrderReportAdd posts OrderReportAddAPI through sendForm and reads the reply's
 * info.
 */
#include "ReportVC.h"

#include "OrderReportAddAPI.h"
#include "OrderReportAddModel.h"
#include "SubmitReportView.h"

#include "session/MemberManager.h"

ReportVC::ReportVC(QObject *parent)
    : DisputeFormVC(parent)
{
}

void ReportVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_reportView = new SubmitReportView;
    m_reportView->setObjectName(QStringLiteral("reportView"));
    m_reportView->setMdelegate(this);
    showForm(m_reportView, QStringLiteral("reportVCView"), QStringLiteral("举报"));
    // The reason choices come from the member session's stored report type list.
    m_reportView->showReportsWith(MemberManager::shareInstance()->orderReportTypeList());
}

void ReportVC::submitReportTag(const QString &reportTag, const QString &reasonText)
{
    m_reportTag = reportTag;
    OrderReportAddForm form;
    form.orderId = orderId();
    form.memberId = m_memberId;
    form.reportType = reportType();
    form.reportExplain = reasonText;
    form.reportReason = m_reportTag;
    // The callback holds a QPointer and a copy of the opener, not this, because it may run after
    // the screen is gone.
    QPointer<ReportVC> self(this);
    const DisputeOpener opener = this->opener();
    startSubmission(reasonText, [self, form, opener](const QString &imagesPath, const QString &passwordDigest) {
        OrderReportAddForm filled = form;
        filled.imagesPath = imagesPath;
        filled.safePassword = passwordDigest;
        OrderReportAdd(self, filled, opener);
    });
}

void ReportVC::OrderReportAdd(QPointer<ReportVC> screen, OrderReportAddForm form, const DisputeOpener &opener)
{
    const QString reportType = form.reportType;
    // The reply's info is what sendForm receives as the success text.
    sendForm(new OrderReportAddAPI(form), screen.data(), reportType, opener,
             [](const QJsonObject &reply) { return OrderReportAddModel(reply).info; });
}
