/*
 * Tests the lock screen that sits over a logged-in member's session: how it is built and laid out,
 * how it is shown, and how a typed password becomes an unlock request. A local fake service stands
 * in for the server, and its scripted replies drive the view to success, failure or transport
 * error. Each slot gets a fresh environment, fake service and member from init(), and cleanup()
 * tears them down. The view and its window are held through QPointer, so a test can observe that a
 * successful unlock deletes both.
 */
#include "RouterFixture.h"

#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "shell/LockScreenView.h"
#include "shell/ScreenOpenAPI.h"

#include "network/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "session/Encrypt.h"
#include "ui/HUD.h"
#include "ui/ProgressHUD.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QTest>

using namespace RouterFixture;

namespace {

// The path serves both to script replies and to filter recorded requests; it matches what
// ScreenOpenAPI reports as its request URL.
const QString kEndpoint = QStringLiteral("tuScreenOpen.tuhtml");

// Builds a success reply whose member record carries the given id and nickname and login code
// A10086, the same as the locked member. The top-level token differs from the session token so
// that tests can check it is not adopted.
QByteArray unlockReply(const QString &memberId, const QString &nickname)
{
    return payload(QJsonObject{
                       {QStringLiteral("result"), QStringLiteral("success")},
                       {QStringLiteral("info"), QStringLiteral("解锁成功")},
                       {QStringLiteral("memberId"), 4711},
                       {QStringLiteral("token"), QStringLiteral("another-token")},
                       {QStringLiteral("member"),
                        QJsonObject{{QStringLiteral("memberId"), memberId},
                                    {QStringLiteral("loginCode"), QStringLiteral("A10086")},
                                    {QStringLiteral("theName"), nickname}}},
                   })
        .toUtf8();
}

// Joins title and detail, so assertions hold whichever of the two labels the message lands in.
QString hudText(ProgressHUD *hud)
{
    return hud->titleText() + hud->detailText();
}

} // namespace

class LockScreenViewTest : public QObject
{
    Q_OBJECT
private:
    // QPointer fields become null when the object is deleted elsewhere, which lets tests wait on
    // !m_window and lets cleanup skip objects already gone.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    QPointer<LockScreenView> m_view;
    QPointer<Window> m_window;

    // A lock screen over a logged-in member, shown.
    void showLock()
    {
        // The window is taken from the view before showing, so it can be checked for deletion
        // after an unlock.
        m_view = new LockScreenView;
        m_window = m_view->containerWindow();
        m_view->showAnimation();
    }

    void typeAndConfirm(const QString &password)
    {
        // The field is cleared first because a failed try keeps the typed text, and a retry would
        // otherwise append to it.
        QLineEdit *field = m_view->thePasswordTextField();
        field->clear();
        QTest::keyClicks(field, password);
        QTest::mouseClick(m_view->theConfirmButton(), Qt::LeftButton);
    }

    // The HUD is looked up on the lock window, not the main screen, because that is where the view
    // posts its messages.
    ProgressHUD *lockHud() { return HUD::progressHUD(m_window.data()); }

private Q_SLOTS:
    void init()
    {
        // The service must be started before its base URL is written into the settings override
        // that the request code reads.
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        Screen::mainScreen()->show();
        // The session is reset before the member is set; the login code A10086, the token and the
        // client id set here are the values the request tests expect to find encoded in the
        // fields.
        resetSession();
        Member locked = member(QStringLiteral("M1"), QStringLiteral("A10086"));
        locked.theName = QStringLiteral("locked");
        MemberManager::shareInstance()->setMember(locked);
        MemberManager::shareInstance()->setToken(QStringLiteral("session-token"));
        MemberManager::shareInstance()->setClientId(QStringLiteral("client-42"));
    }

    void cleanup()
    {
        // The window goes first while it may still exist; deleting a null pointer from an
        // already-destroyed view does nothing.
        if (m_window)
            delete m_window.data();
        delete m_view.data();
        // Flushes objects queued with deleteLater, so none survive into the session reset or
        // outlive the fake service.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetSession();
        MemberManager::shareInstance()->setToken(QString());
        m_service.reset();
        m_env.reset();
    }

    void build()
    {
        // A view that is constructed but not shown already has an alert-level window, but it is
        // hidden and the session flag stays off.
        m_view = new LockScreenView;
        m_window = m_view->containerWindow();
        QVERIFY(m_window);
        QCOMPARE(m_window->windowLevel(), Window::LevelAlert);
        QVERIFY(m_window->isHidden());
        QVERIFY(!MemberManager::shareInstance()->openLockScreen());

        QCOMPARE(m_view->findChild<QLabel *>(QStringLiteral("theTipLabel")), m_view->theTipLabel());
        QCOMPARE(m_view->theTipLabel()->text(), QStringLiteral("欢迎回来!"));
        QCOMPARE(m_view->theTipLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(m_view->findChild<QLineEdit *>(QStringLiteral("thePasswordTextField")), m_view->thePasswordTextField());
        QCOMPARE(m_view->thePasswordTextField()->placeholderText(), QStringLiteral("请输入登录密码"));
        QCOMPARE(m_view->thePasswordTextField()->echoMode(), QLineEdit::Password);
        QCOMPARE(m_view->findChild<QPushButton *>(QStringLiteral("theConfirmButton"))->text(), QStringLiteral("确定"));
        QVERIFY(m_view->findChild<QLabel *>(QStringLiteral("theHeaderImageView")));

        // Top to bottom: head 53, greeting 19 below, row 33 below, button 22 below, picture at the bottom.
        const int width = Screen::mainScreen()->width();
        // Worked example: on a 375-wide screen, the 67-square head sits at x = 154, y = 53. The
        // tip starts at 139; the row at 189 implies a 17-high tip; the button follows at 252.
        const QRect head = m_view->theHeaderImageView()->geometry();
        QCOMPARE(head, QRect((width - 67) / 2, 53, 67, 67));
        QCOMPARE(m_view->theTipLabel()->geometry().top(), 53 + 67 + 19);
        const QWidget *row = m_view->findChild<QWidget *>(QStringLiteral("passwordRow"));
        QCOMPARE(row->geometry(), QRect(22, 139 + 17 + 33, width - 44, 41));
        QCOMPARE(m_view->theConfirmButton()->geometry(), QRect((width - 103) / 2, 189 + 41 + 22, 103, 41));
        const QWidget *bottom = m_view->findChild<QWidget *>(QStringLiteral("bottomImageView"));
        QCOMPARE(bottom->geometry().bottom() + 1, Screen::mainScreen()->height());
        QCOMPARE(bottom->height(), 156);

        // A lock screen that was never shown takes its window with it.
        delete m_view.data();
        QVERIFY(!m_window);
    }

    void passwordDividerIsFourTenthsWide()
    {
        showLock();
        QWidget *line = m_view->findChild<QWidget *>(QStringLiteral("passwordLine"));
        QVERIFY(line);
        const QWidget *icon = m_view->findChild<QWidget *>(QStringLiteral("passwordIcon"));
        // The divider starts 10 points after the icon's right edge, and it is inset 5 points top
        // and bottom inside the 41-high row.
        QCOMPARE(line->geometry().left(), icon->geometry().right() + 1 + 10);
        QCOMPARE(line->geometry().top(), 5);
        QCOMPARE(line->height(), 41 - 10);
        // Drawn over white, the one-point column is only 0.4 covered by the accent colour.
        QImage image(line->size(), QImage::Format_ARGB32);
        // Rendering over white makes the blend measurable. A 0.4 coverage of a colour with green
        // channel 77 gives green 255 - 0.4 * 178 = 183.8, checked within 8. Red stays 255 because
        // the accent's red channel is full.
        image.fill(Qt::white);
        line->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor drawn = image.pixelColor(0, line->height() / 2);
        QVERIFY2(qAbs(drawn.green() - int(255 - 0.4 * (255 - 77))) <= 8, qPrintable(drawn.name()));
        QCOMPARE(drawn.red(), 255);
        // The field keeps at least 10 points from the line.
        QVERIFY(m_view->thePasswordTextField()->geometry().left() >= line->geometry().left() + 0.4 + 10);
    }

    void showCoversEverything()
    {
        showLock();
        // Showing raises the session's lock flag, makes the window key and last in the window
        // list, and stretches the view over the whole screen.
        QVERIFY(MemberManager::shareInstance()->openLockScreen());
        QVERIFY(m_window->isVisible());
        QCOMPARE(Screen::mainScreen()->keyWindow(), m_window.data());
        QCOMPARE(Screen::mainScreen()->windows().constLast(), m_window.data());
        QCOMPARE(m_view->parentWidget(), m_window.data());
        QCOMPARE(m_view->geometry(), Screen::mainScreen()->bounds());
    }

    void emptyPasswordSendsNothing()
    {
        showLock();
        // With the field empty, the placeholder text appears as the HUD message. The wait for
        // transfers to end makes the zero request count meaningful rather than early.
        QTest::mouseClick(m_view->theConfirmButton(), Qt::LeftButton);
        QVERIFY(lockHud()->isVisible());
        QCOMPARE(hudText(lockHud()), QStringLiteral("请输入登录密码"));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(), 0);
        QVERIFY(MemberManager::shareInstance()->openLockScreen());
    }

    // The request carries the ciphertext of the member's login code and the typed
    // password, the push client id and the vendor identifier.
    void unlockRequest()
    {
        // The reply is scripted before showing so that the first request already receives it.
        m_service->setJsonReply(kEndpoint, unlockReply(QStringLiteral("M1"), QStringLiteral("fresh")));
        showLock();
        // The password includes a space, a plus sign, an ampersand and an equals sign, all of
        // which form encoding would alter, so the checks can show that it never travels as typed.
        typeAndConfirm(QStringLiteral("pa ss+&="));
        QCOMPARE(hudText(lockHud()), QStringLiteral("加载中..."));
        QVERIFY(m_service->waitForRequests(1));

        const RecordedRequest request = m_service->requestsTo(kEndpoint).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160304"));
        QCOMPARE(request.field(QStringLiteral("p2")), QStringLiteral("client-42"));
        QCOMPARE(request.field(QStringLiteral("p3")), Device::identifierForVendor());
        QCOMPARE(request.field(QStringLiteral("token")), QStringLiteral("session-token"));
        // p1 decodes to "loginCode,timestamp,md5(loginCode,md5(password),timestamp)", which is
        // three comma-separated parts.
        const QStringList parts =
            QString::fromUtf8(QByteArray::fromBase64(request.field(QStringLiteral("p1")).toUtf8())).split(QLatin1Char(','));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("A10086"));
        // Equality with a fresh clock read holds only if the clock value does not move between
        // sending and checking.
        QCOMPARE(parts.at(1), QString::number(Clock::currentMSecsSinceEpoch()));
        QCOMPARE(parts.at(2), Encrypt::md5Encrypt(QStringLiteral("A10086,") + Encrypt::md5Encrypt(QStringLiteral("pa ss+&=")) +
                                                  QLatin1Char(',') + parts.at(1)));
        // The percent-encoded password must not appear anywhere in the body; only its hash inside
        // p1 travels.
        QVERIFY(!request.body.contains("pa%20ss"));
        // The test waits for the reply to close the lock, so that no request is still in flight at
        // cleanup.
        QTRY_VERIFY(!m_window);
    }

    // Success: the member of the reply, the token of before, the lock gone.
    void unlockSuccess()
    {
        m_service->setJsonReply(kEndpoint, unlockReply(QStringLiteral("M1"), QStringLiteral("fresh")));
        showLock();
        typeAndConfirm(QStringLiteral("secret"));
        // Both the view and its window are deleted on success. The member is replaced by the
        // reply's record, but the reply's token is ignored.
        QTRY_VERIFY(!m_window);
        QVERIFY(!m_view);
        QVERIFY(!MemberManager::shareInstance()->openLockScreen());
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("fresh"));
        QCOMPARE(MemberManager::shareInstance()->token(), QStringLiteral("session-token"));
    }

    // A wrong password keeps the lock, shows the message and the typed text; the next
    // try with the right one opens it.
    void retryAfterFailure()
    {
        // Queued replies are served in order: first a failure, then a success.
        m_service->enqueueReply(kEndpoint, ScriptedReply{200, R"({"result":"fail","info":"密码错误"})"});
        m_service->enqueueReply(kEndpoint, ScriptedReply{200, unlockReply(QStringLiteral("M1"), QStringLiteral("fresh"))});
        showLock();
        typeAndConfirm(QStringLiteral("wrong"));
        QTRY_COMPARE(hudText(lockHud()), QStringLiteral("密码错误"));
        QVERIFY(m_window && m_window->isVisible());
        QVERIFY(MemberManager::shareInstance()->openLockScreen());
        QCOMPARE(m_view->thePasswordTextField()->text(), QStringLiteral("wrong"));
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("locked"));

        // The HUD is hidden before retrying, so the next message check starts clean.
        HUD::hideHud(m_window.data());
        typeAndConfirm(QStringLiteral("secret"));
        QTRY_VERIFY(!m_window);
        QCOMPARE(m_service->requestCount(kEndpoint), 2);
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("fresh"));
        QVERIFY(!MemberManager::shareInstance()->openLockScreen());
    }

    void transportFailure()
    {
        showLock();
        // The base URL is overridden after showing, because the request reads it at send time.
        // Port 1 on loopback is not listening, which makes the request fail.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), QStringLiteral("http://127.0.0.1:1/"));
        typeAndConfirm(QStringLiteral("secret"));
        QTRY_COMPARE(hudText(lockHud()), QStringLiteral("网络错误"));
        QVERIFY(MemberManager::shareInstance()->openLockScreen());
    }

    // A "success" whose record is not the locked member's (none, another member's, one
    // without an id) changes nothing: the lock stays with "数据错误", as after a failure,
    // and the next try with the member's own record opens it.
    void unlockReplyNotOfTheLockedMember_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // Each row is a "success" that must be rejected. A leading space in the id is not trimmed
        // away, so the match must be exact.
        QTest::newRow("no member") << QByteArray(R"({"result":"success","info":""})");
        QTest::newRow("member as text") << QByteArray(R"({"result":"success","member":"M1"})");
        QTest::newRow("another member") << unlockReply(QStringLiteral("99999"), QStringLiteral("别人"));
        QTest::newRow("member without id") << unlockReply(QString(), QStringLiteral("别人"));
        QTest::newRow("member id padded") << unlockReply(QStringLiteral(" M1"), QStringLiteral("别人"));
    }
    void unlockReplyNotOfTheLockedMember()
    {
        QFETCH(QByteArray, reply);
        m_service->enqueueReply(kEndpoint, ScriptedReply{200, reply});
        m_service->enqueueReply(kEndpoint, ScriptedReply{200, unlockReply(QStringLiteral("M1"), QStringLiteral("fresh"))});
        const auto locked = MemberManager::shareInstance()->member();
        showLock();
        typeAndConfirm(QStringLiteral("secret"));
        QTRY_COMPARE(hudText(lockHud()), QStringLiteral("数据错误"));
        QVERIFY(m_window && m_window->isVisible());
        QVERIFY(MemberManager::shareInstance()->openLockScreen());
        // The member object is the same one captured before the try, not just one with equal
        // fields.
        QCOMPARE(MemberManager::shareInstance()->member(), locked);
        QCOMPARE(m_view->thePasswordTextField()->text(), QStringLiteral("secret"));

        HUD::hideHud(m_window.data());
        typeAndConfirm(QStringLiteral("secret"));
        QTRY_VERIFY(!m_window);
        QCOMPARE(MemberManager::shareInstance()->member()->theName, QStringLiteral("fresh"));
    }

    void missingClientIdLeavesP2Out()
    {
        // A null client id drops p2 from the request, while p3 is still sent.
        MemberManager::shareInstance()->setClientId(QString());
        m_service->setJsonReply(kEndpoint, unlockReply(QStringLiteral("M1"), QStringLiteral("fresh")));
        showLock();
        typeAndConfirm(QStringLiteral("secret"));
        QVERIFY(m_service->waitForRequests(1));
        QVERIFY(!m_service->requests().at(0).hasField(QStringLiteral("p2")));
        QVERIFY(m_service->requests().at(0).hasField(QStringLiteral("p3")));
        QTRY_VERIFY(!m_window);
    }

    void requestParameters()
    {
        // A non-null empty second argument is kept as p2 with an empty value, whereas null strings
        // drop their keys and leave only interfaceVersion.
        const ScreenOpenAPI all(QStringLiteral("c"), QStringLiteral(""), QStringLiteral("i"));
        QCOMPARE(all.requestUrl(), QStringLiteral("tuScreenOpen.tuhtml"));
        QCOMPARE(all.requestParameters().keys(),
                 (QStringList{QStringLiteral("interfaceVersion"), QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}));
        QCOMPARE(all.requestParameters().string(QStringLiteral("p2")), QStringLiteral(""));
        const ScreenOpenAPI none{QString(), QString(), QString()};
        QCOMPARE(none.requestParameters().keys(), QStringList{QStringLiteral("interfaceVersion")});
    }

    // The clear button shows only while the password is being edited, also with text in
    // the field after a failed try.
    void clearButtonWhileEditing()
    {
        showLock();
        QLineEdit *field = m_view->thePasswordTextField();
        field->setText(QStringLiteral("wrong"));
        // Text alone does not enable the clear button; focus does.
        QVERIFY(!field->isClearButtonEnabled());
        // The window must be active for setFocus to take effect, and the wait lets focus arrive.
        m_window->activateWindow();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(field->isClearButtonEnabled());
        // A click at (5, 5) lands on the view outside the field, which ends editing but keeps the
        // text.
        QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!field->hasFocus());
        QVERIFY(!field->isClearButtonEnabled());
        QCOMPARE(field->text(), QStringLiteral("wrong"));
    }

    void touchOutsideEndsEditing()
    {
        showLock();
        m_window->activateWindow();
        m_view->thePasswordTextField()->setFocus();
        QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!m_view->thePasswordTextField()->hasFocus());
    }
};

// The .moc include is needed because Q_OBJECT is declared in this .cpp file.
REGISTER_TEST(LockScreenViewTest);
#include "LockScreenViewTest.moc"
