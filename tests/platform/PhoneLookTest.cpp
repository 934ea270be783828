/*
 * Puts a tab bar button and an auto-raised tool button in a shown window and checks that neither
 * reacts to the pointer. Hover tracking must be off, and marking a button as under the mouse must
 * leave its rendered pixels unchanged.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Screen.h"
#include "platform/TabBar.h"
#include "platform/TabBarItem.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

QImage render(QWidget *widget)
{
    // The white fill gives both renders of a button the same background wherever the widget paints
    // nothing.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

} // namespace

class PhoneLookTest final : public QObject
{
    Q_OBJECT
private slots:
    void noHoverFrames()
    {
        TestEnvironment env;
        Window window;
        window.makeKeyAndVisible();
        Screen::mainScreen()->show();
        TabBar *bar = new TabBar(&window);
        // Pinned to the bottom of a 375 by 667 area, with the bar's own height.
        bar->setGeometry(0, 667 - TabBar::kHeight, 375, TabBar::kHeight);
        auto *item = new TabBarItem(bar);
        item->setTitle(QStringLiteral("首页"));
        bar->setItems({item});
        bar->show();
        auto *tool = new QToolButton(&window);
        tool->setAutoRaise(true);
        tool->setText(QStringLiteral("编辑"));
        tool->setGeometry(10, 10, 60, 30);
        tool->show();

        for (QAbstractButton *button : {bar->buttonAt(0), static_cast<QAbstractButton *>(tool)}) {
            QVERIFY(button);
            QVERIFY(!button->testAttribute(Qt::WA_Hover));
            const QImage resting = render(button);
            // The pointer resting over it changes nothing.
            button->setAttribute(Qt::WA_UnderMouse, true);
            QCOMPARE(render(button), resting);
            button->setAttribute(Qt::WA_UnderMouse, false);
        }
    }
};

REGISTER_TEST(PhoneLookTest);
#include "PhoneLookTest.moc"
