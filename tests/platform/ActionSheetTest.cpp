/*
 * Tests the action sheet as shown in a window: button order and indices, where the cancel button
 * lies, and what the delegate hears when a button or the dimmed cover is tapped. Each test gets a
 * new environment and a key window with a 375×40 content view near the bottom. The sheet is shown
 * in that view but hangs itself on the window.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/ActionSheet.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {
// Records each index the sheet reports, in call order, so a test can check that one tap gives
// exactly one click and one dismissal.
class SheetDelegate final : public QObject, public ActionSheetDelegate
{
public:
    QList<qint64> clicked;
    QList<qint64> dismissed;
    void actionSheetClickedButtonAtIndex(ActionSheet *, qint64 index) override { clicked << index; }
    void actionSheetDidDismissWithButtonIndex(ActionSheet *, qint64 index) override { dismissed << index; }
};
} // namespace

class ActionSheetTest : public QObject
{
    Q_OBJECT
private:
    // Recreated for every test in init and reset only after the window is gone in cleanup.
    std::unique_ptr<TestEnvironment> m_env;
    // A guarded pointer, so cleanup's delete is a no-op if the window has already been destroyed.
    QPointer<Window> m_window;
    // Child of the window, so deleting the window also deletes it.
    QWidget *m_content = nullptr;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_window = new Window;
        m_content = new QWidget(m_window);
        m_content->setGeometry(0, 500, 375, 40);
        m_window->makeKeyAndVisible();
    }
    void cleanup()
    {
        // The window goes first, while the environment it was built in still exists.
        delete m_window.data();
        m_env.reset();
    }

    // Other buttons in order, the cancel button last; each tap reports its index once and
    // the sheet goes away.
    void buttonsReportTheirIndex_data()
    {
        QTest::addColumn<int>("tapped");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("cancel") << 2;
    }
    void buttonsReportTheirIndex()
    {
        QFETCH(int, tapped);
        SheetDelegate delegate;
        // Two other titles and a cancel title: the others take indices 0 and 1 and the cancel
        // button comes last at 2.
        QPointer<ActionSheet> sheet = new ActionSheet(QString(), &delegate, QStringLiteral("取消"),
                                                      {QStringLiteral("相册"), QStringLiteral("拍照")});
        QCOMPARE(sheet->numberOfButtons(), 3);
        QCOMPARE(sheet->cancelButtonIndex(), 2);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QStringLiteral("相册"));
        QCOMPARE(sheet->buttonTitleAtIndex(1), QStringLiteral("拍照"));
        QCOMPARE(sheet->buttonTitleAtIndex(2), QStringLiteral("取消"));
        sheet->showInView(m_content);
        QVERIFY(sheet->isVisible());
        // The sheet is shown in the content view, but it attaches to the view's window rather than
        // to that view.
        QCOMPARE(sheet->parentWidget(), m_window.data());
        // Cancel lies at the bottom of the window, below the others.
        QVERIFY(sheet->buttonAtIndex(2)->mapTo(m_window, QPoint()).y() > sheet->buttonAtIndex(1)->mapTo(m_window, QPoint()).y());
        // The cancel button's bottom edge, mapped into the window, must equal the window's height,
        // so it sits flush with the bottom.
        QCOMPARE(sheet->buttonAtIndex(2)->mapTo(m_window, QPoint(0, sheet->buttonAtIndex(2)->height())).y(),
                 m_window->height());
        QTest::mouseClick(sheet->buttonAtIndex(tapped), Qt::LeftButton);
        QCOMPARE(delegate.clicked, QList<qint64>{tapped});
        QCOMPARE(delegate.dismissed, QList<qint64>{tapped});
        // The sheet reports that it is no longer showing as soon as the click returns.
        QVERIFY(!sheet->isShowing());
        // The sheet's deletion happens later, so this polls the event loop until the guarded
        // pointer clears.
        QTRY_VERIFY(!sheet);
    }

    // A tap on the dimmed cover counts as the cancel button.
    void coverTapCancels()
    {
        SheetDelegate delegate;
        auto *sheet = new ActionSheet(QStringLiteral("标题"), &delegate, QStringLiteral("取消"), {QStringLiteral("一")});
        sheet->showInView(m_content);
        // With one other button at index 0, the cancel button is index 1, which is what a tap on
        // the cover must report.
        QTest::mouseClick(sheet->coverView(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(delegate.clicked, QList<qint64>{1});
    }

    // A delegate that is gone is not called.
    void goneDelegateIsNotCalled()
    {
        auto *delegate = new SheetDelegate;
        auto *sheet = new ActionSheet(QString(), delegate, QStringLiteral("取消"), {QStringLiteral("一")});
        sheet->showInView(m_content);
        // The delegate is destroyed while the sheet is still showing; the tap below must not call
        // into it, yet the sheet must still close.
        delete delegate;
        QTest::mouseClick(sheet->buttonAtIndex(0), Qt::LeftButton);
        QVERIFY(!sheet->isShowing());
    }
};

REGISTER_TEST(ActionSheetTest);
#include "ActionSheetTest.moc"
