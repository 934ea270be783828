/*
 * Runs the profile-edit page: fixed rows for the head image, real name, nickname and signature
 * above a logout button, filled from whatever member MemberManager holds at each call. The
 * nickname and signature rows push editors whose delegate is this screen; their didUpdate calls
 * write both the member record and the row. The head row opens an action sheet and then a picker.
 * The picked photo shows at once, is uploaded, and its URL is sent to the service; on any failure
 * the row goes back to the stored image. Replies are tied to the member who was current when the
 * upload began.
 */
#include "PersonalInfoEditVC.h"

#include "ArchiveStyle.h"
#include "CMActionSheetView.h"
#include "ColumnHeaderView.h"
#include "ColumnNickNameView.h"
#include "ColumnRealNameView.h"
#include "ColumnSignView.h"
#include "MemberUpdateHeadImageApi.h"
#include "NicknameEditVC.h"
#include "ProfileEditStyle.h"
#include "SignInfoEditVC.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "network/QiniuUploader.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"
#include "shell/AppDelegate.h"
#include "ui/HUD.h"

#include <QPushButton>

using namespace ProfileEditStyle;

namespace {

} // namespace

PersonalInfoEditVC::PersonalInfoEditVC(QObject *parent)
    : ViewController(parent)
{
}

PersonalInfoEditVC::~PersonalInfoEditVC() = default;

// Read anew on each call rather than kept, and it may be null, so every caller checks it.
std::shared_ptr<Member> PersonalInfoEditVC::theMember() const
{
    return MemberManager::shareInstance()->member();
}

// Building the screen

void PersonalInfoEditVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    // Fills the rows right after they are built; a null member leaves them empty.
    updatePersonalInfoWithMember(theMember());
}

CustomColumnView *PersonalInfoEditVC::theHeaderView()
{
    // Building the view makes every row.
    loadViewIfNeeded();
    // Created once and kept, so later calls and initialViews get the same row, and the touch
    // handler is connected only once.
    if (!m_theHeaderView) {
        m_theHeaderView = new ColumnHeaderView(view());
        m_theHeaderView->setObjectName(QStringLiteral("theHeaderView"));
        m_theHeaderView->setRightArrowShown(true);
        connect(m_theHeaderView, &CustomColumnView::touchUpInside, this, [this] { theHeaderDidOnclick(); });
    }
    return m_theHeaderView;
}

CustomColumnView *PersonalInfoEditVC::theRealNameView()
{
    // Building the view makes every row.
    loadViewIfNeeded();
    // This row shows no arrow and gets no touch handler, so the real name cannot be edited from
    // here.
    if (!m_theRealNameView) {
        m_theRealNameView = new ColumnRealNameView(view());
        m_theRealNameView->setObjectName(QStringLiteral("theRealNameView"));
        m_theRealNameView->setRightArrowShown(false);
    }
    return m_theRealNameView;
}

CustomColumnView *PersonalInfoEditVC::theNickNameView()
{
    // Building the view makes every row.
    loadViewIfNeeded();
    if (!m_theNickNameView) {
        m_theNickNameView = new ColumnNickNameView(view());
        m_theNickNameView->setObjectName(QStringLiteral("theNickNameView"));
        m_theNickNameView->setRightArrowShown(true);
        connect(m_theNickNameView, &CustomColumnView::touchUpInside, this, [this] { theNickDidOnclick(); });
    }
    return m_theNickNameView;
}

CustomColumnView *PersonalInfoEditVC::theSignView()
{
    // Building the view makes every row.
    loadViewIfNeeded();
    if (!m_theSignView) {
        m_theSignView = new ColumnSignView(view());
        m_theSignView->setObjectName(QStringLiteral("theSignView"));
        m_theSignView->setRightArrowShown(true);
        connect(m_theSignView, &CustomColumnView::touchUpInside, this, [this] { theSignDidOnclick(); });
    }
    return m_theSignView;
}

QPushButton *PersonalInfoEditVC::theExitButton()
{
    loadViewIfNeeded();
    // The border uses the hairline colour so the button's edge matches the row lines.
    if (!m_theExitButton) {
        m_theExitButton = new QPushButton(QStringLiteral("安全退出"), view());
        m_theExitButton->setObjectName(QStringLiteral("theExitButton"));
        m_theExitButton->setFocusPolicy(Qt::NoFocus);
        m_theExitButton->setFont(KXString::systemFontOfSize(kRowFontSize));
        m_theExitButton->setStyleSheet(
            QStringLiteral("QPushButton { background: white; color: red; border: 1px solid rgb(%1, %2, %3); }")
                .arg(kHairline.red())
                .arg(kHairline.green())
                .arg(kHairline.blue()));
        connect(m_theExitButton, &QPushButton::clicked, this, [this] { theExitButtonDidOnclick(); });
    }
    return m_theExitButton;
}

void PersonalInfoEditVC::initialViews()
{
    QWidget *root = view();
    root->setObjectName(QStringLiteral("personalInfoEditView"));
    ArchiveStyle::setBackgroundColor(root, kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("编辑个人资料"), Qt::black);

    const int w = Screen::mainScreen()->width();
    // Rows stack from kRowsTop, so the button's top is kRowsTop + kHeaderRowHeight + 3 *
    // kRowHeight + kExitButtonGap.
    int top = kRowsTop;
    theHeaderView()->setGeometry(0, top, w, kHeaderRowHeight);
    // The header gets a full-width line at its top; each lower row's top line is inset by
    // kRowInnerLineInset on both sides.
    theLineViewWithTop(top, w);
    top += kHeaderRowHeight;
    for (CustomColumnView *row : {theRealNameView(), theNickNameView(), theSignView()}) {
        row->setGeometry(0, top, w, kRowHeight);
        theLineViewWithTop(top, w - 2 * kRowInnerLineInset);
        top += kRowHeight;
    }
    // The last line lies just inside the signature row's bottom edge.
    theLineViewWithTop(top - kHairlineWidth, w);
    theExitButton()->setGeometry(0, top + kExitButtonGap, w, kExitButtonHeight);
}

QWidget *PersonalInfoEditVC::theLineViewWithTop(double top, double width)
{
    auto *line = new QWidget(view());
    line->setObjectName(QStringLiteral("lineView"));
    ArchiveStyle::setBackgroundColor(line, kHairline);
    // Half a point takes one pixel here.
    const int w = qRound(width);
    // Centred, so a width of w - 2 * inset starts at x = inset. Raised so the line shows over the
    // rows it borders.
    line->setGeometry((Screen::mainScreen()->width() - w) / 2, int(top), w, 1);
    line->raise();
    return line;
}

void PersonalInfoEditVC::updatePersonalInfoWithMember(const std::shared_ptr<Member> &member)
{
    theHeaderView()->updateContentValue(member ? member->headImagePath : QString());
    // Names pass through oneLine before display; the head path and the signature go in as stored.
    theRealNameView()->updateContentValue(member ? KXString::oneLine(member->realName) : QString());
    theNickNameView()->updateContentValue(member ? KXString::oneLine(member->theName) : QString());
    theSignView()->updateContentValue(member ? member->personalSignature : QString());
}

// Actions

void PersonalInfoEditVC::theHeaderDidOnclick()
{
    auto *sheet = new CMActionSheetView(this);
    m_bottomAlertView = sheet;
    sheet->showAnimation();
}

void PersonalInfoEditVC::theNickDidOnclick()
{
    const std::shared_ptr<Member> member = theMember();
    auto *editor = new NicknameEditVC(member ? member->theName : QString());
    editor->setDelegate(this);
    // Without a navigation controller nothing would own the editor, so it is deleted.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(editor, true);
    else
        delete editor;
}

void PersonalInfoEditVC::theSignDidOnclick()
{
    const std::shared_ptr<Member> member = theMember();
    auto *editor = new SignInfoEditVC(member ? member->personalSignature : QString());
    editor->setDelegate(this);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(editor, true);
    else
        delete editor;
}

void PersonalInfoEditVC::theExitButtonDidOnclick()
{
    // Logout is left to the app delegate; without one the tap does nothing.
    if (AppDelegate *delegate = AppDelegate::sharedDelegate())
        delegate->logout();
}

// The photo source and the picker

void PersonalInfoEditVC::clickedButtonAtIndex(qint64 index)
{
    // The camera is source type 1, the photo library 0.
    qint64 sourceType = -1;
    // Index 0 maps to the camera and 1 to the library. Any other index leaves -1 and opens
    // nothing.
    if (index == 0)
        sourceType = 1;
    else if (index == 1)
        sourceType = 0;
    if (sourceType < 0)
        return;
    auto *picker = new CustomImageController(sourceType);
    picker->setCustomDelegate(this);
    presentViewController(picker, true);
}

void PersonalInfoEditVC::customImageControllerDidFinishedPickingImage(const QImage &image)
{
    // The photo shows before any upload; each failure path below puts the stored image back
    // through reloadStoredHeaderImage.
    static_cast<ColumnHeaderView *>(theHeaderView())->updateHeaderWithImage(image);
    startUploadImage(image);
}

// The head-image change

void PersonalInfoEditVC::startUploadImage(const QImage &image)
{
    auto file = std::make_shared<QiniuFile>();
    file->setTheImage(image);
    auto *uploader = new QiniuUploader({file});
    HUD::showProgress(this);

    // The upload and the request carry the change; the editor and its row are only told.
    const OutcomeOwner owner = OutcomeOwner::current();
    // The owner is taken before the upload starts, so the replies can tell whether the same member
    // is still signed in. Guarded pointers are used because the replies can arrive after the
    // screen or the row is gone, and each use is checked.
    QPointer<PersonalInfoEditVC> self(this);
    QPointer<ColumnHeaderView> row(static_cast<ColumnHeaderView *>(theHeaderView()));
    uploader->startUploadWithSuccess(
        [self, row, owner](const QiniuFileList &photos) {
            // Another member's photo must not become this one's: nothing is sent.
            if (!owner.isCurrent()) {
                if (self)
                    HUD::hideHud(self.data());
                return;
            }
            // An upload that returns no file has no URL to send, so the row reverts.
            if (photos.isEmpty() || !photos.first()) {
                if (self)
                    HUD::hideHud(self.data());
                if (row)
                    reloadStoredHeaderImage(row);
                return;
            }
            sendHeadImage(self, row, photos.first()->theImageUrl(), owner);
        },
        [self, row](const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message, HUD::kDefaultDuration);
            if (row)
                reloadStoredHeaderImage(row);
        });
}

void PersonalInfoEditVC::startUploadImageRequestWithImageUrl(const QString &imageUrl)
{
    // Skips the upload for a URL already in hand; the owner is the member who is current now.
    sendHeadImage(this, static_cast<ColumnHeaderView *>(theHeaderView()), imageUrl, OutcomeOwner::current());
}

void PersonalInfoEditVC::sendHeadImage(QPointer<PersonalInfoEditVC> self, QPointer<ColumnHeaderView> row,
                                       const QString &imageUrl, const OutcomeOwner &owner)
{
    // The replies use only the guarded pointers passed in, never this, since the caller's closure
    // holds no this.
    auto *api = new MemberUpdateHeadImageApi(imageUrl);
    api->startRequestWithCompletionBlockWithSuccess(
        [self, imageUrl, owner](KXBaseRequest *, const QJsonObject &) {
            if (self)
                HUD::hideHud(self.data());
            // A reply after a logout or a change of member writes to nobody's record.
            if (const std::shared_ptr<Member> member = owner.member())
                member->headImagePath = imageUrl;
        },
        [self, row](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message, HUD::kDefaultDuration);
            if (row)
                reloadStoredHeaderImage(row);
        });
}

void PersonalInfoEditVC::reloadStoredHeaderImage(ColumnHeaderView *row)
{
    // Reads the member who is current now, not the owner of the upload.
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    const QString path = member ? member->headImagePath : QString();
    // Without a stored image the picked photo must not stay on show as if it were saved.
    if (path.isEmpty())
        row->updateHeaderWithImage(Images::named(QStringLiteral("ico_login_default")));
    else
        row->updateContentValue(path);
}

// The two edit screens' news

void PersonalInfoEditVC::didUpdateNickName(const QString &nickName)
{
    // The record is written only when a member exists; the row shows the new name either way.
    if (const std::shared_ptr<Member> member = theMember())
        member->theName = nickName;
    theNickNameView()->updateContentValue(nickName);
}

void PersonalInfoEditVC::didUpdateSign(const QString &sign)
{
    // As with the nickname, the record is written only if a member exists, and the row is always
    // updated.
    if (const std::shared_ptr<Member> member = theMember())
        member->personalSignature = sign;
    theSignView()->updateContentValue(sign);
}
