#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "platform/TextView.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// A proof thumbnail: taps on release inside itself, as the screens' image views do.
class Thumbnail final : public QWidget
{
public:
    using QWidget::QWidget;
    int taps = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            ++taps;
    }
};

// The pointer as the member moves it: either as the window system delivers it (through
// the window, the way the running client gets it) or handed straight to the widget
// under it (the way widget tests send it).
enum class Path { Window, Widget };

class Pointer
{
public:
    // The pointer over a point of the window; the widget pressed is the one under it.
    Pointer(Path path, QWidget *top, QPoint at) : m_path(path), m_top(top), m_at(at) {}
    // Over a point of a widget, given in the widget's coordinates.
    static Pointer over(Path path, QWidget *widget, QPoint at)
    {
        return Pointer(path, widget->window(), widget->mapTo(widget->window(), at));
    }

    void press()
    {
        QWidget *child = m_top->childAt(m_at);
        m_target = child ? child : m_top;
        event(QTest::MousePress, m_at);
    }
    void moveBy(QPoint delta, int steps = 6)
    {
        const QPoint from = m_at;
        for (int i = 1; i <= steps; ++i) {
            m_at = from + delta * i / steps;
            event(QTest::MouseMove, m_at);
        }
    }
    void release() { event(QTest::MouseRelease, m_at); }
    QPoint position() const { return m_at; }

private:
    void event(QTest::MouseAction action, QPoint at)
    {
        // Moves and the release go to the widget pressed, wherever the pointer is.
        if (m_path == Path::Widget)
            QTest::mouseEvent(action, m_target, Qt::LeftButton, {}, m_target->mapFrom(m_top, at));
        else
            QTest::mouseEvent(action, m_top->windowHandle(), Qt::LeftButton, {}, at);
    }

    Path m_path;
    QWidget *m_top;
    QPoint m_at; // in the window
    QWidget *m_target = nullptr;
};

// From a point of the widget (in its coordinates); returns where the pointer let go, in the window.
QPoint drag(Path path, QWidget *widget, QPoint at, QPoint by)
{
    Pointer pointer = Pointer::over(path, widget, at);
    pointer.press();
    pointer.moveBy(by);
    pointer.release();
    return pointer.position();
}

void dragInWindow(Path path, QWidget *top, QPoint at, QPoint by)
{
    Pointer pointer(path, top, at);
    pointer.press();
    pointer.moveBy(by);
    pointer.release();
}

void tap(Path path, QWidget *target, QPoint at)
{
    Pointer pointer = Pointer::over(path, target, at);
    pointer.press();
    pointer.release();
}

void showAndWait(QWidget *widget)
{
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        qWarning("window not exposed");
}

// A plain page: a button, a thumbnail and a text field on content taller than the page.
struct PlainPage
{
    std::unique_ptr<ScrollView> scroll = std::make_unique<ScrollView>();
    QWidget *content = new QWidget;
    QPushButton *button = new QPushButton(QStringLiteral("同意"), content);
    Thumbnail *thumbnail = new Thumbnail(content);
    QLineEdit *field = new QLineEdit(content);

    PlainPage()
    {
        content->resize(375, 1500);
        button->setGeometry(20, 40, 200, 44);
        thumbnail->setGeometry(20, 120, 80, 80);
        field->setGeometry(20, 220, 300, 40);
        scroll->setWidget(content);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->resize(375, 400);
        showAndWait(scroll.get());
    }
    double offset() const { return scroll->verticalScrollBar()->value(); }
};

// A list whose rows are cards: a button and a thumbnail over the cell.
class CardCell final : public TableViewCell
{
public:
    explicit CardCell(const QString &identifier) : TableViewCell(identifier)
    {
        button = new QPushButton(QStringLiteral("复制"), contentView());
        button->setGeometry(10, 10, 120, 40);
        thumbnail = new Thumbnail(contentView());
        thumbnail->setGeometry(150, 10, 60, 60);
        connect(button, &QPushButton::clicked, button, [] { ++clicks; });
    }
    QPushButton *button;
    Thumbnail *thumbnail;
    static inline int clicks = 0;
};

class Cards final : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    qint64 selections = 0;
    int refreshes = 0;
    int loadMores = 0;
    qint64 numberOfRowsInSection(TableView *, qint64) override { return 30; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        return table->dequeueReusableCellWithIdentifier(QStringLiteral("card"), ip);
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &) override { ++selections; }
    void theHeaderBeginToRefresh() { ++refreshes; }
    void theFooterBeginToRefresh() { ++loadMores; }
};

struct CardList
{
    Cards cards;
    std::unique_ptr<TableView> table = std::make_unique<TableView>();
    RefreshHeader *header = new RefreshHeader(&cards, &Cards::theHeaderBeginToRefresh);
    LoadMoreFooter *footer = new LoadMoreFooter(&cards, &Cards::theFooterBeginToRefresh);

    CardList()
    {
        CardCell::clicks = 0;
        table->registerClass<CardCell>(QStringLiteral("card"));
        table->setRowHeight(80);
        table->setDataSource(&cards);
        table->setDelegate(&cards);
        table->setRefreshHeader(header);
        table->setLoadMoreFooter(footer);
        table->resize(375, 667);
        showAndWait(table.get());
        table->reloadData();
    }
    double offset() const { return table->contentOffset().y(); }
    // The second row's card (the first is kept clear of the top edge).
    CardCell *card(qint64 row = 1) const { return static_cast<CardCell *>(table->cellForRowAtIndexPath(IndexPath{0, row})); }
};

// The highest a widget has been moved up to (its lowest y).
class LowestPosition final : public QObject
{
public:
    explicit LowestPosition(QWidget *widget) : y(widget->y()) { widget->installEventFilter(this); }
    int y;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            y = qMin(y, static_cast<QWidget *>(watched)->y());
        return false;
    }
};

// A flick up by 100 points in five moves, at `speed` points per millisecond (by the events' time stamps).
void flick(QWidget *top, QPoint at, double speed)
{
    QWindow *window = top->windowHandle();
    const int stepMs = int(20 / speed);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window, at - QPoint(0, 20 * i), stepMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at - QPoint(0, 100), 1);
}

void addPaths()
{
    QTest::addColumn<Path>("path");
}

} // namespace

Q_DECLARE_METATYPE(Path)

class DragScrollTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aDragFromAnyPartOfAPlainPageScrollsIt_data()
    {
        addPaths();
        QTest::addColumn<QString>("start");
        for (const auto &[path, name] : {std::pair{Path::Window, "window"}, std::pair{Path::Widget, "widget"}}) {
            for (const char *start : {"button", "thumbnail", "empty"})
                QTest::addRow("%s from %s", start, name) << path << QString::fromLatin1(start);
        }
    }
    void aDragFromAnyPartOfAPlainPageScrollsIt()
    {
        QFETCH(Path, path);
        QFETCH(QString, start);
        TestEnvironment env;
        PlainPage page;
        QSignalSpy clicks(page.button, &QPushButton::clicked);
        QWidget *target = start == QLatin1String("button")      ? static_cast<QWidget *>(page.button)
                          : start == QLatin1String("thumbnail") ? static_cast<QWidget *>(page.thumbnail)
                                                                : page.content;
        const QPoint at = start == QLatin1String("empty") ? QPoint(300, 250) : target->rect().center();

        const QPoint pressedAt = target->mapTo(target->window(), at);
        drag(path, target, at, QPoint(0, -150));
        QCOMPARE(page.offset(), 150.0);
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(page.thumbnail->taps, 0);
        QVERIFY(!page.button->isDown());

        dragInWindow(path, target->window(), pressedAt, QPoint(0, 100)); // and back down
        QCOMPARE(page.offset(), 50.0);
        QCOMPARE(clicks.size(), 0);
    }

    void aDragFromAnyPartOfACardScrollsTheList_data()
    {
        aDragFromAnyPartOfAPlainPageScrollsIt_data();
    }
    void aDragFromAnyPartOfACardScrollsTheList()
    {
        QFETCH(Path, path);
        QFETCH(QString, start);
        TestEnvironment env;
        CardList list;
        CardCell *card = list.card();
        QVERIFY(card);
        QWidget *target = start == QLatin1String("button")      ? static_cast<QWidget *>(card->button)
                          : start == QLatin1String("thumbnail") ? static_cast<QWidget *>(card->thumbnail)
                                                                : static_cast<QWidget *>(card);
        const QPoint at = start == QLatin1String("empty") ? QPoint(300, 40) : target->rect().center();

        drag(path, target, at, QPoint(0, -200));
        QCOMPARE(list.offset(), 200.0);
        QCOMPARE(CardCell::clicks, 0);
        QCOMPARE(card->thumbnail->taps, 0);
        QCOMPARE(list.cards.selections, 0);
        QVERIFY(!list.table->isDragging());
    }

    void aTapThatDoesNotMoveStillReachesTheControl_data()
    {
        addPaths();
        QTest::newRow("window") << Path::Window;
        QTest::newRow("widget") << Path::Widget;
    }
    void aTapThatDoesNotMoveStillReachesTheControl()
    {
        QFETCH(Path, path);
        TestEnvironment env;
        {
            PlainPage page;
            QSignalSpy clicks(page.button, &QPushButton::clicked);
            tap(path, page.button, page.button->rect().center());
            QCOMPARE(clicks.size(), 1);
            tap(path, page.thumbnail, QPoint(40, 40));
            QCOMPARE(page.thumbnail->taps, 1);
            // A wobble within the drag distance is still a tap.
            Pointer wobble = Pointer::over(path, page.button, QPoint(100, 20));
            wobble.press();
            wobble.moveBy(QPoint(3, 2), 2);
            wobble.release();
            QCOMPARE(clicks.size(), 2);
            QCOMPARE(page.offset(), 0.0);
        }
        CardList list;
        tap(path, list.card()->button, QPoint(60, 20));
        QCOMPARE(CardCell::clicks, 1);
        QCOMPARE(list.cards.selections, 0); // the button took the tap, not the row
        tap(path, list.card(), QPoint(300, 40));
        QCOMPARE(list.cards.selections, 1);
        QCOMPARE(list.offset(), 0.0);
    }

    void aPressHeldStillReachesTheControlAndADragThenCancelsIt()
    {
        TestEnvironment env;
        PlainPage page;
        QSignalSpy clicks(page.button, &QPushButton::clicked);
        Pointer pointer = Pointer::over(Path::Window, page.button, QPoint(100, 20));
        pointer.press();
        QVERIFY(!page.button->isDown()); // held back for a moment
        QTRY_VERIFY(page.button->isDown());
        pointer.moveBy(QPoint(0, -120));
        QVERIFY(!page.button->isDown());
        pointer.release();
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(page.offset(), 120.0);
    }

    void aTapFocusesATextFieldButADragDoesNot()
    {
        TestEnvironment env;
        PlainPage page;
        page.scroll->setFocusPolicy(Qt::NoFocus);
        drag(Path::Window, page.field, QPoint(50, 20), QPoint(0, -100));
        QCOMPARE(page.offset(), 100.0);
        QVERIFY(!page.field->hasFocus());
        tap(Path::Window, page.field, QPoint(50, 20));
        QVERIFY(page.field->hasFocus());
    }

    void aPageThatFitsLeavesTheDragToItsContent()
    {
        TestEnvironment env;
        PlainPage page;
        page.content->resize(375, 300);
        QSignalSpy clicks(page.button, &QPushButton::clicked);
        Pointer pointer = Pointer::over(Path::Window, page.button, QPoint(100, 20));
        pointer.press();
        pointer.moveBy(QPoint(0, -60));
        QCOMPARE(page.offset(), 0.0);
        QVERIFY(!page.button->isDown()); // the content follows the pointer: off the button now
        pointer.moveBy(QPoint(40, 60));
        QVERIFY(page.button->isDown());
        pointer.release();
        QCOMPARE(clicks.size(), 1); // let go on the button: it clicks
    }

    void theInnermostViewThatScrollsThatWayTakesTheDrag()
    {
        TestEnvironment env;
        PlainPage page;
        // A strip that scrolls sideways inside the page (a chart's bars).
        auto *strip = new ScrollView(page.content);
        auto *bars = new QWidget;
        bars->resize(1000, 100);
        auto *bar = new QPushButton(QStringLiteral("8月"), bars);
        bar->setGeometry(10, 10, 60, 60);
        strip->setWidget(bars);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setGeometry(0, 280, 375, 100);
        strip->show();

        const QPoint start = bar->mapTo(page.scroll.get(), QPoint(30, 30));
        drag(Path::Window, bar, QPoint(30, 30), QPoint(-200, 10));
        QCOMPARE(strip->contentOffset(), QPoint(200, 0));
        QCOMPARE(page.offset(), 0.0);

        dragInWindow(Path::Window, page.scroll.get(), start, QPoint(10, -150));
        QCOMPARE(strip->contentOffset(), QPoint(200, 0));
        QCOMPARE(page.offset(), 150.0);
    }

    void aDoubleClickInAFieldSelectsTheWord()
    {
        TestEnvironment env;
        PlainPage page;
        page.field->setText(QStringLiteral("branch office"));
        const QPoint at = page.field->mapTo(page.scroll.get(), QPoint(page.field->fontMetrics().horizontalAdvance(QStringLiteral("bra")) + 4, 20));
        QTest::mouseDClick(page.scroll->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(page.field->selectedText(), QStringLiteral("branch"));
        QCOMPARE(page.offset(), 0.0);
    }

    void aDragFromADisabledButtonScrollsButATapDoesNothing()
    {
        TestEnvironment env;
        PlainPage page;
        page.button->setEnabled(false);
        QSignalSpy clicks(page.button, &QPushButton::clicked);
        drag(Path::Window, page.button, QPoint(100, 20), QPoint(0, -150));
        QCOMPARE(page.offset(), 150.0);
        page.scroll->setContentOffset(QPoint(0, 0));
        tap(Path::Window, page.button, QPoint(100, 20));
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(page.offset(), 0.0);
    }

    void aDragFollowsTheFingerAfterThePressedWidgetIsDeleted()
    {
        TestEnvironment env;
        CardList list;
        CardCell *card = list.card();
        QVERIFY(card);
        QPointer<QPushButton> button = card->button;
        Pointer pointer = Pointer::over(Path::Window, button, QPoint(60, 20));
        pointer.press();
        pointer.moveBy(QPoint(0, -100));
        QCOMPARE(list.offset(), 100.0);
        delete button; // the row rebuilt while it scrolls
        pointer.moveBy(QPoint(0, 300)); // back down, past the header's height
        QVERIFY(list.table->isDragging());
        QVERIFY(list.offset() < 0);
        pointer.release();
        QVERIFY(!list.table->isDragging());
        QCOMPARE(list.cards.refreshes, 1);
        QCOMPARE(CardCell::clicks, 0);
    }

    void aDragThatCannotScrollSidewaysSelectsTextInAField()
    {
        TestEnvironment env;
        PlainPage page;
        page.field->setText(QStringLiteral("branch office"));
        Pointer pointer = Pointer::over(Path::Window, page.field, QPoint(4, 20));
        pointer.press();
        pointer.moveBy(QPoint(page.field->fontMetrics().horizontalAdvance(QStringLiteral("branch")), 0));
        pointer.release();
        QCOMPARE(page.field->selectedText(), QStringLiteral("branch"));
        QCOMPARE(page.offset(), 0.0);
    }

    void aDragEndingOutsideAFieldDoesNotFocusIt()
    {
        TestEnvironment env;
        PlainPage page;
        page.scroll->setFocusPolicy(Qt::NoFocus);
        page.content->resize(375, 300); // nothing scrolls: the field follows the pointer
        Pointer pointer = Pointer::over(Path::Window, page.field, QPoint(50, 20));
        pointer.press();
        pointer.moveBy(QPoint(0, 100));
        pointer.release();
        QVERIFY(!page.field->hasFocus());
    }

    void aDragInsideALongTextViewScrollsItsText()
    {
        TestEnvironment env;
        PlainPage page;
        auto *box = new TextView(page.content);
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("第%1行").arg(i);
        box->setText(lines.join(QLatin1Char('\n')));
        box->setGeometry(20, 280, 300, 120);
        box->show();
        QVERIFY(box->verticalScrollBar()->maximum() > 100);
        box->verticalScrollBar()->setValue(0);
        drag(Path::Window, box->viewport(), QPoint(100, 100), QPoint(0, -80));
        QCOMPARE(box->verticalScrollBar()->value(), 80);
        QCOMPARE(page.offset(), 0.0);
    }

    void aFlickGlidesAndSlowsAndATouchStopsIt()
    {
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        CardList list;
        QWidget *top = list.table->window();
        const QPoint at = list.table->viewport()->mapTo(top, QPoint(300, 500));
        flick(top, at, 2.0);
        QCOMPARE(list.offset(), 100.0); // as far as the finger went
        QVERIFY(list.table->isGliding());
        // Slowing at the phone's rate, a glide at 2 points a millisecond comes to rest
        // 2 (1 - 0.01) / -ln 0.998 = 989 points on.
        QTRY_VERIFY_WITH_TIMEOUT(!list.table->isGliding(), 10000);
        QVERIFY2(qAbs(list.offset() - 1089.0) < 1.0, qPrintable(QString::number(list.offset())));
        QVERIFY(!list.table->isDragging());

        list.table->setContentOffset(QPointF(0, 0));
        flick(top, at, 2.0);
        QTRY_VERIFY(list.offset() > 400);
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(!list.table->isGliding());
        const double stopped = list.offset();
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(list.offset(), stopped);
        QCOMPARE(list.cards.refreshes, 0);
        QCOMPARE(list.cards.loadMores, 0);
    }

    void aPlainPageBouncesAtItsEnds()
    {
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        PlainPage page;
        QWidget *top = page.scroll->window();
        // Pulled down at its top, the content follows half the finger's way, then springs back.
        Pointer pointer(Path::Window, top, QPoint(300, 100));
        pointer.press();
        pointer.moveBy(QPoint(0, 120));
        QCOMPARE(page.offset(), 0.0);
        QCOMPARE(page.content->y(), 60);
        pointer.release();
        QVERIFY(page.scroll->isBouncing());
        QTRY_VERIFY_WITH_TIMEOUT(!page.scroll->isBouncing(), 5000);
        QCOMPARE(page.content->y(), 0);
        QVERIFY(!page.scroll->isGliding());

        // A flick into the bottom runs on a little past it and springs back.
        page.scroll->setContentOffset(QPoint(0, 800));
        LowestPosition lowest(page.content);
        flick(top, QPoint(300, 350), 3.0);
        QVERIFY(page.scroll->isGliding());
        QTRY_VERIFY_WITH_TIMEOUT(page.scroll->isBouncing(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!page.scroll->isBouncing(), 10000);
        QCOMPARE(page.offset(), 1100.0);
        QCOMPARE(page.content->y(), -1100);
        QVERIFY2(lowest.y < -1100 - 10 && lowest.y >= -1100 - 60, qPrintable(QString::number(lowest.y)));
    }

    void aDragFromACardsButtonPullsTheRefreshHeader_data()
    {
        aTapThatDoesNotMoveStillReachesTheControl_data();
    }
    void aDragFromACardsButtonPullsTheRefreshHeader()
    {
        QFETCH(Path, path);
        TestEnvironment env;
        CardList list;
        drag(path, list.card()->button, QPoint(60, 20), QPoint(0, 200));
        QCOMPARE(list.cards.refreshes, 1);
        QVERIFY(list.header->isRefreshing());
        QCOMPARE(list.offset(), -double(RefreshHeader::kHeight));
        QCOMPARE(CardCell::clicks, 0);
    }

    void aDragFromACardsButtonPullsTheLoadMoreFooter()
    {
        TestEnvironment env;
        CardList list;
        const double end = 30 * 80 - 667.0;
        list.table->setContentOffset(QPointF(0, end));
        QCOMPARE(list.offset(), end);
        const qint64 lastVisible = 29;
        CardCell *card = list.card(lastVisible - 2);
        QVERIFY(card);
        drag(Path::Window, card->button, QPoint(60, 20), QPoint(0, -150));
        QCOMPARE(list.cards.loadMores, 1);
        QVERIFY(list.footer->isRefreshing());
        QCOMPARE(CardCell::clicks, 0);
    }
};

REGISTER_TEST(DragScrollTest);
#include "DragScrollTest.moc"
