/*
 * Drives the order conversation screen against a fake service: history paging, turning reply items
 * into bubbles, time labels, bad replies, sending texts and photos, the photo sheet and viewer,
 * logging and local deletion. open() pushes a ConversationController on a stack in a shown window
 * and waits for its first history page. pull() asks for the next older page through the refresh
 * header. The list request's p5 field carries the paging cursor in milliseconds, which
 * lastCursor() reads back. Each test scripts only the replies it needs over the success defaults
 * set in init.
 */
#include "ChatTestSupport.h"
#include "FakeService.h"
#include "LogLines.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "disputes/ConversationController.h"
#include "disputes/ConversationImageShownVC.h"
#include "disputes/TirnWebPhotoMediaItem.h"
#include "network/AppConfig.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/MessagesCellTextView.h"
#include "platform/MessagesCollectionViewCell.h"
#include "platform/MessagesComposerTextView.h"
#include "platform/MessagesInputToolbar.h"
#include "platform/MessagesPhotoMediaItem.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/CustomImageController.h"
#include "ui/HUD.h"
#include "ui/ProgressHUD.h"
#include "ui/ScaledImageView.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace ChatTestSupport;

namespace {
QString hudText(ViewController *screen)
{
    // Gives the detail text only while a progress HUD is shown on the screen and an empty string
    // otherwise, so tests can compare against QString() for "no message".
    ProgressHUD *hud = HUD::progressHUD(screen);
    return hud && hud->isShown() ? hud->detailText() : QString();
}

qint64 openingMs()
{
    // The environment's fixed now; the chat's first cursor is this moment in milliseconds.
    return TestEnvironment::defaultNow().toMSecsSinceEpoch();
}

// Typing as an input method commits it: one key event per character, with its text.
void typeText(QWidget *widget, const QString &text)
{
    // Press and release both carry the one-character text with key code 0, so characters that no
    // key produces, such as the Chinese ones sent below, still arrive.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QByteArray pngBytes()
{
    // An 8 x 6 red PNG; the viewer test checks the loaded image's size against these numbers.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class ConversationTest final : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    QPointer<Window> m_window;
    QPointer<NavigationController> m_stack;
    QPointer<ConversationController> m_chat;

    // The chat pushed on a stack, its first page applied.
    ConversationController *open(quint64 personType = 0)
    {
        // A plain root controller sits under the chat, so popping the chat leaves a stack with a
        // page on it.
        auto *root = new ViewController;
        m_stack = new NavigationController(root);
        m_window = new Window;
        m_window->setRootViewController(m_stack);
        m_window->makeKeyAndVisible();
        // Order OD1 with receiver R9; personType picks the side the member sends as.
        m_chat = new ConversationController(QStringLiteral("OD1"), QStringLiteral("R9"), QStringLiteral("李娜"),
                                            personType);
        // Counts list requests before the push so the wait can tell the chat's own first page from
        // earlier ones.
        const int before = m_service->requestCount(kList);
        m_stack->pushViewController(m_chat, false);
        // A null return lets tests wrap open() in QVERIFY for when the first page never arrives.
        if (!waitForPage(before))
            return nullptr;
        return m_chat;
    }

    bool waitForPage(int before)
    {
        // Waits up to 5 s for a new list request, then up to 5 s for the refresh header to stop,
        // so the reply has been applied and not just asked for.
        return QTest::qWaitFor([&] { return m_service->requestCount(kList) > before; }, 5000)
               && QTest::qWaitFor([&] { return !m_chat->collectionView()->refreshHeader()->isRefreshing(); }, 5000);
    }

    // Pulls for the next page (the header's refresh) and waits for it.
    bool pull()
    {
        const int before = m_service->requestCount(kList);
        m_chat->collectionView()->refreshHeader()->beginRefreshing();
        return waitForPage(before);
    }

    // The cursor sent with the latest list request.
    QString lastCursor() { return m_service->requestsTo(kList).last().field(QStringLiteral("p5")); }

    MessagesCollectionViewCell *cellAt(qint64 row)
    {
        TableView *table = m_chat->collectionView();
        // Scrolls the row in and runs pending events first, so the table has laid out a cell for
        // that row before it is looked up.
        table->scrollToRowAtIndexPath(IndexPath{0, row}, TableViewScrollArea::ScrollPosition::None);
        QApplication::processEvents();
        return qobject_cast<MessagesCollectionViewCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    }

    void tapBubble(qint64 row)
    {
        MessagesCollectionViewCell *cell = cellAt(row);
        QVERIFY(cell);
        // A point 4 pixels inside the bubble's top-left, in cell coordinates. The click goes to
        // whichever child is there, so it reaches the widget that really handles the tap.
        const QPoint point = cell->messageBubbleContainerView()->mapTo(cell, QPoint(4, 4));
        QWidget *target = cell->childAt(point);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(cell, point));
    }

    QStringList texts()
    {
        QStringList list;
        // Photos read as "[photo]", so a test can compare the whole message list as strings.
        for (const MessagesMessage &message : m_chat->theMessageArray())
            list << (message.isMediaMessage() ? QStringLiteral("[photo]") : message.text());
        return list;
    }

    // What the chat presents (the presentation is made from the stack that holds it).
    ViewController *presented() { return m_stack ? m_stack->presentedViewController() : nullptr; }

    MessagesComposerTextView *composer() { return m_chat->inputToolbar()->textView(); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        // Photo uploads post to the upload path of the fake service, and sent photo addresses are
        // the download base plus the uploaded key.
        Settings::setOverride(QLatin1String(AppConfig::kUploadUrl), m_service->baseUrl() + kUpload);
        Settings::setOverride(QLatin1String(AppConfig::kDownloadUrl), kDownload);
        m_service->setJsonReply(kList, page(QJsonArray{}));
        // Default replies succeed; a test scripts a failure or a one-off page with setJsonReply,
        // setReply or enqueueReply before calling open().
        m_service->setJsonReply(kAdd, R"({"result":"success","info":"发送成功"})");
        m_service->setJsonReply(kToken, R"({"result":"success","upLoadToken":"up-token:1","expires":"3600"})");
        m_service->setJsonReply(kUpload, R"({"hash":"Fh8x","key":"k"})");
        Member member;
        member.memberId = kMember;
        MemberManager::shareInstance()->setMember(member);
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    void cleanup()
    {
        delete m_window.data();
        MemberManager::shareInstance()->setMember(nullptr);
        m_service.reset();
        m_env.reset();
    }

    // The screen speaks as the member, titled after the other member, and asks for the
    // newest page from the opening moment.
    void openingAsksForTheNewestPage()
    {
        QVERIFY(open());
        // The member's id serves as both sender id and display name.
        QCOMPARE(m_chat->senderId(), kMember);
        QCOMPARE(m_chat->senderDisplayName(), kMember);
        const RecordedRequest first = m_service->requestsTo(kList).first();
        QCOMPARE(first.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160201"));
        QCOMPARE(first.field(QStringLiteral("p1")), QStringLiteral("1"));
        QCOMPARE(first.field(QStringLiteral("p2")), QStringLiteral("10"));
        QCOMPARE(first.field(QStringLiteral("p3")), QStringLiteral("OD1"));
        // The first request carries no p4 field, and its p5 cursor is the opening moment itself.
        QVERIFY(!first.hasField(QStringLiteral("p4")));
        QCOMPARE(first.field(QStringLiteral("p5")), QString::number(openingMs()));
        QCOMPARE(m_chat->theLastDateInterval(), openingMs());
        QCOMPARE(m_chat->inputToolbar()->rightBarButtonItem()->text(), QStringLiteral("发送"));
        // With the composer empty, the send button starts disabled.
        QVERIFY(!m_chat->inputToolbar()->rightBarButtonItem()->isEnabled());
    }

    // The cursor keeps the oldest item's exact millisecond, so older messages of that same
    // second still come; an item handed again at the boundary shows once.
    void cursorKeepsTheOldestMillisecond()
    {
        // All items fall within one second, a minute before opening, so only the millisecond part
        // orders them.
        const qint64 second = openingMs() - 60000;
        m_service->enqueueReply(kList, ScriptedReply(200, page(QJsonArray{
                                                              item(false, "A", "", QString::number(second + 700)),
                                                              item(true, "B", "", QString::number(second + 900)),
                                                          })));
        QVERIFY(open());
        QCOMPARE(texts(), (QStringList{"A", "B"}));
        // The second page overlaps the first at A (+700), and that duplicate must not show twice.
        m_service->enqueueReply(kList, ScriptedReply(200, page(QJsonArray{
                                                              item(true, "C", "", QString::number(second + 200)),
                                                              item(false, "A", "", QString::number(second + 700)),
                                                          })));
        QVERIFY(pull());
        // The pull asked with the oldest exact millisecond of the first page, +700, not a time
        // rounded to the second, so C at +200 still arrives.
        QCOMPARE(lastCursor(), QString::number(second + 700));
        QCOMPARE(texts(), (QStringList{"C", "A", "B"}));
        QCOMPARE(m_chat->collectionView()->numberOfRows(), 3);
        // After the merge C at +200 is the oldest; this pull, served the default empty page,
        // carries it as its cursor.
        QVERIFY(pull());
        QCOMPARE(lastCursor(), QString::number(second + 200));
        // The empty page leaves the cursor where it was: the next pull asks again.
        QVERIFY(pull());
        QCOMPARE(lastCursor(), QString::number(second + 200));
        QCOMPARE(texts(), (QStringList{"C", "A", "B"}));
    }

    // A page goes in at the front, in order, and the list does not scroll for it.
    void aPageGoesInAtTheFrontWithoutScrolling()
    {
        QJsonArray newest;
        // Ten newest items one millisecond apart, alternating sides, fill the first page.
        for (int i = 0; i < 10; ++i)
            newest << item(i % 2 == 0, QStringLiteral("new %1").arg(i), "", QString::number(openingMs() - 10000 + i));
        m_service->enqueueReply(kList, ScriptedReply(200, page(newest)));
        QVERIFY(open());
        TableView *table = m_chat->collectionView();
        // The offset before the pull is the reference, because an inserted page must not move it.
        const double offset = table->contentOffset().y();
        QJsonArray older;
        for (int i = 0; i < 10; ++i)
            older << item(false, QStringLiteral("old %1").arg(i), "", QString::number(openingMs() - 90000 + i));
        m_service->enqueueReply(kList, ScriptedReply(200, page(older)));
        QVERIFY(pull());
        // The older page goes in front of all ten newer items and keeps its own order: rows 0 to 9
        // are old, and row 10 is the first new one.
        QCOMPARE(texts().first(), QStringLiteral("old 0"));
        QCOMPARE(texts().at(9), QStringLiteral("old 9"));
        QCOMPARE(texts().at(10), QStringLiteral("new 0"));
        QCOMPARE(table->contentOffset().y(), offset);
    }

    // Reply items become messages: side, bubble, text colour and photo mask.
    void conversion_data()
    {
        QTest::addColumn<QJsonValue>("isSender");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("outgoing");
        QTest::addColumn<bool>("photo");
        QTest::newRow("own text") << QJsonValue(true) << "你好" << "" << true << false;
        QTest::newRow("other text") << QJsonValue(false) << "你好" << "" << false << false;
        QTest::newRow("own photo") << QJsonValue(true) << "" << "https://cdn.example.com/p.png" << true << true;
        QTest::newRow("other photo") << QJsonValue(false) << "" << "https://cdn.example.com/p.png" << false << true;
        // An item with neither text nor image still becomes a photo message, with an empty
        // address.
        QTest::newRow("own empty") << QJsonValue(true) << "" << "" << true << true;
        QTest::newRow("other empty") << QJsonValue(false) << "" << "" << false << true;
        // When an item has both text and image, the text is used.
        QTest::newRow("text wins over photo") << QJsonValue(false) << "文字" << "https://cdn.example.com/p.png" << false
                                             << false;
        // isSender counts as own for true, 1, "1" and "true"; a missing key counts as the other
        // member.
        QTest::newRow("isSender 1") << QJsonValue(1) << "x" << "" << true << false;
        QTest::newRow("isSender \"1\"") << QJsonValue("1") << "x" << "" << true << false;
        QTest::newRow("isSender \"true\"") << QJsonValue("true") << "x" << "" << true << false;
        QTest::newRow("isSender missing") << QJsonValue(QJsonValue::Undefined) << "x" << "" << false << false;
    }
    void conversion()
    {
        QFETCH(QJsonValue, isSender);
        QFETCH(QString, content);
        QFETCH(QString, image);
        QFETCH(bool, outgoing);
        QFETCH(bool, photo);
        m_service->setJsonReply(kList, page(QJsonArray{item(isSender, content, image, QString::number(openingMs() - 5000))}));
        QVERIFY(open());
        QCOMPARE(m_chat->theMessageArray().size(), 1);
        const MessagesMessage message = m_chat->theMessageArray().first();
        // Own messages carry the member id as sender and the others carry the receiver id R9.
        QCOMPARE(message.senderId(), outgoing ? kMember : QStringLiteral("R9"));
        QCOMPARE(message.senderDisplayName(), message.senderId());
        QCOMPARE(message.isMediaMessage(), photo);
        const MessagesBubbleImage bubble = m_chat->messageBubbleImageDataForItemAtIndex(0);
        // Own bubbles are blue (66, 174, 249) and the others are grey (210, 211, 212).
        QCOMPARE(bubble.color(), outgoing ? QColor(66, 174, 249) : QColor(210, 211, 212));
        QCOMPARE(bubble.isOutgoing(), outgoing);
        MessagesCollectionViewCell *cell = cellAt(0);
        QVERIFY(cell);
        QCOMPARE(cell->isOutgoing(), outgoing);
        if (photo) {
            auto *media = dynamic_cast<TirnWebPhotoMediaItem *>(message.media());
            QVERIFY(media);
            QCOMPARE(media->theImageUrl(), image);
            // The photo's mask side follows the message's side.
            QCOMPARE(media->appliesMediaViewMaskAsOutgoing(), outgoing);
            // An empty address never makes a view: the placeholder shows.
            QCOMPARE(cell->mediaView()->objectName(),
                     image.isEmpty() ? QStringLiteral("mediaPlaceholderView") : QStringLiteral("cachedImageView"));
        } else {
            QCOMPARE(message.text(), content);
            // Text and link colour are white on own bubbles and black on the others, and links are
            // underlined either way.
            const QColor colour = outgoing ? QColor(Qt::white) : QColor(Qt::black);
            QCOMPARE(cell->textView()->textColor(), colour);
            QCOMPARE(cell->textView()->linkColor(), colour);
            QVERIFY(cell->textView()->linkUnderlined());
        }
    }

    // Every message has a 20-point time label: today, yesterday, older.
    void topLabels_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("label");
        const QDateTime now = TestEnvironment::defaultNow();
        QTest::newRow("today") << now.addSecs(-3600) << "09:00";
        QTest::newRow("start of today") << QDateTime(now.date(), QTime(0, 0), now.timeZone()) << "00:00";
        QTest::newRow("yesterday") << QDateTime(now.date().addDays(-1), QTime(23, 59, 30), now.timeZone())
                                   << "昨天 23:59";
        QTest::newRow("start of yesterday") << QDateTime(now.date().addDays(-1), QTime(0, 0), now.timeZone())
                                            << "昨天 00:00";
        QTest::newRow("older") << QDateTime(now.date().addDays(-2), QTime(23, 59), now.timeZone())
                               << "2026-12-12 23:59";
    }
    void topLabels()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, label);
        // 999 ms is added so the label must cut the time to the minute. For example, 23:59:30.999
        // yesterday would round up to midnight of today, but it must show as yesterday at 23:59.
        const QString ms = QString::number(when.toMSecsSinceEpoch() + 999);
        // Two items share the moment, an own text and another member's empty photo, so both kinds
        // of cell must show the same label.
        m_service->setJsonReply(kList, page(QJsonArray{item(true, "t", "", ms), item(false, "", "", ms)}));
        QVERIFY(open());
        for (qint64 row : {0, 1}) {
            MessagesCollectionViewCell *cell = cellAt(row);
            QVERIFY(cell);
            QCOMPARE(cell->cellTopLabel()->text(), label);
            QCOMPARE(cell->cellTopLabel()->height(), 20);
        }
    }

    // Replies the client cannot fully use lose nothing that can be shown and never move
    // the cursor forward or to nothing.
    void badReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("hud");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<qint64>("cursor");
        // One hour before opening, the same moment the "today" row of the label test shows as
        // "09:00".
        const qint64 at = openingMs() - 3600000;
        // A missing datetime still shows the item, with an empty label, and leaves the cursor at
        // the opening moment.
        QTest::newRow("datetime missing") << page(QJsonArray{item(true, "x", "", QJsonValue::Undefined)})
                                          << QStringList{"x"} << QString() << QStringList{""} << openingMs();
        // An unreadable datetime gets an empty label, but the readable item next to it still moves
        // the cursor to its time.
        QTest::newRow("datetime abc") << page(QJsonArray{item(true, "x", "", "abc"), item(false, "y", "", QString::number(at))})
                                      << QStringList{"x", "y"} << QString() << QStringList{"", "09:00"} << at;
        // A numeric datetime is read as milliseconds, just like the string form.
        QTest::newRow("datetime as a number") << page(QJsonArray{item(true, "x", "", double(at))}) << QStringList{"x"}
                                              << QString() << QStringList{"09:00"} << at;
        // Elements that are not objects are skipped, and the object between them still shows.
        QTest::newRow("non-object element")
            << page(QJsonArray{QJsonValue("junk"), item(true, "x", "", QString::number(at)), QJsonValue(3)})
            << QStringList{"x"} << QString() << QStringList{"09:00"} << at;
        QTest::newRow("no list") << page(QJsonValue::Undefined) << QStringList{} << QString() << QStringList{}
                                 << openingMs();
        QTest::newRow("empty page") << page(QJsonArray{}) << QStringList{} << QString() << QStringList{} << openingMs();
        // A list that is present but not an array shows "数据错误" in the HUD and nothing in the list.
        QTest::newRow("list is a text") << page(QJsonValue("oops")) << QStringList{} << QStringLiteral("数据错误")
                                        << QStringList{} << openingMs();
        QTest::newRow("list is an object") << page(QJsonObject{{"a", 1}}) << QStringList{} << QStringLiteral("数据错误")
                                           << QStringList{} << openingMs();
        // A failed result shows its info text in the HUD.
        QTest::newRow("failure") << QByteArray(R"({"result":"fail","info":"订单不存在"})") << QStringList{}
                                 << QStringLiteral("订单不存在") << QStringList{} << openingMs();
    }
    void badReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, shown);
        QFETCH(QString, hud);
        QFETCH(QStringList, labels);
        QFETCH(qint64, cursor);
        m_service->setJsonReply(kList, reply);
        QVERIFY(open());
        QCOMPARE(texts(), shown);
        QCOMPARE(hudText(m_chat), hud);
        QCOMPARE(m_chat->theLastDateInterval(), cursor);
        QStringList shownLabels;
        // Reads each shown row's time label in order, to compare with the expected labels.
        for (qint64 row = 0; row < shown.size(); ++row)
            shownLabels << cellAt(row)->cellTopLabel()->text();
        QCOMPARE(shownLabels, labels);
        // Every reply, good or bad, ends the refresh, so the header does not keep spinning.
        QVERIFY(!m_chat->collectionView()->refreshHeader()->isRefreshing());
    }

    // A failed later page keeps what is shown and the cursor.
    void aFailedPageKeepsTheList()
    {
        const qint64 at = openingMs() - 5000;
        m_service->enqueueReply(kList, ScriptedReply(200, page(QJsonArray{item(true, "x", "", QString::number(at))})));
        QVERIFY(open());
        // From here on every list reply is a failure.
        m_service->setJsonReply(kList, R"({"result":"fail","info":"稍后再试"})");
        QVERIFY(pull());
        QCOMPARE(texts(), QStringList{"x"});
        // After the failed page, the cursor stays at the only item's time.
        QCOMPARE(m_chat->theLastDateInterval(), at);
        QCOMPARE(hudText(m_chat), QStringLiteral("稍后再试"));
    }

    // A typed text shows at once and is sent as a text for the member's side.
    void sendingAText_data()
    {
        QTest::addColumn<quint64>("personType");
        QTest::addColumn<QString>("side");
        QTest::newRow("payer") << quint64(0) << "payoutMember";
        QTest::newRow("harvester") << quint64(1) << "harvestMember";
        // Any person type other than 1 sends as the payout side.
        QTest::newRow("other type") << quint64(7) << "payoutMember";
    }
    void sendingAText()
    {
        QFETCH(quint64, personType);
        QFETCH(QString, side);
        QVERIFY(open(personType));
        QCOMPARE(m_chat->thereportMemeberType(), side);
        QSignalSpy sounds(SoundPlayer::sharedPlayer(), &SoundPlayer::alertSoundRequested);
        composer()->becomeFirstResponder();
        // Spaces around the text test trimming, and &, = and + test that the text reaches the form
        // field unchanged.
        typeText(composer()->textView(), QStringLiteral("  已转账 a&b=c+d "));
        QTest::mouseClick(m_chat->inputToolbar()->rightBarButtonItem(), Qt::LeftButton);
        // The message is added here at once, trimmed, before the add request is answered.
        QCOMPARE(texts(), QStringList{"已转账 a&b=c+d"});
        QCOMPARE(m_chat->theMessageArray().last().senderId(), kMember);
        QCOMPARE(m_chat->collectionView()->numberOfRows(), 1);
        QCOMPARE(composer()->text(), QString());
        // The send plays one alert sound.
        QCOMPARE(sounds.size(), 1);
        // Two requests in all: the opening list page and the add.
        QVERIFY(m_service->waitForRequests(2));
        const RecordedRequest add = m_service->requestsTo(kAdd).first();
        // In the add request p1 is the order, p2 the receiver, p3 the trimmed text and p5 the
        // side; a text has no p4.
        QCOMPARE(add.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160407"));
        QCOMPARE(add.field(QStringLiteral("p1")), QStringLiteral("OD1"));
        QCOMPARE(add.field(QStringLiteral("p2")), QStringLiteral("R9"));
        QCOMPARE(add.field(QStringLiteral("p3")), QStringLiteral("已转账 a&b=c+d"));
        QVERIFY(!add.hasField(QStringLiteral("p4")));
        QCOMPARE(add.field(QStringLiteral("p5")), side);
    }

    // A failed add shows the message and keeps the text in the list.
    void aFailedSendKeepsTheText()
    {
        m_service->setJsonReply(kAdd, R"({"result":"fail","info":"发送失败"})");
        QVERIFY(open());
        composer()->setText(QStringLiteral("hi"));
        QTest::mouseClick(m_chat->inputToolbar()->rightBarButtonItem(), Qt::LeftButton);
        // QTRY is used because the failure text appears only when the add reply arrives.
        QTRY_COMPARE(hudText(m_chat), QStringLiteral("发送失败"));
        // A failed send does not remove the message that was added here.
        QCOMPARE(texts(), QStringList{"hi"});
        QCOMPARE(m_service->requestCount(kAdd), 1);
    }

    // A cancelled pick ("相册", then cancel) and the missing camera ("拍照": a short alert
    // says so, no picker shows) leave the draft as it was and play nothing; nothing is
    // sent. "取消" gives the composer the focus back.
    void theSheetsChoices_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("album") << 0;
        QTest::newRow("camera") << 1;
        QTest::newRow("cancel") << 2;
    }
    void theSheetsChoices()
    {
        QFETCH(int, button);
        QVERIFY(open());
        // The main window must be active so the focus changes of the composer can be observed.
        Screen::mainScreen()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        composer()->becomeFirstResponder();
        QTest::keyClicks(composer()->textView(), QStringLiteral("draft"));
        QSignalSpy sounds(SoundPlayer::sharedPlayer(), &SoundPlayer::alertSoundRequested);
        // The left toolbar button opens the photo sheet, which takes the focus from the composer.
        QTest::mouseClick(m_chat->inputToolbar()->leftBarButtonItem(), Qt::LeftButton);
        QPointer<ActionSheet> sheet = m_chat->actionSheet();
        QVERIFY(sheet && sheet->isShowing());
        QVERIFY(!composer()->isFirstResponder());
        QCOMPARE(sheet->title(), QString());
        QCOMPARE(sheet->buttonTitleAtIndex(0), QStringLiteral("相册"));
        QCOMPARE(sheet->buttonTitleAtIndex(1), QStringLiteral("拍照"));
        QCOMPARE(sheet->buttonTitleAtIndex(2), QStringLiteral("取消"));
        QTest::mouseClick(sheet->buttonAtIndex(button), Qt::LeftButton);
        if (button == 2) {
            QCOMPARE(composer()->text(), QStringLiteral("draft"));
            // QTRY is used because the focus comes back only after the sheet has closed.
            QTRY_VERIFY(composer()->isFirstResponder());
            QCOMPARE(sounds.size(), 0);
            QVERIFY(!presented());
            return;
        }
        if (button == 0) {
            QPointer<CustomImageController> picker = qobject_cast<CustomImageController *>(presented());
            QVERIFY(picker);
            // The picker's source type equals the chosen button index, 0 for the album.
            QCOMPARE(picker->sourceType(), qint64(button));
            QVERIFY(!picker->allowsEditing());
            picker->cancel();
        } else {
            QVERIFY(!presented());
            AlertView *alert = AlertView::visibleAlert();
            QVERIFY(alert);
            QCOMPARE(alert->title(), QString::fromUtf8(ImagePickerController::kCameraUnavailableTitle));
            // Dismisses the camera alert with its first button.
            QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        }
        QTRY_VERIFY(!presented());
        QCOMPARE(composer()->text(), QStringLiteral("draft"));
        // The send button stays enabled because the draft is still in the composer.
        QVERIFY(m_chat->inputToolbar()->rightBarButtonItem()->isEnabled());
        QCOMPARE(sounds.size(), 0);
        // Waits for all transfers to end, so a late token or add request would show in the counts.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QVERIFY(m_chat->theMessageArray().isEmpty());
        QCOMPARE(m_service->requestCount(kAdd), 0);
        QCOMPARE(m_service->requestCount(kToken), 0);
    }

    // A picked photo shows at once, is uploaded once and sent as its address only.
    void aPickedPhotoIsUploadedThenSent()
    {
        QVERIFY(open());
        // Clears the opening list request so that only the photo's requests are counted below.
        m_service->clearRequests();
        QImage photo(60, 40, QImage::Format_RGB32);
        photo.fill(Qt::green);
        QSignalSpy sounds(SoundPlayer::sharedPlayer(), &SoundPlayer::alertSoundRequested);
        // Calls the picker's delegate method directly, as a finished pick does.
        m_chat->customImageControllerDidFinishedPickingImage(photo);
        QCOMPARE(sounds.size(), 1);
        QCOMPARE(texts(), QStringList{"[photo]"});
        auto *media = dynamic_cast<MessagesPhotoMediaItem *>(m_chat->theMessageArray().last().media());
        QVERIFY(media);
        // Until it is uploaded, the item shows the picked image itself, masked as outgoing.
        QCOMPARE(media->image(), photo);
        QVERIFY(media->appliesMediaViewMaskAsOutgoing());
        QCOMPARE(m_chat->theMessageArray().last().senderId(), kMember);
        QTRY_COMPARE(m_service->requestCount(kAdd), 1);
        const QList<RecordedRequest> sent = m_service->requests();
        // Exactly three requests, in order: token, upload, add.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).path, kToken);
        QCOMPARE(sent.at(1).path, kUpload);
        const RecordedRequest &add = sent.at(2);
        // The uploaded key is the first part of the upload's multipart body. The add sends the
        // download base plus that key as p4, and no text as p3.
        const QString key = QString::fromUtf8(sent.at(1).parts.at(0).data);
        QCOMPARE(add.field(QStringLiteral("p4")), kDownload + key);
        QVERIFY(!add.hasField(QStringLiteral("p3")));
        QCOMPARE(add.field(QStringLiteral("p5")), QStringLiteral("payoutMember"));
    }

    // An upload that fails shows the uploader's message; the photo stays, nothing is sent.
    void aFailedUploadSendsNothing_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("token") << kToken;
        QTest::newRow("upload") << kUpload;
    }
    void aFailedUploadSendsNothing()
    {
        QFETCH(QString, failing);
        // Either the token request or the upload answers with HTTP 500, and both rows expect the
        // same uploader message.
        m_service->setReply(failing, ScriptedReply(500, R"({"error":"no"})"));
        QVERIFY(open());
        m_chat->customImageControllerDidFinishedPickingImage(QImage(20, 20, QImage::Format_RGB32));
        QTRY_COMPARE(hudText(m_chat), QStringLiteral("图片上传失败"));
        // The local photo message stays after the failed upload.
        QCOMPARE(texts(), QStringList{"[photo]"});
        QCOMPARE(m_service->requestCount(kAdd), 0);
    }

    // A photo whose upload ends after the screen has gone is not sent.
    void noSendAfterTheScreenHasGone()
    {
        m_service->setReply(kToken, ScriptedReply(200, R"({"result":"success","upLoadToken":"t"})", "application/json", 300));
        QVERIFY(open());
        m_chat->customImageControllerDidFinishedPickingImage(QImage(20, 20, QImage::Format_RGB32));
        // The chat is popped right after the pick, while its upload chain is still running.
        m_stack->popViewControllerAnimated(false);
        // The QPointer goes null once the chat is deleted.
        QTRY_VERIFY(!m_chat);
        // Waits for the upload chain to finish, so an add sent late would show in the count.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(kAdd), 0);
    }

    // A photo picked by a member who is no longer logged in when it is up is not sent.
    void aPhotoOfAnEarlierMemberIsNotSent()
    {
        m_service->setReply(kUpload, ScriptedReply(200, R"({"hash":"Fh8x"})", "application/json", 300));
        // Watches for the upload path's answer, so the test can wait for it after changing the
        // member.
        ScreenTest::AnswerWatch upload(kUpload);
        QVERIFY(open());
        m_chat->customImageControllerDidFinishedPickingImage(QImage(20, 20, QImage::Format_RGB32));
        QTRY_COMPARE(m_service->requestCount(kUpload), 1);
        Member other;
        other.memberId = QStringLiteral("20002");
        // The member changes after the upload request has gone out, before the test waits for its
        // answer.
        MemberManager::shareInstance()->setMember(other);
        QVERIFY(upload.wait());
        // Nothing goes to the add path for the earlier member's photo.
        QVERIFY(ScreenTest::nothingSentTo(*m_service, kAdd));
    }

    // A photo from the history opens from its address (a relative one against the service),
    // a photo sent in this visit from memory; any touch closes the viewer. Texts open nothing.
    void bubbleTapsOpenTheViewer()
    {
        m_service->setReply(QStringLiteral("files/p.png"), ScriptedReply(200, pngBytes(), "image/png"));
        // Row 0 is another member's photo with a relative address, and row 1 is a text.
        m_service->setJsonReply(kList, page(QJsonArray{item(false, "", "files/p.png", QString::number(openingMs() - 9000)),
                                                       item(false, "text", "", QString::number(openingMs() - 8000))}));
        QVERIFY(open());
        // Tapping the text bubble presents nothing.
        tapBubble(1);
        QVERIFY(!presented());

        tapBubble(0);
        QPointer<ConversationImageShownVC> viewer = qobject_cast<ConversationImageShownVC *>(presented());
        QVERIFY(viewer);
        // The viewer fades in.
        QCOMPARE(viewer->modalTransitionStyle(), ViewController::ModalTransitionStyle::CrossDissolve);
        QCOMPARE(viewer->theImageUrl(), QStringLiteral("files/p.png"));
        QVERIFY(m_service->waitForRequests(1));
        // The relative address is fetched from the service, and the loaded 8 x 6 PNG then shows.
        QTRY_VERIFY(m_service->requestCount(QStringLiteral("files/p.png")) >= 1);
        QTRY_COMPARE(viewer->theImageView()->image().size(), QSize(8, 6));
        // A click anywhere on the viewer closes it.
        QTest::mouseClick(viewer->view(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!presented());

        QImage photo(30, 30, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        m_chat->customImageControllerDidFinishedPickingImage(photo);
        // The photo picked in this visit becomes the third row, and its viewer shows the image
        // held in memory.
        tapBubble(2);
        viewer = qobject_cast<ConversationImageShownVC *>(presented());
        QVERIFY(viewer);
        QCOMPARE(viewer->theImage(), photo);
        QCOMPARE(viewer->theImageView()->image(), photo);
        // A click on the image itself also closes the viewer.
        QTest::mouseClick(viewer->theImageView(), Qt::LeftButton, {}, QPoint(200, 300));
        QTRY_VERIFY(!presented());
    }

    // The log tells what happened, not which objects went or a bare cursor: opening a
    // chat, loading an earlier page and leaving it write nothing of the chat's own.
    // The history cursor and the screen's lifetime are developer diagnostics: off in the log
    // unless asked for.
    void openingAndLeavingTheChatLogsNothing_data()
    {
        QTest::addColumn<bool>("diagnostics");
        QTest::newRow("default log") << false;
        QTest::newRow("diagnostics shown") << true;
    }
    void openingAndLeavingTheChatLogsNothing()
    {
        QFETCH(bool, diagnostics);
        m_service->setJsonReply(kList, page(QJsonArray{item(false, "看https://pay.example.com/o?id=1", "",
                                                            QString::number(openingMs() - 9000))}));
        // Made only for the diagnostics row, and kept alive for the rest of the test.
        std::optional<DiagnosticsShown> shown;
        if (diagnostics)
            shown.emplace();
        // Collects log lines from here on, sorted by category.
        const LogLines log;
        QVERIFY(open());
        QVERIFY(pull());
        m_stack->popViewControllerAnimated(false);
        QTRY_VERIFY(!m_chat);
        // In both rows the chat's own category stays empty, even though the message text holds a
        // link.
        QCOMPARE(log.linesOf("client.disputes"), QStringList{});
        const QStringList lines = log.linesOf("client.diagnostics");
        if (!diagnostics) {
            QCOMPARE(lines, QStringList{});
            return;
        }
        // Three diagnostics lines: the cursor of the opening page, the cursor of the pulled page,
        // and the screen's deletion line.
        QCOMPARE(lines.size(), 3);
        // The cursor of each page asked for, in milliseconds, as "%f" writes it.
        const QRegularExpression cursor(QStringLiteral("^[0-9]+\\.000000$"));
        QVERIFY2(cursor.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        QVERIFY2(cursor.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QStringLiteral("ConversationController dealloc"));
    }

    // Deleting from the menu removes the message here only.
    void deletingIsLocal()
    {
        m_service->setJsonReply(kList, page(QJsonArray{item(false, "one", "", QString::number(openingMs() - 9000)),
                                                       item(true, "two", "", QString::number(openingMs() - 8000))}));
        QVERIFY(open());
        m_service->clearRequests();
        // Called as the menu's delete would call it; the table is reloaded by hand before the
        // check.
        m_chat->didDeleteMessageAtIndex(0);
        m_chat->collectionView()->reloadData();
        QCOMPARE(texts(), QStringList{"two"});
        QVERIFY(FakeService::waitForTransfersToEnd());
        // Deleting sends no request at all.
        QCOMPARE(m_service->requestCount(), 0);
    }

    // The sample reply shows own and other texts and photos from today to older days.
    void theSampleHistoryShows()
    {
        QFile file(QStringLiteral(SAMPLE_REPLIES_DIR "/tuOrderMessageList.tuhtml.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray body = file.readAll();
        // The sample file holds {{base}} for the service address and {{now-N}} for N ms before
        // opening; both are replaced so that photo addresses and times fit this run.
        body.replace("{{base}}", m_service->baseUrl().toUtf8());
        const QRegularExpression now(QStringLiteral("\\{\\{now-(\\d+)\\}\\}"));
        QString text = QString::fromUtf8(body);
        QRegularExpressionMatch match;
        // Replaces one match at a time and searches again from the start, because each replacement
        // changes the text's length.
        while ((match = now.match(text)).hasMatch())
            text.replace(match.capturedStart(), match.capturedLength(),
                         QString::number(openingMs() - match.captured(1).toLongLong()));
        m_service->setJsonReply(kList, text.toUtf8());
        QVERIFY(open());
        // At least six messages are expected, covering both sides and both kinds.
        QVERIFY(m_chat->theMessageArray().size() >= 6);
        bool ownPhoto = false, otherPhoto = false, ownText = false, otherText = false;
        for (const MessagesMessage &message : m_chat->theMessageArray()) {
            // Sets the flag that matches the message's side and kind; all four must be set by the
            // end.
            const bool own = message.senderId() == kMember;
            (message.isMediaMessage() ? (own ? ownPhoto : otherPhoto) : (own ? ownText : otherText)) = true;
        }
        QVERIFY(ownPhoto && otherPhoto && ownText && otherText);
        // The first row is the oldest, and its label starts with a full year, as labels of items
        // two or more days old do.
        QVERIFY(cellAt(0)->cellTopLabel()->text().startsWith(QStringLiteral("2026-")));
    }
};

REGISTER_TEST(ConversationTest);
#include "ConversationTest.moc"
