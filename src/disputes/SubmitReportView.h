#pragma once

#include "ui/CMTextView.h"
#include "ui/SelectPhotoView.h"
#include "ui/TagListView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

class FormBoxView;
class QLabel;
class QPushButton;
class SubmitReportViewDelegate;

// The report form: a cloud of reasons (one to choose), an explanation of at most 120
// characters and up to ten evidence photos. "举报" is enabled only while a reason is
// chosen, the explanation holds the member's text and a photo is in the grid.
class SubmitReportView final : public QScrollArea,
                               public TagListViewDelegate,
                               public CMTextViewDelegate,
                               public SelectPhotoViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitReportView)
public:
    static constexpr int kMaxPhotos = 10;
    static constexpr int kMaxWords = 120;

    explicit SubmitReportView(QWidget *parent = nullptr);
    ~SubmitReportView() override;

    // The reasons as given; none at all gives the six standing ones.
    void showReportsWith(const QStringList &reports);
    void addNewImages(const QList<QImage> &images);

    SelectPhotoView *photoView() const { return m_photoView; }
    TagListView *tagListView() const { return m_tagListView; }
    CMTextView *detailReasonTextView() const { return m_detailReasonTextView; }
    QPushButton *reportButton() const { return m_reportButton; }
    QString reportTag() const { return m_reportTag; }
    bool haveSelectReason() const { return m_haveSelectReason; }
    bool haveText() const { return m_haveText; }
    bool haveImage() const { return m_haveImage; }

    // Held weakly; the delegate must be a QObject.
    void setMdelegate(SubmitReportViewDelegate *delegate);

    void selectTagClick(const QString &text, bool selected) override;
    void textViewHappenChanged(bool haveText) override;
    void openPhotoAlbum() override;
    void deleteAllPhoto(bool noPhotoLeft) override;
    void submitReportClick();
    void changeButtonState(bool enabled);

    static QStringList defaultReasons();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutForm();
    SubmitReportViewDelegate *mdelegate() const;

    QWidget *m_column = nullptr;
    QLabel *m_reasonCaption = nullptr;
    FormBoxView *m_tagBorder = nullptr;
    TagListView *m_tagListView = nullptr;
    QLabel *m_explainCaption = nullptr;
    FormBoxView *m_whiteBox = nullptr;
    CMTextView *m_detailReasonTextView = nullptr;
    SelectPhotoView *m_photoView = nullptr;
    QPushButton *m_reportButton = nullptr;
    QString m_reportTag;
    bool m_haveSelectReason = false;
    bool m_haveText = false;
    bool m_haveImage = false;
    QPointer<QObject> m_delegateObject;
    SubmitReportViewDelegate *m_delegate = nullptr;
};
