/*
 * Tests HUD's static helpers, which show progress, toasts, success and error messages on a view, a
 * view controller or a window, and the ProgressHUD each host gets. Stage builds a window with a
 * root controller whose view holds a form with a button and a line edit. Its methods pass each HUD
 * call to the host named by HostKind, and coveredBy() gives the widget a HUD is expected to sit
 * on. Data-driven tests run once per host through addHostRows(). The checks cover reuse of one HUD
 * per host, pending-hide timers, the text and mode an earlier message leaves, input blocking, and
 * alerts above a HUD that still take taps.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Screen.h"
#include "platform/Timer.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"
#include "ui/ProgressHUD.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// Chooses which HUD overload a Stage method calls: the form view, the controller, or the window.
enum class HostKind { View, Controller, Window };

// One window with a screen whose view holds a form view with a button and a field.
struct Stage
{
    Window *window = nullptr;
    ViewController *controller = nullptr;
    QWidget *form = nullptr;
    QPushButton *button = nullptr;
    QLineEdit *field = nullptr;

    Stage()
    {
        window = new Window;
        controller = new ViewController;
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        form = new QWidget(controller->view());
        form->setGeometry(0, 100, 375, 200);
        button = new QPushButton(QStringLiteral("提交"), form);
        button->setGeometry(10, 10, 100, 40);
        field = new QLineEdit(form);
        field->setGeometry(10, 60, 200, 30);
        form->show();
        Screen::mainScreen()->show();
    }
    // Deletes just the window; the other pointers refer to objects created under it.
    ~Stage() { delete window; }
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    ProgressHUD *hud(HostKind kind) const
    {
        switch (kind) {
        case HostKind::View:
            return HUD::progressHUD(form);
        case HostKind::Controller:
            return HUD::progressHUD(controller);
        case HostKind::Window:
            return HUD::progressHUD(window);
        }
        // Reached only for a value outside the enum.
        return nullptr;
    }
    void showProgress(HostKind kind) const
    {
        switch (kind) {
        case HostKind::View: return HUD::showProgress(form);
        case HostKind::Controller: return HUD::showProgress(controller);
        case HostKind::Window: return HUD::showProgress(window);
        }
    }
    void showToast(HostKind kind, const QString &text, int duration = 3) const
    {
        switch (kind) {
        case HostKind::View: return HUD::showToastMessage(form, text, duration);
        case HostKind::Controller: return HUD::showToastMessage(controller, text, duration);
        case HostKind::Window: return HUD::showToastMessage(window, text, duration);
        }
    }
    void showSuccess(HostKind kind, const QString &text = {}, int duration = 3) const
    {
        switch (kind) {
        case HostKind::View: return HUD::showSuccessMessage(form, text, duration);
        case HostKind::Controller: return HUD::showSuccessMessage(controller, text, duration);
        case HostKind::Window: return HUD::showSuccessMessage(window, text, duration);
        }
    }
    void showError(HostKind kind, const QString &text = {}, int duration = 3) const
    {
        switch (kind) {
        case HostKind::View: return HUD::showErrorMessage(form, text, duration);
        case HostKind::Controller: return HUD::showErrorMessage(controller, text, duration);
        case HostKind::Window: return HUD::showErrorMessage(window, text, duration);
        }
    }
    void hide(HostKind kind) const
    {
        switch (kind) {
        case HostKind::View: return HUD::hideHud(form);
        case HostKind::Controller: return HUD::hideHud(controller);
        case HostKind::Window: return HUD::hideHud(window);
        }
    }
    // View and Window both map to the window, because a view's HUD goes over the key window;
    // Controller maps to its view.
    QWidget *coveredBy(HostKind kind) const
    {
        return kind == HostKind::Controller ? controller->view() : static_cast<QWidget *>(window);
    }
};

void addHostRows()
{
    QTest::addColumn<HostKind>("kind");
    QTest::newRow("view") << HostKind::View;
    QTest::newRow("controller") << HostKind::Controller;
    QTest::newRow("window") << HostKind::Window;
}

} // namespace

// Lets HostKind be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(HostKind)

class HudTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressStaysUntilHidden_data() { addHostRows(); }
    // Progress shows at once with the loading detail text and an indeterminate spinner, and has no
    // pending hide. It covers the host's widget exactly. After it is hidden, the HUD is deleted,
    // and the host's next HUD is a fresh, blank one.
    void progressStaysUntilHidden()
    {
        QFETCH(HostKind, kind);
        TestEnvironment env;
        Stage stage;
        stage.showProgress(kind);
        QPointer<ProgressHUD> hud = stage.hud(kind);
        QVERIFY(hud->isShown());
        QVERIFY(hud->isVisible());
        QCOMPARE(hud->detailText(), QStringLiteral("加载中..."));
        QCOMPARE(hud->mode(), ProgressHUD::Mode::Indeterminate);
        QVERIFY(!hud->pendingHide());
        QCOMPARE(hud->parentWidget(), stage.coveredBy(kind));
        QCOMPARE(hud->geometry(), stage.coveredBy(kind)->rect());

        stage.hide(kind);
        // At this point the HUD is either already deleted or at least hidden.
        QVERIFY(!hud || !hud->isVisible());
        QTRY_VERIFY(hud.isNull()); // removed and deleted once hidden
        // The host forgot it: the next HUD is a fresh one.
        ProgressHUD *fresh = stage.hud(kind);
        QVERIFY(fresh);
        QCOMPARE(fresh->mode(), ProgressHUD::Mode::Indeterminate);
        QVERIFY(fresh->detailText().isEmpty());
        QVERIFY(fresh->titleText().isEmpty());
    }

    void aToastThenProgressStaysUntilHidden_data() { addHostRows(); }
    // A toast arms a 3000 ms hide (3 seconds). Progress shown afterwards reuses the same HUD and
    // cancels that hide, so it is still shown 50 ms later.
    void aToastThenProgressStaysUntilHidden()
    {
        QFETCH(HostKind, kind);
        TestEnvironment env;
        Stage stage;
        stage.showToast(kind, QStringLiteral("请输入密码"));
        QPointer<ProgressHUD> hud = stage.hud(kind);
        QVERIFY(hud->pendingHide());
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        QCOMPARE(hud->mode(), ProgressHUD::Mode::Text);

        stage.showProgress(kind); // a second later
        QCOMPARE(stage.hud(kind), hud.data()); // one HUD per host, reused
        QVERIFY(!hud->pendingHide());          // the toast's hide was cancelled
        QTest::qWait(50);
        QVERIFY(hud && hud->isShown());

        stage.hide(kind);
        QTRY_VERIFY(hud.isNull());
    }

    void aNewMessageCancelsThePendingHide_data() { addHostRows(); }
    // A 1-second toast, then a 2-second error: the second message replaces the timer with a new
    // 2000 ms one, and the first timer is deleted or no longer valid.
    void aNewMessageCancelsThePendingHide()
    {
        QFETCH(HostKind, kind);
        TestEnvironment env;
        Stage stage;
        stage.showToast(kind, QStringLiteral("first"), 1);
        QPointer<ProgressHUD> hud = stage.hud(kind);
        QPointer<Timer> firstHide = hud->pendingHide();
        QVERIFY(firstHide);

        stage.showError(kind, QStringLiteral("second"), 2);
        QVERIFY(hud->pendingHide());
        QVERIFY(hud->pendingHide() != firstHide.data());
        QCOMPARE(hud->pendingHide()->interval(), 2000);
        QVERIFY(!firstHide || !firstHide->isValid());

        // fire() runs the hide now instead of waiting 2 seconds; the HUD then hides and is
        // deleted.
        hud->pendingHide()->fire();
        QVERIFY(!hud || !hud->isShown());
        QTRY_VERIFY(hud.isNull());
    }

    void whatAnEarlierMessageSetStays()
    {
        TestEnvironment env;
        Stage stage;
        // A toast over progress on a view keeps "加载中..." under the toast text.
        HUD::showProgress(stage.form);
        HUD::showToastMessage(stage.form, QStringLiteral("toast"));
        ProgressHUD *hud = HUD::progressHUD(stage.form);
        QCOMPARE(hud->titleText(), QStringLiteral("toast"));
        QCOMPARE(hud->detailText(), QStringLiteral("加载中..."));

        // Progress over an error message keeps the image and shows no spinner.
        HUD::showErrorMessage(stage.controller, QStringLiteral("失败"));
        ProgressHUD *screenHud = HUD::progressHUD(stage.controller);
        HUD::showProgress(stage.controller);
        QCOMPARE(screenHud->mode(), ProgressHUD::Mode::CustomView);
        QVERIFY(screenHud->customView());
        QCOMPARE(screenHud->detailText(), QStringLiteral("加载中..."));
        QVERIFY(!screenHud->pendingHide());
    }

    void toastTextLine_data()
    {
        addHostRows();
    }
    // On a controller the toast text goes into the detail; on a view or window it goes into the
    // title, and the panel stays within the covered widget's width. Both fonts are 14 px, and the
    // panel opacity is 0.8.
    void toastTextLine()
    {
        QFETCH(HostKind, kind);
        TestEnvironment env;
        Stage stage;
        const QString text = QStringLiteral("a toast long enough to need more than one line on a phone screen, "
                                            "which wraps only on screens and stays on one line elsewhere");
        stage.showToast(kind, text);
        ProgressHUD *hud = stage.hud(kind);
        if (kind == HostKind::Controller) {
            QCOMPARE(hud->detailText(), text);
            QVERIFY(hud->titleText().isEmpty());
            QCOMPARE(hud->detailFont().pixelSize(), 14);
        } else {
            QCOMPARE(hud->titleText(), text);
            QVERIFY(hud->detailText().isEmpty());
            QVERIFY(hud->panelRect().width() <= stage.coveredBy(kind)->width());
        }
        QCOMPARE(hud->titleFont().pixelSize(), 14);
        QCOMPARE(hud->panelOpacity(), 0.8);
    }

    void successAndErrorWithoutTextShowOnlyTheImage_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("success") << true;
        QTest::newRow("error") << false;
    }
    // With no text, success and error both show only a QLabel with a pixmap in CustomView mode,
    // with a 3000 ms hide.
    void successAndErrorWithoutTextShowOnlyTheImage()
    {
        QFETCH(bool, success);
        TestEnvironment env;
        Stage stage;
        if (success)
            HUD::showSuccessMessage(stage.controller);
        else
            HUD::showErrorMessage(stage.controller);
        ProgressHUD *hud = HUD::progressHUD(stage.controller);
        QCOMPARE(hud->mode(), ProgressHUD::Mode::CustomView);
        QVERIFY(hud->detailText().isEmpty());
        auto *image = qobject_cast<QLabel *>(hud->customView());
        QVERIFY(image);
        QVERIFY(!image->pixmap().isNull());
        QCOMPARE(hud->pendingHide()->interval(), 3000);
    }

    void eachHostHasItsOwnHud()
    {
        TestEnvironment env;
        Stage stage;
        auto *otherView = new QWidget(stage.controller->view());
        HUD::showToastMessage(stage.form, QStringLiteral("a"));
        HUD::showToastMessage(otherView, QStringLiteral("b"));
        HUD::showToastMessage(stage.controller, QStringLiteral("c"));
        ProgressHUD *formHud = HUD::progressHUD(stage.form);
        ProgressHUD *otherHud = HUD::progressHUD(otherView);
        ProgressHUD *screenHud = HUD::progressHUD(stage.controller);
        // The two views share the window as parent yet get different HUDs, so a HUD belongs to the
        // host it was asked for on, not to its parent widget.
        QVERIFY(formHud != otherHud);
        QVERIFY(formHud != screenHud);
        // Views put theirs over the key window, whatever their own size.
        QCOMPARE(formHud->parentWidget(), static_cast<QWidget *>(stage.window));
        QCOMPARE(otherHud->parentWidget(), static_cast<QWidget *>(stage.window));
        QCOMPARE(screenHud->parentWidget(), stage.controller->view());
    }

    void hideWithoutAHudChangesNothingVisible_data() { addHostRows(); }
    // Hiding with no HUD shown may leave one briefly, but it must be invisible, and none may
    // remain once deferred deletions have run.
    void hideWithoutAHudChangesNothingVisible()
    {
        QFETCH(HostKind, kind);
        TestEnvironment env;
        Stage stage;
        stage.hide(kind);
        const auto huds = stage.coveredBy(kind)->findChildren<ProgressHUD *>();
        for (ProgressHUD *hud : huds)
            QVERIFY(!hud->isVisible());
        // Runs the pending deleteLater() deletions now rather than waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(stage.coveredBy(kind)->findChildren<ProgressHUD *>().isEmpty());
    }

    void inputIsBlockedUnderTheHud_data() { addHostRows(); }
    // While progress shows, clicks, typing and the Space key on the button all fail to get
    // through; after hide, clicks and typing reach their widgets again.
    void inputIsBlockedUnderTheHud()
    {
        QFETCH(HostKind, kind);
        TestEnvironment env;
        Stage stage;
        QSignalSpy clicks(stage.button, &QPushButton::clicked);
        stage.field->setFocus();

        stage.showProgress(kind);
        QTest::mouseClick(stage.button, Qt::LeftButton);
        QTest::keyClicks(stage.field, QStringLiteral("abc"));
        QTest::keyClick(stage.button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(stage.field->text().isEmpty());

        stage.hide(kind);
        QTest::mouseClick(stage.button, Qt::LeftButton);
        QTest::keyClicks(stage.field, QStringLiteral("abc"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(stage.field->text(), QStringLiteral("abc"));
    }

    // A check's toast must not eat what the member types next; its taps stay blocked.
    void typingGoesOnUnderAMessageButNotUnderProgress_data() { addHostRows(); }
    // A toast blocks taps but lets typing reach the focused field; progress shown over it blocks
    // typing again.
    void typingGoesOnUnderAMessageButNotUnderProgress()
    {
        QFETCH(HostKind, kind);
        TestEnvironment env;
        Stage stage;
        QSignalSpy clicks(stage.button, &QPushButton::clicked);
        stage.field->setFocus();

        stage.showToast(kind, QStringLiteral("请输入密码"), 1);
        QTest::mouseClick(stage.button, Qt::LeftButton);
        QTest::keyClicks(stage.field, QStringLiteral("ab"));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(stage.field->text(), QStringLiteral("ab"));

        // A progress shown over the message takes the keys again.
        stage.showProgress(kind);
        QTest::keyClicks(stage.field, QStringLiteral("cd"));
        QCOMPARE(stage.field->text(), QStringLiteral("ab"));
    }

    void aViewsHudGoesWithTheView()
    {
        TestEnvironment env;
        Stage stage;
        QSignalSpy clicks(stage.button, &QPushButton::clicked);
        auto *gone = new QWidget(stage.controller->view());
        HUD::showProgress(gone);
        QPointer<ProgressHUD> hud = HUD::progressHUD(gone);
        QVERIFY(hud->isShown());
        // Deleting the host view hides its HUD in the window and unblocks the button; the HUD is
        // deleted later.
        delete gone;
        QVERIFY(!hud || !hud->isVisible());
        QTest::mouseClick(stage.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QTRY_VERIFY(hud.isNull());
    }

    void anAlertTakesItsTapAboveAHud_data()
    {
        QTest::addColumn<HostKind>("kind");
        QTest::addColumn<bool>("hudFirst");
        // Each order is combined with the three hosts, giving six rows.
        for (const bool hudFirst : {true, false}) {
            const char *order = hudFirst ? "alert raised under a HUD" : "HUD shown over an alert";
            QTest::addRow("%s, view", order) << HostKind::View << hudFirst;
            QTest::addRow("%s, controller", order) << HostKind::Controller << hudFirst;
            QTest::addRow("%s, window", order) << HostKind::Window << hudFirst;
        }
    }
    // A blocking HUD never keeps an alert from being answered; what lies under the HUD
    // stays blocked. Taps arrive at the screen's window, as a finger's would.
    void anAlertTakesItsTapAboveAHud()
    {
        QFETCH(HostKind, kind);
        QFETCH(bool, hudFirst);
        TestEnvironment env;
        Stage stage;
        // Window-level mouse events below need a mapped window to reach any widget.
        QVERIFY(QTest::qWaitForWindowExposed(Screen::mainScreen()));
        QSignalSpy clicks(stage.button, &QPushButton::clicked);
        // No cancel title and one other title, so the only button has index 1.
        auto *alert = new CustomAlertView(QString(), QStringLiteral("您的账号已在别处登录！"), nullptr, QString(),
                                          {QStringLiteral("知道了")});
        QPointer<CustomAlertView> shown(alert);
        QList<qint64> answers;
        if (hudFirst)
            stage.showProgress(kind);
        alert->showWithBlock([&answers](qint64 index) { answers << index; });
        if (!hudFirst)
            stage.showProgress(kind);
        QVERIFY(stage.hud(kind)->isShown());

        // Events sent to the QWindow are hit-tested like a finger's, so the widget on top, alert
        // or HUD, is the one that takes the tap.
        QWindow *screen = Screen::mainScreen()->windowHandle();
        const auto tapAt = [screen](const QWidget *widget) {
            // The widget's centre in the screen's coordinates, where the press and release land.
            const QPoint at = widget->mapTo(Screen::mainScreen(), widget->rect().center());
            QTest::mousePress(screen, Qt::LeftButton, {}, at);
            QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
        };
        tapAt(alert->buttonAtIndex(1));
        QCOMPARE(answers, QList<qint64>{1});
        QTRY_VERIFY(!shown || !shown->isShowing());
        tapAt(stage.button);
        // After the alert closes, the HUD still keeps the tap from reaching the button.
        QCOMPARE(clicks.count(), 0);
    }
};

REGISTER_TEST(HudTest);
#include "HudTest.moc"
