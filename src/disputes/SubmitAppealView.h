#pragma once

#include "ui/CMTextView.h"
#include "ui/SelectPhotoView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <memory>

class FormBoxView;
class Marlo;
class OrderReport;
class QLabel;
class QPushButton;
class ReportReasonLabel;
class SubmitAppealViewDelegate;

// The appeal form: the report's card (the reporting person, reason and explanation; a tap
// opens the order's detail), the appeal text of at most 120 characters and up to ten
// evidence photos. "提交申诉" is enabled only while the text holds the member's words and a
// photo is in the grid.
class SubmitAppealView final : public QScrollArea, public CMTextViewDelegate, public SelectPhotoViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitAppealView)
public:
    static constexpr int kMaxPhotos = 10;
    static constexpr int kMaxWords = 120;

    explicit SubmitAppealView(QWidget *parent = nullptr);
    ~SubmitAppealView() override;

    // Fills the card from the report (none: empty lines) and takes the order's id and the
    // other side's member id from the order model.
    void loadUserInfoWith(const Marlo *orderModel, const OrderReport *orderReport);
    void addNewImages(const QList<QImage> &images);

    SelectPhotoView *photoView() const { return m_photoView; }
    QString orderId() const { return m_orderId; }
    QString memberId() const { return m_memberId; }
    QLabel *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *userPhoneLabel() const { return m_userPhoneLabel; }
    ReportReasonLabel *reasonLabel() const { return m_reasonLabel; }
    CMTextView *appealReasonTextView() const { return m_appealReasonTextView; }
    QPushButton *submitButton() const { return m_submitButton; }
    QPushButton *cardButton() const { return m_cardButton; }
    bool haveText() const { return m_haveText; }
    bool haveImage() const { return m_haveImage; }

    // Held weakly; the delegate must be a QObject.
    void setMdelegate(SubmitAppealViewDelegate *delegate);

    void textViewHappenChanged(bool haveText) override;
    void openPhotoAlbum() override;
    void deleteAllPhoto(bool noPhotoLeft) override;
    void checkOrderInfoClick();
    void submitAppealReasonClick();
    void changeButtonState(bool enabled);

    // The reason line and where the reason is coloured in it (length 0: nowhere).
    struct ReasonLine
    {
        QString text;
        qsizetype start = 0;
        qsizetype length = 0;
    };
    static ReasonLine reasonLine(const QString &theReason, const QString &theContent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutForm();
    SubmitAppealViewDelegate *mdelegate() const;

    QWidget *m_column = nullptr;
    FormBoxView *m_card = nullptr;
    QLabel *m_headerImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_userPhoneLabel = nullptr;
    QLabel *m_arrowView = nullptr;
    QLabel *m_hintLabel = nullptr;
    QWidget *m_rule = nullptr;
    ReportReasonLabel *m_reasonLabel = nullptr;
    QPushButton *m_cardButton = nullptr;
    QLabel *m_appealCaption = nullptr;
    FormBoxView *m_whiteBox = nullptr;
    CMTextView *m_appealReasonTextView = nullptr;
    SelectPhotoView *m_photoView = nullptr;
    QPushButton *m_submitButton = nullptr;
    bool m_haveText = false;
    bool m_haveImage = false;
    QString m_orderId;
    QString m_memberId;
    QPointer<QObject> m_delegateObject;
    SubmitAppealViewDelegate *m_delegate = nullptr;
};
