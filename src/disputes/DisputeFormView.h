#pragma once

#include "ui/CMTextView.h"
#include "ui/SelectPhotoView.h"
#include "platform/ScrollView.h"

#include <QImage>
#include <QList>
#include <QPointer>

class DisputeFormViewDelegate;
class FormBoxView;
class QLabel;
class QPushButton;

// What the report and appeal forms share: a grey scrolling column with the form's own part
// on top, then a caption over a white box holding a text of at most 120 characters and up
// to ten evidence photos, and the submit button. The button is enabled only while the
// form's own condition holds, the text holds the member's words and a photo is in the grid.
class DisputeFormView : public ScrollView, public CMTextViewDelegate, public SelectPhotoViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisputeFormView)
public:
    static constexpr int kMaxPhotos = 10;
    static constexpr int kMaxWords = 120;

    ~DisputeFormView() override;

    void addNewImages(const QList<QImage> &images);

    SelectPhotoView *photoView() const { return m_photoView; }
    CMTextView *reasonTextView() const { return m_reasonTextView; }
    QPushButton *submitButton() const { return m_submitButton; }
    bool haveText() const { return m_haveText; }
    bool haveImage() const { return m_haveImage; }

    void textViewHappenChanged(bool haveText) override;
    void openPhotoAlbum() override;
    void deleteAllPhoto(bool noPhotoLeft) override;
    void changeButtonState(bool enabled);

protected:
    // The texts and object names of the lower part, and where it sits.
    struct EvidencePart
    {
        QString columnName;
        QString caption;
        QString placeholder;
        QString boxName;
        QString textViewName;
        QString buttonTitle;
        QString buttonName;
        int captionLeft = 0;
        int textLeft = 0;
        int captionToBox = 0;
        int boxToButton = 0;
        int bottomMargin = 0;
    };

    DisputeFormView(const EvidencePart &part, QWidget *parent);

    static int screenWidth();

    // The column the form's own part goes in, above the evidence.
    QWidget *column() const { return m_column; }
    // Adds the caption, the box and the button below what the form put in the column.
    void addEvidencePart();
    // Lays out the evidence below captionTop and sizes the column to end with it.
    void layoutEvidence(int captionTop);
    virtual void layoutForm() = 0;

    // The form's own condition for the button, besides the text and a photo.
    virtual bool formReady() const { return true; }
    void updateButtonState();

    // Checks the text's length (a toast when too long) and hands it to sendText.
    void submitClick();
    virtual void sendText(const QString &text) = 0;

    void setFormDelegate(DisputeFormViewDelegate *delegate);
    DisputeFormViewDelegate *formDelegate() const;

    void resizeEvent(QResizeEvent *event) override;

private:
    const EvidencePart m_part;
    QWidget *m_column = nullptr;
    QLabel *m_caption = nullptr;
    FormBoxView *m_whiteBox = nullptr;
    CMTextView *m_reasonTextView = nullptr;
    SelectPhotoView *m_photoView = nullptr;
    QPushButton *m_submitButton = nullptr;
    bool m_haveText = false;
    bool m_haveImage = false;
    QPointer<QObject> m_delegateObject;
    DisputeFormViewDelegate *m_delegate = nullptr;
};
