#pragma once

#include "CMActionSheetView.h"
#include "NicknameEditDelegate.h"
#include "SignInfoEditDelegate.h"

#include "platform/ViewController.h"
#include "ui/CustomImageController.h"

#include <QImage>
#include <QPointer>
#include <memory>

class OutcomeOwner;

class ColumnHeaderView;
class CustomColumnView;
class Member;
class QPushButton;
class QWidget;

// The profile editor: the head image (changed through the photo source sheet, the
// one-photo picker, the upload and the head-image request), the legal name, the nickname
// and the signature (each changed on its own screen), and "安全退出". Every change lands
// in the logged-in member's record in memory, which the archive header redraws from.
// A head-image change that has started goes on after the editor is gone and still sets
// the member's head image path when it succeeds.
class PersonalInfoEditVC final : public ViewController,
                                 public NicknameEditDelegate,
                                 public SignInfoEditDelegate,
                                 public CMActionSheetViewDelegate,
                                 public CustomImageControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersonalInfoEditVC)
public:
    explicit PersonalInfoEditVC(QObject *parent = nullptr);
    ~PersonalInfoEditVC() override;

    void viewDidLoad() override;

    // The rows, made on first use.
    CustomColumnView *theHeaderView();
    CustomColumnView *theRealNameView();
    CustomColumnView *theNickNameView();
    CustomColumnView *theSignView();
    QPushButton *theExitButton();
    // The logged-in member, read afresh (null when nobody is logged in).
    std::shared_ptr<Member> theMember() const;
    // The photo source sheet last opened, until it has closed.
    CMActionSheetView *bottomAlertView() const { return m_bottomAlertView; }

    // Fills the rows: head image, legal name, nickname, signature.
    void updatePersonalInfoWithMember(const std::shared_ptr<Member> &member);

    // Actions
    void theHeaderDidOnclick();
    void theNickDidOnclick();
    void theSignDidOnclick();
    void theExitButtonDidOnclick();

    // CMActionSheetViewDelegate: 0 camera, 1 photo library, anything else nothing.
    void clickedButtonAtIndex(qint64 index) override;
    // CustomImageControllerDelegate
    void customImageControllerDidFinishedPickingImage(const QImage &image) override;
    void customImageControllerDidCancelPickerImage() override {}
    // NicknameEditDelegate, SignInfoEditDelegate
    void didUpdateNickName(const QString &nickName) override;
    void didUpdateSign(const QString &sign) override;

    // Sends the uploaded image's public address as the member's new head image.
    void startUploadImageRequestWithImageUrl(const QString &imageUrl);

private:
    void initialViews();
    QWidget *theLineViewWithTop(double top, double width);
    void startUploadImage(const QImage &image);
    // The head row back to the member's stored image (the default picture when none).
    static void reloadStoredHeaderImage(ColumnHeaderView *row);
    static void sendHeadImage(QPointer<PersonalInfoEditVC> self, QPointer<ColumnHeaderView> row,
                              const QString &imageUrl, const OutcomeOwner &owner);

    QPointer<CustomColumnView> m_theHeaderView;
    QPointer<CustomColumnView> m_theRealNameView;
    QPointer<CustomColumnView> m_theNickNameView;
    QPointer<CustomColumnView> m_theSignView;
    QPointer<QPushButton> m_theExitButton;
    QPointer<CMActionSheetView> m_bottomAlertView;
};
