/*
 * Drives the two bottom amount sheets through a Stage per test: BottomPayManager for "share" and
 * BottomGainManager for "harvest". showSheet opens either one behind the shared
 * BottomAmountManager type, collects each confirmed amount, and returns a getter for the current
 * toolbar, because the harvest sheet can replace its bar. The tests check the bar and strip riding
 * on the keyboard, digit-only input with confirm enablement, parsing of typed amounts, closing by
 * a cover tap or repeated hides, wallet switching and release while shown. They also check that
 * the keyboard manager's resign-on-touch-outside setting is off while a sheet shows and back on
 * after. Where a test asserts a widget is gone, deferred deletes are flushed with sendPostedEvents
 * first.
 */
#include "ApplicationTestSupport.h"
#include "TestRegistry.h"

#include "platform/TableView.h"
#include "wallet/BottomGainManager.h"
#include "wallet/BottomPayManager.h"
#include "wallet/GainToolBar.h"
#include "wallet/PayToolBar.h"
#include "wallet/WalletSelectCell.h"
#include "wallet/WalletSelectView.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>

using namespace ApplicationTestSupport;

namespace {

// The keyboard takes no room: its frame lies on the bottom edge.
constexpr int kKeyboardTop = 667;

// Either sheet, shown; confirmations are counted with the amount they carried.
std::unique_ptr<BottomAmountManager> showSheet(const QString &kind, QList<int> *amounts,
                                                std::function<AmountToolBar *()> *bar)
{
    // "share" opens the pay sheet; any other kind opens the gain sheet.
    if (kind == QLatin1String("share")) {
        auto sheet = std::make_unique<BottomPayManager>();
        BottomPayManager *raw = sheet.get();
        // The callback records each confirmed amount in order, so a test can assert both the count
        // and the values.
        raw->showPayToolView([amounts](int money) { *amounts << money; });
        *bar = [raw] { return static_cast<AmountToolBar *>(raw->theToolBar()); };
        return sheet;
    }
    auto sheet = std::make_unique<BottomGainManager>();
    BottomGainManager *raw = sheet.get();
    // The gain sheet starts on wallet 0. The wallet-type argument of the completion is ignored
    // here.
    raw->showGainToolView(0, [amounts](int money, uint) { *amounts << money; });
    *bar = [raw] { return static_cast<AmountToolBar *>(raw->currentGainToolBar()); };
    return sheet;
}

void paste(QWidget *field, const QString &text)
{
    // Goes through the clipboard and Ctrl+V, so the field's handling of a whole pasted string is
    // exercised rather than key-by-key typing.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

WalletSelectCell *chooserRow(WalletSelectView *view, int row)
{
    // Rows of the chooser's table are in section 0.
    return qobject_cast<WalletSelectCell *>(view->theTableView()->cellForRowAtIndexPath(IndexPath{0, row}));
}

} // namespace

class AmountSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The other *_data slots reuse this, so each of those tests runs once per sheet.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("share") << QStringLiteral("share");
        QTest::newRow("harvest") << QStringLiteral("harvest");
    }

    void ridesOnTheKeyboardWithItsStrip_data() { kinds_data(); }
    void ridesOnTheKeyboardWithItsStrip()
    {
        QFETCH(QString, kind);
        Stage stage;
        QVERIFY(stage.ready());
        QList<int> amounts;
        std::function<AmountToolBar *()> bar;
        auto sheet = showSheet(kind, &amounts, &bar);
        // The cover is the sheet's content control, parented to the stage window and spanning the
        // whole screen.
        QWidget *cover = sheet->theContentControl();
        QVERIFY(cover && cover->isVisible());
        QCOMPARE(cover->parentWidget(), static_cast<QWidget *>(stage.window.get()));
        QCOMPARE(cover->geometry(), Screen::mainScreen()->bounds());
        QVERIFY(bar()->theInputTextField()->hasFocus());
        QVERIFY(Keyboard::instance().isVisible());
        // The strip sits directly on the keyboard, the bar on the strip.
        QWidget *strip = bar()->inputAccessoryView();
        QVERIFY(strip->isVisible());
        // The strip is 42 high right above the keyboard top. The bar is 50 high above the strip,
        // at y 667 − 42 − 50 = 575.
        QCOMPARE(strip->geometry(), QRect(0, kKeyboardTop - 42, 375, 42));
        QCOMPARE(bar()->geometry(), QRect(0, kKeyboardTop - 42 - 50, 375, 50));
        // The field is 10 in from the left and 375 − 10 − 60 − 10 − 10 = 285 wide. The 60-wide
        // confirm button starts at x 305.
        QCOMPARE(bar()->theInputTextField()->geometry(), QRect(10, 10, 375 - 10 - 60 - 10 - 10, 35));
        QCOMPARE(bar()->theConfirmButton()->geometry(), QRect(375 - 70, 10, 60, 35));
        if (kind == QLatin1String("share")) {
            QCOMPARE(static_cast<PayToolBar *>(bar())->theHintLabel()->text(), QStringLiteral("每分享1000需要1张分享券"));
            QCOMPARE(bar()->theInputTextField()->placeholderText(), QStringLiteral("请输入1000的倍数"));
            QCOMPARE(bar()->theConfirmButton()->text(), QStringLiteral("分享"));
        } else {
            QCOMPARE(static_cast<GainToolBar *>(bar())->theButton()->text(), QStringLiteral("从P钱包中收获，更换 >"));
            QCOMPARE(bar()->theInputTextField()->placeholderText(), QStringLiteral("请输入500的倍数，最低500"));
            QCOMPARE(bar()->theConfirmButton()->text(), QStringLiteral("收获"));
        }
        // The keyboard going down takes the strip with it and the bar below the edge.
        Keyboard::resignFirstResponder();
        QVERIFY(!strip->isVisible());
        // With the keyboard down, the bar rests at y 667, the bottom edge, so it is off screen.
        QCOMPARE(bar()->y(), 667);
        // Focusing the field again brings the keyboard back, and with it the strip and the bar's
        // raised position.
        bar()->theInputTextField()->becomeFirstResponder();
        QCOMPARE(bar()->y(), kKeyboardTop - 42 - 50);
        QVERIFY(strip->isVisible());
    }

    void confirmFollowsTheFieldAndTakesDigitsOnly_data() { kinds_data(); }
    void confirmFollowsTheFieldAndTakesDigitsOnly()
    {
        QFETCH(QString, kind);
        Stage stage;
        QVERIFY(stage.ready());
        QList<int> amounts;
        std::function<AmountToolBar *()> bar;
        auto sheet = showSheet(kind, &amounts, &bar);
        TextField *field = bar()->theInputTextField();
        QPushButton *confirm = bar()->theConfirmButton();
        QVERIFY(!confirm->isEnabled());
        // Neither the letter nor the minus sign is accepted, so the field stays empty and confirm
        // stays disabled.
        typeText(field, QStringLiteral("a-"));
        QVERIFY(field->text().isEmpty());
        QVERIFY(!confirm->isEnabled());
        typeText(field, QStringLiteral("5"));
        QVERIFY(confirm->isEnabled());
        // Deleting the only digit empties the field and disables confirm again.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(field->text().isEmpty());
        QVERIFY(!confirm->isEnabled());
        // Each paste is refused whole: a minus sign, an exponent, a leading blank and full-width
        // digits all leave the field empty.
        for (const QString &refused : {QStringLiteral("-1000"), QStringLiteral("1e3"), QStringLiteral(" 100"),
                                       QStringLiteral("１０００")}) {
            paste(field, refused);
            QCOMPARE(field->text(), QString());
        }
        paste(field, QStringLiteral("2000"));
        QCOMPARE(field->text(), QStringLiteral("2000"));
        QVERIFY(confirm->isEnabled());
        // Tapping the button keeps the field editing.
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Exactly one confirmation, carrying 2000.
        QCOMPARE(amounts, QList<int>{2000});
    }

    void amountsAsTyped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("amount");
        for (const char *kind : {"share", "harvest"}) {
            const QString k = QLatin1String(kind);
            // Leading zeros are accepted and parsed away: "000" gives 0 and "0001000" gives 1000.
            QTest::addRow("%s 0", kind) << k << QStringLiteral("0") << 0;
            QTest::addRow("%s 000", kind) << k << QStringLiteral("000") << 0;
            QTest::addRow("%s 0001000", kind) << k << QStringLiteral("0001000") << 1000;
            // Eleven nines exceed a 32-bit int, and the confirmed amount is clamped to 2147483647.
            QTest::addRow("%s beyond 32 bits", kind) << k << QStringLiteral("99999999999") << 2147483647;
        }
    }
    void amountsAsTyped()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(int, amount);
        Stage stage;
        QVERIFY(stage.ready());
        QList<int> amounts;
        std::function<AmountToolBar *()> bar;
        auto sheet = showSheet(kind, &amounts, &bar);
        typeText(bar()->theInputTextField(), typed);
        QTest::mouseClick(bar()->theConfirmButton(), Qt::LeftButton);
        QCOMPARE(amounts, QList<int>{amount});
    }

    void coverTapFadesOutWithoutAWord_data() { kinds_data(); }
    void coverTapFadesOutWithoutAWord()
    {
        QFETCH(QString, kind);
        Stage stage;
        QVERIFY(stage.ready());
        // Set on first, so the test can see the sheet switch it off while shown and restore it
        // after.
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(true);
        QList<int> amounts;
        std::function<AmountToolBar *()> bar;
        auto sheet = showSheet(kind, &amounts, &bar);
        QVERIFY(!KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        typeText(bar()->theInputTextField(), QStringLiteral("1000"));
        // A tap on the bar itself is no tap on the cover.
        QTest::mouseClick(bar(), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(sheet->isShowing());
        QPointer<QWidget> cover = sheet->theContentControl();
        // A tap on the cover at (100, 100), away from the bar, closes the sheet without confirming
        // the typed 1000.
        QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!sheet->isShowing());
        QVERIFY(amounts.isEmpty());
        QVERIFY(!Keyboard::instance().isVisible());
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // The sheet drops its cover pointer at once. The widget itself may linger, hidden, until
        // its deferred delete runs.
        QVERIFY(!sheet->theContentControl());
        QVERIFY(!cover || !cover->isVisible());
        // The bar stays with the sheet, out of the dropped cover.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cover);
        QVERIFY(bar());
        QVERIFY(!bar()->parentWidget());
    }

    void closingAClosedSheetChangesNothing_data() { kinds_data(); }
    void closingAClosedSheetChangesNothing()
    {
        QFETCH(QString, kind);
        Stage stage;
        QVERIFY(stage.ready());
        QList<int> amounts;
        std::function<AmountToolBar *()> bar;
        auto sheet = showSheet(kind, &amounts, &bar);
        // The first hide restores the setting to on.
        sheet->hideContentViewAnnimated(false);
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // Another sheet (the password) has switched it off meanwhile.
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(false);
        // Hiding a sheet that is already closed, animated or not, must not turn the setting back
        // on over the other sheet's choice.
        sheet->hideContentViewAnnimated(true);
        sheet->hideContentViewAnnimated(false);
        QVERIFY(!KeyboardManager::sharedManager().shouldResignOnTouchOutside());
    }

    void harvestConfirmationLeavesTheSettingToWhatFollows()
    {
        Stage stage;
        QVERIFY(stage.ready());
        BottomGainManager sheet;
        int calls = 0;
        // The completion closes the sheet and opens nothing (an amount refused).
        sheet.showGainToolView(1, [&](int money, uint type) {
            ++calls;
            QCOMPARE(money, 1200);
            QCOMPARE(type, 1u);
            sheet.hideContentViewAnnimated(false);
        });
        typeText(sheet.theToolBar()->theInputTextField(), QStringLiteral("1200"));
        QTest::mouseClick(sheet.theToolBar()->theConfirmButton(), Qt::LeftButton);
        QCOMPARE(calls, 1);
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // After the completion has run, the sheet no longer holds it.
        QVERIFY(!sheet.theGainComplete());

        // A completion that does nothing: the sheet closes itself afterwards.
        BottomGainManager second;
        // A completion that does nothing: the sheet must close itself after calling it.
        second.showGainToolView(0, [](int, uint) {});
        typeText(second.theToolBar()->theInputTextField(), QStringLiteral("500"));
        QTest::mouseClick(second.theToolBar()->theConfirmButton(), Qt::LeftButton);
        QVERIFY(!second.isShowing());
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
    }

    void switchingWalletsDiscardsTheAmount()
    {
        Stage stage;
        QVERIFY(stage.ready());
        HomeTestSupport::logIn(memberWith(800, 3000, 50));
        BottomGainManager sheet;
        QList<QPair<int, uint>> confirmed;
        sheet.showGainToolView(0, [&](int money, uint type) { confirmed << qMakePair(money, type); });
        QPointer<GainToolBar> first = sheet.currentGainToolBar();
        typeText(first->theInputTextField(), QStringLiteral("500"));

        // The switch keeps the field editing until the bar goes; then the keyboard goes down.
        QTest::mouseClick(first->theButton(), Qt::LeftButton);
        QVERIFY(!sheet.currentGainToolBar());
        QVERIFY(!Keyboard::instance().isVisible());
        WalletSelectView *chooser = sheet.currentWalletSelectView();
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(chooser->parentWidget(), sheet.theContentControl());
        // The chooser is 340 high at the bottom of the cover, at y 667 − 340 = 327. It opens with
        // the current wallet's row selected.
        QCOMPARE(chooser->geometry(), QRect(0, 667 - 340, 375, 340));
        QVERIFY(chooserRow(chooser, 0)->isSelected());
        QVERIFY(!chooserRow(chooser, 2)->isUserInteractionEnabled());

        // A greyed row does nothing; an enabled one brings a fresh bar for its wallet.
        QTest::mouseClick(chooserRow(chooser, 2), Qt::LeftButton);
        QCOMPARE(sheet.currentWalletSelectView(), chooser);
        // Choosing row 1 closes the chooser and builds a fresh bar for wallet type 1: empty field,
        // confirm disabled, focused, raised onto the keyboard.
        QTest::mouseClick(chooserRow(chooser, 1), Qt::LeftButton);
        QVERIFY(!sheet.currentWalletSelectView());
        GainToolBar *bar = sheet.currentGainToolBar();
        QVERIFY(bar);
        QVERIFY(bar != first);
        QCOMPARE(sheet.theWalletSelectedType(), 1u);
        QCOMPARE(bar->theButton()->text(), QStringLiteral("从G钱包中收获，更换 >"));
        QCOMPARE(bar->theInputTextField()->placeholderText(), QStringLiteral("请输入100的倍数，最低1000"));
        QVERIFY(bar->theInputTextField()->text().isEmpty());
        QVERIFY(!bar->theConfirmButton()->isEnabled());
        QVERIFY(bar->theInputTextField()->hasFocus());
        QCOMPARE(bar->geometry(), QRect(0, kKeyboardTop - 42 - 50, 375, 50));
        // The replaced bar is deleted later, so the QPointer clears only after the flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);

        // Back on P through the back button, which reports the wallet the chooser opened on.
        QTest::mouseClick(bar->theButton(), Qt::LeftButton);
        chooser = sheet.currentWalletSelectView();
        QVERIFY(chooserRow(chooser, 1)->isSelected());
        QTest::mouseClick(chooserRow(chooser, 0), Qt::LeftButton);
        bar = sheet.currentGainToolBar();
        QCOMPARE(bar->theButton()->text(), QStringLiteral("从P钱包中收获，更换 >"));
        typeText(bar->theInputTextField(), QStringLiteral("500"));
        QTest::mouseClick(bar->theConfirmButton(), Qt::LeftButton);
        // Only the last 500 on wallet 0 is confirmed. The 500 typed before the first switch was
        // discarded with its bar.
        QCOMPARE(confirmed, (QList<QPair<int, uint>>{{500, 0u}}));
    }

    void coverTapWhileChoosingClosesTheSheet()
    {
        Stage stage;
        QVERIFY(stage.ready());
        HomeTestSupport::logIn(memberWith(800, 3000));
        BottomGainManager sheet;
        int calls = 0;
        sheet.showGainToolView(0, [&](int, uint) { ++calls; });
        QTest::mouseClick(sheet.currentGainToolBar()->theButton(), Qt::LeftButton);
        QPointer<WalletSelectView> chooser = sheet.currentWalletSelectView();
        // A cover tap while the chooser shows closes the whole sheet without a confirmation.
        QTest::mouseClick(sheet.theContentControl(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!sheet.isShowing());
        QCOMPARE(calls, 0);
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        // The chooser left the cover before the cover went.
        QVERIFY(chooser);
        QVERIFY(!chooser->parentWidget());
    }

    void releasedWhileShownTakesItsCover_data() { kinds_data(); }
    void releasedWhileShownTakesItsCover()
    {
        QFETCH(QString, kind);
        Stage stage;
        QVERIFY(stage.ready());
        QList<int> amounts;
        std::function<AmountToolBar *()> bar;
        auto sheet = showSheet(kind, &amounts, &bar);
        QPointer<QWidget> cover = sheet->theContentControl();
        QPointer<AmountToolBar> shownBar = bar();
        // Destroys the sheet while it shows. The cover is hidden, the setting restored and the
        // keyboard lowered at once.
        sheet.reset();
        QVERIFY(!cover || !cover->isVisible());
        QVERIFY(KeyboardManager::sharedManager().shouldResignOnTouchOutside());
        QVERIFY(!Keyboard::instance().isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cover);
        // Unlike a cover tap, releasing the sheet also deletes its bar once deferred deletes run.
        QVERIFY(!shownBar);
    }
};

REGISTER_TEST(AmountSheetTest);
#include "AmountSheetTest.moc"
