#pragma once

#include "ContactCustomServiceViewDelegate.h"

#include "platform/ViewController.h"
#include "ui/PyxoImagePickerControllerDelegate.h"

#include <QPointer>
#include <QStringList>
#include <optional>

class ContactCustomServiceView;

// Customer service: the member sends a topic, a text and up to five photos (uploaded
// first); after the server's message the form empties and the history opens. "记录"
// opens the history at any time.
class ContactCustomServiceVC final : public ViewController,
                                     public ContactCustomServiceViewDelegate,
                                     public PyxoImagePickerControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactCustomServiceVC)
public:
    explicit ContactCustomServiceVC(QObject *parent = nullptr);
    ~ContactCustomServiceVC() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void rightbarButtonItemOnclick(QObject *sender) override;

    ContactCustomServiceView *contactView() const;

    // ContactCustomServiceViewDelegate
    void selectPhotoFromPhotoAlbum() override;
    void submitThemeTag(const QString &themeTag, const QString &questionText) override;
    // PyxoImagePickerControllerDelegate
    void pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages) override;
    void pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker) override;

    void uploadImagesToAWS();
    void feedbackAdd(const std::optional<QStringList> &imagePaths);

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialNavigationItems();
    void initialViews();

    QPointer<ContactCustomServiceView> m_contactView;
    QString m_themeTag;
    QString m_questionText;
};
