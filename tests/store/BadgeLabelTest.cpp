/*
 * Tests BadgeLabel, a count badge placed inside a real owner widget under a TestEnvironment. The
 * tests cover its hidden grey starting look and the text it shows for a count: hidden at zero or
 * below, and capped at "99+". They also check that visibility follows the last count when the
 * badge changes owner, and that its width tracks the text while keeping the origin and height the
 * owner gives, unless the owner fixes the width. A nonzero corner radius leaves the rendered
 * corners transparent. Each test builds its own owner and badge, so no widget state passes from
 * one test to the next.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/KXString.h"
#include "store/BadgeLabel.h"

#include <QTest>
#include <QtMath>
#include <QWidget>

// QtTest runs each private slot as a test function, and a slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class BadgeLabelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsHiddenInItsGreyLook()
    {
        TestEnvironment env;
        QWidget owner;
        BadgeLabel badge(&owner);
        // Showing the owner proves that the badge's hidden state is its own; it is not merely an
        // unshown child.
        owner.show();
        QVERIFY(badge.isHidden());
        QCOMPARE(badge.palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(badge.palette().color(QPalette::Window), QColor(163, 163, 163));
        // With autoFillBackground on, the Window colour fills the whole rectangle, which is the
        // plain look; the last test shows that a corner radius turns it off and a radius of 0
        // turns it back on.
        QVERIFY(badge.autoFillBackground());
        QCOMPARE(badge.font(), KXString::systemFontOfSize(13));
        QCOMPARE(badge.alignment(), Qt::AlignCenter);
        QCOMPARE(badge.textFormat(), Qt::PlainText);
    }

    void showsTheCountUpTo99_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        // Counts of zero or below both hide the badge and clear its text; from 100 up, including
        // the int maximum, the text is capped at "99+".
        QTest::newRow("negative") << -3 << false << "";
        QTest::newRow("zero") << 0 << false << "";
        QTest::newRow("one") << 1 << true << "1";
        QTest::newRow("ten") << 10 << true << "10";
        QTest::newRow("99") << 99 << true << "99";
        QTest::newRow("100") << 100 << true << "99+";
        QTest::newRow("large") << 2147483647 << true << "99+";
    }
    void showsTheCountUpTo99()
    {
        QFETCH(int, value);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        TestEnvironment env;
        QWidget owner;
        owner.resize(200, 100);
        BadgeLabel badge(&owner);
        owner.show();
        // A count of 7 is set first so that a hidden row also proves the badge goes from shown
        // back to hidden with its text emptied.
        badge.updateTheBadgeValue(7); // a previous count must not linger
        badge.updateTheBadgeValue(value);
        QCOMPARE(badge.isVisible(), shown);
        QCOMPARE(badge.text(), text);
    }

    // An owner may count before it takes the badge, or hand it to another owner: the
    // badge shows as its last count says once it sits in an owner.
    void showsByItsCountAfterAnOwnerTakesIt_data()
    {
        QTest::addColumn<bool>("firstOwner");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("counted without an owner") << false << 5 << true;
        QTest::newRow("zero without an owner") << false << 0 << false;
        QTest::newRow("moved to another owner") << true << 5 << true;
        QTest::newRow("zero moved to another owner") << true << 0 << false;
    }
    void showsByItsCountAfterAnOwnerTakesIt()
    {
        QFETCH(bool, firstOwner);
        QFETCH(int, value);
        QFETCH(bool, shown);
        TestEnvironment env;
        QWidget first;
        QWidget owner;
        owner.resize(200, 100);
        first.show();
        owner.show();
        // With a null parent, the badge is a top-level widget; with the first owner, it starts as
        // a child that is then moved.
        auto *badge = new BadgeLabel(firstOwner ? &first : nullptr);
        badge->updateTheBadgeValue(value);
        // A positive count must not make an unowned badge appear as its own window: either it is
        // not a window, or it stays hidden.
        QVERIFY(!badge->isWindow() || badge->isHidden());
        // Qt's setParent leaves a widget hidden, so a shown result here means the badge applies
        // its last count again once it sits in the new owner.
        badge->setParent(&owner);
        QCOMPARE(badge->isVisible(), shown);
        QCOMPARE(badge->text(), shown ? QString::number(value) : QString());
    }

    void widthFollowsTheTextAndKeepsOriginAndHeight()
    {
        TestEnvironment env;
        QWidget owner;
        owner.resize(200, 100);
        BadgeLabel badge(&owner);
        badge.setGeometry(30, 40, 60, 16);
        owner.show();

        badge.updateTheBadgeValue(1);
        QCOMPARE(badge.pos(), QPoint(30, 40));
        QCOMPARE(badge.height(), 16);
        QCOMPARE(badge.width(), qMax(15, qCeil(KXString::widthWithFontSize(QStringLiteral("1"), 15, 20))));
        QVERIFY(badge.width() >= 15);

        badge.updateTheBadgeValue(100);
        // A count of 100 shows "99+", whose measured width must exceed 15, so this step proves the
        // width grows with the text and does not just sit at the floor.
        const int wide = qMax(15, qCeil(KXString::widthWithFontSize(QStringLiteral("99+"), 15, 20)));
        QCOMPARE(badge.width(), wide);
        QVERIFY(wide > 15);

        // The owner's new frame keeps its origin and height; the width stays the text's.
        badge.setGeometry(5, 6, 80, 18);
        // The requested width of 80 is replaced by the text width, while x, y and the new height
        // of 18 are kept.
        QCOMPARE(badge.geometry(), QRect(5, 6, wide, 18));
    }

    // An owner that sizes the badge by its own rule keeps the width it gives, through
    // counts and resizes; handing the width back to the text applies the text's width.
    void anOwnerCanFixTheWidth()
    {
        TestEnvironment env;
        QWidget owner;
        owner.resize(200, 100);
        BadgeLabel badge(&owner);
        // Width following is turned off before the geometry is set, so the 4 pixels given are kept
        // even though they are below the 15 floor.
        badge.setWidthFollowsText(false);
        badge.setGeometry(30, 40, 4, 15);
        owner.show();
        badge.updateTheBadgeValue(150);
        // Neither the count of 150 ("99+") nor the later count of 3 changes a width the owner has
        // fixed.
        QCOMPARE(badge.geometry(), QRect(30, 40, 4, 15));
        badge.resize(40, 15);
        QCOMPARE(badge.width(), 40);
        badge.updateTheBadgeValue(3);
        QCOMPARE(badge.width(), 40);

        badge.setWidthFollowsText(true);
        // Turning width following back on applies the width of the current text "3" at once, with
        // no new count needed.
        QCOMPARE(badge.width(), qMax(15, qCeil(KXString::widthWithFontSize(QStringLiteral("3"), 15, 20))));
    }

    void aRoundedBadgeLeavesItsCornersClear()
    {
        TestEnvironment env;
        QWidget owner;
        owner.resize(100, 100);
        BadgeLabel badge(&owner);
        badge.setCornerRadius(7);
        // A radius turns off the plain rectangle fill, so the badge paints its own rounded shape.
        QVERIFY(!badge.autoFillBackground());
        badge.setWidthFollowsText(false);
        badge.setGeometry(0, 0, 30, 15);
        QPalette colours = badge.palette();
        colours.setColor(QPalette::Window, QColor(255, 0, 0));
        badge.setPalette(colours);
        badge.updateTheBadgeValue(5);
        owner.show();
        QImage image(badge.size(), QImage::Format_ARGB32);
        // The image starts fully transparent, so any pixel the badge does not paint keeps alpha 0.
        image.fill(Qt::transparent);
        badge.render(&image, {}, {}, QWidget::DrawChildren);
        // On a 30×15 badge with radius 7, pixel (0,0) lies outside the rounded corner and stays
        // clear; pixel (15,1), near the middle of the top edge, lies inside the fill and is red.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(QColor(image.pixel(15, 1)), QColor(255, 0, 0));
        badge.setCornerRadius(0);
        QVERIFY(badge.autoFillBackground());
    }
};

REGISTER_TEST(BadgeLabelTest);
#include "BadgeLabelTest.moc"
