/*
 * Checks that widgets placed inside table rows, section headers, the table header, collection
 * items and buttons paint their own palette colours, whatever role the container draws with. Each
 * test builds a view, adds swatches made by addSwatch, shows it and waits for it to be exposed.
 * verifySwatch then grabs the view into an image, samples the fill's centre pixel and searches the
 * label's rectangle for a pixel near the text colour. A QVERIFY inside a helper returns only from
 * that helper, so callers check QTest::currentTestFailed() after each swatch and stop at the first
 * failure.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/CollectionView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// Views inside list rows, list headers and buttons paint the colours their own palettes
// give them, as subviews do on the phone, whatever role their container draws with.

namespace {

// Green, red and blue sit far apart in every channel, and far from white, grey and transparent, so
// near()'s tolerance of 24 cannot mistake one for another or for a list background.
const QColor kFill(0, 160, 0);
const QColor kText(220, 0, 0);
const QColor kNestedText(0, 0, 220);

// A filled square at the left and a label in large letters beside it, both coloured
// only through their palettes' ordinary Window and WindowText.
struct Swatch
{
    QWidget *fill = nullptr;
    QLabel *label = nullptr;
};

// Both widgets are children of `parent`. The fill uses autoFillBackground so its Window colour is
// painted. The bold 30-pixel "MMMM" in a 150x38 rectangle gives the label many solid text pixels.
Swatch addSwatch(QWidget *parent, const QColor &textColor = kText)
{
    Swatch swatch;
    swatch.fill = new QWidget(parent);
    swatch.fill->setObjectName(QStringLiteral("fill"));
    swatch.fill->setAutoFillBackground(true);
    QPalette fillPalette = swatch.fill->palette();
    fillPalette.setColor(QPalette::Window, kFill);
    swatch.fill->setPalette(fillPalette);
    swatch.fill->setGeometry(4, 4, 30, 30);

    swatch.label = new QLabel(QStringLiteral("MMMM"), parent);
    swatch.label->setObjectName(QStringLiteral("label"));
    QFont font = swatch.label->font();
    font.setPixelSize(30);
    font.setBold(true);
    swatch.label->setFont(font);
    QPalette textPalette = swatch.label->palette();
    textPalette.setColor(QPalette::WindowText, textColor);
    swatch.label->setPalette(textPalette);
    swatch.label->setGeometry(40, 0, 150, 38);
    return swatch;
}

// Alpha is ignored, and each channel may differ by up to 24 to allow for antialiasing and
// blending. For example, (10,150,5) counts as near kFill (0,160,0), but (30,160,0) does not.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24 && qAbs(a.blue() - b.blue()) <= 24;
}

// Whether some pixel of `area` (in the coordinates of `image`) has about that colour.
bool shows(const QImage &image, const QRect &area, const QColor &color)
{
    // Clipping keeps pixelColor inside the image. An area wholly outside it gives an empty loop
    // and false.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (near(image.pixelColor(x, y), color))
                return true;
        }
    }
    return false;
}

QRect rectIn(QWidget *surface, QWidget *child)
{
    // `surface` must be an ancestor of `child`: mapTo walks up the parent chain to turn the
    // child's origin into surface coordinates.
    return QRect(child->mapTo(surface, QPoint(0, 0)), child->size());
}

// Verifies that the swatch shows its own colours in a picture of `surface`.
void verifySwatch(QWidget *surface, const Swatch &swatch, const QColor &textColor = kText)
{
    QVERIFY(swatch.fill->isVisible());
    QVERIFY(swatch.label->isVisible());
    const QImage image = surface->grab().toImage();
    const QRect fill = rectIn(surface, swatch.fill);
    // The fill is a single flat colour, so its centre pixel is enough. Glyphs cover only part of
    // the label, so the label is checked for any matching pixel instead.
    QVERIFY2(near(image.pixelColor(fill.center()), kFill),
             qPrintable(QStringLiteral("fill shows %1").arg(image.pixelColor(fill.center()).name())));
    QVERIFY2(shows(image, rectIn(surface, swatch.label), textColor), "the label's text is not in its colour");
}

class SwatchCell final : public TableViewCell
{
    Q_OBJECT
public:
    // The base class is built before members are initialised, so contentView() exists when the
    // swatch is made inside it.
    explicit SwatchCell(const QString &identifier) : TableViewCell(identifier), swatch(addSwatch(contentView())) {}
    Swatch swatch;
};

class SwatchItem final : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit SwatchItem(const QString &identifier)
        : CollectionViewCell(identifier), swatch(addSwatch(contentView()))
    {
    }
    Swatch swatch;
};

// One object is both data source and delegate. `header` is overwritten on each
// viewForHeaderInSection call, so only the most recently built header's swatch is verified.
class SwatchRows final : public TableViewDataSource, public TableViewDelegate
{
public:
    Swatch header;
    // Three rows of 44 plus a 40-pixel section header and a 40-pixel table header fit in the
    // 400-pixel-high table, which the test relies on when it expects exactly three visible cells.
    qint64 numberOfRowsInSection(TableView *, qint64) override { return 3; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        // This identifier is registered to SwatchCell in the test, which is what makes the
        // static_cast on visible cells valid.
        return table->dequeueReusableCellWithIdentifier(QStringLiteral("swatch"), ip);
    }
    QWidget *viewForHeaderInSection(TableView *, qint64) override
    {
        auto *view = new QWidget;
        view->resize(375, 40);
        header = addSwatch(view);
        return view;
    }
};

class SwatchItems final : public CollectionViewDataSource
{
public:
    qint64 numberOfItemsInSection(CollectionView *, qint64) override { return 4; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *view, const IndexPath &ip) override
    {
        // Registered to SwatchItem, so the test may static_cast every visible cell.
        return view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("swatch"), ip);
    }
};

// A button that draws nothing itself, holding views like a screen's custom buttons do.
class BareButton final : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Painting nothing leaves only the child widgets' own backgrounds and text in the grab.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

class ContentColoursTest final : public QObject
{
    Q_OBJECT
private slots:
    // A transparent list, a white list and a grouped list with a grey background. The grouped flag
    // picks the table style.
    void tableRowsAndHeadersShowTheirSubviewsColours_data()
    {
        QTest::addColumn<QColor>("listColor");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("clear plain list") << QColor(Qt::transparent) << false;
        QTest::newRow("white plain list") << QColor(Qt::white) << false;
        QTest::newRow("grouped list") << QColor(239, 239, 244) << true;
    }

    void tableRowsAndHeadersShowTheirSubviewsColours()
    {
        QFETCH(QColor, listColor);
        QFETCH(bool, grouped);
        TestEnvironment env;
        SwatchRows rows;
        TableView table(grouped ? TableView::Style::Grouped : TableView::Style::Plain);
        table.setBackgroundColor(listColor);
        table.registerClass<SwatchCell>(QStringLiteral("swatch"));
        table.setRowHeight(44);
        table.setSectionHeaderHeight(40);
        auto *top = new QWidget;
        top->resize(375, 40);
        const Swatch tableHeader = addSwatch(top);
        table.setTableHeaderView(top);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.resize(375, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Data is loaded only after the window is exposed at its final size. visibleCells is then
        // read straight away.
        table.reloadData();

        const QList<TableViewCell *> cells = table.visibleCells();
        QCOMPARE(cells.size(), 3);
        for (TableViewCell *cell : cells) {
            verifySwatch(&table, static_cast<SwatchCell *>(cell)->swatch);
            // Stops at the first failing swatch, since the QVERIFY that failed returned only from
            // verifySwatch.
            if (QTest::currentTestFailed())
                return;
        }
        verifySwatch(&table, rows.header);
        if (QTest::currentTestFailed())
            return;
        verifySwatch(&table, tableHeader);
    }

    void collectionItemsShowTheirSubviewsColours()
    {
        TestEnvironment env;
        SwatchItems items;
        CollectionView grid;
        grid.setBackgroundColor(Qt::transparent);
        grid.registerClass<SwatchItem>(QStringLiteral("swatch"));
        grid.setItemSize(QSizeF(190, 40));
        grid.setDataSource(&items);
        grid.resize(375, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.reloadData();

        const QList<CollectionViewCell *> cells = grid.visibleCells();
        QVERIFY(!cells.isEmpty());
        for (CollectionViewCell *cell : cells) {
            verifySwatch(&grid, static_cast<SwatchItem *>(cell)->swatch);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void viewsInsideButtonsShowTheirOwnColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("custom button") << QStringLiteral("custom");
        QTest::newRow("push button") << QStringLiteral("push");
        QTest::newRow("tool button") << QStringLiteral("tool");
    }

    void viewsInsideButtonsShowTheirOwnColours()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        Window window;
        window.makeKeyAndVisible();
        // Exposure is waited for on the main screen, which shows the window holding the button.
        Screen::mainScreen()->show();
        QAbstractButton *button = nullptr;
        if (kind == QLatin1String("custom"))
            button = new BareButton(&window);
        else if (kind == QLatin1String("push"))
            button = new QPushButton(&window);
        else
            button = new QToolButton(&window);
        button->setGeometry(10, 100, 360, 90);
        // Straight inside the button, and one level down inside a content view.
        const Swatch direct = addSwatch(button);
        auto *content = new QWidget(button);
        // The content view covers the lower 45 pixels of the 90-pixel button, so the nested swatch
        // lies below the direct one.
        content->setGeometry(0, 45, 360, 45);
        // A text colour different from the direct label's means a pass shows the nested label's
        // own colour, not one shared with its sibling.
        const Swatch nested = addSwatch(content, kNestedText);
        button->show();
        QVERIFY(QTest::qWaitForWindowExposed(Screen::mainScreen()));

        verifySwatch(button, direct);
        if (QTest::currentTestFailed())
            return;
        verifySwatch(button, nested, kNestedText);
        if (QTest::currentTestFailed())
            return;
        // The button's roles themselves are untouched.
        QCOMPARE(button->backgroundRole(), QPalette::Button);
        QCOMPARE(button->foregroundRole(), QPalette::ButtonText);
    }

    void aButtonsOwnTitleKeepsTheButtonTextColour()
    {
        TestEnvironment env;
        Window window;
        window.makeKeyAndVisible();
        Screen::mainScreen()->show();
        auto *button = new QPushButton(QStringLiteral("MMMM"), &window);
        // A flat button with ButtonText set to kText. Its own title must still come out in that
        // colour, unlike the content views above.
        button->setFlat(true);
        QFont font = button->font();
        font.setPixelSize(30);
        font.setBold(true);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, kText);
        button->setPalette(palette);
        button->setGeometry(10, 100, 200, 50);
        button->show();
        QVERIFY(QTest::qWaitForWindowExposed(Screen::mainScreen()));
        // Any pixel of the whole button near kText counts as the title's.
        QVERIFY(shows(button->grab().toImage(), button->rect(), kText));
    }
};

REGISTER_TEST(ContentColoursTest);
#include "ContentColoursTest.moc"
