/*
 * Checks where content lands under a navigation bar and a tab bar. Each test builds a Window with
 * a NavigationController, sometimes inside a TabBarController, around a ListScreen or plain
 * screens, shows it, then reads positions in window coordinates through windowY. The bar's look is
 * set through dress, either before or after showing. The expected layout follows from whether the
 * bar ends up translucent: a translucent bar leaves the view at the window top and relies on the
 * table's automatic content inset, while an opaque one moves the view down. Other tests check that
 * bar styling made by a pushed screen goes away with it, and that the scroll indicator appears
 * only for user scrolling.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "platform/TableView.h"
#include "platform/Window.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

// Row cell whose label is sized to the 44-point row height that ListScreen sets, so the text fills
// the row.
class RowCell final : public TableViewCell
{
    Q_OBJECT
public:
    explicit RowCell(const QString &identifier) : TableViewCell(identifier)
    {
        // The label is parented to contentView, so the cell's widget tree owns it.
        label = new QLabel(contentView());
        label->setGeometry(15, 0, 300, 44);
    }
    QLabel *label;
};

// A list screen: a table filling its view, with a refresh header.
class ListScreen final : public ViewController, public TableViewDataSource
{
    Q_OBJECT
public:
    // adjusts turns the automatic scroll view inset on or off; the data rows compare both settings
    // against the same bar looks.
    explicit ListScreen(bool adjusts, qint64 rows = 30) : m_rows(rows)
    {
        setAutomaticallyAdjustsScrollViewInsets(adjusts);
    }

    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        // The table is built in viewDidLoad, so it exists only once view() has been asked for;
        // tests read list->table only after the window has shown the screen.
        table = new TableView;
        table->registerClass<RowCell>(QStringLiteral("row"));
        table->setRowHeight(44);
        table->setDataSource(this);
        // The refresh callback only counts, so a test can check that beginRefreshing ran it
        // exactly once.
        table->setRefreshHeader(new RefreshHeader([this] { ++refreshes; }));
        table->setParent(view());
        // Sizing here and again in viewDidLayoutSubviews keeps the table filling the view when the
        // view moves, for example when the bar turns opaque and the view starts lower.
        table->setGeometry(view()->rect());
    }

    qint64 numberOfRowsInSection(TableView *, qint64) override { return m_rows; }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &ip) override
    {
        // The static_cast relies on "row" having been registered to RowCell in viewDidLoad.
        auto *cell = static_cast<RowCell *>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("row"), ip));
        cell->label->setText(QStringLiteral("row %1").arg(ip.row));
        return cell;
    }

    QPointer<TableView> table;
    int refreshes = 0;

protected:
    void viewDidLayoutSubviews() override
    {
        // The guard covers a layout pass before viewDidLoad has made the table, or after the table
        // is gone, since table is a QPointer.
        if (table)
            table->setGeometry(view()->rect());
    }

private:
    qint64 m_rows;
};

// Bar styles to compare: the untouched bar, an opaque white image, a partly transparent image, an
// opaque image followed by setTranslucent(true), and setTranslucent(false) with no image.
enum class BarLook { Default, OpaqueImage, SeeThroughImage, OpaqueImageMadeTranslucent, MadeOpaque };

// Builds both 1x1 images on every call and applies only the one the look asks for; Default leaves
// the bar as it is.
void dress(NavigationBar *bar, BarLook look)
{
    QImage white(1, 1, QImage::Format_ARGB32);
    white.fill(Qt::white);
    QImage seeThrough(1, 1, QImage::Format_ARGB32);
    // Alpha 120 makes this image not fully opaque, and the data rows expect a bar with it to stay
    // over the content like the default bar.
    seeThrough.fill(QColor(255, 255, 255, 120));
    switch (look) {
    case BarLook::Default:
        break;
    case BarLook::OpaqueImage:
        bar->setBackgroundImage(white);
        break;
    case BarLook::SeeThroughImage:
        bar->setBackgroundImage(seeThrough);
        break;
    case BarLook::OpaqueImageMadeTranslucent:
        bar->setBackgroundImage(white);
        // Set after the image, so the explicit setting wins: the data rows expect the view to stay
        // at the window top.
        bar->setTranslucent(true);
        break;
    case BarLook::MadeOpaque:
        bar->setTranslucent(false);
        break;
    }
}

// A screen that restyles the shared bar when its view loads, as the form screens do.
class RestylingScreen final : public ViewController
{
    Q_OBJECT
public:
    explicit RestylingScreen(BarLook look) : m_look(look) {}
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        // navigationController() is used without a check, so this screen must only be shown pushed
        // on a NavigationController.
        NavigationBar *bar = navigationController()->navigationBar();
        dress(bar, m_look);
        // Red tint and green background mark the restyle, so theBarLookGoesWithTheScreen can tell
        // whether it is still in force.
        bar->setTintColor(Qt::red);
        bar->setBackgroundColor(Qt::green);
    }

private:
    BarLook m_look;
};

// Maps the widget's origin into the window, so nested cells and headers can be compared against
// one window-level number such as 64.
int windowY(const QWidget *widget, const Window *window)
{
    return widget->mapTo(window, QPoint(0, 0)).y();
}

} // namespace

// Needed so QTest::addColumn<BarLook> and QFETCH can carry the enum through the data table.
Q_DECLARE_METATYPE(BarLook)

class BarLayoutTest final : public QObject
{
    Q_OBJECT
private slots:
    void firstRowAndRefreshHeaderBelowTheBar_data()
    {
        QTest::addColumn<BarLook>("look");
        QTest::addColumn<bool>("adjusts");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<int>("viewTop");
        QTest::addColumn<int>("firstRowTop");

        // An opaque bar sits above the content; a translucent one lies over it, and then
        // only the automatic inset keeps row 0 clear of it.
        QTest::newRow("default bar, insets on") << BarLook::Default << true << false << 0 << 64;
        // With insets off, nothing keeps row 0 out from under the translucent bar, so it sits at
        // the window top.
        QTest::newRow("default bar, insets off") << BarLook::Default << false << false << 0 << 0;
        QTest::newRow("opaque image, insets on") << BarLook::OpaqueImage << true << false << 64 << 64;
        // An opaque image moves the view down to 64 whatever adjusts says, and row 0 then sits at
        // the view's top.
        QTest::newRow("opaque image, insets off") << BarLook::OpaqueImage << false << false << 64 << 64;
        QTest::newRow("see-through image, insets on") << BarLook::SeeThroughImage << true << false << 0 << 64;
        QTest::newRow("opaque image made translucent, insets on")
            << BarLook::OpaqueImageMadeTranslucent << true << false << 0 << 64;
        QTest::newRow("opaque image made translucent, insets off")
            << BarLook::OpaqueImageMadeTranslucent << false << false << 0 << 0;
        QTest::newRow("made opaque, insets on") << BarLook::MadeOpaque << true << false << 64 << 64;
        // The same expectations must hold when the list is pushed over a root screen rather than
        // being the root itself.
        QTest::newRow("pushed, default bar, insets on") << BarLook::Default << true << true << 0 << 64;
        QTest::newRow("pushed, opaque image, insets on") << BarLook::OpaqueImage << true << true << 64 << 64;
        QTest::newRow("pushed, opaque image, insets off") << BarLook::OpaqueImage << false << true << 64 << 64;
    }

    void firstRowAndRefreshHeaderBelowTheBar()
    {
        QFETCH(BarLook, look);
        QFETCH(bool, adjusts);
        QFETCH(bool, pushed);
        QFETCH(int, viewTop);
        QFETCH(int, firstRowTop);
        TestEnvironment env;
        Screen::mainScreen()->show();
        Window window;
        auto *list = new ListScreen(adjusts);
        auto *nav = new NavigationController(pushed ? new ViewController : list);
        // Dressed before the window shows, so the very first layout already uses the look.
        dress(nav->navigationBar(), look);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        if (pushed)
            nav->pushViewController(list, true);

        // The checks run straight after the animated push, so the view's position must already be
        // final by then.
        QCOMPARE(windowY(list->view(), &window), viewTop);
        TableViewCell *first = list->table->cellForRowAtIndexPath({0, 0});
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(windowY(first, &window), firstRowTop);

        // Refreshing shows the whole header right above row 0.
        list->table->refreshHeader()->beginRefreshing();
        QCOMPARE(list->refreshes, 1);
        RefreshHeader *header = list->table->refreshHeader();
        QVERIFY(header->isVisible());
        // For example, with the default bar and insets on, the header top is at 64 and row 0 at 64
        // + RefreshHeader::kHeight.
        QCOMPARE(windowY(header, &window), firstRowTop);
        QCOMPARE(windowY(list->table->cellForRowAtIndexPath({0, 0}), &window), firstRowTop + RefreshHeader::kHeight);

        // Done refreshing, the list rests at its top again.
        header->endRefreshing();
        QCOMPARE(windowY(list->table->cellForRowAtIndexPath({0, 0}), &window), firstRowTop);
    }

    void insetFollowsTheBar()
    {
        TestEnvironment env;
        Screen::mainScreen()->show();
        Window window;
        auto *list = new ListScreen(true);
        auto *nav = new NavigationController(list);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // The default bar is translucent: the view starts at the window top, and an inset of 64
        // with a matching -64 offset puts row 0 right under the bar.
        QCOMPARE(list->table->contentInset().top(), 64);
        QCOMPARE(list->table->contentOffset().y(), -64.0);

        // Giving the bar an opaque background later moves the list below it.
        QImage white(1, 1, QImage::Format_RGB32);
        white.fill(Qt::white);
        nav->navigationBar()->setBackgroundImage(white);
        QVERIFY(!nav->navigationBar()->isTranslucent());
        QCOMPARE(windowY(list->view(), &window), 64);
        // Once the view itself starts below the bar, the automatic inset and the offset drop to 0,
        // so row 0 is not moved down twice.
        QCOMPARE(list->table->contentInset().top(), 0);
        QCOMPARE(list->table->contentOffset().y(), 0.0);

        // A hidden bar covers nothing.
        nav->navigationBar()->setTranslucent(true);
        QCOMPARE(list->table->contentInset().top(), 64);
        nav->setNavigationBarHidden(true);
        QCOMPARE(list->table->contentInset().top(), 0);
        QCOMPARE(windowY(list->table->cellForRowAtIndexPath({0, 0}), &window), 0);
    }

    void insetKeepsWhatTheScreenSetItself()
    {
        TestEnvironment env;
        Screen::mainScreen()->show();
        Window window;
        auto *list = new ListScreen(true);
        auto *nav = new NavigationController(list);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // The screen's own inset of 64 + 10 contains the automatic 64; hiding the bar must remove
        // only that part and leave the 10 the screen added.
        list->table->setContentInset(QMargins(0, 64 + 10, 0, 0));
        nav->setNavigationBarHidden(true);
        QCOMPARE(list->table->contentInset().top(), 10);
    }

    void lastRowScrollsClearOfATranslucentTabBar()
    {
        TestEnvironment env;
        Screen::mainScreen()->show();
        Window window;
        auto *tabs = new TabBarController;
        auto *list = new ListScreen(true, 30);
        auto *nav = new NavigationController(list);
        tabs->setViewControllers({nav});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // The tab bar is expected to be translucent by default, so the list runs under it and
        // needs a bottom inset of TabBar::kHeight.
        QVERIFY(tabs->tabBar()->isTranslucent());
        QCOMPARE(list->table->contentInset(), QMargins(0, 64, 0, TabBar::kHeight));

        // An offset far past the end; the checks below expect the table to settle where the last
        // row is fully visible.
        list->table->setContentOffset(QPointF(0, 1e9));
        TableViewCell *last = list->table->cellForRowAtIndexPath({0, 29});
        QVERIFY(last);
        // Row 29's bottom, its top plus the 44-point row height, must end exactly where the tab
        // bar starts in window coordinates.
        QCOMPARE(windowY(last, &window) + 44, 667 - TabBar::kHeight);
    }

    // Each step: "push" a screen that makes the bar translucent, "plain" pushes one that
    // leaves the bar alone, "pop" goes back one, "root" pops to the root.
    void theBarLookGoesWithTheScreen_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<bool>("restyled");

        // translucent and restyled are true only when a RestylingScreen is on top; any other top
        // screen must show the root's opaque-image look.
        QTest::newRow("the restyling screen went") << QStringList{"push", "pop"} << false << false;
        QTest::newRow("a plain screen after one that went") << QStringList{"push", "pop", "plain"} << false << false;
        QTest::newRow("a plain screen over a restyling one") << QStringList{"push", "plain"} << false << false;
        QTest::newRow("back to the restyling screen") << QStringList{"push", "plain", "pop"} << true << true;
        QTest::newRow("two restyling screens, back to the root")
            << QStringList{"push", "plain", "push", "root"} << false << false;
        QTest::newRow("the restyling screen on top") << QStringList{"plain", "push"} << true << true;
    }
    void theBarLookGoesWithTheScreen()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, translucent);
        QFETCH(bool, restyled);
        TestEnvironment env;
        Screen::mainScreen()->show();
        Window window;
        auto *nav = new NavigationController(new ViewController);
        // The root look is opaque, so a top screen's view starts at 64 unless a RestylingScreen
        // has made the bar translucent.
        dress(nav->navigationBar(), BarLook::OpaqueImage);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // Captured after the window shows, so it is the tint the root screen actually has,
        // whatever the bar's default is.
        const QColor rootTint = nav->navigationBar()->tintColor();
        for (const QString &step : steps) {
            // Every push and pop is unanimated, so each step's bar change is complete before the
            // next step; any word other than push, plain or pop ("root" in the data) pops to the
            // root.
            if (step == QLatin1String("push"))
                nav->pushViewController(new RestylingScreen(BarLook::OpaqueImageMadeTranslucent), false);
            else if (step == QLatin1String("plain"))
                nav->pushViewController(new ViewController, false);
            else if (step == QLatin1String("pop"))
                nav->popViewControllerAnimated(false);
            else
                nav->popToRootViewControllerAnimated(false);
        }
        NavigationBar *bar = nav->navigationBar();
        QCOMPARE(bar->isTranslucent(), translucent);
        QCOMPARE(bar->tintColor(), restyled ? QColor(Qt::red) : rootTint);
        QCOMPARE(bar->backgroundColor() == QColor(Qt::green), restyled);
        // The top screen's view starts at the window top under a translucent bar and at 64 under
        // an opaque one.
        QCOMPARE(windowY(nav->topViewController()->view(), &window), translucent ? 0 : 64);
    }

    void whatTheRootChangedLaterIsKept()
    {
        TestEnvironment env;
        Screen::mainScreen()->show();
        Window window;
        auto *nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // The root changes the bar after it has been shown, so popping back must restore this
        // opaque, image-free bar rather than the translucent default the bar started with.
        dress(nav->navigationBar(), BarLook::MadeOpaque);
        nav->pushViewController(new RestylingScreen(BarLook::OpaqueImageMadeTranslucent), true);
        QVERIFY(nav->navigationBar()->isTranslucent());
        nav->popViewControllerAnimated(true);
        QVERIFY(!nav->navigationBar()->isTranslucent());
        QVERIFY(nav->navigationBar()->backgroundImage().isNull());
        // QTRY_COMPARE waits out the animated pop before the view's final position is read.
        QTRY_COMPARE(windowY(nav->topViewController()->view(), &window), 64);
    }

    void scrollIndicatorShowsWhileScrollingThenFades()
    {
        TestEnvironment env;
        Screen::mainScreen()->show();
        Window window;
        auto *list = new ListScreen(true, 60);
        auto *nav = new NavigationController(list);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        TableView *table = list->table;
        QVERIFY(!table->isScrollIndicatorShown()); // nothing moved yet

        // A wheel delta of -120 scrolls the content down, so the offset rises above the -64
        // resting top.
        QWheelEvent wheel(QPointF(100, 300), table->mapToGlobal(QPointF(100, 300)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
        QVERIFY(table->contentOffset().y() > -64.0);
        QVERIFY(table->isScrollIndicatorShown());
        // Below the bar, not under it.
        QWidget *indicator = nullptr;
        // The indicator is found as a visible direct child 3 pixels wide that is not the viewport;
        // if several match, the last one wins.
        for (QWidget *child : table->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != table->viewport() && child->isVisible() && child->width() == 3)
                indicator = child;
        }
        QVERIFY(indicator);
        QVERIFY(windowY(indicator, &window) >= 64);

        // The indicator must fade by itself within 3000 ms of the last scroll.
        QTRY_VERIFY_WITH_TIMEOUT(!table->isScrollIndicatorShown(), 3000);

        // A programmatic move shows nothing.
        table->setContentOffset(QPointF(0, 200));
        QVERIFY(!table->isScrollIndicatorShown());
    }
};

// The generated moc file is included after this because the Q_OBJECT classes are declared in this
// .cpp file rather than in a header.
REGISTER_TEST(BarLayoutTest);
#include "BarLayoutTest.moc"
