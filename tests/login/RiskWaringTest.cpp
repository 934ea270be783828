/*
 * Checks the risk-warning screen pushed on the activation navigation stack. It covers the agree
 * checkbox gating the agree button, disagree returning to the login root, placement below the bar,
 * and layout and scrolling across screen sizes. ActivationFixture supplies the stack, window, root
 * and service. Several tests resize the main screen, and cleanup restores the default size so no
 * size carries into the next test. Layout tests build a bare RiskWaringView at the chosen size,
 * while the drag test sends pointer events through the real window handle.
 */
#include "ActivationTestSupport.h"
#include "TestRegistry.h"

#include "login/CheckAccountController.h"
#include "login/ForgetPasswordController.h"
#include "login/ImageButton.h"
#include "login/LoginController.h"
#include "login/LoginStyle.h"
#include "login/PerfectBankcardInfoController.h"
#include "login/PillButton.h"
#include "login/RiskWaringView.h"
#include "login/RiskWaringViewController.h"
#include "login/SpacedTextLabel.h"

#include <QScrollBar>
#include <QTextLayout>
#include <QWindow>
#include <cmath>

class RiskWaringTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void cleanup() { Screen::mainScreen()->setScreenSize(QSize(Screen::kDefaultWidth, Screen::kDefaultHeight)); }

    // The agree button follows the checkbox both ways and is enabled, with a white title, only
    // while the box is ticked. Once ticked, agree pushes the bank-card step and shows a caution
    // alert without sending any request.
    void agreeFollowsTheBox()
    {
        ActivationFixture f;
        auto *risk = f.push(new RiskWaringViewController);
        RiskWaringView *view = risk->riskWaringView();
        QVERIFY(!view->agreeIconButton()->isSelected());
        QVERIFY(!view->agreeButton()->isEnabled());
        QCOMPARE(view->agreeButton()->titleColor(), LoginStyle::kDisabledTitle);
        QVERIFY(view->disagreeButton()->isEnabled());

        QTest::mouseClick(view->agreeIconButton(), Qt::LeftButton);
        QVERIFY(view->agreeIconButton()->isSelected());
        QVERIFY(view->agreeButton()->isEnabled());
        QCOMPARE(view->agreeButton()->titleColor(), QColor(Qt::white));

        QTest::mouseClick(view->agreeIconButton(), Qt::LeftButton);
        QVERIFY(!view->agreeButton()->isEnabled());
        QCOMPARE(view->agreeButton()->titleColor(), LoginStyle::kDisabledTitle);
        // A tap on the disabled button does nothing.
        QTest::mouseClick(view->agreeButton(), Qt::LeftButton);
        // The tap on the disabled button leaves the warning on top of the stack.
        QCOMPARE(f.stack->topViewController(), risk);

        QTest::mouseClick(view->agreeIconButton(), Qt::LeftButton);
        QTest::mouseClick(view->agreeButton(), Qt::LeftButton);
        auto *bankcard = f.top<PerfectBankcardInfoController>();
        QVERIFY(bankcard);
        QCOMPARE(shownAlertTexts(), QStringList{QStringLiteral("请谨慎填写资料，个人将无法修改重要信息")});
        QVERIFY(f.service->requests().isEmpty());
    }

    void disagreeGoesBackAndTheBackPlaceDoesNothing()
    {
        ActivationFixture f;
        auto *risk = f.push(new RiskWaringViewController);
        // The back bar item does nothing here: the warning stays on top.
        risk->leftbarButtonItemOnclick(nullptr);
        QCOMPARE(f.stack->topViewController(), risk);
        QTest::mouseClick(risk->riskWaringView()->disagreeButton(), Qt::LeftButton);
        // Without animation: the login screen is on top at once.
        QCOMPARE(f.stack->topViewController(), f.root.data());
    }

    // Whatever the screens before it did to the login stack's bar, the warning lies below it.
    void theWarningStartsBelowTheBar_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("straight from the login") << QString();
        QTest::newRow("after the forgotten-password steps") << QStringLiteral("forgotten");
        QTest::newRow("back from the first activation step") << QStringLiteral("activation");
    }
    void theWarningStartsBelowTheBar()
    {
        QFETCH(QString, before);
        LoginController *login = nullptr;
        // The factory makes the fixture's root a LoginController, whose stack the earlier screens
        // then change.
        ActivationFixture f([&login] { return login = new LoginController; });
        f.stack->loadViewIfNeeded();
        if (before == QLatin1String("forgotten")) {
            f.push(new CheckAccountController);
            auto *three = new ForgetPasswordController;
            three->setMemberId(QStringLiteral("M2"));
            f.push(three);
            // Returns to the login root without animation before the warning is pushed.
            f.stack->popToRootViewControllerAnimated(false);
        }
        auto *risk = f.push(new RiskWaringViewController);
        if (before == QLatin1String("activation")) {
            f.push(new PerfectBankcardInfoController);
            // Pops back onto the warning, so it is checked after reappearing rather than on first
            // show.
            f.stack->popViewControllerAnimated(false);
        }
        QVERIFY(!f.stack->navigationBar()->isTranslucent());
        // The warning's top sits 64 px down in the window and it fills the rest of the screen: on
        // a 667 px screen it is 603 px high.
        QCOMPARE(risk->riskWaringView()->mapTo(f.window, QPoint(0, 0)).y(), 64);
        QCOMPARE(risk->riskWaringView()->height(), Screen::mainScreen()->height() - 64);
    }

    void buttonsSitLowOnATallScreenAndScrollOnAShortOne_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("tall");
        // Only the 1400 px screen has room for the buttons at the bottom; at 480 and 667 px they
        // fall below the visible area.
        QTest::newRow("short phone") << QSize(320, 480) << false;
        QTest::newRow("default phone") << QSize(375, 667) << false;
        QTest::newRow("tall phone") << QSize(414, 1400) << true;
    }
    void buttonsSitLowOnATallScreenAndScrollOnAShortOne()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, tall);
        Screen::mainScreen()->setScreenSize(screen);
        RiskWaringView view;
        const int h = screen.height();
        const QRect declaration = view.declarationLabel()->geometry();
        const int hairline = view.hairlineView()->geometry().top();
        if (tall) {
            // Pinned to the bottom: on 1400 px the hairline lies at 1269, the agree button's top
            // at 1281 and the content is 1338 high, each within 1 px.
            QVERIFY(qAbs(hairline - (h - 131)) <= 1);
            QVERIFY(qAbs(view.agreeButton()->geometry().top() - (h - 119)) <= 1);
            QVERIFY(qAbs(view.contentView()->height() - (h - 62)) <= 1);
        } else {
            // Here the hairline follows the declaration, 11 px below it; bottom() is the last row
            // inside, hence the +1.
            QVERIFY(qAbs(hairline - (declaration.bottom() + 1 + 11)) <= 1);
            // The content scrolls down to the buttons, 20 above its end.
            QVERIFY(view.contentView()->height() > h - 64);
            QCOMPARE(view.contentView()->height() - (view.agreeButton()->geometry().bottom() + 1), 20);
        }
        QCOMPARE(view.agreeButton()->geometry().top(), view.disagreeButton()->geometry().top());
        // Side margins of 10 px; right() is the last pixel inside, so a 375 px screen gives 364.
        QCOMPARE(view.agreeButton()->geometry().right(), screen.width() - 10 - 1);
        QCOMPARE(view.disagreeButton()->geometry().left(), 10);
        // The box covers the declaration's leading spaces, 5 above its first line.
        QCOMPARE(view.agreeIconButton()->geometry(), QRect(8, declaration.top() - 5, 28, 28));
    }

    void declarationStartsClearOfTheBox_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("short phone") << QSize(320, 480);
        QTest::newRow("default phone") << QSize(375, 667);
    }
    void declarationStartsClearOfTheBox()
    {
        QFETCH(QSize, screen);
        Screen::mainScreen()->setScreenSize(screen);
        RiskWaringView view;
        SpacedTextLabel *declaration = view.declarationLabel();
        const QString text = declaration->text();
        qsizetype first = 0;
        // Index of the first visible character after the declaration's leading spaces.
        while (first < text.size() && text.at(first).isSpace())
            ++first;
        QTextLayout layout(text, declaration->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // One line laid out as the label's first line, narrowed by its first-line indent, to find
        // where that character is drawn.
        line.setLineWidth(declaration->width() - declaration->firstLineIndent());
        layout.endLayout();
        // The x of that character in the view: the label's x, plus the indent, plus the
        // character's offset in the line.
        const double glyphLeft = declaration->x() + declaration->firstLineIndent() + line.cursorToX(int(first));
        // right() + 1 turns the inclusive right pixel into the box's right edge.
        const int boxRight = view.agreeIconButton()->geometry().right() + 1;
        QVERIFY2(glyphLeft >= boxRight, qPrintable(QStringLiteral("text at %1, box to %2").arg(glyphLeft).arg(boxRight)));
        // Its height is measured with the room it leaves the box.
        QCOMPARE(declaration->height(),
                 int(std::ceil(SpacedTextLabel::heightForText(text, declaration->font(), 3, declaration->width(),
                                                              declaration->firstLineIndent()))));
    }

    // On a 320x480 screen the buttons start outside the viewport. A drag on the text scrolls them
    // in, and a drag starting on the checkbox scrolls back by exactly its distance without ticking
    // the box or navigating.
    void aDragBringsTheButtonsIntoViewOnAShortScreenAndADragFromTheBoxDoesNotTickIt()
    {
        Screen::mainScreen()->setScreenSize(QSize(320, 480));
        ActivationFixture f;
        auto *risk = f.push(new RiskWaringViewController);
        RiskWaringView *view = risk->riskWaringView();
        // True when the widget's whole rectangle, mapped into the viewport, lies inside the
        // viewport.
        const auto inView = [view](QWidget *widget) {
            const QRect shown(widget->mapTo(view->viewport(), QPoint(0, 0)), widget->size());
            return view->viewport()->rect().contains(shown);
        };
        QVERIFY(!inView(view->agreeButton()));
        // Through the window, as the pointer reaches the running client.
        QWindow *window = view->window()->windowHandle();
        // Press, ten even moves and a release at the end point, so the scroll view sees a drag
        // rather than a click: for dy -400 the steps are -40, -80 and so on down to -400.
        const auto dragBy = [window](QPoint at, int dy) {
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(window, at + QPoint(0, dy * i / 10));
            QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(0, dy));
        };

        // Drags upward by 400 from (160, 400) in the view, a point on the statement's text.
        dragBy(view->mapTo(view->window(), QPoint(160, 400)), -400); // from the statement's text
        QVERIFY(inView(view->agreeButton()));
        QVERIFY(inView(view->disagreeButton()));
        QVERIFY(inView(view->agreeIconButton()));

        const int bottom = view->verticalScrollBar()->value();
        ImageButton *box = view->agreeIconButton();
        dragBy(box->mapTo(view->window(), box->rect().center()), 100);
        // Dragging down by 100 scrolls back by the same 100.
        QCOMPARE(view->verticalScrollBar()->value(), bottom - 100);
        QVERIFY(!box->isSelected()); // the drag did not tick the box
        QCOMPARE(f.stack->topViewController(), risk);
    }
};

REGISTER_TEST(RiskWaringTest);
#include "RiskWaringTest.moc"
