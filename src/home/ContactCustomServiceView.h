/*
 * Declares the feedback form view. It acts as its own delegate for the tag cloud, the text view
 * and the photo grid. It forwards requests to open the photo album and to submit to a
 * ContactCustomServiceViewDelegate.
 */
#pragma once

#include "ContactCustomServiceViewDelegate.h"

#include "platform/InterfacePointer.h"
#include "ui/CMTextView.h"
#include "ui/SelectPhotoView.h"
#include "ui/TagListView.h"
#include "platform/ScrollView.h"

#include <QImage>

class QLabel;
class QPushButton;

// The feedback form: a topic from the tag cloud, a text of at most 120 characters and up
// to five photos; "留言" is enabled exactly while a topic is chosen and text is typed.
class ContactCustomServiceView final : public ScrollView,
                                       public TagListViewDelegate,
                                       public CMTextViewDelegate,
                                       public SelectPhotoViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactCustomServiceView)
public:
    // The controller also uses this to cap the photo picker at the free slots.
    static constexpr int kMaxPhotos = 5;
    // Passed to the text view as its limit and checked again when "留言" is pressed.
    static constexpr int kMaxWords = 120;

    explicit ContactCustomServiceView(QWidget *parent = nullptr);
    ~ContactCustomServiceView() override;

    ContactCustomServiceViewDelegate *mdelegate() const { return m_mdelegate.get(); }
    void setMdelegate(ContactCustomServiceViewDelegate *delegate) { m_mdelegate = delegate; }

    // The topics; without any, the five fixed ones.
    void showReportsWith(const QStringList &reports);
    void addNewImages(const QList<QImage> &images);
    // Callers pass the combined topic-and-text condition.
    void changeButtonState(bool enabled);
    void submitReportClick();
    // The controller calls this after the server accepts a submission.
    void clearAllFillInInformation();

    // TagListViewDelegate, CMTextViewDelegate, SelectPhotoViewDelegate
    void selectTagClick(const QString &text, bool selected) override;
    void textViewHappenChanged(bool haveText) override;
    void openPhotoAlbum() override;
    void deleteAllPhoto(bool noPhotoLeft) override;

    TagListView *tagListView() const { return m_tagListView; }
    CMTextView *questionTextView() const { return m_questionTextView; }
    SelectPhotoView *photoView() const { return m_photoView; }
    QPushButton *messageButton() const { return m_messageButton; }
    QString themeTag() const { return m_themeTag; }
    bool haveSelectReason() const { return m_haveSelectReason; }
    bool haveText() const { return m_haveText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutForm();

    InterfacePointer<ContactCustomServiceViewDelegate> m_mdelegate;
    QWidget *m_panel = nullptr;
    QLabel *m_themeCaption = nullptr;
    QLabel *m_contentCaption = nullptr;
    // Drawn behind the tag cloud with the same geometry, because the cloud has no border of its
    // own.
    QWidget *m_tagBorder = nullptr;
    TagListView *m_tagListView = nullptr;
    // The white box holding the text view and photo grid. Their geometry is relative to it.
    QWidget *m_box = nullptr;
    CMTextView *m_questionTextView = nullptr;
    SelectPhotoView *m_photoView = nullptr;
    QPushButton *m_messageButton = nullptr;
    // Empty while no topic is selected.
    QString m_themeTag;
    bool m_haveSelectReason = false;
    bool m_haveText = false;
    // Stays false until showReportsWith runs. Until then layoutForm assumes a 130 px tag area.
    bool m_topicsSet = false;
};
