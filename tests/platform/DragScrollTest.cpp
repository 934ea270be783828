/*
 * Tests how pointer drags scroll plain pages, card lists, text views and chat lists, and when they
 * still reach the control under the finger. `Pointer` sends press, moves and release either to the
 * native window, so Qt's own dispatch picks the receiver, or straight to the widget that was
 * pressed; `drag`, `dragInWindow` and `tap` are built on it. `PlainPage`, `CardList` and
 * `TouchScene` build surfaces with tappable controls and counters, and each test drives one and
 * compares scroll offsets with those counts. Glide and bounce tests turn glides on with
 * `DragScrollable::setGlidesEnabled`, and most step time by hand through an `AnimationClock`.
 * Every test creates a `TestEnvironment` before anything else.
 */
#include "AnimationClock.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Clock.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MessagesBubbleImageFactory.h"
#include "platform/MessagesCellTextView.h"
#include "platform/MessagesCollectionViewCell.h"
#include "platform/MessagesComposerTextView.h"
#include "platform/MessagesInputToolbar.h"
#include "platform/MessagesViewController.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A proof thumbnail: taps on release inside itself, as the screens' image views do.
class Thumbnail final : public QWidget
{
public:
    using QWidget::QWidget;
    // Counts releases that end inside the widget. A release after the pointer has left counts
    // nothing.
    int taps = 0;

protected:
    // Accepting the press makes this widget receive the following moves and the release. An
    // ignored press would pass on to the parent instead.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release position is in this widget's coordinates, so the check is against its own
        // rect and not the parent's.
        if (rect().contains(event->position().toPoint()))
            ++taps;
    }
};

// Counts what the pointer gives it, hovering included.
class MouseRecorder final : public QWidget
{
public:
    // Mouse tracking is on, so moves with no button held also arrive, and `moves` counts hovering
    // as well.
    explicit MouseRecorder(QWidget *parent = nullptr) : QWidget(parent) { setMouseTracking(true); }
    int presses = 0;
    int releases = 0;
    int moves = 0;

protected:
    // Each handler only counts and never accepts or ignores on purpose, so the tests read exactly
    // how many of each event reached this widget.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
};

// The pointer as the member moves it: either as the window system delivers it (through
// the window, the way the running client gets it) or handed straight to the widget
// under it (the way widget tests send it).
enum class Path { Window, Widget };

// Keeps the pointer position in window coordinates and the widget that `press` found under it.
// Moves and the release are sent from that state, so `press` must come first.
class Pointer
{
public:
    // The pointer over a point of the window; the widget pressed is the one under it.
    Pointer(Path path, QWidget *top, QPoint at) : m_path(path), m_top(top), m_at(at) {}
    // Over a point of a widget, given in the widget's coordinates.
    static Pointer over(Path path, QWidget *widget, QPoint at)
    {
        // Turns a point given in the widget into the top-level window's coordinates through the
        // whole parent chain, scroll offsets included. That is the frame `m_at` and the window
        // path use.
        return Pointer(path, widget->window(), widget->mapTo(widget->window(), at));
    }

    void press()
    {
        // `childAt` returns the deepest visible child at the point, or null over bare window. In
        // that case the top-level itself is the target.
        QWidget *child = m_top->childAt(m_at);
        m_target = child ? child : m_top;
        // The target is fixed at press time, so on the widget path later events keep going to it
        // even after the pointer leaves it.
        event(QTest::MousePress, m_at);
    }
    // Moves in `steps` equal parts toward `from + delta`. With `delta` (0,-150) and 6 steps the
    // points go -25, -50, and so on down to -150.
    void moveBy(QPoint delta, int steps = 6)
    {
        const QPoint from = m_at;
        for (int i = 1; i <= steps; ++i) {
            // QPoint division rounds each coordinate, so middle steps can be off by one. For (3,2)
            // over 2 steps the first point is (2,1). The last step, with i equal to steps, always
            // lands exactly on `from + delta`.
            m_at = from + delta * i / steps;
            event(QTest::MouseMove, m_at);
        }
    }
    // Released where the last move left the pointer, which is the point `position` reports.
    void release() { event(QTest::MouseRelease, m_at); }
    QPoint position() const { return m_at; }

private:
    // The only place events are built. On the widget path the window point is mapped into the
    // pressed widget's coordinates. On the window path the event goes to the native window in
    // window coordinates, and `m_target` is never read.
    void event(QTest::MouseAction action, QPoint at)
    {
        // Moves and the release go to the widget pressed, wherever the pointer is.
        if (m_path == Path::Widget)
            QTest::mouseEvent(action, m_target, Qt::LeftButton, {}, m_target->mapFrom(m_top, at));
        else
            QTest::mouseEvent(action, m_top->windowHandle(), Qt::LeftButton, {}, at);
    }

    // Chosen at construction and never changed, so a whole gesture takes one delivery path.
    Path m_path;
    // The top-level window. Window-path events go to its native window, and `childAt` searches it.
    QWidget *m_top;
    // Updated by each step of `moveBy`, so after a move it is the current position.
    QPoint m_at; // in the window
    // Null until `press`. It is only read on the widget path.
    QWidget *m_target = nullptr;
};

// From a point of the widget (in its coordinates); returns where the pointer let go, in the window.
QPoint drag(Path path, QWidget *widget, QPoint at, QPoint by)
{
    // Presses over `at` in the widget, moves by `by` in six steps, and releases there. The
    // returned point is the press point plus `by`, in window coordinates.
    Pointer pointer = Pointer::over(path, widget, at);
    pointer.press();
    pointer.moveBy(by);
    pointer.release();
    return pointer.position();
}

// Same gesture as `drag`, but the start is a window point. Tests use it to start again from the
// same spot on screen after the content under it has moved.
void dragInWindow(Path path, QWidget *top, QPoint at, QPoint by)
{
    Pointer pointer(path, top, at);
    pointer.press();
    pointer.moveBy(by);
    pointer.release();
}

// Press and release at one point with no move in between, so any drag threshold is never crossed.
void tap(Path path, QWidget *target, QPoint at)
{
    Pointer pointer = Pointer::over(path, target, at);
    pointer.press();
    pointer.release();
}

// Only warns if the window is never reported exposed, so the test goes on and fails on its own
// checks instead.
void showAndWait(QWidget *widget)
{
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        qWarning("window not exposed");
}

// A plain page: a button, a thumbnail and a text field on content taller than the page.
struct PlainPage
{
    // Members are built in declaration order: the scroll view, then the content, then the children
    // parented to that content.
    std::unique_ptr<ScrollView> scroll = std::make_unique<ScrollView>();
    QWidget *content = new QWidget;
    QPushButton *button = new QPushButton(QStringLiteral("同意"), content);
    Thumbnail *thumbnail = new Thumbnail(content);
    QLineEdit *field = new QLineEdit(content);

    PlainPage()
    {
        // Content 1500 tall in a 400-tall view gives a vertical range of 0 to 1100. The bounce
        // test relies on that 1100.
        content->resize(375, 1500);
        button->setGeometry(20, 40, 200, 44);
        thumbnail->setGeometry(20, 120, 80, 80);
        field->setGeometry(20, 220, 300, 40);
        scroll->setWidget(content);
        // With both bars off, no scroll bar takes room, and the viewport covers the whole 375 by
        // 400 view.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->resize(375, 400);
        showAndWait(scroll.get());
    }
    // The offset is read from the vertical scroll bar's value. Tests compare it with plain doubles
    // such as 150.0.
    double offset() const { return scroll->verticalScrollBar()->value(); }
};

// A list whose rows are cards: a button and a thumbnail over the cell.
class CardCell final : public TableViewCell
{
public:
    // The button covers x 10–130 and the thumbnail x 150–210 at the top of each card. A point such
    // as (300, 40) in the cell therefore lies on bare row.
    explicit CardCell(const QString &identifier) : TableViewCell(identifier)
    {
        button = new QPushButton(QStringLiteral("复制"), contentView());
        button->setGeometry(10, 10, 120, 40);
        thumbnail = new Thumbnail(contentView());
        thumbnail->setGeometry(150, 10, 60, 60);
        // The counter is static and shared by every card, so a click on any row's button counts.
        // `CardList` resets it when it is built.
        connect(button, &QPushButton::clicked, button, [] { ++clicks; });
    }
    QPushButton *button;
    Thumbnail *thumbnail;
    static inline int clicks = 0;
};

// Serves as data source and delegate, and counts selections, refreshes and load-mores. `rows` is
// read again on each `reloadData`, so tests change it and then reload.
class Cards final : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    qint64 rows = 30;
    qint64 selections = 0;
    int refreshes = 0;
    int loadMores = 0;
    // The section argument is ignored, so the list has a single section of `rows` rows.
    qint64 numberOfRowsInSection(TableView *, qint64) override { return rows; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        // The table builds or reuses a `CardCell` for the "card" identifier that `CardList`
        // registers. That is why cells can be cast back to `CardCell`.
        return table->dequeueReusableCellWithIdentifier(QStringLiteral("card"), ip);
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &) override { ++selections; }
    // Given to the refresh header as a member pointer. It runs when a pull past the top starts a
    // refresh.
    void theHeaderBeginToRefresh() { ++refreshes; }
    // Given to the load-more footer the same way, for a pull past the bottom.
    void theFooterBeginToRefresh() { ++loadMores; }
};

struct CardList
{
    // Declared before the table, so the table is destroyed first and never outlives its data
    // source and delegate.
    Cards cards;
    std::unique_ptr<TableView> table = std::make_unique<TableView>();
    // Raw pointers handed to the table through `setRefreshHeader` and `setLoadMoreFooter` in the
    // constructor.
    RefreshHeader *header = new RefreshHeader(&cards, &Cards::theHeaderBeginToRefresh);
    LoadMoreFooter *footer = new LoadMoreFooter(&cards, &Cards::theFooterBeginToRefresh);

    CardList()
    {
        // Reset for each list, because the click count is static and would carry over from earlier
        // tests.
        CardCell::clicks = 0;
        table->registerClass<CardCell>(QStringLiteral("card"));
        // 80-point rows in a 667-tall table. Thirty rows give 2400 points of content, so the last
        // offset is 2400 - 667 = 1733.
        table->setRowHeight(80);
        table->setDataSource(&cards);
        table->setDelegate(&cards);
        table->setRefreshHeader(header);
        table->setLoadMoreFooter(footer);
        table->resize(375, 667);
        // Shown first, so the reload lays out cells against the table's real visible size.
        showAndWait(table.get());
        table->reloadData();
    }
    // The content offset's y. It goes below zero when the list is pulled past its top.
    double offset() const { return table->contentOffset().y(); }
    // The second row's card (the first is kept clear of the top edge).
    CardCell *card(qint64 row = 1) const { return static_cast<CardCell *>(table->cellForRowAtIndexPath(IndexPath{0, row})); }
};

// A chat of plain texts that shows a message sent at once, as the order chat does.
class GlidingChat final : public MessagesViewController
{
public:
    // Read by the item callbacks below, and appended to on send.
    QList<MessagesMessage> messages;
    int taps = 0; // bubbles, avatars and cells tapped
    qint64 numberOfItems() override { return messages.size(); }
    const MessagesMessage &messageDataForItemAtIndex(qint64 item) override { return messages.at(item); }
    MessagesBubbleImage messageBubbleImageDataForItemAtIndex(qint64) override
    {
        // Every message gets the same gray incoming bubble. The bubble's look plays no part in
        // these tests.
        return MessagesBubbleImageFactory().incomingMessagesBubbleImageWithColor(Qt::gray);
    }
    // Appends the text as a new message before `finishSendingMessageAnimated`, so that call
    // already sees the new item count.
    void didPressSendButton(QPushButton *, const QString &text, const QString &sender, const QString &name,
                            const QDateTime &date) override
    {
        messages << MessagesMessage(sender, name, date, text);
        finishSendingMessageAnimated(true);
    }
    // This and the next two taps all add to one counter, which `TouchScene::outcomes` counts.
    void didTapMessageBubbleAtIndex(qint64) override { ++taps; }
    void didTapAvatarImageViewAtIndex(qint64) override { ++taps; }
    void didTapCellAtIndex(qint64, const QPoint &) override { ++taps; }
};

// The highest a widget has been moved up to (its lowest y).
class LowestPosition final : public QObject
{
public:
    // Starts from the widget's current y and watches its Move events from then on.
    explicit LowestPosition(QWidget *widget) : y(widget->y()) { widget->installEventFilter(this); }
    int y;

protected:
    // Keeps the smallest y seen. Content y is minus the offset, so the lowest y marks the farthest
    // the content overshot past the bottom. Returning false lets the move go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            y = qMin(y, static_cast<QWidget *>(watched)->y());
        return false;
    }
};

// A flick up by 100 points in five moves, at `speed` points per millisecond (by the events'
// time stamps), the finger lifted `stillMs` after its last move.
void flick(QWidget *top, QPoint at, double speed, int stillMs = 1)
{
    // Sent to the native window, so the gesture goes through the same dispatch the running client
    // gets.
    QWindow *window = top->windowHandle();
    // Milliseconds per 20-point step. Speed 2 gives 10 ms. Speed 3 gives int(6.67), which is 6 ms,
    // about 3.3 points per millisecond by the time stamps.
    const int stepMs = int(20 / speed);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window, at - QPoint(0, 20 * i), stepMs);
    // The release is at the last move's point, `stillMs` later. A longer pause tells the scroller
    // the finger had stopped.
    QTest::mouseRelease(window, Qt::LeftButton, {}, at - QPoint(0, 100), stillMs);
}

// A wheel notch (down the page) over a point of the window, as the window system hands it over.
void wheelNotch(QWidget *top, QPoint at)
{
    // An angle delta of -120 is one standard notch toward the user, which scrolls down the page.
    // The pixel delta is left empty.
    QWheelEvent wheel(at, top->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Spontaneous, so it passes on from the widget under it to the surface, as the system's does.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Given to the native window, whose dispatch finds the widget under `at`, as a wheel from the
    // window system would be.
    qApp->notify(top->windowHandle(), &wheel);
}

// A surface taller than its screen with something to tap at every height, and a count of
// everything that touches did there.
class TouchScene
{
public:
    // `ListRow` and `ListButton` share one card list and differ only in what `target` picks.
    // `PageButton` is a tall page of buttons. `ChatLink` is a chat of link messages.
    enum class Kind { ListRow, ListButton, PageButton, ChatLink };

    explicit TouchScene(Kind kind) : m_kind(kind)
    {
        switch (kind) {
        case Kind::ListRow:
        case Kind::ListButton:
            // The list builds and shows itself, so only the pointers used by `offset`, `target`
            // and `flickFrom` need setting here.
            m_list = std::make_unique<CardList>();
            m_surface = m_list->table.get();
            m_viewport = m_list->table->viewport();
            break;
        case Kind::PageButton: {
            m_page = std::make_unique<ScrollView>();
            auto *content = new QWidget;
            content->resize(375, 3000);
            // One button every 60 points down 3000, so 50 buttons from y 0 to 2940, each 44 tall
            // with a 16-point gap.
            for (int y = 0; y < content->height(); y += 60) {
                auto *button = new QPushButton(QStringLiteral("同意"), content);
                button->setGeometry(20, y, 335, 44);
                // Connected with the button as context and counting into this scene's `m_clicks`.
                QObject::connect(button, &QPushButton::clicked, button, [this] { ++m_clicks; });
            }
            m_page->setWidget(content);
            m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_page->resize(375, 600);
            showAndWait(m_page.get());
            m_surface = m_page.get();
            m_viewport = m_page->viewport();
            break;
        }
        case Kind::ChatLink: {
            // Links are counted here instead of opened. The destructor removes this opener.
            MessagesCellTextView::setLinkOpener([this](const QUrl &) {
                ++m_opened;
                return true;
            });
            // The main screen is shown before the chat's window is made key and visible.
            showAndWait(Screen::mainScreen());
            m_chat = new GlidingChat;
            m_chat->setSenderId(QStringLiteral("me"));
            m_chat->setSenderDisplayName(QStringLiteral("Me"));
            // Sixty link messages, each with a different id, so every visible cell has a link.
            for (int i = 0; i < 60; ++i)
                m_chat->messages << MessagesMessage(
                    QStringLiteral("you"), QStringLiteral("You"), Clock::now(),
                    QStringLiteral("https://pay.example.com/order?id=%1").arg(i));
            m_window = std::make_unique<Window>();
            m_window->setRootViewController(m_chat);
            m_window->makeKeyAndVisible();
            TableView *list = m_chat->collectionView();
            list->reloadData();
            // Set to offset 0 after the reload, so each run starts from the same place.
            list->setContentOffset(QPointF(0, 0));
            m_surface = list;
            m_viewport = list->viewport();
            break;
        }
        }
    }
    // Only the chat scene installed a link opener, so only it clears one.
    ~TouchScene()
    {
        if (m_kind == Kind::ChatLink)
            MessagesCellTextView::setLinkOpener({});
    }

    QWidget *top() const { return m_viewport->window(); }
    DragScrollable *surface() const { return m_surface; }
    // The page reads its scroll bar. The list kinds read the table that parents the viewport,
    // which assumes a table view's viewport has the table as its parent.
    double offset() const
    {
        if (m_page)
            return m_page->verticalScrollBar()->value();
        return static_cast<TableView *>(m_viewport->parentWidget())->contentOffset().y();
    }
    // Where a flick starts: low in the surface, over its content.
    QPoint flickFrom() const
    {
        // Twenty points in from the right edge and three quarters down. On the 375 by 667 list
        // that is (355, 500) in the viewport, clear of the rows' buttons and thumbnails.
        return m_viewport->mapTo(top(), QPoint(m_viewport->width() - 20, m_viewport->height() * 3 / 4));
    }
    // A point of the window over something tappable in the middle third of the surface, as shown now.
    std::optional<QPoint> target() const
    {
        // Accepts a point only if its y in the viewport lies in the middle third, for example 200
        // to 400 on a 600-tall page. A tap there can't land on a row half off screen.
        const auto inMiddle = [this](QWidget *widget, QPoint at) -> std::optional<QPoint> {
            const int y = widget->mapTo(m_viewport, at).y();
            if (y < m_viewport->height() / 3 || y > m_viewport->height() * 2 / 3)
                return std::nullopt;
            return widget->mapTo(top(), at);
        };
        if (m_page) {
            // Returns the first button whose centre is in the middle third. On the list kinds the
            // search runs over rows instead.
            const QList<QPushButton *> buttons = m_page->widget()->findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                if (std::optional<QPoint> at = inMiddle(button, button->rect().center()))
                    return at;
            }
            return std::nullopt;
        }
        const auto *table = static_cast<TableView *>(m_viewport->parentWidget());
        for (qint64 row = 0; row < table->numberOfRowsInSection(0); ++row) {
            TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath{0, row});
            // The table returns null for rows it isn't showing, so only rows on screen are tried.
            if (!cell)
                continue;
            std::optional<QPoint> at;
            // (300, 40) is bare row to the right of the card's thumbnail, so the tap selects the
            // row. (60, 20) is the middle of the card's button.
            if (m_kind == Kind::ListRow)
                at = inMiddle(cell, QPoint(300, 40));
            else if (m_kind == Kind::ListButton)
                at = inMiddle(static_cast<CardCell *>(cell)->button, QPoint(60, 20));
            else if (MessagesCellTextView *text = static_cast<MessagesCollectionViewCell *>(cell)->textView())
                at = inMiddle(text, linkPoint(text).value_or(QPoint(-1, -1000000)));
            if (at)
                return at;
        }
        return std::nullopt;
    }
    // Clicks, rows selected, links opened, bubbles and cells tapped, a menu opened.
    int outcomes() const
    {
        // An open popup, such as a bubble's menu, counts as one outcome.
        const int menus = QApplication::activePopupWidget() ? 1 : 0;
        // The list kinds count button clicks and row selections. The other kinds count page
        // clicks, links opened and chat taps.
        if (m_list)
            return CardCell::clicks + int(m_list->cards.selections) + menus;
        return m_clicks + m_opened + (m_chat ? m_chat->taps : 0) + menus;
    }

private:
    // Scans every other pixel from (1, 1), row by row, and returns the first point where `linkAt`
    // reports a link. It returns nothing if the text holds no link.
    static std::optional<QPoint> linkPoint(const MessagesCellTextView *text)
    {
        for (int y = 1; y < text->height(); y += 2) {
            for (int x = 1; x < text->width(); x += 2) {
                if (!text->linkAt(QPoint(x, y)).isEmpty())
                    return QPoint(x, y);
            }
        }
        return std::nullopt;
    }

    // Only the members for this kind are set. The rest stay null, and `offset` and `outcomes`
    // check them to tell the kinds apart.
    Kind m_kind;
    std::unique_ptr<CardList> m_list;
    std::unique_ptr<ScrollView> m_page;
    // Destroyed before `m_page` and `m_list` because it is declared after them. It is only set for
    // the chat.
    std::unique_ptr<Window> m_window;
    GlidingChat *m_chat = nullptr; // the window's root
    // The scrolling widget whose glide and bounce state the tests query.
    DragScrollable *m_surface = nullptr;
    // The coordinate frame for `target`, `flickFrom` and `inMiddle`.
    QWidget *m_viewport = nullptr;
    int m_clicks = 0;
    int m_opened = 0;
};

// Adds only the column. Each caller then adds its own rows with a `Path` in it.
void addPaths()
{
    QTest::addColumn<Path>("path");
}

} // namespace

// `QTest::addColumn` and `QFETCH` need these enums registered as metatypes.
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(TouchScene::Kind)

class DragScrollTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Six rows, one for each start and path, named like "button from window".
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
        // The button and thumbnail are pressed at their centres. The content case uses a fixed
        // point in the content.
        const QPoint at = start == QLatin1String("empty") ? QPoint(300, 250) : target->rect().center();

        // Kept so the second drag starts at the same window point even though the content has
        // moved under it.
        const QPoint pressedAt = target->mapTo(target->window(), at);
        // Dragging 150 up scrolls 150. The press began on a control, yet nothing may click or tap,
        // and the button must not be left down.
        drag(path, target, at, QPoint(0, -150));
        QCOMPARE(page.offset(), 150.0);
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(page.thumbnail->taps, 0);
        QVERIFY(!page.button->isDown());

        // Dragging 100 back down from the same window point leaves 150 - 100 = 50.
        dragInWindow(path, target->window(), pressedAt, QPoint(0, 100)); // and back down
        QCOMPARE(page.offset(), 50.0);
        QCOMPARE(clicks.size(), 0);
    }

    void aDragFromAnyPartOfACardScrollsTheList_data()
    {
        // Same rows: three start points for each of two paths.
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
        // (300, 40) in the card is right of both the button and the thumbnail, so it is bare row.
        const QPoint at = start == QLatin1String("empty") ? QPoint(300, 40) : target->rect().center();

        // A 200-point drag up scrolls exactly 200. The button, the thumbnail and the row all stay
        // untouched, and the drag is over once the finger lifts.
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
        // Only the path varies here. Each run checks both the page and the list.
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
            // A press and release with no move must reach the control on both paths.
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
        // Built after the page's scope ends, so only one surface is shown at a time.
        CardList list;
        tap(path, list.card()->button, QPoint(60, 20));
        QCOMPARE(CardCell::clicks, 1);
        QCOMPARE(list.cards.selections, 0); // the button took the tap, not the row
        // A tap on bare row selects it, and the button's click count stays at one.
        tap(path, list.card(), QPoint(300, 40));
        QCOMPARE(list.cards.selections, 1);
        QCOMPARE(list.offset(), 0.0);
    }

    // Held still on the window path, the press reaches the button only after a delay.
    // `QTRY_VERIFY` polls for up to five seconds by default.
    void aPressHeldStillReachesTheControlAndADragThenCancelsIt()
    {
        TestEnvironment env;
        PlainPage page;
        QSignalSpy clicks(page.button, &QPushButton::clicked);
        Pointer pointer = Pointer::over(Path::Window, page.button, QPoint(100, 20));
        pointer.press();
        QVERIFY(!page.button->isDown()); // held back for a moment
        QTRY_VERIFY(page.button->isDown());
        // Once the button is down, moving 120 up turns the press into a drag. The button lets go
        // without a click, and the page scrolls 120.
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
        // The scroll view can't take focus, so the field's focus comes only from what the gesture
        // gives it.
        page.scroll->setFocusPolicy(Qt::NoFocus);
        // A drag that starts on the field scrolls 100 and leaves it without focus. A tap on it
        // afterwards gives it focus.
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
        // Content 300 tall in a 400-tall view leaves nothing to scroll, so the drag goes to what
        // was pressed.
        page.content->resize(375, 300);
        QSignalSpy clicks(page.button, &QPushButton::clicked);
        Pointer pointer = Pointer::over(Path::Window, page.button, QPoint(100, 20));
        pointer.press();
        // The press is at content y 60. Moving 60 up puts it at y 0, above the button's 40–84
        // band. The next move, (40, 60), brings it back to x 140, y 60, inside the button.
        pointer.moveBy(QPoint(0, -60));
        QCOMPARE(page.offset(), 0.0);
        QVERIFY(!page.button->isDown()); // the content follows the pointer: off the button now
        pointer.moveBy(QPoint(40, 60));
        QVERIFY(page.button->isDown());
        pointer.release();
        QCOMPARE(clicks.size(), 1); // let go on the button: it clicks
    }

    // A 1000-wide strip in a 375-wide page scrolls sideways from 0 to 625. Which view takes a drag
    // depends on the direction it mostly goes.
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

        // The scroll view is its own top-level window, so this point is also the window point for
        // the second drag.
        const QPoint start = bar->mapTo(page.scroll.get(), QPoint(30, 30));
        // A mostly sideways drag scrolls the strip by 200, and the small vertical part doesn't
        // reach the page.
        drag(Path::Window, bar, QPoint(30, 30), QPoint(-200, 10));
        QCOMPARE(strip->contentOffset(), QPoint(200, 0));
        QCOMPARE(page.offset(), 0.0);

        // Mostly vertical from the same spot: the page scrolls 150, and the strip keeps its 200.
        dragInWindow(Path::Window, page.scroll.get(), start, QPoint(10, -150));
        QCOMPARE(strip->contentOffset(), QPoint(200, 0));
        QCOMPARE(page.offset(), 150.0);
    }

    void aDoubleClickInAFieldSelectsTheWord()
    {
        TestEnvironment env;
        PlainPage page;
        page.field->setText(QStringLiteral("branch office"));
        // Four points past the width of the word's first three letters, so the double click lands
        // inside the first word.
        const QPoint at = page.field->mapTo(page.scroll.get(), QPoint(page.field->fontMetrics().horizontalAdvance(QStringLiteral("bra")) + 4, 20));
        QTest::mouseDClick(page.scroll->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(page.field->selectedText(), QStringLiteral("branch"));
        QCOMPARE(page.offset(), 0.0);
    }

    void aDragFromADisabledButtonScrollsButATapDoesNothing()
    {
        TestEnvironment env;
        PlainPage page;
        // A disabled button still lets a drag that starts on it scroll the page.
        page.button->setEnabled(false);
        QSignalSpy clicks(page.button, &QPushButton::clicked);
        drag(Path::Window, page.button, QPoint(100, 20), QPoint(0, -150));
        QCOMPARE(page.offset(), 150.0);
        // Back to offset 0, so the button is under the same point again for the tap.
        page.scroll->setContentOffset(QPoint(0, 0));
        tap(Path::Window, page.button, QPoint(100, 20));
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(page.offset(), 0.0);
    }

    // The window path never reads `m_target`, so the pointer can keep going after the pressed
    // button is deleted.
    void aDragFollowsTheFingerAfterThePressedWidgetIsDeleted()
    {
        TestEnvironment env;
        CardList list;
        CardCell *card = list.card();
        QVERIFY(card);
        QPointer<QPushButton> button = card->button;
        Pointer pointer = Pointer::over(Path::Window, button, QPoint(60, 20));
        pointer.press();
        // The first 100-point move up scrolls 100. After the button is gone, 300 back down leaves
        // a net 200 down from the top, so the offset is below zero.
        pointer.moveBy(QPoint(0, -100));
        QCOMPARE(list.offset(), 100.0);
        delete button; // the row rebuilt while it scrolls
        pointer.moveBy(QPoint(0, 300)); // back down, past the header's height
        QVERIFY(list.table->isDragging());
        QVERIFY(list.offset() < 0);
        // Letting go past the header's height starts one refresh. No click comes from the deleted
        // button.
        pointer.release();
        QVERIFY(!list.table->isDragging());
        QCOMPARE(list.cards.refreshes, 1);
        QCOMPARE(CardCell::clicks, 0);
    }

    void aDragWhoseWindowIsDeletedLeavesTheNextEventsToTheOtherWindow_data()
    {
        // Four rows: two kinds of window, with the release either given to the other window or
        // lost.
        QTest::addColumn<bool>("layers");
        QTest::addColumn<bool>("releasedThere");
        for (const bool layers : {false, true}) {
            const char *windows = layers ? "layers of the screen" : "desktop windows";
            QTest::addRow("%s, released on the other window", windows) << layers << true;
            QTest::addRow("%s, release lost with the window", windows) << layers << false;
        }
    }
    // The other window is a desktop window of its own, or the screen's layer beneath an upper one.
    void aDragWhoseWindowIsDeletedLeavesTheNextEventsToTheOtherWindow()
    {
        QFETCH(bool, layers);
        QFETCH(bool, releasedThere);
        TestEnvironment env;
        std::unique_ptr<QWidget> other;
        QPointer<QWidget> doomed;
        MouseRecorder *recorder = nullptr;
        // The recorder fills a key window under an upper window that holds a scrolling page.
        // Deleting the upper one leaves the lower as the next window.
        if (layers) {
            Screen *screen = Screen::mainScreen();
            showAndWait(screen);
            other = std::make_unique<Window>();
            recorder = new MouseRecorder(other.get());
            recorder->setGeometry(other->rect());
            static_cast<Window *>(other.get())->makeKeyAndVisible();
            auto *upper = new Window;
            auto *page = new ScrollView(upper);
            auto *content = new QWidget;
            content->resize(375, 1500);
            page->setWidget(content);
            page->setGeometry(upper->rect());
            upper->makeKeyAndVisible();
            doomed = upper;
        } else {
            // Two separate top-level windows: the recorder and a page. The page is the one
            // deleted.
            other = std::make_unique<MouseRecorder>();
            recorder = static_cast<MouseRecorder *>(other.get());
            other->resize(200, 100);
            showAndWait(other.get());
            auto *page = new ScrollView;
            auto *content = new QWidget;
            content->resize(375, 1500);
            page->setWidget(content);
            page->resize(375, 400);
            showAndWait(page);
            doomed = page;
        }
        // The press lands at (100, 300) in the page that is about to go, and a 100-point move up
        // makes it a drag.
        QWidget *top = doomed->window();
        Pointer pointer(Path::Window, top, doomed->mapTo(top, QPoint(100, 300)));
        pointer.press();
        pointer.moveBy(QPoint(0, -100));
        delete doomed.data(); // the window goes while the finger is down

        // The native window holding the recorder, where the next events are sent.
        QWindow *window = other->window()->windowHandle();
        const QPoint at = recorder->mapTo(recorder->window(), QPoint(100, 50));
        // In both rows the recorder must end with one press and one release. A release left over
        // from the deleted window's drag doesn't reach it, and the click after the move does.
        if (releasedThere)
            QTest::mouseRelease(window, Qt::LeftButton, {}, at); // the finger lifts over the other window
        QTest::mouseMove(window, at - QPoint(10, 10));
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QVERIFY(recorder->moves > 0);
        QCOMPARE(recorder->presses, 1);
        QCOMPARE(recorder->releases, 1);
    }

    // A press at x 4 moved right by the width of "branch" selects that word. There is no sideways
    // scroll, so the page doesn't take the drag.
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
        // The content fits, so the field moves with the pointer. A 100-point drag down ends off
        // the 40-tall field.
        page.content->resize(375, 300); // nothing scrolls: the field follows the pointer
        Pointer pointer = Pointer::over(Path::Window, page.field, QPoint(50, 20));
        pointer.press();
        pointer.moveBy(QPoint(0, 100));
        pointer.release();
        QVERIFY(!page.field->hasFocus());
    }

    // Forty lines in a 120-tall box leave a vertical range over 100, so an 80-point drag fits
    // inside it.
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
        // The drag is given in the text view's viewport. The box scrolls by the full 80, and the
        // page stays at 0.
        drag(Path::Window, box->viewport(), QPoint(100, 100), QPoint(0, -80));
        QCOMPARE(box->verticalScrollBar()->value(), 80);
        QCOMPARE(page.offset(), 0.0);
    }

    void aFlickGlidesAndSlowsAndATouchStopsIt()
    {
        TestEnvironment env;
        // Glides are off unless a test turns them on, and these glide tests do so first.
        DragScrollable::setGlidesEnabled(true);
        CardList list;
        QWidget *top = list.table->window();
        const QPoint at = list.table->viewport()->mapTo(top, QPoint(300, 500));
        // At release the offset equals the finger's 100 points, and the list starts gliding.
        flick(top, at, 2.0);
        QCOMPARE(list.offset(), 100.0); // as far as the finger went
        QVERIFY(list.table->isGliding());
        // Slowing at the phone's rate, a glide at 2 points a millisecond comes to rest
        // 2 (1 - 0.01) / -ln 0.998 = 989 points on.
        QTRY_VERIFY_WITH_TIMEOUT(!list.table->isGliding(), 10000);
        // 100 from the finger plus the glide's 989 comes to 1089. The 1733 bottom is never
        // reached.
        QVERIFY2(qAbs(list.offset() - 1089.0) < 1.0, qPrintable(QString::number(list.offset())));
        QVERIFY(!list.table->isDragging());

        // A second flick from the top. The press waits until the glide has passed 400.
        list.table->setContentOffset(QPointF(0, 0));
        flick(top, at, 2.0);
        QTRY_VERIFY(list.offset() > 400);
        // A press with no move stops the glide at once. A release at the same point leaves the
        // offset where it stopped.
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(!list.table->isGliding());
        const double stopped = list.offset();
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(list.offset(), stopped);
        // Neither end was reached, so no refresh or load-more ran.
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
        // Letting go starts a bounce back to y 0, and the bounce isn't a glide.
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
        // The overshoot must reach more than 10 points past the end, and no more than 60.
        QVERIFY2(lowest.y < -1100 - 10 && lowest.y >= -1100 - 60, qPrintable(QString::number(lowest.y)));
    }

    // Whatever scrolls a list while it glides (the program, the wheel, a reload, hiding it)
    // stops the glide at once: the offset it leaves is the one shown half a second later.
    void aGlidingListYieldsToTheProgramAndTheWheel_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("expected"); // negative: wherever the action left it
        // Sixty rows of 80 in a 667-tall list: 4800 - 667 = 4133.
        const double bottom = 60 * 80 - 667.0;
        QTest::newRow("set the offset") << QStringLiteral("offset") << 0.0;
        // Checked right after the call, so the animated set must already show 40.
        QTest::newRow("set the offset, animated") << QStringLiteral("offset animated") << 40.0;
        QTest::newRow("scroll to a row") << QStringLiteral("row") << 0.0;
        QTest::newRow("scroll to the bottom") << QStringLiteral("bottom") << bottom;
        QTest::newRow("reload from the top") << QStringLiteral("reload from the top") << 0.0;
        // For these rows only the later readings have to match what the action left.
        QTest::newRow("reload with more rows") << QStringLiteral("more rows") << -1.0;
        QTest::newRow("wheel") << QStringLiteral("wheel") << -1.0;
        QTest::newRow("hidden") << QStringLiteral("hide") << -1.0;
    }
    void aGlidingListYieldsToTheProgramAndTheWheel()
    {
        QFETCH(QString, action);
        QFETCH(double, expected);
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        // The clock drives the glide, so each `advanceMs` moves it forward by a set amount of
        // time.
        AnimationClock clock;
        CardList list;
        // Sixty rows give room for the 500 ms checks without reaching the bottom.
        list.cards.rows = 60;
        list.table->reloadData();
        TableView *table = list.table.get();
        QWidget *top = table->window();
        const QPoint at = table->viewport()->mapTo(top, QPoint(300, 500));
        flick(top, at, 2.0);
        // After 100 ms of glide the list is past 200: 100 from the finger plus the glide so far.
        clock.advanceMs(100);
        QVERIFY(table->isGliding());
        const double gliding = list.offset();
        QVERIFY2(gliding > 200, qPrintable(QString::number(gliding)));

        if (action == QLatin1String("offset"))
            table->setContentOffset(QPointF(0, 0));
        else if (action == QLatin1String("offset animated"))
            table->setContentOffset(QPointF(0, 40), true);
        else if (action == QLatin1String("row"))
            table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top);
        else if (action == QLatin1String("bottom"))
            table->scrollToRowAtIndexPath(IndexPath{0, 59}, TableView::ScrollPosition::Bottom, true);
        else if (action == QLatin1String("reload from the top")) {
            // Animated to the top, then cut to the first 15 rows.
            table->setContentOffset(QPointF(0, 0), true);
            list.cards.rows = 15; // the first page again
            table->reloadData();
        } else if (action == QLatin1String("more rows")) {
            list.cards.rows = 90; // a page appended
            table->reloadData();
        } else if (action == QLatin1String("wheel")) {
            // The wheel notch must move the list further down, and it must also end the glide.
            wheelNotch(top, at);
            QVERIFY(list.offset() > gliding);
        } else if (action == QLatin1String("hide"))
            table->hide();
        // Whatever offset the action left is the offset that must hold.
        const double left = list.offset();
        if (expected >= 0)
            QCOMPARE(left, expected);
        QVERIFY(!table->isGliding());
        clock.advanceMs(500);
        QCOMPARE(list.offset(), left);
        // Shown again, which undoes the "hide" row. The offset must not jump when the list comes
        // back.
        table->show();
        clock.advanceMs(100);
        QCOMPARE(list.offset(), left);
        // No action may start a refresh, not even the jumps to the top.
        QCOMPARE(list.cards.refreshes, 0);
    }

    // A message sent while the chat still glides shows: the list ends on the newest message.
    void aChatGlidingAwayFromItsNewestMessageShowsTheOneSent()
    {
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        AnimationClock clock;
        Screen *screen = Screen::mainScreen();
        showAndWait(screen);
        auto *chat = new GlidingChat;
        chat->setSenderId(QStringLiteral("me"));
        chat->setSenderDisplayName(QStringLiteral("Me"));
        for (int i = 0; i < 60; ++i)
            chat->messages << MessagesMessage(QStringLiteral("you"), QStringLiteral("You"), Clock::now(),
                                              QStringLiteral("第%1条消息").arg(i));
        std::unique_ptr<Window> window = std::make_unique<Window>();
        window->setRootViewController(chat);
        window->makeKeyAndVisible();
        TableView *list = chat->collectionView();
        list->reloadData();
        // After the reload the chat sits at its minimum offset.
        QCOMPARE(list->contentOffset().y(), list->minimumContentOffset());
        chat->inputToolbar()->textView()->setText(QStringLiteral("最新的一条"));

        // The flick starts at (200, 300) in the list's viewport, mapped to the screen's window.
        flick(screen, list->viewport()->mapTo(screen, QPoint(200, 300)), 2.0);
        clock.advanceMs(100);
        QVERIFY(list->isGliding());
        QPushButton *send = chat->inputToolbar()->rightBarButtonItem();
        // Clicked through the screen's native window, as a real tap on the send button would be.
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, send->mapTo(screen, send->rect().center()));
        QCOMPARE(chat->messages.size(), 61);
        clock.advanceMs(500);
        QVERIFY(!list->isGliding());
        // Half a second after sending, the glide is over, the list is at its maximum offset, and
        // the new row is shown.
        QCOMPARE(list->contentOffset().y(), list->maximumContentOffset());
        QVERIFY(list->cellForRowAtIndexPath(IndexPath{0, 60}));
    }

    // The same on a plain page and a text view, a bounce past the end included.
    void aGlidingPageYieldsToTheProgramAndTheWheel_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("action");
        // Ten rows: four actions on each of two surfaces, and two actions while bouncing.
        for (const char *surface : {"page", "text view"}) {
            for (const char *action : {"offset", "wheel", "resize", "hide"})
                QTest::addRow("%s: %s", surface, action) << QString::fromLatin1(surface) << QString::fromLatin1(action);
        }
        QTest::newRow("page: offset while bouncing") << QStringLiteral("page") << QStringLiteral("offset bouncing");
        QTest::newRow("page: hidden while bouncing") << QStringLiteral("page") << QStringLiteral("hide bouncing");
    }
    void aGlidingPageYieldsToTheProgramAndTheWheel()
    {
        QFETCH(QString, surface);
        QFETCH(QString, action);
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        AnimationClock clock;
        PlainPage page;
        QAbstractScrollArea *area = page.scroll.get();
        DragScrollable *scrollable = page.scroll.get();
        QWidget *content = page.content;
        if (surface == QLatin1String("text view")) {
            auto *box = new TextView(page.content);
            QStringList lines;
            for (int i = 0; i < 200; ++i)
                lines << QStringLiteral("第%1行").arg(i);
            box->setText(lines.join(QLatin1Char('\n')));
            // The box fills the page's top 390 points, so the flick point (100, 300) in its
            // viewport lands on it.
            box->setGeometry(20, 0, 300, 390);
            box->show();
            box->verticalScrollBar()->setValue(0);
            area = box;
            scrollable = box;
            content = nullptr;
        }
        QScrollBar *bar = area->verticalScrollBar();
        QWidget *top = area->window();
        const QPoint at = area->viewport()->mapTo(top, QPoint(100, 300));
        const bool bouncing = action.endsWith(QLatin1String("bouncing"));
        // Set 200 short of the end. A flick at speed 3 runs into the end and bounces.
        if (bouncing)
            bar->setValue(bar->maximum() - 200);
        flick(top, at, bouncing ? 3.0 : 2.0);
        QVERIFY(scrollable->isGliding());
        if (bouncing)
            QVERIFY(clock.advanceUntil([&] { return scrollable->isBouncing(); }));
        else
            clock.advanceMs(100);
        const int gliding = bar->value();

        if (action.startsWith(QLatin1String("offset"))) {
            if (surface == QLatin1String("page"))
                page.scroll->setContentOffset(QPoint(0, 50));
            else
                bar->setValue(50);
        } else if (action == QLatin1String("wheel")) {
            wheelNotch(top, at);
            QVERIFY(bar->value() > gliding);
        } else if (action == QLatin1String("resize")) {
            // Growing the page's content or adding a line to the text changes the scroll range
            // during the glide.
            if (content)
                content->resize(375, 3000);
            else
                static_cast<TextView *>(area)->append(QStringLiteral("新的一行"));
        } else {
            area->hide();
        }
        // The bar must hold still over the next 500 ms.
        const int left = bar->value();
        if (action.startsWith(QLatin1String("offset")))
            QCOMPARE(left, 50);
        QVERIFY(!scrollable->isGliding());
        QVERIFY(!scrollable->isBouncing());
        clock.advanceMs(500);
        QCOMPARE(bar->value(), left);
        if (content) // shown where the bar puts it, no overshoot left
            QCOMPARE(content->y(), -left);
    }

    // A finger that stood still before it lifted throws nothing: the content stays where it let go.
    void aFingerThatStoodStillBeforeTheReleaseDoesNotGlide_data()
    {
        // A 1 ms pause is a lift while still moving. Pauses of 60 ms and 400 ms count as a stop.
        QTest::addColumn<int>("stillMs");
        QTest::addColumn<bool>("glides");
        QTest::newRow("lifted while moving") << 1 << true;
        QTest::newRow("lifted after a short stop") << 60 << false;
        QTest::newRow("lifted after a long stop") << 400 << false;
    }
    void aFingerThatStoodStillBeforeTheReleaseDoesNotGlide()
    {
        QFETCH(int, stillMs);
        QFETCH(bool, glides);
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        AnimationClock clock;
        CardList list;
        QWidget *top = list.table->window();
        flick(top, list.table->viewport()->mapTo(top, QPoint(300, 500)), 2.0, stillMs);
        QCOMPARE(list.table->isGliding(), glides);
        clock.advanceMs(500);
        // With a glide the list ends past the 100 points the finger moved. Without one it stays at
        // 100.
        QCOMPARE(list.offset() > 100.0, glides);
    }

    // A touch on a surface still gliding only stops it: nothing under the finger is clicked,
    // selected or opened, however long it is held, and a drag from it scrolls. The second
    // click of a double click lands on content at rest and taps once.
    void aTouchThatStopsAGlideOnlyStopsIt_data()
    {
        // Twenty-two rows: five touches for each of four scenes, plus two bubble-menu rows.
        QTest::addColumn<TouchScene::Kind>("kind");
        QTest::addColumn<bool>("gliding");
        QTest::addColumn<QString>("touch");
        QTest::addColumn<int>("outcomes");
        QTest::addColumn<double>("scrolled");
        using Kind = TouchScene::Kind;
        for (const auto &[kind, name] :
             {std::pair{Kind::ListRow, "a list's row"}, std::pair{Kind::ListButton, "a row's button"},
              std::pair{Kind::PageButton, "a page's button"}, std::pair{Kind::ChatLink, "a chat's link"}}) {
            // At rest a tap gives one outcome. While gliding a tap, a hold or a drag gives none.
            QTest::addRow("%s at rest: tap", name) << kind << false << QStringLiteral("tap") << 1 << 0.0;
            QTest::addRow("%s gliding: tap", name) << kind << true << QStringLiteral("tap") << 0 << 0.0;
            QTest::addRow("%s gliding: long press", name)
                << kind << true << QStringLiteral("hold") << 0 << 0.0;
            QTest::addRow("%s gliding: double click", name)
                << kind << true << QStringLiteral("double") << 1 << 0.0;
            // The drag moves 100 from where the press stopped the glide.
            QTest::addRow("%s gliding: drag", name) << kind << true << QStringLiteral("drag") << 0 << 100.0;
        }
        // The bubble's menu, a long press on a phone.
        QTest::newRow("a chat's bubble at rest: menu")
            << Kind::ChatLink << false << QStringLiteral("menu") << 1 << 0.0;
        QTest::newRow("a chat's bubble gliding: menu")
            << Kind::ChatLink << true << QStringLiteral("menu") << 0 << 0.0;
    }
    void aTouchThatStopsAGlideOnlyStopsIt()
    {
        QFETCH(TouchScene::Kind, kind);
        QFETCH(bool, gliding);
        QFETCH(QString, touch);
        QFETCH(int, outcomes);
        QFETCH(double, scrolled);
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        AnimationClock clock;
        TouchScene scene(kind);
        QWindow *window = scene.top()->windowHandle();
        if (gliding) {
            flick(scene.top(), scene.flickFrom(), 2.0);
            // Stepped 200 ms, so the glide has moved the content before the touch comes down.
            clock.advanceMs(200); // the finger comes down a fifth of a second on
            QVERIFY(scene.surface()->isGliding());
        }
        const std::optional<QPoint> at = scene.target();
        QVERIFY(at);
        // Taken after the target is chosen, so `scrolled` is measured from where the press stops
        // the glide.
        const double before = scene.offset();
        if (touch == QLatin1String("double")) {
            QTest::mouseDClick(window, Qt::LeftButton, {}, *at);
        } else if (touch == QLatin1String("menu")) {
            // A right press is how a bubble's menu opens. It must stop the glide like a left press
            // does.
            QTest::mousePress(window, Qt::RightButton, {}, *at);
            QVERIFY(!scene.surface()->isGliding());
            QTest::mouseRelease(window, Qt::RightButton, {}, *at);
        } else {
            QTest::mousePress(window, Qt::LeftButton, {}, *at);
            QVERIFY(!scene.surface()->isGliding());
            if (touch == QLatin1String("hold")) {
                // Held for twice the press delay, long enough for a held press to reach the
                // control.
                QTest::qWait(DragScrollable::kPressDelayMs * 2);
            } else if (touch == QLatin1String("drag")) {
                // Five 20-point moves, 10 ms apart, up from the target.
                for (int i = 1; i <= 5; ++i)
                    QTest::mouseMove(window, *at - QPoint(0, 20 * i), 10);
            }
            // Lifted where it stands, after standing still: no glide of its own.
            QTest::mouseRelease(window, Qt::LeftButton, {}, *at - QPoint(0, int(scrolled)), 200);
        }
        // The 500 ms check shows the release threw no glide.
        QVERIFY(!scene.surface()->isGliding());
        QCOMPARE(scene.offset(), before + scrolled);
        clock.advanceMs(500);
        QCOMPARE(scene.offset(), before + scrolled);
        QCOMPARE(scene.outcomes(), outcomes);
        // Closed here, so a menu from this row doesn't stay open.
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    }

    // Content that has all but come to rest (a glide slower than the tappable speed, a bounce
    // within a point of its end) takes a touch as a tap again, as a list at rest does.
    void aTouchOnContentAllButAtRestTaps_data()
    {
        QTest::addColumn<TouchScene::Kind>("kind");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("stillMoving");
        QTest::addColumn<int>("outcomes");
        // A flick at 2 points a millisecond slows to the tappable speed after this long.
        const int tappable = int(std::log(2.0 / DragScrollable::kTappableSpeed)
                                 / -std::log(DragScrollable::kDecelerationRate));
        // Speed falls as 2 × rate^t, so this is the time when it equals `kTappableSpeed`. These
        // rows touch 150 ms before and 150 ms after it.
        QTest::newRow("a glide a little faster than tappable")
            << TouchScene::Kind::ListRow << tappable - 150 << true << 0;
        QTest::newRow("a glide a little slower than tappable")
            << TouchScene::Kind::ListRow << tappable + 150 << true << 1;
        QTest::newRow("a glide come to rest") << TouchScene::Kind::ListRow << 3000 << false << 1;
        // At 100 ms the bounce from a 120-point pull is still well past the top. By 460 ms it is
        // within a point of its end.
        QTest::newRow("a bounce just let go") << TouchScene::Kind::PageButton << 100 << true << 0;
        QTest::newRow("a bounce within a point of its end")
            << TouchScene::Kind::PageButton << 460 << true << 1;
    }
    void aTouchOnContentAllButAtRestTaps()
    {
        QFETCH(TouchScene::Kind, kind);
        QFETCH(int, afterMs);
        QFETCH(bool, stillMoving);
        QFETCH(int, outcomes);
        TestEnvironment env;
        DragScrollable::setGlidesEnabled(true);
        AnimationClock clock;
        TouchScene scene(kind);
        if (kind == TouchScene::Kind::PageButton) {
            // Pulled down past its top and let go: the page springs back.
            dragInWindow(Path::Window, scene.top(), scene.flickFrom() - QPoint(0, 200), QPoint(0, 120));
            QVERIFY(scene.surface()->isBouncing());
        } else {
            flick(scene.top(), scene.flickFrom(), 2.0);
        }
        // The clock alone moves the glide or bounce forward by `afterMs`.
        clock.advanceMs(afterMs);
        QCOMPARE(scene.surface()->isGliding() || scene.surface()->isBouncing(), stillMoving);
        const std::optional<QPoint> at = scene.target();
        QVERIFY(at);
        // A press and release at one point. It counts only if the content was close enough to
        // rest.
        QTest::mouseClick(scene.top()->windowHandle(), Qt::LeftButton, {}, *at);
        QCOMPARE(scene.outcomes(), outcomes);
    }

    void aDragFromACardsButtonPullsTheRefreshHeader_data()
    {
        // The same two path rows as the tap test.
        aTapThatDoesNotMoveStillReachesTheControl_data();
    }
    void aDragFromACardsButtonPullsTheRefreshHeader()
    {
        QFETCH(Path, path);
        TestEnvironment env;
        CardList list;
        // At offset 0, a 200-point drag down from a card's button pulls past the header's height.
        // The list starts one refresh and rests at minus the header's height while it refreshes.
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
        // Thirty rows of 80 in a 667-tall list end at 1733.
        const double end = 30 * 80 - 667.0;
        list.table->setContentOffset(QPointF(0, end));
        QCOMPARE(list.offset(), end);
        // At 1733 rows 21 to 29 are on screen. Row 27 sits clear of the bottom edge.
        const qint64 lastVisible = 29;
        CardCell *card = list.card(lastVisible - 2);
        QVERIFY(card);
        // Dragging 150 up from that button pulls past the end. The footer starts one load-more,
        // and the button doesn't click.
        drag(Path::Window, card->button, QPoint(60, 20), QPoint(0, -150));
        QCOMPARE(list.cards.loadMores, 1);
        QVERIFY(list.footer->isRefreshing());
        QCOMPARE(CardCell::clicks, 0);
    }
};

// Registers the suite with the test registry, so the test run can find and run it.
REGISTER_TEST(DragScrollTest);
#include "DragScrollTest.moc"
