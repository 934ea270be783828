/*
 * Tests for the feedback form (ContactCustomServiceVC and its view) and the feedback history list
 * (CustomServiceRecordListVC and its cells). init builds a fresh Stage and logs a member in. It
 * points the upload and download URLs at the fake service and scripts default replies for the
 * token, upload, feedback and history paths, and cleanup tears all of that down. The form tests
 * drive the topic tags and the text view, then check when submitting is enabled, the request
 * fields, photo upload order and failure handling. The history tests check paging, and row heights
 * rebuilt from layout constants, the reply caption, line breaks and the cells on screen.
 */
#include "ApplicationTestSupport.h"
#include "ScreenTestHelpers.h"
#include "TestRegistry.h"

#include "home/ChatRecordView.h"
#include "home/ContactCustomServiceVC.h"
#include "home/ContactCustomServiceView.h"
#include "home/CustomServiceRecordCell.h"
#include "home/CustomServiceRecordListVC.h"
#include "home/LMPictureView.h"
#include "home/HomeStyle.h"
#include "home/WrappedTextView.h"
#include "network/AppConfig.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "platform/TextView.h"
#include "ui/CMTagButton.h"
#include "ui/PBPhotoBrowserVC.h"
#include "ui/PyxoImagePickerController.h"
#include "ui/SelectPhotoView.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QFontMetricsF>
#include <QTextLayout>

using namespace ApplicationTestSupport;
using HomeTestSupport::failure;
using HomeTestSupport::json;
using HomeTestSupport::logIn;
using HomeTestSupport::shownAlert;
using HomeTestSupport::shownHudWithText;

namespace {

// Request paths scripted per test: feedback submit, history page, upload token and the upload
// itself.
const QString kFeedbackPath = QStringLiteral("tuFeedbackAdd.tuhtml");
const QString kHistoryPath = QStringLiteral("tuFeedbackListForMe.tuhtml");
const QString kTokenPath = QStringLiteral("tQiNiuTokenGet.thtml");
const QString kUploadPath = QStringLiteral("upload");
// Prefix joined to each upload's key to form the p3 values of the feedback request, as
// photosUploadedInGridOrder checks.
const QString kDownload = QStringLiteral("https://files.example.com/");

QImage photo(QColor color)
{
    // Small solid images; a different colour for each makes image-list comparisons tell photos
    // apart and check their order.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

CMTagButton *tag(ContactCustomServiceView *form, const QString &title)
{
    // Returns the first tag button with that title, or null if none has it.
    for (CMTagButton *button : form->tagListView()->tagButtons()) {
        if (button->title() == title)
            return button;
    }
    return nullptr;
}

QStringList topicTitles(ContactCustomServiceView *form)
{
    QStringList list;
    for (CMTagButton *button : form->tagListView()->tagButtons())
        list << button->title();
    return list;
}

// One history record in the reply format. The content doubles as its tableId, and there are photos
// image entries with tableIds "0" up to photos − 1. The feed and reply times are fixed.
QJsonObject record(const QString &content, int photos, const QString &reply)
{
    QJsonArray images;
    for (int i = 0; i < photos; ++i)
        images.append(QJsonObject{{"tableId", QString::number(i)},
                                  {"imagePath", QStringLiteral("https://files.example.com/p%1.png").arg(i)}});
    return {{"tableId", content},
            {"feedDatetime", 1450000000123.0},
            {"theContent", content},
            {"theType", "其他"},
            {"replyContent", reply},
            {"replyDatetime", 1450003600000.0},
            {"imageList", images}};
}

// countPerPage is 15, the page size the list asks for in p2.
QByteArray page(int pageNumber, int totalPage, const QJsonArray &records)
{
    return json({{"result", "success"},
                 {"info", ""},
                 {"pageNumber", pageNumber},
                 {"countPerPage", 15},
                 {"totalPage", totalPage},
                 {"feedbackList", records}});
}

// A shown HUD takes the taps meant for the screen under it.
void hideHuds()
{
    for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>())
        hud->hide(false);
}

} // namespace

class FeedbackTest : public QObject
{
    Q_OBJECT
private:
    // Built in init and reset in cleanup, so every test gets its own window and fake service.
    std::unique_ptr<Stage> m_stage;
    // Guarded pointer to the navigation controller most recently made by showForm.
    QPointer<NavigationController> m_navigation;

    FakeService *service() const { return m_stage->service(); }

    ContactCustomServiceVC *showForm()
    {
        // Each call sets a new navigation controller with the form as the root of the stage's
        // window.
        auto *screen = new ContactCustomServiceVC;
        m_navigation = new NavigationController(screen);
        m_stage->window->setRootViewController(m_navigation);
        return screen;
    }

    // A topic and a text, so "留言" is enabled.
    void fill(ContactCustomServiceView *form, const QString &text)
    {
        // "其他" is in both the built-in and the list-given topics, so this tag exists whatever the
        // topic list is.
        QTest::mouseClick(tag(form, QStringLiteral("其他")), Qt::LeftButton);
        TextView *input = form->questionTextView()->contentTextView();
        input->becomeFirstResponder();
        typeText(input, text);
    }

private Q_SLOTS:
    void init()
    {
        m_stage = std::make_unique<Stage>();
        QVERIFY(m_stage->ready());
        logIn(memberWith(12500, 3680.5, 920.25, 6));
        // Uploads go to the fake service's upload path, and kDownload is the prefix that turns an
        // upload key into a link.
        Settings::setOverride(QLatin1String(AppConfig::kUploadUrl), service()->baseUrl() + kUploadPath);
        Settings::setOverride(QLatin1String(AppConfig::kDownloadUrl), kDownload);
        // Default replies: upload token, upload result, feedback accepted, and one empty history
        // page; single tests override or queue others.
        service()->setJsonReply(kTokenPath, R"({"result":"success","upLoadToken":"up-token:1","expires":"3600"})");
        service()->setJsonReply(kUploadPath, R"({"hash":"Fh8x","key":"k"})");
        service()->setJsonReply(kFeedbackPath, json({{"result", "success"}, {"info", "已收到您的留言"}}));
        service()->setJsonReply(kHistoryPath, page(1, 1, {}));
        // An empty list makes the form fall back to its built-in topics unless a test sets one.
        MemberManager::shareInstance()->setFeedbackTypeList({});
    }
    void cleanup()
    {
        m_stage.reset();
        HomeTestSupport::resetSession();
        MemberManager::shareInstance()->setFeedbackTypeList({});
    }

    // The form

    void topics_data()
    {
        QTest::addColumn<QStringList>("fromLaunch");
        QTest::addColumn<QStringList>("shown");
        // With no list, five built-in topics show; a list set on MemberManager is shown as given,
        // in its order.
        QTest::newRow("no list") << QStringList()
                                 << QStringList{"账号申诉", "找回密保", "修改资料", "意见反馈", "其他"};
        QTest::newRow("from the constant list") << QStringList{"提现问题", "其他"} << QStringList{"提现问题", "其他"};
    }
    void topics()
    {
        QFETCH(QStringList, fromLaunch);
        QFETCH(QStringList, shown);
        MemberManager::shareInstance()->setFeedbackTypeList(fromLaunch);
        ContactCustomServiceVC *screen = showForm();
        QCOMPARE(topicTitles(screen->contactView()), shown);
        // With nothing chosen or typed, submitting starts disabled.
        QVERIFY(!screen->contactView()->messageButton()->isEnabled());
    }

    void submitNeedsTopicAndText()
    {
        ContactCustomServiceView *form = showForm()->contactView();
        QPushButton *submit = form->messageButton();
        // Submitting needs both a selected topic and some text; either one alone leaves it
        // disabled.
        QTest::mouseClick(tag(form, QStringLiteral("其他")), Qt::LeftButton);
        QVERIFY(!submit->isEnabled());
        TextView *input = form->questionTextView()->contentTextView();
        input->becomeFirstResponder();
        typeText(input, QStringLiteral("   "));
        // Three spaces count as text and enable submitting.
        QVERIFY(submit->isEnabled());
        // Deselecting the topic disables it although text is there.
        QTest::mouseClick(tag(form, QStringLiteral("其他")), Qt::LeftButton);
        QVERIFY(!submit->isEnabled());
        // Deselecting leaves themeTag empty rather than keeping the old topic.
        QCOMPARE(form->themeTag(), QString(QLatin1String("")));
        QTest::mouseClick(tag(form, QStringLiteral("修改资料")), Qt::LeftButton);
        QVERIFY(submit->isEnabled());
        QCOMPARE(form->themeTag(), QStringLiteral("修改资料"));
        // Spaces count as text and go as typed.
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_COMPARE(service()->requestCount(kFeedbackPath), 1);
        const RecordedRequest request = service()->requestsTo(kFeedbackPath).first();
        // p1 is the topic and p2 the text exactly as typed; without photos there is no p3 and
        // nothing is uploaded.
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160204"));
        QCOMPARE(request.field(QStringLiteral("p1")), QStringLiteral("修改资料"));
        QCOMPARE(request.field(QStringLiteral("p2")), QStringLiteral("   "));
        QVERIFY(!request.hasField(QStringLiteral("p3")));
        QCOMPARE(service()->requestCount(kUploadPath), 0);
    }

    void textLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pasted");
        QTest::addColumn<bool>("sent");
        // Each emoji is one character but two UTF-16 units, so 60 of them reach the 120-unit limit
        // exactly.
        QString emoji;
        for (int i = 0; i < 60; ++i)
            emoji += QString::fromUtf8("\xF0\x9F\x98\x80");
        // 120 units are accepted. 119 typed plus a 2-character paste gives 121: the text view
        // keeps all of it, but submitting is refused with a HUD and nothing is sent.
        QTest::newRow("120 typed") << QString(120, QChar(0x4E2D)) << 0 << true;
        QTest::newRow("60 emoji are 120 units") << emoji << 0 << true;
        QTest::newRow("121 with a paste") << QString(119, QChar(0x4E2D)) << 2 << false;
    }
    void textLimit()
    {
        QFETCH(QString, typed);
        QFETCH(int, pasted);
        QFETCH(bool, sent);
        ContactCustomServiceView *form = showForm()->contactView();
        fill(form, typed);
        if (pasted > 0) {
            TextView *input = form->questionTextView()->contentTextView();
            input->becomeFirstResponder();
            QGuiApplication::clipboard()->setText(QString(pasted, QLatin1Char('a')));
            QTest::keySequence(input, QKeySequence::Paste);
        }
        // The paste is not cut at the limit: the view holds every typed and pasted unit.
        QCOMPARE(form->questionTextView()->contentTextView()->text().size(), typed.size() + pasted);
        hideHuds(); // the text view's own toast at the limit
        QTest::mouseClick(form->messageButton(), Qt::LeftButton);
        if (sent) {
            QTRY_COMPARE(service()->requestCount(kFeedbackPath), 1);
            // The sent text is counted in UTF-16 units, so 60 emoji arrive as 120.
            QCOMPARE(service()->requestsTo(kFeedbackPath).first().field(QStringLiteral("p2")).size(), 120);
        } else {
            QTRY_VERIFY(shownHudWithText(QStringLiteral("您最多只能输入120个字")));
            // Waiting out every transfer makes the zero count mean that nothing was sent.
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(service()->requestCount(kFeedbackPath), 0);
        }
    }

    void photosUploadedInGridOrder()
    {
        ContactCustomServiceVC *screen = showForm();
        ContactCustomServiceView *form = screen->contactView();
        fill(form, QStringLiteral("见截图"));
        // Three photos make three uploads. The feedback's p3 values are kDownload plus each
        // upload's key, in the grid's order.
        form->addNewImages({photo(Qt::red), photo(Qt::green), photo(Qt::blue)});
        QTest::mouseClick(form->messageButton(), Qt::LeftButton);
        // The loading HUD is shown already by the click, before any request is answered.
        QVERIFY(shownHudWithText(QStringLiteral("加载中...")));
        QTRY_COMPARE(service()->requestCount(kFeedbackPath), 1);
        QCOMPARE(service()->requestCount(kUploadPath), 3);
        QStringList keys;
        for (const RecordedRequest &upload : service()->requestsTo(kUploadPath)) {
            // Collects the "key" part of each multipart upload in the order the uploads were
            // recorded.
            for (const RecordedPart &part : upload.parts) {
                if (part.name == QLatin1String("key"))
                    keys << kDownload + QString::fromUtf8(part.data);
            }
        }
        const RecordedRequest request = service()->requestsTo(kFeedbackPath).first();
        QCOMPARE(request.values(QStringLiteral("p3")), keys);
        QCOMPARE(keys.size(), 3);
        // The alert, then an empty form and the history on top.
        QTRY_VERIFY(shownAlert());
        CustomAlertView *alert = shownAlert();
        QCOMPARE(alert->detailText(), QStringLiteral("已收到您的留言"));
        QCOMPARE(alert->cancelButtonTitle(), QStringLiteral("知道了"));
        // Closing the alert opens the history and clears the form: photos, topic, text and every
        // tag.
        QTest::mouseClick(alert->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CustomServiceRecordListVC *>(m_navigation->topViewController()));
        QVERIFY(form->photoView()->allImageArray().isEmpty());
        QVERIFY(!form->messageButton()->isEnabled());
        QVERIFY(!form->haveSelectReason());
        QVERIFY(!form->haveText());
        QCOMPARE(form->themeTag(), QString(QLatin1String("")));
        for (CMTagButton *button : form->tagListView()->tagButtons())
            QVERIFY(!button->selectState());
        // A topic alone does not enable it again.
        QTest::mouseClick(tag(form, QStringLiteral("其他")), Qt::LeftButton);
        // After the reset, a topic alone leaves submitting disabled, since the text was cleared
        // too.
        QVERIFY(!form->messageButton()->isEnabled());
    }

    // The picker offers what the grid of five still takes; its photos join the grid after
    // those already there, in the order they were picked.
    void thePickerTopsTheGridUpToFive_data()
    {
        QTest::addColumn<int>("present");
        // With 0, 1 or 3 photos already in the grid, the picker allows 5, 4 or 2 more.
        QTest::newRow("empty grid") << 0;
        QTest::newRow("one present") << 1;
        QTest::newRow("three present") << 3;
    }
    void thePickerTopsTheGridUpToFive()
    {
        QFETCH(int, present);
        ContactCustomServiceVC *screen = showForm();
        ContactCustomServiceView *form = screen->contactView();
        QList<QImage> before;
        for (int i = 0; i < present; ++i)
            before.append(photo(QColor(10 * i, 10 * i, 10 * i)));
        if (present > 0)
            form->addNewImages(before);
        form->photoView()->openPhotoAlbumClick();
        auto *picker = qobject_cast<PyxoImagePickerController *>(m_navigation->presentedViewController());
        QVERIFY(picker);
        QCOMPARE(picker->maximumImagesCount(), 5 - present);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        QList<QImage> picked;
        for (int i = 0; i < 5 - present; ++i)
            picked.append(photo(colours.at(i)));
        // Calls the screen's picker callback directly with the picked images, as the picker would
        // when done. The picker is then dismissed, and the grid holds the earlier photos followed
        // by the picked ones.
        screen->pyxoImagePickerController(picker, picked);
        QTRY_VERIFY(!m_navigation->presentedViewController());
        QCOMPARE(form->photoView()->allImageArray(), before + picked);
    }

    void uploadFailureKeepsTheForm()
    {
        ContactCustomServiceView *form = showForm()->contactView();
        fill(form, QStringLiteral("见截图"));
        form->addNewImages({photo(Qt::red), photo(Qt::green)});
        // Queued replies answer uploads in order: the first photo uploads, the second gets a 500.
        service()->enqueueReply(kUploadPath, {200, R"({"hash":"a","key":"k"})"});
        service()->enqueueReply(kUploadPath, {500, R"({"error":"x"})"});
        QTest::mouseClick(form->messageButton(), Qt::LeftButton);
        // One failed upload stops the submit: nothing goes to the feedback path, and photos, topic
        // and an enabled submit button are kept.
        QTRY_VERIFY(shownHudWithText(QStringLiteral("上传失败")));
        QCOMPARE(service()->requestCount(kFeedbackPath), 0);
        QCOMPARE(form->photoView()->allImageArray().size(), 2);
        QVERIFY(form->messageButton()->isEnabled());
        QCOMPARE(form->themeTag(), QStringLiteral("其他"));
        // Again: every photo goes up again.
        service()->clearRequests();
        hideHuds();
        // Retrying uploads both photos again, including the one that succeeded before.
        QTest::mouseClick(form->messageButton(), Qt::LeftButton);
        QTRY_COMPARE(service()->requestCount(kFeedbackPath), 1);
        QCOMPARE(service()->requestCount(kUploadPath), 2);
    }

    // The form belongs to the member who sent it: a session that changed while its photos
    // were going up sends nothing (the same member's new login is another session).
    void aFormOfAnEarlierSessionSendsNothing_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("token");
        // A logout, a different member with a new token, and the same member with a new token: any
        // change of session while the upload is held back sends no feedback.
        QTest::newRow("logged out") << QString() << QString();
        QTest::newRow("another member") << QStringLiteral("20002") << QStringLiteral("session-token-2");
        QTest::newRow("logged in again") << QString() << QStringLiteral("session-token-2");
    }
    void aFormOfAnEarlierSessionSendsNothing()
    {
        QFETCH(QString, memberId);
        QFETCH(QString, token);
        ContactCustomServiceView *form = showForm()->contactView();
        fill(form, QStringLiteral("见截图"));
        form->addNewImages({photo(Qt::red)});
        // The upload reply is held back, so the session can change while the upload is in flight.
        service()->setReply(kUploadPath, ScriptedReply(200, R"({"hash":"a","key":"k"})", "application/json", 300));
        // Lets the test wait until the upload has been answered before checking that no feedback
        // followed.
        ScreenTest::AnswerWatch upload(kUploadPath);
        QTest::mouseClick(form->messageButton(), Qt::LeftButton);
        QTRY_COMPARE(service()->requestCount(kUploadPath), 1);
        MemberManager *session = MemberManager::shareInstance();
        // A null token stands for the logout row; the other rows replace the member and token in
        // place.
        if (token.isNull()) {
            HomeTestSupport::resetSession();
        } else {
            // A copy of the current member, so only memberId changes when the row gives one.
            Member member = *session->member();
            if (!memberId.isNull())
                member.memberId = memberId;
            session->setMember(member);
            session->setToken(token);
        }
        QVERIFY(upload.wait());
        QVERIFY(ScreenTest::nothingSentTo(*service(), kFeedbackPath));
    }

    void feedbackFailureKeepsTheForm()
    {
        ContactCustomServiceView *form = showForm()->contactView();
        // A refusal from the feedback path shows its info text as a HUD, with no success alert,
        // and keeps the form as it was.
        service()->setJsonReply(kFeedbackPath, failure(QStringLiteral("留言太频繁")));
        fill(form, QStringLiteral("你好"));
        QTest::mouseClick(form->messageButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("留言太频繁")));
        QVERIFY(!shownAlert());
        QVERIFY(form->messageButton()->isEnabled());
        QCOMPARE(form->questionTextView()->contentTextView()->text(), QStringLiteral("你好"));
    }

    void recordButtonOpensTheHistory()
    {
        ContactCustomServiceVC *screen = showForm();
        // The record button pushes the history list without sending any feedback.
        screen->rightbarButtonItemOnclick(nullptr);
        QVERIFY(qobject_cast<CustomServiceRecordListVC *>(m_navigation->topViewController()));
        QCOMPARE(service()->requestCount(kFeedbackPath), 0);
    }

    // The history

    void historyPages()
    {
        QJsonArray first;
        for (int i = 0; i < 15; ++i)
            first.append(record(QStringLiteral("a%1").arg(i), 0, {}));
        // Queued replies answer the history requests in order: page 1 of 3 with 15 records, then
        // pages 2 and 3 with one record each, then a fresh page 1.
        service()->enqueueReply(kHistoryPath, {200, page(1, 3, first)});
        service()->enqueueReply(kHistoryPath, {200, page(2, 3, {record("b", 0, {})})});
        service()->enqueueReply(kHistoryPath, {200, page(3, 3, {record("c", 0, {})})});
        service()->enqueueReply(kHistoryPath, {200, page(1, 3, {record("fresh", 0, {})})});
        auto *list = new CustomServiceRecordListVC;
        m_stage->window->setRootViewController(new NavigationController(list));
        QTRY_COMPARE(list->dataSource().size(), 15);
        const RecordedRequest request = service()->requestsTo(kHistoryPath).first();
        // The first request asks for page 1 (p1) with a page size of 15 (p2).
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160218"));
        QCOMPARE(request.field(QStringLiteral("p1")), QStringLiteral("1"));
        QCOMPARE(request.field(QStringLiteral("p2")), QStringLiteral("15"));
        // Each footer refresh asks for the next page and appends its records: 15, then 16, then
        // 17.
        list->theFooterBeginToRefresh();
        QTRY_COMPARE(list->dataSource().size(), 16);
        list->theFooterBeginToRefresh();
        QTRY_COMPARE(list->dataSource().size(), 17);
        QCOMPARE(service()->requestsTo(kHistoryPath).last().field(QStringLiteral("p1")), QStringLiteral("3"));
        // After page 3 of 3, a footer refresh shows the no-more-data HUD without a request, so the
        // count stays 3.
        list->theFooterBeginToRefresh();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("没有更多数据")));
        QCOMPARE(service()->requestCount(kHistoryPath), 3);
        // Page 1 replaces.
        list->theHeaderBeginToRefresh();
        QTRY_COMPARE(list->dataSource().size(), 1);
        QCOMPARE(list->dataSource().first().theContent, QStringLiteral("fresh"));
    }

    void emptyHistory()
    {
        auto *list = new CustomServiceRecordListVC;
        m_stage->window->setRootViewController(new NavigationController(list));
        QTRY_COMPARE(service()->requestCount(kHistoryPath), 1);
        // An empty page still sets the list's model, so the next footer refresh knows that there
        // are no more pages.
        QTRY_VERIFY(list->recordListModel().has_value());
        QVERIFY(list->dataSource().isEmpty());
        list->theFooterBeginToRefresh();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("没有更多数据")));
    }

    void rowHeights_data()
    {
        QTest::addColumn<int>("photos");
        QTest::addColumn<QString>("reply");
        // Row heights rebuilt from layout constants at width 375. The photo side is (375 − 114) /
        // 3 = 87. At most 6 photos are laid out, in rows of 3: 5 or 7 photos give 2 rows, so 11 +
        // ceil(2 × 87 + 16) = 201 is added. A reply adds 14 plus the reply box's height at width
        // 353.
        QTest::newRow("no photos, no reply") << 0 << QString();
        QTest::newRow("five photos") << 5 << QString();
        QTest::newRow("one-line reply") << 0 << QStringLiteral("好的");
        QTest::newRow("seven photos and a reply") << 7 << QStringLiteral("已处理");
    }
    void rowHeights()
    {
        QFETCH(int, photos);
        QFETCH(QString, reply);
        const FeedbackList model(record(QStringLiteral("短"), photos, reply));
        const int W = 375;
        const double side = (W - 114) / 3.0;
        QCOMPARE(LMPictureView::imageWH(), side);
        // The same record with no photos and no reply, so the comparison isolates the picture and
        // reply parts.
        const int base = CustomServiceRecordCell::heightForRecord(FeedbackList(record(QStringLiteral("短"), 0, {})), W);
        // Photos past 6 add no height: 7 photos still give (6 + 2) / 3 = 2 rows.
        const int rows = (qMin(photos, 6) + 2) / 3;
        const int pictures = photos > 0 ? 11 + int(std::ceil(rows * side + (rows - 1) * 16)) : 0;
        const int replyBox = reply.isEmpty() ? 0 : 14 + ChatRecordView::heightForContent(reply, W - 22);
        QCOMPARE(CustomServiceRecordCell::heightForRecord(model, W), base + pictures + replyBox);
        if (!reply.isEmpty()) {
            // A one-line reply: the line plus 43.
            const double caption = QFontMetricsF(HomeStyle::systemFont(12)).horizontalAdvance(QStringLiteral("客服回复："));
            // A one-line reply measured at 375 − 22 − 39 = 314 wide, with the caption's width as
            // the first line's indent.
            const int line = WrappedTextView::heightForText(reply, HomeStyle::systemFont(12), W - 22 - 39, caption);
            QCOMPARE(ChatRecordView::heightForContent(reply, W - 22), line + 43);
        }
    }

    void replyCaptionDoesNotCoverTheReply_data()
    {
        QTest::addColumn<QString>("reply");
        // Short Chinese, Latin text, and 60 characters that wrap, all checked against the caption.
        QTest::newRow("Chinese") << QStringLiteral("好的，已经处理");
        QTest::newRow("Latin") << QStringLiteral("OK, done");
        QTest::newRow("long") << QString(60, QChar(0x597D));
    }
    void replyCaptionDoesNotCoverTheReply()
    {
        QFETCH(QString, reply);
        ChatRecordView box;
        // Sized to its computed height at the cell's reply width, so the layout is the one a
        // history row gets.
        box.resize(375 - 22, ChatRecordView::heightForContent(reply, 375 - 22));
        box.updateInfoWithContent(reply, QStringLiteral("2015-12-13 17:46"));
        auto *caption = box.findChild<QLabel *>(QStringLiteral("replyCaptionLabel"));
        QVERIFY(caption);
        const double captionRight =
            caption->x() + QFontMetricsF(caption->font()).horizontalAdvance(caption->text());

        // Where the reply's first visible character is drawn on its first line.
        WrappedTextView *message = box.messageLabel();
        const QString text = message->text();
        qsizetype first = 0;
        // Skips leading spaces, so any padding before the reply is not taken for its first drawn
        // character.
        while (first < text.size() && text.at(first).isSpace())
            ++first;
        QTextLayout layout(text, HomeStyle::systemFont(12));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Lays out the first line at the width the view leaves after its indent, so cursorToX
        // gives the character's place on that line.
        line.setLineWidth(message->width() - message->firstLineIndent());
        layout.endLayout();
        const double glyphLeft = message->x() + message->firstLineIndent() + line.cursorToX(int(first));
        // The reply's first character must start no more than half a pixel left of the caption's
        // right edge.
        QVERIFY2(glyphLeft >= captionRight - 0.5,
                 qPrintable(QStringLiteral("reply at %1, caption to %2").arg(glyphLeft).arg(captionRight)));
        // The view's own height must match heightForText for its text, width and first-line
        // indent.
        QCOMPARE(message->height(), WrappedTextView::heightForText(text, HomeStyle::systemFont(12), message->width(),
                                                                   message->firstLineIndent()));
    }

    void historyTextKeepsItsLineBreaks()
    {
        const QFont font = HomeStyle::systemFont(12);
        // Each newline starts a line: two lines measure twice one line, and three lines with an
        // indent of 40 measure three times.
        const int one = WrappedTextView::heightForText(QStringLiteral("第一行"), font, 300);
        QCOMPARE(WrappedTextView::heightForText(QStringLiteral("第一行\n第二行"), font, 300), 2 * one);
        QCOMPARE(WrappedTextView::heightForText(QStringLiteral("第一行\n第二行\n第三行"), font, 300, 40), 3 * one);

        // The lines are drawn as measured: the second line's ink lies below the first's.
        WrappedTextView view;
        view.setFont(font);
        view.setText(QStringLiteral("第一行\n第二行"));
        view.resize(300, 2 * one);
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.render(&image);
        // Finds the lowest row holding any non-white pixel; a value at or past one line's height
        // shows that the second line was drawn below the first.
        int lastInk = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    lastInk = y;
        QVERIFY2(lastInk >= one, qPrintable(QStringLiteral("ink to row %1, one line is %2").arg(lastInk).arg(one)));
    }

    void recordRowsOnScreen()
    {
        Member member = memberWith(0, 0, 0, 0);
        member.theName = QStringLiteral("小红");
        member.loginCode = QStringLiteral("B2002");
        logIn(member);
        service()->setJsonReply(kHistoryPath,
                                page(1, 1, {record(QStringLiteral("七张"), 7, QStringLiteral("已处理")),
                                            record(QStringLiteral("无"), 0, {})}));
        auto *list = new CustomServiceRecordListVC;
        m_stage->window->setRootViewController(new NavigationController(list));
        QTRY_COMPARE(list->dataSource().size(), 2);
        // Waits for the second cell to exist before taking both cells.
        QTRY_VERIFY(list->recordTableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
        auto *first = qobject_cast<CustomServiceRecordCell *>(list->recordTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        auto *second = qobject_cast<CustomServiceRecordCell *>(list->recordTableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
        for (CustomServiceRecordCell *cell : {first, second})
            QCOMPARE(cell->nameLabel()->text(), QStringLiteral("\u2068小红\u2069(\u2068B2002\u2069)"));
        QCOMPARE(first->dateTimeLabel()->text(), CustomServiceRecordCell::dateText(1450000000123.0));
        // The topic is padded with a space each side, and the content gets two leading spaces.
        QCOMPARE(first->themeLabel()->text(), QStringLiteral(" 其他 "));
        QCOMPARE(first->contentLabel()->text(), QStringLiteral("  七张"));
        QVERIFY(first->chatRecordView()->isVisible());
        // The reply box shows only for a record with a reply; with no photos, the picture view has
        // zero height.
        QVERIFY(!second->chatRecordView()->isVisible());
        QCOMPARE(second->pictureView()->height(), 0);
        int shown = 0;
        for (QLabel *image : first->pictureView()->imageViewsArray())
            shown += image->isVisibleTo(first->pictureView()) ? 1 : 0;
        // Seven photos show six image views, matching the 6-photo cap used in rowHeights.
        QCOMPARE(shown, 6);
        QCOMPARE(first->height(), CustomServiceRecordCell::heightForRecord(list->dataSource().first(), 375));
        // The sixth photo opens the browser on the sixth of seven.
        QTest::mouseClick(first->pictureView()->imageViewsArray().at(5), Qt::LeftButton);
        auto *browser = qobject_cast<PBPhotoBrowserVC *>(list->navigationController()->presentedViewController());
        QVERIFY(browser);
        QCOMPARE(browser->imagePathsArray().size(), 7);
        QCOMPARE(browser->currentPage(), 5);
    }

    void recordWithoutATime()
    {
        // A timestamp of 0 and one as large as 1e300 give the same date text.
        QCOMPARE(CustomServiceRecordCell::dateText(0), QStringLiteral("1970-1-1 08:00"));
        QCOMPARE(CustomServiceRecordCell::dateText(1e300), QStringLiteral("1970-1-1 08:00"));
    }
};

REGISTER_TEST(FeedbackTest);
#include "FeedbackTest.moc"
