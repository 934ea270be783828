/*
 * Exercises the wallet chooser inside a logged-in session: each test sets the member's balances,
 * shows the chooser through showChooser, inspects the cells that rowCell fetches from section 0,
 * and clicks rows or the back button. ReportRecorder is the view's delegate and keeps every
 * reported type in order, so a test can compare the whole sequence of reports. Each test deletes
 * its view itself while the stack-held recorder it was given is still alive.
 */
#include "ApplicationTestSupport.h"
#include "TestRegistry.h"

#include "platform/TableView.h"
#include "ui/ScaledImageView.h"
#include "wallet/WalletSelectCell.h"
#include "wallet/WalletSelectView.h"

#include <QLabel>
#include <QPushButton>

using namespace ApplicationTestSupport;

namespace {

// Stands in as the chooser's delegate so a test sees exactly which types were reported.
class ReportRecorder final : public QObject, public WalletSelectViewDelegate
{
public:
    // One entry per delegate call, in call order; an empty list means nothing was reported.
    QList<uint> reports;
    void backButtonDidOnclick(WalletSelectView *, uint selectedType) override { reports << selectedType; }
};

// Looks only in section 0; qobject_cast yields null if the cell there is missing or is not a
// WalletSelectCell, which the callers check with QVERIFY2.
WalletSelectCell *rowCell(WalletSelectView *view, int row)
{
    return qobject_cast<WalletSelectCell *>(view->theTableView()->cellForRowAtIndexPath(IndexPath{0, row}));
}

// The chooser shown at the bottom of the key window, as the harvest sheet shows it.
WalletSelectView *showChooser(Stage &stage, uint selectedType, ReportRecorder *recorder)
{
    // The frame starts just below the visible screen (y equals the screen height) with the full
    // screen width and a height of 340.
    auto *view = new WalletSelectView(QRect(0, Screen::mainScreen()->height(), Screen::mainScreen()->width(), 340));
    view->setDelegate(recorder);
    view->setTheSelectedType(selectedType);
    // Parented to the stage's window only after the delegate and selected type are set.
    view->setParent(stage.window.get());
    // Lifts the view 340 up from the bottom so it sits flush with it; with a screen height of 800,
    // y goes from 800 to 460.
    view->move(0, Screen::mainScreen()->height() - 340);
    view->show();
    return view;
}

} // namespace

class WalletSelectViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the P, G and M balances, the expected subtitle text of each row and whether
    // each row can be chosen.
    void rowsByBalance_data()
    {
        QTest::addColumn<double>("pWallet");
        QTest::addColumn<double>("gWallet");
        QTest::addColumn<double>("mWallet");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("enabled");
        // 499.99 shows as 499 and 999.50 as 999, so the text drops the fraction instead of
        // rounding, and both stay under the 500 and 1000 minimums; M stays off even at 5000.
        QTest::newRow("just below the minimums") << 499.99 << 999.50 << 5000.0
                                                 << QStringList{"余额499", "余额999", "余额5000"}
                                                 << QList<bool>{false, false, false};
        // Exactly 500 for P and exactly 1000 for G are enough to enable those rows.
        QTest::newRow("at the minimums") << 500.0 << 1000.0 << 0.0 << QStringList{"余额500", "余额1000", "余额0"}
                                         << QList<bool>{true, true, false};
        // Negative balances are clamped to 0 in the text and leave every row disabled.
        QTest::newRow("negative balances count as 0") << -20.5 << -1.0 << -3.0
                                                       << QStringList{"余额0", "余额0", "余额0"}
                                                       << QList<bool>{false, false, false};
        // 5e12 is far past the 32-bit range (4294967295), so the text must print it in full with
        // no wraparound.
        QTest::newRow("beyond 32 bits") << 5e12 << 1e10 << 0.0
                                        << QStringList{"余额5000000000000", "余额10000000000", "余额0"}
                                        << QList<bool>{true, true, false};
    }
    void rowsByBalance()
    {
        QFETCH(double, pWallet);
        QFETCH(double, gWallet);
        QFETCH(double, mWallet);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, enabled);
        Stage stage;
        QVERIFY(stage.ready());
        HomeTestSupport::logIn(memberWith(pWallet, gWallet, mWallet));
        ReportRecorder recorder;
        WalletSelectView *view = showChooser(stage, 0, &recorder);
        // The chooser always lists three rows, whatever the balances.
        QCOMPARE(view->theTableView()->numberOfRows(), 3);
        const QStringList titles{"P钱包", "G钱包", "M钱包"};
        for (int row = 0; row < 3; ++row) {
            WalletSelectCell *cell = rowCell(view, row);
            QVERIFY2(cell, qPrintable(QString::number(row)));
            QVERIFY(cell->isVisible());
            QCOMPARE(cell->theTitleLabel()->text(), titles[row]);
            QCOMPARE(cell->theSubTitleLabel()->text(), texts[row]);
            QCOMPARE(cell->isUserInteractionEnabled(), enabled[row]);
            // A disabled row is covered with white at alpha 153; an enabled row has a transparent
            // cover.
            QCOMPARE(cell->coverColor(), enabled[row] ? QColor(Qt::transparent) : QColor(255, 255, 255, 153));
            QVERIFY(!cell->theImageView()->image().isNull());
        }
        // A greyed row ignores taps; an enabled one reports its wallet at once.
        for (int row = 0; row < 3; ++row) {
            // Disabled rows are clicked too, so the count check below proves they add no report.
            QTest::mouseClick(rowCell(view, row), Qt::LeftButton);
            if (enabled[row]) {
                QCOMPARE(recorder.reports.last(), uint(row));
                QCOMPARE(view->theSelectedType(), uint(row));
            }
        }
        // Total reports must equal the number of enabled rows, e.g. 2 for the rows at the minimums
        // and 0 for negative balances.
        QCOMPARE(recorder.reports.size(), int(enabled.count(true)));
        delete view;
    }

    // Row index equals wallet type here: 0 is the P row and 1 the G row.
    void opensOnTheSheetsWalletAndBackReportsIt_data()
    {
        QTest::addColumn<uint>("type");
        QTest::newRow("P") << 0u;
        QTest::newRow("G") << 1u;
    }
    void opensOnTheSheetsWalletAndBackReportsIt()
    {
        QFETCH(uint, type);
        Stage stage;
        QVERIFY(stage.ready());
        // 800 and 3000 are above the P and G minimums, so both rows can be chosen.
        HomeTestSupport::logIn(memberWith(800, 3000));
        ReportRecorder recorder;
        WalletSelectView *view = showChooser(stage, type, &recorder);
        for (int row = 0; row < 3; ++row) {
            WalletSelectCell *cell = rowCell(view, row);
            // Only the row matching the preselected type is selected and shows a state image.
            QCOMPARE(cell->isSelected(), uint(row) == type);
            QCOMPARE(!cell->theStateImageView()->image().isNull(), uint(row) == type);
        }
        // With no row tapped, the back button reports the preselected type exactly once.
        QTest::mouseClick(view->theBackButton(), Qt::LeftButton);
        QCOMPARE(recorder.reports, QList<uint>{type});
        delete view;
    }

    // The balances are taken when the chooser is built; later changes to the member do not reach
    // its data source.
    void balancesReadOnce()
    {
        Stage stage;
        QVERIFY(stage.ready());
        HomeTestSupport::logIn(memberWith(800, 3000));
        ReportRecorder recorder;
        WalletSelectView *view = showChooser(stage, 0, &recorder);
        // Changed after the view was shown; the data source must still hold the earlier 800.
        MemberManager::shareInstance()->member()->pWallet = 100;
        QCOMPARE(view->theDatasource().value(0), quint64(800));
        delete view;
        // Without a member every wallet shows 0 and none can be chosen.
        HomeTestSupport::resetSession();
        view = showChooser(stage, 0, &recorder);
        QCOMPARE(rowCell(view, 0)->theSubTitleLabel()->text(), QStringLiteral("余额0"));
        QVERIFY(!rowCell(view, 0)->isUserInteractionEnabled());
        delete view;
    }
};

// Registers the class with the shared test runner so its slots run with the other suites.
REGISTER_TEST(WalletSelectViewTest);
#include "WalletSelectViewTest.moc"
