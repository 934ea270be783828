/*
 * Tests for the personal info editor (PersonalInfoEditVC): its rows and their layout, the bottom
 * action sheet that picks a photo source, the head image change (token, upload, then the head
 * image request), the nickname and signature updates its screens report, and logout from its exit
 * button. Before each test, init builds a fresh World, writes a red 1200×800 PNG into a temporary
 * photo library, points the upload and download URL settings at the fake service and scripts
 * success replies for all three head image requests. Individual tests override those replies to
 * make one step fail or answer slowly. Tests act by tapping through the window and check the fake
 * service's recorded requests, the MemberManager record, the shown HUD texts and the centre pixel
 * of the head image. cleanup drops the world and the photo folder and clears every override init
 * set.
 */
#include "ProfileFixture.h"
#include "TestRegistry.h"

#include "archive/AccountInfoHeaderView.h"
#include "archive/ArchiveController.h"
#include "archive/CMActionSheetView.h"
#include "archive/ColumnHeaderView.h"
#include "archive/ColumnLevelView.h"
#include "archive/ColumnNickNameView.h"
#include "archive/ColumnRealNameView.h"
#include "archive/ColumnSignView.h"
#include "archive/NicknameEditVC.h"
#include "archive/PersonalInfoEditVC.h"
#include "archive/SignInfoEditVC.h"
#include "extensions/ImageViewCache.h"
#include "extensions/NavigationCategories.h"
#include "login/LoginController.h"
#include "platform/AlertView.h"
#include "platform/PhotoLibrary.h"
#include "platform/SoundPlayer.h"
#include "platform/Timer.h"
#include "security/SubmitButton.h"
#include "shell/AppDelegate.h"
#include "ui/CustomImageController.h"
#include "ui/LevelView.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

using namespace ProfileFixture;

namespace {

// Path of the stored head image on the fake service; serveStoredHead registers its reply under
// this path and tests put the same path in the member's headImagePath, so the two meet.
const QString kStoredHead = QStringLiteral("files/head.png");

// One-colour ARGB32 image, 60×60 unless a size is given; tests only read its centre pixel, so the
// size does not matter to them.
QImage solid(const QColor &color, const QSize &size = QSize(60, 60))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Colour of the centre pixel of the image the label shows, e.g. (30, 30) for a 60×60 image; with
// no image it returns an invalid QColor, so comparing it with a real colour fails instead of
// reading a pixel of a null image.
QColor centreColour(QLabel *view)
{
    const QImage image = ImageViewCache::shownImage(view);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Both images are converted to ARGB32 first, so the comparison is made in one format whatever
// format the cache or the named image holds.
bool showsDefaultHead(QLabel *view)
{
    const QImage expected = Images::named(QStringLiteral("ico_login_default")).convertToFormat(QImage::Format_ARGB32);
    return ImageViewCache::shownImage(view).convertToFormat(QImage::Format_ARGB32) == expected;
}

// The sheet's container window sits at status-bar level, so an empty list means no sheet window
// remains on screen.
QList<Window *> statusBarWindows()
{
    QList<Window *> found;
    for (Window *window : Screen::mainScreen()->windows())
        if (window->windowLevel() == Window::LevelStatusBar)
            found << window;
    return found;
}

// The first picker that has a presenting view controller, that is, one currently presented;
// nullptr when none is shown.
CustomImageController *shownPicker()
{
    for (CustomImageController *picker : Screen::mainScreen()->findChildren<CustomImageController *>())
        if (picker->presentingViewController())
            return picker;
    return nullptr;
}

// Delegate that records every index the sheet reports and whether the sheet was still open at that
// moment; sheet is a QPointer, so it turns null once the sheet is destroyed and the test can wait
// on that.
class RecordingSheetDelegate final : public QObject, public CMActionSheetViewDelegate
{
public:
    QList<qint64> indexes;
    QList<bool> openWhenTold;
    QPointer<CMActionSheetView> sheet;
    void clickedButtonAtIndex(qint64 index) override
    {
        indexes << index;
        openWhenTold << (sheet && sheet->isOpen());
    }
};

} // namespace

// Each test gets its own World, photo folder and navigation stack from init; nothing carries over
// between tests.
class ProfileEditorTest : public QObject
{
    Q_OBJECT
private:
    // Owns the fake service, the main window and the stack; reset in cleanup, which ends
    // everything the test built on it.
    std::unique_ptr<World> m_world;
    std::unique_ptr<QTemporaryDir> m_photos;
    // A QPointer because the stack belongs to the world's window and can be destroyed with it.
    QPointer<NavigationController> m_stack;

    // Valid only between init and cleanup, while m_world exists.
    FakeService *service() const { return m_world->service.get(); }
    // The photo sits in a "Camera Roll" folder inside the temporary directory, which init makes
    // the photo library's root.
    QString photoPath() const { return m_photos->filePath(QStringLiteral("Camera Roll/red.png")); }
    // Same value as the download URL override in init; after an upload the head image address is
    // this prefix plus the uploaded key.
    QString downloadPrefix() const { return service()->baseUrl() + QStringLiteral("files/"); }

    // The editor pushed over a screen, as the archive tab pushes it.
    PersonalInfoEditVC *openEditor(ViewController *root = nullptr)
    {
        // With no root given, a plain ViewController stands under the editor.
        m_stack = m_world->showInStack(root ? root : new ViewController);
        // The archive tab's bar: opaque white, so the screens start below it.
        configureNavigationBarBackgroundColor(m_stack->navigationBar(), Qt::white);
        auto *editor = new PersonalInfoEditVC;
        // Pushed without animation, so the editor is on top and laid out as soon as this returns.
        m_stack->pushViewController(editor, false);
        return editor;
    }
    static ColumnHeaderView *headRow(PersonalInfoEditVC *editor)
    {
        // The editor hands the head row out under its base type; the cast gives the accessors of
        // the head row.
        return static_cast<ColumnHeaderView *>(editor->theHeaderView());
    }
    // Head row, album, the photo: the picked photo goes to the editor.
    void pickPhoto(PersonalInfoEditVC *editor)
    {
        // Tapping the head row opens the source sheet; the album button presents the picker, which
        // then receives the prepared red photo.
        tapThroughWindow(editor->theHeaderView());
        QVERIFY(editor->bottomAlertView());
        tapThroughWindow(editor->bottomAlertView()->albumButton());
        CustomImageController *picker = shownPicker();
        QVERIFY(picker);
        picker->pickPhoto(photoPath());
    }
    void serveStoredHead(const QColor &colour)
    {
        // Status 200 with the PNG bytes of a 60×60 image; any request for kStoredHead gets this
        // reply.
        ScriptedReply image(200, encoded(solid(colour), "PNG"), "image/png");
        service()->setReply(kStoredHead, image);
    }
    static QByteArray encoded(const QImage &image, const char *format)
    {
        // Saves the image into an in-memory buffer in the named format, e.g. "PNG", and returns
        // the bytes.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The screen is shown once for the whole class and sounds are muted, so no test plays a
        // sound.
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    void init()
    {
        m_world = std::make_unique<World>();
        m_photos = std::make_unique<QTemporaryDir>();
        // QImage::save does not create folders, so the "Camera Roll" folder is made first.
        QVERIFY(QDir().mkpath(QFileInfo(photoPath()).absolutePath()));
        QVERIFY(solid(Qt::red, QSize(1200, 800)).save(photoPath(), "PNG"));
        // Points the photo library at the temporary directory, so the picker finds the red photo.
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), m_photos->path());
        Settings::setOverride(QLatin1String(AppConfig::kUploadUrl), service()->baseUrl() + kUpload);
        Settings::setOverride(QLatin1String(AppConfig::kDownloadUrl), downloadPrefix());
        // Default success replies for token, upload and head image; a test that needs a failure
        // replaces one of them.
        service()->setJsonReply(kToken, R"({"result":"success","upLoadToken":"up-token:1"})");
        service()->setJsonReply(kUpload, R"({"hash":"Fh8x","key":"k"})");
        service()->setJsonReply(kHeadImage, success(QStringLiteral("头像修改成功")));
    }
    void cleanup()
    {
        // The world goes before the photo folder is removed, then the overrides are cleared so the
        // next test starts from the defaults.
        m_world.reset();
        m_photos.reset();
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), QVariant());
        Settings::setOverride(QLatin1String(AppConfig::kUploadUrl), QVariant());
        Settings::setOverride(QLatin1String(AppConfig::kDownloadUrl), QVariant());
    }

    // The rows

    void theRowsShowTheMember_data()
    {
        // signature and nickName go into the member record; shownSignature is what the signature
        // row must display.
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<QString>("shownSignature");
        QTest::newRow("complete") << QStringLiteral("诚信交易，按时付款") << QStringLiteral("小明")
                                  << QStringLiteral("诚信交易，按时付款");
        // A null signature and an empty one both show the placeholder text, while the nickname row
        // shows the nickname as given, even when empty.
        QTest::newRow("no signature, no nickname") << QString() << QString() << QStringLiteral("未填写");
        QTest::newRow("empty signature") << QString("") << QStringLiteral("小明") << QStringLiteral("未填写");
    }
    void theRowsShowTheMember()
    {
        QFETCH(QString, signature);
        QFETCH(QString, nickName);
        QFETCH(QString, shownSignature);
        // The member is stored before the editor opens, so the rows are filled from this record.
        Member member = sampleMember();
        member.realName = QStringLiteral("王小明");
        member.personalSignature = signature;
        member.theName = nickName;
        MemberManager::shareInstance()->setMember(member);
        PersonalInfoEditVC *editor = openEditor();

        QCOMPARE(headRow(editor)->theTitleLabel()->text(), QStringLiteral("头像"));
        // No head image path is set in this record, so the head row shows the default head image.
        QVERIFY(showsDefaultHead(headRow(editor)->theHeaderImageView()));
        auto *realName = static_cast<ColumnRealNameView *>(editor->theRealNameView());
        QCOMPARE(realName->theTitleLabel()->text(), QStringLiteral("真实姓名"));
        QCOMPARE(realName->theContentLabel()->text(), QStringLiteral("王小明"));
        auto *nick = static_cast<ColumnNickNameView *>(editor->theNickNameView());
        QCOMPARE(nick->theTitleLabel()->text(), QStringLiteral("昵称"));
        QCOMPARE(nick->theContentLabel()->text(), nickName);
        auto *sign = static_cast<ColumnSignView *>(editor->theSignView());
        QCOMPARE(sign->theTitleLabel()->text(), QStringLiteral("个性签名"));
        QCOMPARE(sign->theContentLabel()->text(), shownSignature);
        QCOMPARE(editor->theExitButton()->text(), QStringLiteral("安全退出"));

        // Rows from 12 down, one under the other; the button 20 below the last.
        const int w = Screen::mainScreen()->width();
        // The rows stack from y = 12: the head row is 70 tall (12 to 82), then three 45-tall rows
        // end at 217, and the exit button starts 20 lower at 237.
        QCOMPARE(editor->theHeaderView()->geometry(), QRect(0, 12, w, 70));
        QCOMPARE(editor->theRealNameView()->geometry(), QRect(0, 82, w, 45));
        QCOMPARE(editor->theNickNameView()->geometry(), QRect(0, 127, w, 45));
        QCOMPARE(editor->theSignView()->geometry(), QRect(0, 172, w, 45));
        QCOMPARE(editor->theExitButton()->geometry(), QRect(0, 237, w, 45));
        // The arrow shows on the three rows that open something; the real name row has none,
        // matching theLegalNameRowIgnoresTaps.
        for (CustomColumnView *row : {editor->theHeaderView(), editor->theNickNameView(), editor->theSignView()})
            QVERIFY(row->theRightImageView()->isVisible());
        QVERIFY(!realName->theRightImageView()->isVisible());
    }

    void theStoredHeadImageLoadsIntoItsRow()
    {
        // The fake service serves a blue image at the stored path; the load finishes only after
        // the event loop runs, hence QTRY_COMPARE.
        serveStoredHead(Qt::blue);
        Member member = sampleMember();
        member.headImagePath = kStoredHead;
        MemberManager::shareInstance()->setMember(member);
        PersonalInfoEditVC *editor = openEditor();
        QTRY_COMPARE(centreColour(headRow(editor)->theHeaderImageView()), QColor(Qt::blue));
    }

    void theLegalNameRowIgnoresTaps()
    {
        PersonalInfoEditVC *editor = openEditor();
        // A tap on the real name row must push nothing, open no sheet and leave no status-bar
        // window.
        tapThroughWindow(editor->theRealNameView());
        QCOMPARE(m_stack->topViewController(), editor);
        QVERIFY(!editor->bottomAlertView());
        QVERIFY(statusBarWindows().isEmpty());
    }

    void theRowsOpenTheirScreens()
    {
        PersonalInfoEditVC *editor = openEditor();
        // The nickname screen starts with the sample member's nickname and reports back to the
        // editor as its delegate; the stack is popped before the signature row is tapped.
        tapThroughWindow(editor->theNickNameView());
        auto *nick = qobject_cast<NicknameEditVC *>(m_stack->topViewController());
        QVERIFY(nick);
        QCOMPARE(nick->theNickName(), QStringLiteral("小明"));
        QCOMPARE(nick->delegate(), static_cast<NicknameEditDelegate *>(editor));
        m_stack->popViewControllerAnimated(false);
        tapThroughWindow(editor->theSignView());
        auto *sign = qobject_cast<SignInfoEditVC *>(m_stack->topViewController());
        QVERIFY(sign);
        QCOMPARE(sign->theSign(), QStringLiteral("诚信交易，按时付款"));
        QCOMPARE(sign->delegate(), static_cast<SignInfoEditDelegate *>(editor));
    }

    void theLevelRowTakesTheIntegerValue_data()
    {
        // value is the row's input, image the level image it must pick: 4 gives level 4, the text
        // "5级" is read as 5, and 9 gives the level-6 image.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("image");
        QTest::newRow("number") << QVariant(4) << QStringLiteral("ico_home_level4");
        QTest::newRow("text") << QVariant(QStringLiteral("5级")) << QStringLiteral("ico_home_level5");
        QTest::newRow("beyond") << QVariant(9) << QStringLiteral("ico_home_level6");
    }
    void theLevelRowTakesTheIntegerValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, image);
        // A stand-alone row, with no editor around it.
        ColumnLevelView row;
        QCOMPARE(row.theTitleLabel()->text(), QStringLiteral("等级"));
        row.updateContentValue(value);
        QCOMPARE(row.theLevelView()->imageName(), image);
    }

    // The photo source sheet

    void theSheetRestsOnTheBottomEdgeAndItsDimAreaTakesNoTap()
    {
        PersonalInfoEditVC *editor = openEditor();
        // Tapping the head row opens the sheet.
        tapThroughWindow(editor->theHeaderView());
        CMActionSheetView *sheet = editor->bottomAlertView();
        QVERIFY(sheet);
        QVERIFY(sheet->isOpen());
        const QRect screen = Screen::mainScreen()->bounds();
        // The sheet is 165 tall and rests on the bottom edge, e.g. y = 667 − 165 = 502 on a
        // 667-tall screen.
        QCOMPARE(sheet->geometry(), QRect(0, screen.height() - 165, screen.width(), 165));
        // The sheet's window covers the whole screen at status-bar level, takes the key, and its
        // background is black at alpha 128, which dims what lies beneath.
        Window *window = sheet->containerWindow();
        QCOMPARE(window->geometry(), screen);
        QCOMPARE(window->windowLevel(), Window::LevelStatusBar);
        QVERIFY(window->isKeyWindow());
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0, 0, 0, 128));
        QCOMPARE(sheet->cancelButton()->text(), QStringLiteral("取消"));

        // Neither the dimmed area nor the rows beneath it answer.
        tapThroughWindow(window, QPoint(screen.width() / 2, 100));
        tapThroughWindow(editor->theNickNameView());
        QVERIFY(sheet->isOpen());
        QCOMPARE(m_stack->topViewController(), editor);
        QVERIFY(!shownPicker());
    }

    void eachSheetButtonClosesTheSheetAndOpensItsSource_data()
    {
        // button indexes camera 0, album 1, cancel 2; sourceType is the picker source expected for
        // it: camera 1, album 0.
        QTest::addColumn<int>("button");
        QTest::addColumn<qint64>("sourceType"); // -1: no picker
        QTest::newRow("camera") << 0 << qint64(1);
        QTest::newRow("album") << 1 << qint64(0);
        QTest::newRow("cancel") << 2 << qint64(-1);
    }
    void eachSheetButtonClosesTheSheetAndOpensItsSource()
    {
        QFETCH(int, button);
        QFETCH(qint64, sourceType);
        PersonalInfoEditVC *editor = openEditor();
        tapThroughWindow(editor->theHeaderView());
        CMActionSheetView *sheet = editor->bottomAlertView();
        // Same order as the button indexes in the data rows.
        QList<QPushButton *> buttons{sheet->cameraButton(), sheet->albumButton(), sheet->cancelButton()};
        // A direct click: the missing camera gives up as soon as the event loop runs.
        QTest::mouseClick(buttons.at(button), Qt::LeftButton);

        CustomImageController *picker = shownPicker();
        // Cancel opens nothing.
        if (sourceType < 0) {
            QVERIFY(!picker);
        } else if (sourceType == 1) {
            // No camera here: no picker shows, a short alert says so.
            QVERIFY(!picker);
            // With no camera, the alert shows instead of a picker.
            AlertView *alert = AlertView::visibleAlert();
            QVERIFY(alert);
            QCOMPARE(alert->title(), QString::fromUtf8(ImagePickerController::kCameraUnavailableTitle));
        } else {
            QVERIFY(picker);
            // The album picker opens on the album source and allows editing.
            QCOMPARE(picker->sourceType(), sourceType);
            QVERIFY(picker->allowsEditing());
        }
        // The sheet and its window are gone, and the editor holds nothing of them.
        QTRY_VERIFY(!editor->bottomAlertView());
        QVERIFY(statusBarWindows().isEmpty());
        // Camera case only: checks again after the sheet's window is gone that the alert stays up,
        // that no picker arrives late and that the head row still shows the default image.
        if (button == 0) {
            // The alert outlives the sheet's window, which was key when it was asked for;
            // nothing else changes.
            AlertView *alert = AlertView::visibleAlert();
            QVERIFY(alert);
            QCOMPARE(alert->title(), QString::fromUtf8(ImagePickerController::kCameraUnavailableTitle));
            QTRY_VERIFY(!shownPicker());
            QVERIFY(showsDefaultHead(headRow(editor)->theHeaderImageView()));
        }
        // None of the three buttons sends any request to the service.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(service()->requestCount(), 0);
    }

    void aSheetWithoutADelegateStillCloses_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("camera") << 0;
        QTest::newRow("album") << 1;
        QTest::newRow("cancel") << 2;
    }
    void aSheetWithoutADelegateStillCloses()
    {
        QFETCH(int, button);
        m_stack = m_world->showInStack(new ViewController);
        // A sheet with a null delegate; the QPointer turns null once the sheet is destroyed.
        QPointer<CMActionSheetView> sheet = new CMActionSheetView(nullptr);
        sheet->showAnimation();
        QList<QPushButton *> buttons{sheet->cameraButton(), sheet->albumButton(), sheet->cancelButton()};
        // Whatever the button, the sheet goes, its window goes, and the world's window becomes key
        // again.
        tapThroughWindow(buttons.at(button));
        QTRY_VERIFY(!sheet);
        QVERIFY(statusBarWindows().isEmpty());
        QVERIFY(m_world->window->isKeyWindow());
    }

    void theSheetReportsOnceAfterItStartedClosing()
    {
        m_stack = m_world->showInStack(new ViewController);
        RecordingSheetDelegate delegate;
        // Real animation here, so closing takes time and a second tap can land while the sheet
        // slides out.
        Animation::setInstant(false);
        // The sheet pointer is also held by the delegate, which records the open state on each
        // report.
        auto *sheet = new CMActionSheetView(&delegate);
        delegate.sheet = sheet;
        sheet->showAnimation();
        // Waits until the opening slide ends at the sheet's resting height, 165 above the bottom
        // edge.
        QTRY_COMPARE(sheet->y(), Screen::mainScreen()->height() - 165);
        QTest::mouseClick(sheet->albumButton(), Qt::LeftButton);
        // Told at once, while the sheet slides out; a second tap meanwhile is not told.
        QCOMPARE(delegate.indexes, QList<qint64>{1});
        QCOMPARE(delegate.openWhenTold, QList<bool>{true});
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        // The cancel tap during the slide-out is not reported; the list still holds only the album
        // index 1.
        QCOMPARE(delegate.indexes, QList<qint64>{1});
        // The sheet is destroyed at the end of its slide-out, and its window with it.
        QTRY_VERIFY(!delegate.sheet);
        QVERIFY(statusBarWindows().isEmpty());
    }

    // The head image

    void aPickedPhotoIsUploadedAndBecomesTheHeadImage()
    {
        // The path the member takes: from the archive tab, its header's edit button pushes the
        // editor.
        auto *archive = new ArchiveController;
        m_stack = m_world->showInStack(archive);
        tapThroughWindow(archive->accountHeaderView()->editButton());
        auto *editor = qobject_cast<PersonalInfoEditVC *>(m_stack->topViewController());
        QVERIFY(editor);
        pickPhoto(editor);
        // The photo shows before anything has been sent.
        QCOMPARE(centreColour(headRow(editor)->theHeaderImageView()), QColor(Qt::red));
        QCOMPARE(service()->requestCount(kUpload), 0);

        // Token, upload and head image requests run in that order; waiting for the head image
        // request means the upload has been recorded.
        QTRY_COMPARE(service()->requestCount(kHeadImage), 1);
        const RecordedRequest upload = service()->requestsTo(kUpload).first();
        // The key is read from the data of the first part of the upload request.
        const QString key = QString::fromUtf8(upload.parts.at(0).data);
        const RecordedRequest request = service()->requestsTo(kHeadImage).first();
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160119"));
        // p1 carries the full download address, the download prefix plus the uploaded key.
        QCOMPARE(request.field(QStringLiteral("p1")), downloadPrefix() + key);
        QTRY_COMPARE(MemberManager::shareInstance()->member()->headImagePath, downloadPrefix() + key);
        // No message: the progress goes and nothing replaces it.
        QTRY_VERIFY(shownHudTexts().isEmpty());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QVERIFY(shownHudTexts().isEmpty());
        // The row keeps the picked image instead of loading it again.
        QCOMPARE(centreColour(headRow(editor)->theHeaderImageView()), QColor(Qt::red));

        // Back on the tab, the header loads the new address.
        m_stack->popViewControllerAnimated(false);
        // Back on the archive tab, its header asks the fake service for the new key under
        // "files/".
        QTRY_VERIFY(service()->requestCount(QStringLiteral("files/") + key) >= 1);
    }

    void aFailedChangePutsTheStoredImageBack_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("headRequests");
        // Token and upload failures both show this one message and never reach the head image
        // request; a failed head image request shows the info text the server sent.
        const QString uploadFailed = QStringLiteral("图片上传失败");
        // Each failing step runs with and without a stored head image, six rows in all.
        for (bool stored : {true, false}) {
            const char *suffix = stored ? ", stored image" : ", no stored image";
            QTest::addRow("token%s", suffix) << kToken << stored << uploadFailed << 0;
            QTest::addRow("upload%s", suffix) << kUpload << stored << uploadFailed << 0;
            QTest::addRow("request%s", suffix) << kHeadImage << stored << QStringLiteral("头像修改失败") << 1;
        }
    }
    void aFailedChangePutsTheStoredImageBack()
    {
        QFETCH(QString, failing);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        QFETCH(int, headRequests);
        // The blue image is always served; stored decides whether the member points to it.
        serveStoredHead(Qt::blue);
        Member member = sampleMember();
        member.headImagePath = stored ? kStoredHead : QString();
        MemberManager::shareInstance()->setMember(member);
        // The token fails with a fail result, the upload with HTTP 401, and the head image request
        // with a fail result whose info is the expected message.
        if (failing == kToken)
            service()->setJsonReply(kToken, failure(QStringLiteral("令牌错误")));
        else if (failing == kUpload)
            service()->setJsonReply(kUpload, R"({"error":"bad token"})", 401);
        else
            service()->setJsonReply(kHeadImage, failure(message));

        PersonalInfoEditVC *editor = openEditor();
        QLabel *head = headRow(editor)->theHeaderImageView();
        // With a stored image the test waits for blue first, so the later revert can be seen as a
        // return to blue.
        if (stored)
            QTRY_COMPARE(centreColour(head), QColor(Qt::blue));
        pickPhoto(editor);
        // The picked red photo shows before any answer has come.
        QCOMPARE(centreColour(head), QColor(Qt::red));

        QTRY_VERIFY(shownHudWithText(message));
        ProgressHUD *hud = shownHudWithText(message);
        // The failure HUD sits in the editor's view and hides after 3000 ms.
        QVERIFY(hudIsIn(hud, editor->view()));
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        // On failure the row returns to the stored image, or to the default head when there is
        // none.
        if (stored)
            QTRY_COMPARE(centreColour(head), QColor(Qt::blue));
        else
            QVERIFY(showsDefaultHead(head));
        QCOMPARE(service()->requestCount(kHeadImage), headRequests);
        // The record keeps its old head image path, empty or not.
        QCOMPARE(MemberManager::shareInstance()->member()->headImagePath, member.headImagePath);
    }

    // The change outlives the editor, but only for the member who picked the photo: when
    // another member (or none, or a new session) is logged in by the time the upload
    // ends, nothing is sent and nobody's record is written.
    void aChangeGoesOnAfterTheEditorIsGone_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("sent");
        QTest::newRow("went back") << QStringLiteral("back") << true;
        QTest::newRow("logged out") << QStringLiteral("logout") << false;
        QTest::newRow("another member") << QStringLiteral("member") << false;
        QTest::newRow("logged in again") << QStringLiteral("again") << false;
    }
    void aChangeGoesOnAfterTheEditorIsGone()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, sent);
        // The session token at the moment the photo is picked; a sent head image request must
        // carry it.
        MemberManager::shareInstance()->setToken(QStringLiteral("session-1"));
        // A delayed upload reply gives time to pop the editor and change the session before the
        // upload answers; this reply carries only a hash.
        ScriptedReply slowUpload(200, R"({"hash":"Fh8x"})", "application/json", 300);
        service()->setReply(kUpload, slowUpload);
        // Waits on the upload's answer rather than on any screen, since the editor is destroyed by
        // then.
        AnswerWatch upload(kUpload);
        PersonalInfoEditVC *editor = openEditor();
        QPointer<PersonalInfoEditVC> guard(editor);
        pickPhoto(editor);
        m_stack->popViewControllerAnimated(false);
        // The editor is destroyed, not just popped, before the session changes.
        QTRY_VERIFY(!guard);
        Member other = sampleMember();
        // A member id different from the sample member's.
        other.memberId = QStringLiteral("20001");
        if (meanwhile == QLatin1String("logout")) {
            MemberManager::logout();
        } else if (meanwhile == QLatin1String("member")) {
            MemberManager::logout();
            MemberManager::shareInstance()->setMember(other);
            MemberManager::shareInstance()->setToken(QStringLiteral("session-2"));
        } else if (meanwhile == QLatin1String("again")) {
            MemberManager::logout();
            MemberManager::shareInstance()->setMember(sampleMember());
            MemberManager::shareInstance()->setToken(QStringLiteral("session-2"));
        }

        // The upload answers after the session change, and only then is the head image request
        // decided.
        QVERIFY(upload.wait());
        const std::shared_ptr<Member> now = MemberManager::shareInstance()->member();
        if (!sent) {
            // With a changed session, no head image request is sent and a logged-in member's
            // record keeps an empty head path.
            QVERIFY(nothingSentTo(*service(), kHeadImage));
            if (now)
                QVERIFY(now->headImagePath.isEmpty());
            return;
        }
        QTRY_COMPARE(service()->requestCount(kHeadImage), 1);
        const QString url = service()->requestsTo(kHeadImage).first().field(QStringLiteral("p1"));
        // The upload reply has no key, so the address is checked only by its download prefix.
        QVERIFY(url.startsWith(downloadPrefix()));
        // The request carries session-1, the session in effect when the photo was picked.
        QCOMPARE(service()->requestsTo(kHeadImage).first().field(QStringLiteral("token")), QStringLiteral("session-1"));
        QTRY_COMPARE(now->headImagePath, url);
    }

    // Nickname and signature news

    void theEditorWritesWhatItsScreensReport()
    {
        PersonalInfoEditVC *editor = openEditor();
        // Calls the delegate methods directly, as the nickname and signature screens do on
        // success.
        editor->didUpdateNickName(QStringLiteral("大明"));
        editor->didUpdateSign(QString(""));
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("大明"));
        // An empty signature is stored as empty, while the row shows the placeholder text.
        QCOMPARE(MemberManager::shareInstance()->member()->personalSignature, QString(""));
        QCOMPARE(static_cast<ColumnNickNameView *>(editor->theNickNameView())->theContentLabel()->text(),
                 QStringLiteral("大明"));
        QCOMPARE(static_cast<ColumnSignView *>(editor->theSignView())->theContentLabel()->text(),
                 QStringLiteral("未填写"));
        // Nobody logged in: the rows change, no record is written and nothing breaks.
        MemberManager::shareInstance()->setMember(nullptr);
        // With no member the row still updates, and nothing is written or dereferenced.
        editor->didUpdateSign(QStringLiteral("天道酬勤"));
        QCOMPARE(static_cast<ColumnSignView *>(editor->theSignView())->theContentLabel()->text(),
                 QStringLiteral("天道酬勤"));
    }

    void aNewSignatureReachesTheHeader()
    {
        // The signature request answers with success and an info text, which later shows as a HUD.
        service()->setJsonReply(kSignature, success(QStringLiteral("个性签名修改成功")));
        auto *archive = new ArchiveController;
        m_stack = m_world->showInStack(archive);
        tapThroughWindow(archive->accountHeaderView()->editButton());
        auto *editor = qobject_cast<PersonalInfoEditVC *>(m_stack->topViewController());
        QVERIFY(editor);
        tapThroughWindow(editor->theSignView());
        auto *screen = qobject_cast<SignInfoEditVC *>(m_stack->topViewController());
        QVERIFY(screen);
        // The text is cleared by replacing its whole range, then the new signature comes in as an
        // input method commit.
        TextView *text = screen->theInputTextView();
        text->becomeFirstResponder();
        text->replaceRange(0, text->text().size(), QString());
        commitText(text, QStringLiteral("天道酬勤"));
        tapThroughWindow(screen->theConfirmButton());
        // The confirm tap sends the request; on success the signature screen pops back to the
        // editor.
        QTRY_COMPARE(m_stack->topViewController(), editor);
        QCOMPARE(static_cast<ColumnSignView *>(editor->theSignView())->theContentLabel()->text(),
                 QStringLiteral("天道酬勤"));
        QCOMPARE(MemberManager::shareInstance()->member()->personalSignature, QStringLiteral("天道酬勤"));
        m_stack->popViewControllerAnimated(false);
        // After popping to the archive tab, its header shows the new signature without any reload.
        QCOMPARE(archive->accountHeaderView()->autographLabel()->text(), QStringLiteral("天道酬勤"));
        QVERIFY(shownHudWithText(QStringLiteral("个性签名修改成功")));
    }

    // Logout

    void theExitButtonLogsOutAtOnce()
    {
        // A push socket name unique to each run: a fixed prefix and the first 12 characters of a
        // fresh UUID.
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket),
                              QStringLiteral("member-client-profile-test-") +
                                  QUuid::createUuid().toString(QUuid::Id128).left(12));
        // Replies for the constant list request and for a logout reply delayed by 200, so the
        // loading HUD can be seen.
        service()->setJsonReply(QStringLiteral("tConstantList.thtml"), success());
        ScriptedReply logout(200, success(), "application/json", 200);
        service()->setReply(QStringLiteral("tLogout.thtml"), logout);
        auto delegate = std::make_unique<AppDelegate>();
        // The app delegate is launched so that logout can replace its window's root controller.
        delegate->didFinishLaunchingWithOptions();
        MemberManager::shareInstance()->setMember(sampleMember());
        auto *stack = new NavigationController(new ViewController);
        delegate->window()->setRootViewController(stack);
        auto *editor = new PersonalInfoEditVC;
        stack->pushViewController(editor, false);

        tapThroughWindow(editor->theExitButton());
        // No question first: the request is on its way, with the window's progress.
        QVERIFY(service()->waitForRequests(1));
        QTRY_COMPARE(service()->requestCount(QStringLiteral("tLogout.thtml")), 1);
        QVERIFY(shownHudWithText(QStringLiteral("加载中...")));
        // Once logout ends, the member record is cleared and the window's root becomes a
        // navigation stack with LoginController first.
        QTRY_VERIFY(!MemberManager::shareInstance()->member());
        auto *login = qobject_cast<NavigationController *>(delegate->window()->rootViewController());
        QVERIFY(login);
        QVERIFY(qobject_cast<LoginController *>(login->viewControllers().value(0)));
        // The delegate goes before the push socket override is cleared.
        delegate.reset();
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), QVariant());
    }
};

// Registers the class with TestRegistry; the moc file is included at the end because the Q_OBJECT
// class is declared in this source file.
REGISTER_TEST(ProfileEditorTest);
#include "ProfileEditorTest.moc"
