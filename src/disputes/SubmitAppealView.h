#pragma once

#include "DisputeFormView.h"
#include "SubmitAppealViewDelegate.h"

class FormBoxView;
class Marlo;
class OrderReport;
class QLabel;
class ReportReasonLabel;

// The appeal form: the report's card (the reporting person, reason and explanation; a tap
// opens the order's detail) above the appeal text and the evidence photos. "提交申诉" is
// enabled only while the text holds the member's words and a photo is in the grid.
class SubmitAppealView final : public DisputeFormView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitAppealView)
public:
    explicit SubmitAppealView(QWidget *parent = nullptr);
    ~SubmitAppealView() override;

    // Fills the card from the report (none: empty lines) and takes the order's id and the
    // other side's member id from the order model.
    void loadUserInfoWith(const Marlo *orderModel, const OrderReport *orderReport);

    QString orderId() const { return m_orderId; }
    QString memberId() const { return m_memberId; }
    QLabel *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *userPhoneLabel() const { return m_userPhoneLabel; }
    ReportReasonLabel *reasonLabel() const { return m_reasonLabel; }
    CMTextView *appealReasonTextView() const { return reasonTextView(); }
    QPushButton *cardButton() const { return m_cardButton; }

    // Held weakly; the delegate must be a QObject.
    void setMdelegate(SubmitAppealViewDelegate *delegate) { setFormDelegate(delegate); }

    void checkOrderInfoClick();
    void submitAppealReasonClick() { submitClick(); }

    // The reason line and where the reason is coloured in it (length 0: nowhere).
    struct ReasonLine
    {
        QString text;
        qsizetype start = 0;
        qsizetype length = 0;
    };
    static ReasonLine reasonLine(const QString &theReason, const QString &theContent);

protected:
    void layoutForm() override;
    void sendText(const QString &text) override;

private:
    SubmitAppealViewDelegate *mdelegate() const;

    FormBoxView *m_card = nullptr;
    QLabel *m_headerImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_userPhoneLabel = nullptr;
    QLabel *m_arrowView = nullptr;
    QLabel *m_hintLabel = nullptr;
    QWidget *m_rule = nullptr;
    ReportReasonLabel *m_reasonLabel = nullptr;
    QPushButton *m_cardButton = nullptr;
    QString m_orderId;
    QString m_memberId;
};
