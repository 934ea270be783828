/*
 * Shared test world for the dispute tests. Fixture points the app's base, upload and download
 * settings at a FakeService, logs in a member and shows a window whose navigation stack has a
 * plain root screen. Tests call start in init and stop in cleanup, and stop clears the member
 * state and report type list again. The free helpers filter recorded fields, feed input as a
 * member would, build photos and compact JSON, and read the HUD text a screen or view shows.
 */
#pragma once

#include "FakeService.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "orders/RefreshPayHarvestListDelegate.h"
#include "platform/Keyboard.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/CMTextView.h"
#include "ui/BottomPassManager.h"
#include "ui/HUD.h"
#include "ui/PassToolBar.h"
#include "ui/ProgressHUD.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>

namespace DisputesTest {

using Fields = QList<QPair<QString, QString>>;

// Member id of the logged-in session; history requests send it as p1.
inline const QString kMember = QStringLiteral("10086");
inline const QString kToken = QStringLiteral("tQiNiuTokenGet.thtml");
inline const QString kUpload = QStringLiteral("upload");
// Prefix for uploaded-file addresses; the tests rebuild the expected addresses from it.
inline const QString kDownload = QStringLiteral("https://cdn.example.com/files/");
inline const QString kReportAdd = QStringLiteral("tuOrderReportAdd.tuhtml");
inline const QString kReportDetail = QStringLiteral("tuOrderReportDetai.tuhtml");
inline const QString kComplainAdd = QStringLiteral("tuOrderComplainAdd.tuhtml");
inline const QString kEvaluationList = QStringLiteral("tuOrderEvaluationList.tuhtml");
inline const QString kEvaluationAdd = QStringLiteral("tuOrderEvaluationAdd.tuhtml");

// The fields a request sent of its own, in order (the built-in ones left out).
inline QList<QPair<QString, QString>> ownFields(const RecordedRequest &request)
{
    // Session fields present on requests; dropping them leaves only the fields a request class
    // adds, in the order sent.
    static const QStringList builtin{QStringLiteral("skey"), QStringLiteral("phoneType"), QStringLiteral("token"),
                                     QStringLiteral("memberId")};
    QList<QPair<QString, QString>> fields;
    for (const auto &field : request.fields) {
        if (!builtin.contains(field.first))
            fields << field;
    }
    return fields;
}

inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Each QChar is sent as its own press and release with key code 0 and the character as
        // text, delivered synchronously to the widget whether or not it has focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

inline QList<QImage> photos(int count)
{
    QList<QImage> list;
    for (int i = 0; i < count; ++i) {
        // Width 30+i and hue i*70 make each photo differ, e.g. three photos 30, 31 and 32 pixels
        // wide at hues 0, 70 and 140.
        QImage image(30 + i, 20, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 70, 200, 200));
        list << image;
    }
    return list;
}

inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The message the screen's own HUD shows now; null when none shows.
// Types into a form's text view as a member would: focus, text, focus gone.
inline void enterText(CMTextView *view, const QString &text)
{
    // Focus first and resign last, so the view goes through a whole edit as when a member types.
    view->contentTextView()->becomeFirstResponder();
    view->contentTextView()->setText(text);
    view->contentTextView()->resignFirstResponder();
}

inline QString hudText(ViewController *screen)
{
    // A null screen gives a null QString, as does a HUD that is not shown, so callers can compare
    // with QString().
    ProgressHUD *hud = screen ? HUD::progressHUD(screen) : nullptr;
    return hud && hud->isShown() ? hud->detailText() : QString();
}

// The toast shown for a view (over the key window); null when none shows.
inline QString viewToast(QWidget *view)
{
    ProgressHUD *hud = HUD::progressHUD(view);
    if (!hud || !hud->isShown())
        return {};
    // Prefers the title and falls back to the detail text when the title is empty.
    return hud->titleText().isEmpty() ? hud->detailText() : hud->titleText();
}

// Records the reload messages a report or appeal sends its opener.
class RecordingOpener final : public QObject, public RefreshPayHarvestListDelegate
{
public:
    // Reload names in call order, compared as a list so a repeated call shows up.
    QStringList calls;
    void RefreshPayDetailList() override { calls << QStringLiteral("RefreshPayDetailList"); }
    void RefreshHarvestDetailList() override { calls << QStringLiteral("RefreshHarvestDetailList"); }
};

// An opener that implements neither reload.
class SilentOpener final : public QObject, public RefreshPayHarvestListDelegate
{
};

// The test world: environment, fake service with working uploads, a logged-in member and
// a shown navigation stack whose root stands for the opener.
class Fixture
{
public:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;
    QPointer<Window> window;
    QPointer<NavigationController> stack;

    bool start()
    {
        env = std::make_unique<TestEnvironment>();
        service = std::make_unique<FakeService>();
        // If the service fails to start, start returns false, which init's QVERIFY reports.
        if (!service->start())
            return false;
        // These overrides send every request to the fake service and route uploads to its kUpload
        // endpoint.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service->baseUrl());
        Settings::setOverride(QLatin1String(AppConfig::kUploadUrl), service->baseUrl() + kUpload);
        Settings::setOverride(QLatin1String(AppConfig::kDownloadUrl), kDownload);
        Member member;
        member.memberId = kMember;
        MemberManager::shareInstance()->setMember(member);
        // An empty report type list replaces anything a previous test stored.
        MemberManager::shareInstance()->setOrderReportTypeList({});
        // Standing replies for the upload token and the upload itself, so any test that uploads
        // photos succeeds without its own setup.
        service->setJsonReply(kToken, R"({"result":"success","upLoadToken":"up-token:1","expires":"3600"})");
        service->setJsonReply(kUpload, R"({"hash":"Fh8x","key":"k"})");
        auto *root = new ViewController;
        stack = new NavigationController(root);
        stack->navigationBar()->setTranslucent(false); // as the tab frame has it
        window = new Window;
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        return true;
    }

    void stop()
    {
        // Keyboard focus is dropped before the window is deleted.
        Keyboard::resignFirstResponder();
        delete window.data();
        // A short wait lets events from the deleted window run before the session is cleared.
        QTest::qWait(20);
        MemberManager::shareInstance()->setMember(nullptr);
        MemberManager::shareInstance()->setOrderReportTypeList({});
        // The service is destroyed before the environment, the reverse of their creation in start.
        service.reset();
        env.reset();
    }

    bool waitForRequest(const QString &endpoint, int count = 1)
    {
        // Polls for up to 5 seconds until at least count requests are recorded, so a test can wait
        // for the second or third call to one endpoint.
        return QTest::qWaitFor([&] { return service->requestCount(endpoint) >= count; }, 5000);
    }

    // Types the password into the sheet and confirms or cancels it.
    static bool answerSheet(BottomPassManager *manager, const QString &password, bool confirm)
    {
        // Returns false without typing when the sheet is null or not showing, so the caller's
        // QVERIFY fails at the submit step.
        if (!manager || !manager->isShowing())
            return false;
        typeText(manager->theToolBar()->theInputTextField(), password);
        QTest::mouseClick(confirm ? manager->theToolBar()->theConfirmButton()
                                  : manager->theToolBar()->theCancelButton(),
                          Qt::LeftButton);
        return true;
    }
};

} // namespace DisputesTest
