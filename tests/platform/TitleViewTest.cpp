/*
 * Checks where TitleView sits in a 375-wide NavigationBar and how it cuts its text. Each row
 * places a title and optional fixed-width side items. The view must be centred within 1 pixel, one
 * row high and clear of the side views. It must show a single line: either the whole title at its
 * size-hint width, or a prefix of the title ending in an ellipsis.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationItem.h"
#include "platform/TitleView.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// The character a cut title line is expected to end with.
const QChar kEllipsis(0x2026);

// A fixed-width button 44 high, used as the view of a bar button item, so each row controls
// exactly how much room the sides take.
QWidget *sideButton(int width)
{
    auto *button = new QPushButton;
    button->setFixedSize(width, 44);
    return button;
}

} // namespace

class TitleViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleIsAsWideAsItsTextCentredAndCutOnlyAtTheItems_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("leftWidth");
        QTest::addColumn<int>("rightWidth");
        QTest::addColumn<bool>("cut");
        QTest::newRow("2 characters, back button") << QStringLiteral("登录") << 44 << 0 << false;
        QTest::newRow("5 characters, back button") << QStringLiteral("每日来签到") << 44 << 0 << false;
        QTest::newRow("12 characters, back button") << QStringLiteral("自由市场订单详情和规则说明") << 44 << 0 << false;
        // Two 75-wide side items leave too little room for the 12-character title at 18 px, so
        // this row expects a cut.
        QTest::newRow("12 characters, text buttons both sides")
            << QStringLiteral("自由市场订单详情和规则说明") << 75 << 75 << true;
        QTest::newRow("Latin, reaches the right item")
            << QStringLiteral("Order A10086 details and rules") << 0 << 120 << true;
    }

    void titleIsAsWideAsItsTextCentredAndCutOnlyAtTheItems()
    {
        QFETCH(QString, title);
        QFETCH(int, leftWidth);
        QFETCH(int, rightWidth);
        QFETCH(bool, cut);
        TestEnvironment env;
        NavigationBar bar;
        bar.resize(375, NavigationBar::kHeight);
        NavigationItem item;
        auto *titleView = new TitleView(title);
        QFont font = QApplication::font();
        font.setPixelSize(18);
        titleView->setFont(font);
        item.setTitleView(titleView);
        if (leftWidth)
            item.setLeftBarButtonItem(new BarButtonItem(sideButton(leftWidth)));
        if (rightWidth)
            item.setRightBarButtonItem(new BarButtonItem(sideButton(rightWidth)));
        // Passing nullptr as the second argument shows the item with no other item given.
        bar.showItem(&item, nullptr);

        const QRect shown = titleView->geometry();
        // The centre is compared as left plus half the width against 187.5, allowing 1 pixel for
        // rounding.
        QVERIFY(qAbs(shown.left() + shown.width() / 2.0 - 375 / 2.0) <= 1);
        QCOMPARE(shown.height(), NavigationBar::kRowHeight);
        if (QWidget *left = bar.leftView())
            QVERIFY(shown.left() > left->geometry().right());
        if (QWidget *right = bar.rightView())
            QVERIFY(shown.right() < right->geometry().left());

        const QStringList lines = titleView->linesForWidth(titleView->contentsRect().width());
        QCOMPARE(lines.size(), 1);
        if (cut) {
            QVERIFY(lines.first().endsWith(kEllipsis));
            // Dropping the ellipsis with chopped(1) must leave a prefix of the original title.
            QVERIFY(title.startsWith(lines.first().chopped(1)));
        } else {
            QCOMPARE(lines.first(), title);
            // An uncut title takes exactly its size-hint width rather than stretching across the
            // space between the items.
            QCOMPARE(shown.width(), titleView->sizeHint().width());
        }
    }
};

// The .moc include is needed for the Q_OBJECT class declared in this file.
REGISTER_TEST(TitleViewTest);
#include "TitleViewTest.moc"
