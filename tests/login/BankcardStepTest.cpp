/*
 * Drives the bank-card step through its widgets and checks what it shows, what it sends and what
 * it hands on. It covers the grouping of card and phone digits as they are typed, when the next
 * button turns on, the phone check that runs before any request, the bank and province/city/area
 * pickers, and the address notification's observer count. It also covers malformed or refused list
 * replies and a picker closed before its reply arrives. Each test slot gets a fresh
 * ActivationFixture with a PerfectBankcardInfoController pushed in init(). The private helpers
 * script the region replies and walk the pickers, so they rely on that controller still being on
 * the stack.
 */
#include "ActivationTestSupport.h"
#include "TestRegistry.h"

#include "login/BandTableViewCell.h"
#include "login/BankcardInfoFormView.h"
#include "login/ImageButton.h"
#include "login/LoginStyle.h"
#include "login/PerfectBankcardInfoController.h"
#include "login/PerfectBaseInfoController.h"
#include "login/PillButton.h"
#include "login/SelectAreaController.h"
#include "login/SelectBandController.h"
#include "login/SelectCityController.h"
#include "login/SelectProvinceController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace {

// Uses the controller's own constant, so the observer counts checked below follow the same name
// the controller posts and observes.
const QString kAddress = QLatin1String(PerfectBankcardInfoController::kAddressNotification);

// Builds one list element in the shape the province, city and area replies share here, with an
// areaCode and a theName key.
QJsonObject region(const QString &code, const QString &name)
{
    return {{QStringLiteral("areaCode"), code}, {QStringLiteral("theName"), name}};
}

// Yields an empty string when the title view is not a QLabel, because qobject_cast then returns
// null, so a comparison fails instead of dereferencing null.
QString titleOf(ViewController *controller)
{
    auto *label = qobject_cast<QLabel *>(controller->navigationItem()->titleView());
    return label ? label->text() : QString();
}

} // namespace

class BankcardStepTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ActivationFixture> f;
    // A QPointer, so it reads null once the controller is destroyed; tests compare the stack's top
    // against step.data().
    QPointer<PerfectBankcardInfoController> step;

    // Dereferences step without a check, so it is only usable between init() and cleanup() while
    // the controller is alive.
    BankcardInfoFormView *form() const { return step->bankcardInfoView(); }

    // Province A (code 11) with city B (1101); direct province D (99); areas C.
    void scriptRegions(const QJsonValue &isDirect = true, const QJsonArray &areas = {region("110101", "C")})
    {
        // isDirect arrives as a QJsonValue so data rows can try true, 1 and "1"; the plain
        // province is always false. The list is ordered plain then direct, so row 0 is A (code 11)
        // and row 1 is D (code 99).
        QJsonObject direct = region(QStringLiteral("99"), QStringLiteral("D"));
        direct.insert(QStringLiteral("isDirect"), isDirect);
        QJsonObject plain = region(QStringLiteral("11"), QStringLiteral("A"));
        plain.insert(QStringLiteral("isDirect"), false);
        f->reply(QStringLiteral("tProvinceList.thtml"), success({{QStringLiteral("provinceList"), QJsonArray{plain, direct}}}));
        f->reply(QStringLiteral("tCityList.thtml"), success({{QStringLiteral("cityList"), QJsonArray{region("1101", "B")}}}));
        f->reply(QStringLiteral("tAreaList.thtml"), success({{QStringLiteral("areaList"), areas}}));
    }

    // Taps the address row and waits up to 5000 for at least one province row. The wait's result
    // is discarded on purpose, so a list that stays empty still returns the picker. Returns null
    // when the province picker is not on top.
    SelectProvinceController *openProvinces()
    {
        QTest::mouseClick(form()->bankAddressRowButton(), Qt::LeftButton);
        auto *provinces = f->top<SelectProvinceController>();
        if (provinces)
            static_cast<void>(
                QTest::qWaitFor([provinces] { return provinces->provinceTableView()->numberOfRows() > 0; }, 5000));
        return provinces;
    }

    // Province, city (when the province has cities) and area (when there are areas).
    void chooseAddress(int provinceRow)
    {
        SelectProvinceController *provinces = openProvinces();
        QVERIFY(provinces);
        QVERIFY(tapRow(provinces->provinceTableView(), provinceRow));
        // Row 0 is province A, which has city B. After tapping B the helper waits for one more
        // tAreaList.thtml request, so the area step has started before it checks which screen is
        // on top.
        if (provinceRow == 0) {
            auto *cities = f->waitForTop<SelectCityController>();
            QVERIFY(cities);
            QTRY_COMPARE(cities->cityListTableVIew()->numberOfRows(), 1);
            const int before = f->service->requestCount(QStringLiteral("tAreaList.thtml"));
            QVERIFY(tapRow(cities->cityListTableVIew(), 0));
            QTRY_COMPARE(f->service->requestCount(QStringLiteral("tAreaList.thtml")), before + 1);
        }
        // Either the area picker or the step itself ends up on top. An area picker with no rows is
        // left untapped.
        QTRY_VERIFY(f->top<SelectAreaController>() || f->top<PerfectBankcardInfoController>());
        if (auto *areas = f->top<SelectAreaController>()) {
            if (areas->areaListTableView()->numberOfRows() > 0)
                QVERIFY(tapRow(areas->areaListTableView(), 0));
        }
    }

    // Fills all five fields the next button depends on. Bank type and address are set directly,
    // while the other three are typed through key events so the digit grouping runs. The card
    // number has 19 digits, the longest the field accepts.
    void fillCard(const QString &phone)
    {
        form()->setBankType(QStringLiteral("中国银行"));
        form()->setBankAddress(QStringLiteral("AB"));
        typeInto(form()->bankNameTextField(), QStringLiteral("Haidian"));
        typeInto(form()->bankNumberTextField(), QStringLiteral("6222020200112233445"));
        typeInto(form()->phoneNumberTextField(), phone);
    }

private Q_SLOTS:
    // Shows the screen once, so later grabs and clicks work on laid-out widgets.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        f = std::make_unique<ActivationFixture>();
        step = f->push(new PerfectBankcardInfoController);
        // Dismisses any alert present after the push, so shownAlertTexts() later sees only alerts
        // the test itself causes.
        closeAlerts();
    }
    void cleanup() { f.reset(); }

    // Card digits group as 4-4-4-4-3 up to 19 digits, and phone digits as 3-4-4 up to 11. For
    // example, 13812345678 becomes 138-1234-5678. Input that would pass a limit or adds a
    // non-digit on paste leaves the text unchanged.
    void cardAndPhoneAreGroupedAsTyped_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nineteen card digits") << true << "" << 0 << "type:6222020200112233445" << "6222-0202-0011-2233-445";
        QTest::newRow("a twentieth card digit is refused")
            << true << "6222-0202-0011-2233-445" << 23 << "type:9" << "6222-0202-0011-2233-445";
        QTest::newRow("a full group has no trailing dash") << true << "" << 0 << "type:1234" << "1234";
        QTest::newRow("letters and spaces are dropped") << true << "1234" << 4 << "type:a b" << "1234";
        QTest::newRow("pasted groups with spaces") << true << "" << 0 << "paste:1234 5678 9012" << "1234-5678-9012";
        QTest::newRow("a pasted letter changes nothing") << true << "12" << 2 << "paste:34a5" << "12";
        QTest::newRow("a paste past nineteen digits is refused")
            << true << "1234" << 4 << "paste:1234567890123456" << "1234";
        // Cursor 5 in "1234-5" sits after the dash. Backspace removes only the dash, the digits
        // stay 12345, and regrouping gives "1234-5" again.
        QTest::newRow("deleting a lone dash regroups the same") << true << "1234-5" << 5 << "backspace" << "1234-5";
        // Cursor 6 sits after the 5, so backspace deletes that digit. Four digits group as "1234"
        // with no trailing dash.
        QTest::newRow("deleting the digit after a full group") << true << "1234-5" << 6 << "backspace" << "1234";
        // Inserting 0 at cursor 2 gives the digits 120345678, which group as 1203-4567-8.
        QTest::newRow("typing in the middle regroups") << true << "1234-5678" << 2 << "type:0" << "1203-4567-8";
        QTest::newRow("eleven phone digits") << false << "" << 0 << "type:13812345678" << "138-1234-5678";
        QTest::newRow("a twelfth phone digit is refused") << false << "138-1234-5678" << 13 << "type:9" << "138-1234-5678";
        QTest::newRow("three phone digits") << false << "" << 0 << "type:138" << "138";
        QTest::newRow("a pasted phone with spaces") << false << "" << 0 << "paste:138 1234 5678" << "138-1234-5678";
        // The whole paste is refused rather than cut to eleven digits, so the field stays empty.
        QTest::newRow("a pasted twelve-digit phone is refused") << false << "" << 0 << "paste:138123456789" << "";
    }
    void cardAndPhoneAreGroupedAsTyped()
    {
        QFETCH(bool, card);
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, action);
        // The field gets the start text directly. It then takes focus so key events edit it, and
        // the cursor is placed where the row says.
        TextField *field = card ? form()->bankNumberTextField() : form()->phoneNumberTextField();
        field->setText(start);
        field->setFocus(Qt::MouseFocusReason);
        field->setCursorPosition(cursor);
        if (action.startsWith(QLatin1String("type:"))) {
            QTest::keyClicks(field, action.mid(5));
        } else if (action.startsWith(QLatin1String("paste:"))) {
            // A paste goes through the system clipboard, so the text after the six-character
            // "paste:" prefix is put there first.
            QGuiApplication::clipboard()->setText(action.mid(6));
            QTest::keySequence(field, QKeySequence::Paste);
        } else {
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        QTEST(field->text(), "expected");
    }

    // The button follows only whether all five fields are non-empty. Four card digits and one
    // phone digit are enough, and removing that single phone digit turns it off again.
    void nextFollowsTheFiveFields()
    {
        QVERIFY(!form()->nextButton()->isEnabled());
        form()->setBankType(QStringLiteral("中国银行"));
        form()->setBankAddress(QStringLiteral("AB"));
        typeInto(form()->bankNameTextField(), QStringLiteral("Haidian"));
        typeInto(form()->bankNumberTextField(), QStringLiteral("6222"));
        QVERIFY(!form()->nextButton()->isEnabled());
        typeInto(form()->phoneNumberTextField(), QStringLiteral("1"));
        QVERIFY(form()->nextButton()->isEnabled());
        // An enabled button draws its title in white.
        QCOMPARE(form()->nextButton()->titleColor(), QColor(Qt::white));
        form()->phoneNumberTextField()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(form()->phoneNumberTextField(), Qt::Key_Backspace);
        QVERIFY(!form()->nextButton()->isEnabled());
    }

    // Eleven digits starting with 1 and then 3 or 9 pass. A second digit 0, a first digit 2, or
    // only ten digits are rejected.
    void thePhoneIsCheckedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("passes");
        QTest::newRow("1 then 3") << "13812345678" << true;
        QTest::newRow("1 then 9") << "19912345678" << true;
        QTest::newRow("second digit 0") << "10812345678" << false;
        QTest::newRow("first digit not 1") << "23812345678" << false;
        QTest::newRow("ten digits") << "1381234567" << false;
    }
    void thePhoneIsCheckedBeforeAnythingIsSent()
    {
        QFETCH(QString, phone);
        QFETCH(bool, passes);
        // The success reply is scripted for every row. A rejected phone must still leave
        // requests() empty, so that check shows the phone validation, not a missing reply, stopped
        // the request.
        f->reply(QStringLiteral("tMemberActivateCheckFirst.thtml"), success());
        fillCard(phone);
        QTest::mouseClick(form()->nextButton(), Qt::LeftButton);
        if (!passes) {
            QVERIFY(shownHudWithText(QStringLiteral("请输入正确的手机号")));
            QVERIFY(FakeService::waitForTransfersToEnd());
            QVERIFY(f->service->requests().isEmpty());
            return;
        }
        QVERIFY(f->service->waitForRequests(1));
        // p1 carries the card digits without dashes, and p2 the phone exactly as listed in the
        // row.
        const RecordedRequest request = f->service->requestsTo(QStringLiteral("tMemberActivateCheckFirst.thtml")).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160215"));
        QCOMPARE(request.field(QStringLiteral("p1")), QStringLiteral("6222020200112233445"));
        QCOMPARE(request.field(QStringLiteral("p2")), phone);
        auto *next = f->waitForTop<PerfectBaseInfoController>();
        QVERIFY(next);
        // The form view's record goes on, filled; the screen's own record stays behind.
        QCOMPARE(next->bankInfoForm(), form()->bankInfoForm());
        QCOMPARE(next->bankInfoForm()->bankNumber, QStringLiteral("6222020200112233445"));
        QCOMPARE(next->bankInfoForm()->phoneNumber, phone);
        QCOMPARE(next->bankInfoForm()->bankName, QStringLiteral("Haidian"));
        QCOMPARE(next->bankInfoForm()->bankType, QStringLiteral("中国银行"));
        QCOMPARE(next->bankInfoForm()->bankAddress, QStringLiteral("AB"));
        QVERIFY(next->bankInfoForm() != step->ownBankInfoForm());

        // Back and forward again hands on the same record, refilled.
        const QPointer<PerfectBaseInfoController> first(next);
        next->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QTRY_VERIFY(!first);
        // Appending "2" to "Haidian" and going forward again shows the same record object, now
        // holding "Haidian2".
        typeInto(form()->bankNameTextField(), QStringLiteral("2"));
        QTest::mouseClick(form()->nextButton(), Qt::LeftButton);
        auto *again = f->waitForTop<PerfectBaseInfoController>();
        QVERIFY(again);
        QCOMPARE(again->bankInfoForm(), form()->bankInfoForm());
        QCOMPARE(again->bankInfoForm()->bankName, QStringLiteral("Haidian2"));
    }

    // A refused check shows the server's message with a hide interval of 3000. It leaves the step
    // on top, the grouped card text in place and the button still enabled.
    void aRefusedCheckKeepsTheForm()
    {
        f->reply(QStringLiteral("tMemberActivateCheckFirst.thtml"), failure(QStringLiteral("该银行卡已被绑定")));
        fillCard(QStringLiteral("13812345678"));
        QTest::mouseClick(form()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("该银行卡已被绑定")));
        QCOMPARE(shownHudWithText(QStringLiteral("该银行卡已被绑定"))->pendingHide()->interval(), 3000);
        QCOMPARE(f->stack->topViewController(), step.data());
        QCOMPARE(form()->bankNumberTextField()->text(), QStringLiteral("6222-0202-0011-2233-445"));
        QVERIFY(form()->nextButton()->isEnabled());
    }

    // Each info button opens one alert with its own fixed text. closeAlerts() runs between the
    // taps, so the second comparison sees only the second alert.
    void theInfoButtonsExplainTheRows()
    {
        QTest::mouseClick(form()->bankNumberInfoButton(), Qt::LeftButton);
        QCOMPARE(shownAlertTexts(), QStringList{QStringLiteral("为了您的资金安全，请绑定持卡人本人银行卡，不能绑定信用卡")});
        closeAlerts();
        QTest::mouseClick(form()->phoneNumberInfoButton(), Qt::LeftButton);
        QCOMPARE(shownAlertTexts(),
                 QStringList{QStringLiteral("银行预留手机号是您在办理该银行卡时填写的手机号。如忘记、停用请拨打银行客服处理")});
    }

    void theBankComesFromThePicker()
    {
        // Three elements: a bank with a logo, a null, and a name wrapped in markup tags.
        f->reply(QStringLiteral("tBankList.thtml"),
                 success({{QStringLiteral("bankList"),
                           QJsonArray{QJsonObject{{QStringLiteral("theName"), QStringLiteral("中国工商银行")},
                                                  {QStringLiteral("logo"), QStringLiteral("files/icbc.png")}},
                                      QJsonValue(), QJsonObject{{QStringLiteral("theName"), QStringLiteral("<b>招商银行</b>")}}}}}));
        QTest::mouseClick(form()->bankTypeRowButton(), Qt::LeftButton);
        auto *banks = f->top<SelectBandController>();
        QVERIFY(banks);
        QCOMPARE(titleOf(banks), QStringLiteral("选择开户银行"));
        // The null element is dropped, the others listed.
        QTRY_COMPARE(banks->bandListTableView()->numberOfRows(), 2);
        QCOMPARE(f->service->requestsTo(QStringLiteral("tBankList.thtml")).value(0).field(QStringLiteral("interfaceVersion")),
                 QStringLiteral("20160118"));
        // The surviving element at row 1 is the markup name. Its label uses PlainText, so the tags
        // show as text instead of being rendered.
        auto *cell = qobject_cast<BandTableViewCell *>(banks->bandListTableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(cell);
        QCOMPARE(cell->bandNameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(cell->bandNameLabel()->geometry().left(), 54);
        // The cell draws its own line, inset 11 from both edges.
        QCOMPARE(cell->lineView()->geometry(), QRect(11, 44, 375 - 22, 1));
        const QImage shot = cell->grab().toImage();
        // The bottom row is the hairline colour at x 100 and white at x 5, which lies inside the
        // 11 inset.
        QCOMPARE(QColor(shot.pixel(100, cell->height() - 1)), LoginStyle::kHairline);
        QCOMPARE(QColor(shot.pixel(5, cell->height() - 1)), QColor(Qt::white));
        QVERIFY(tapRow(banks->bandListTableView(), 0));
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QCOMPARE(form()->bankTypeTextField()->text(), QStringLiteral("中国工商银行"));
        // A picked bank fills both the text field and the step's own record.
        QCOMPARE(step->ownBankInfoForm()->bankType, QStringLiteral("中国工商银行"));
        // A choice alone does not enable the button.
        QVERIFY(!form()->nextButton()->isEnabled());
    }

    // Row 0 walks A, then B, then the areas, and the area request carries city code 1101. Row 1 is
    // the direct province D, which skips the city picker, and its area request carries 99, so "D"
    // plus "C" gives "DC". The values true, 1 and "1" all count as direct.
    void addressNamesAreJoined_data()
    {
        QTest::addColumn<int>("provinceRow");
        QTest::addColumn<QJsonValue>("isDirect");
        QTest::addColumn<QJsonArray>("areas");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("areaRequestCode");
        QTest::newRow("province, city, area") << 0 << QJsonValue(true) << QJsonArray{region("110101", "C")} << "ABC"
                                              << "1101";
        QTest::newRow("a city without areas") << 0 << QJsonValue(true) << QJsonArray{} << "AB" << "1101";
        QTest::newRow("direct province, true") << 1 << QJsonValue(true) << QJsonArray{region("990101", "C")} << "DC"
                                               << "99";
        QTest::newRow("direct province, 1") << 1 << QJsonValue(1) << QJsonArray{region("990101", "C")} << "DC" << "99";
        QTest::newRow("direct province, \"1\"") << 1 << QJsonValue(QStringLiteral("1")) << QJsonArray{region("990101", "C")}
                                                << "DC" << "99";
    }
    void addressNamesAreJoined()
    {
        QFETCH(int, provinceRow);
        QFETCH(QJsonValue, isDirect);
        QFETCH(QJsonArray, areas);
        QFETCH(QString, address);
        scriptRegions(isDirect, areas);
        if (provinceRow == 1) {
            // A direct province never shows the city picker; its area picker has its name.
            SelectProvinceController *provinces = openProvinces();
            QVERIFY(tapRow(provinces->provinceTableView(), 1));
            auto *areaPicker = f->waitForTop<SelectAreaController>();
            QVERIFY(areaPicker);
            QCOMPARE(titleOf(areaPicker), QStringLiteral("D"));
            QVERIFY(tapRow(areaPicker->areaListTableView(), 0));
        } else {
            chooseAddress(provinceRow);
        }
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        // The address text is the chosen names joined without a separator, and the step's own
        // record gets the same string.
        QTEST(form()->bankAddressTextField()->text(), "address");
        QTEST(step->ownBankInfoForm()->bankAddress, "address");
        QTEST(f->service->requestsTo(QStringLiteral("tAreaList.thtml")).value(0).field(QStringLiteral("p1")), "areaRequestCode");
        QCOMPARE(f->service->requestsTo(QStringLiteral("tAreaList.thtml")).value(0).field(QStringLiteral("interfaceVersion")),
                 QStringLiteral("20160118"));
        // The step's record holds a city only after the city picker was used, and an area only
        // when the area list had entries.
        QCOMPARE(bool(step->ownBankInfoForm()->city), provinceRow == 0);
        QCOMPARE(bool(step->ownBankInfoForm()->area), !areas.isEmpty());
        // Once an address is chosen, the address notification has no observers left.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kAddress), 0);
        // Only the names reach the wizard's record.
        QVERIFY(!form()->bankInfoForm()->province);
    }

    // The second pass replaces the area reply with an empty list. The address drops to "AB", the
    // stored area is cleared and the city stays B.
    void aSecondChoiceReplacesEveryLevel()
    {
        scriptRegions();
        chooseAddress(0);
        QTRY_COMPARE(form()->bankAddressTextField()->text(), QStringLiteral("ABC"));
        f->reply(QStringLiteral("tAreaList.thtml"), success({{QStringLiteral("areaList"), QJsonArray{}}}));
        chooseAddress(0);
        QTRY_COMPARE(form()->bankAddressTextField()->text(), QStringLiteral("AB"));
        QVERIFY(!step->ownBankInfoForm()->area);
        QCOMPARE(step->ownBankInfoForm()->city->theName, QStringLiteral("B"));
    }

    // The step observes the address notification only while the pickers are open. Backing out of
    // the province picker removes the observation, while stepping into the city picker and back
    // keeps it.
    void backFromTheProvincesThenAgainFillsOnce()
    {
        scriptRegions();
        QVERIFY(openProvinces());
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kAddress), 1);
        f->top<SelectProvinceController>()->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kAddress), 0);
        // Into the city picker and back: the observation stays while inside the pickers.
        SelectProvinceController *provinces = openProvinces();
        QVERIFY(tapRow(provinces->provinceTableView(), 0));
        auto *cities = f->waitForTop<SelectCityController>();
        QVERIFY(cities);
        QCOMPARE(titleOf(cities), QStringLiteral("A"));
        cities->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), provinces);
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kAddress), 1);
        provinces->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), step.data());

        // A local observer counts deliveries. One full choice after the earlier back-outs must
        // post exactly one notification, and afterwards only this counter is still registered.
        int delivered = 0;
        QObject counter;
        NotificationCenter::defaultCenter().addObserver(&counter, kAddress, [&delivered](const Notification &) { ++delivered; });
        chooseAddress(0);
        QTRY_COMPARE(f->stack->topViewController(), step.data());
        QCOMPARE(delivered, 1);
        QCOMPARE(form()->bankAddressTextField()->text(), QStringLiteral("ABC"));
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kAddress), 1); // the counter alone
    }

    // A direct province whose area list is empty opens an area picker with no rows. Leaving it
    // returns to the province picker and keeps the earlier address text.
    void aDirectProvinceWithoutAreasPostsNothing()
    {
        scriptRegions(true, {});
        form()->setBankAddress(QStringLiteral("earlier"));
        SelectProvinceController *provinces = openProvinces();
        QVERIFY(tapRow(provinces->provinceTableView(), 1));
        auto *areas = f->waitForTop<SelectAreaController>();
        QVERIFY(areas);
        QCOMPARE(areas->areaListTableView()->numberOfRows(), 0);
        areas->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(f->stack->topViewController(), provinces);
        QCOMPARE(form()->bankAddressTextField()->text(), QStringLiteral("earlier"));
    }

    // A missing list gives no rows and no HUD, and null elements are dropped. A list sent as text
    // shows a data-error HUD, and a fail result shows the server's info text.
    void badListsAndLateReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("no list") << QByteArray(R"({"result":"success"})") << 0 << QString();
        QTest::newRow("null elements")
            << QByteArray(R"({"result":"success","provinceList":[null,{"theName":"A","areaCode":"11"},null]})") << 1 << QString();
        QTest::newRow("list as text") << QByteArray(R"({"result":"success","provinceList":"A"})") << 0
                                      << QStringLiteral("数据错误");
        QTest::newRow("refused") << QByteArray(R"({"result":"fail","info":"系统维护"})") << 0 << QStringLiteral("系统维护");
    }
    void badListsAndLateReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        f->replyRaw(QStringLiteral("tProvinceList.thtml"), reply);
        QTest::mouseClick(form()->bankAddressRowButton(), Qt::LeftButton);
        auto *provinces = f->top<SelectProvinceController>();
        QVERIFY(provinces);
        QVERIFY(f->service->waitForRequests(1));
        if (!message.isEmpty()) {
            QTRY_VERIFY(shownHudWithText(message));
            // List errors use a hide interval of 1000, shorter than the 3000 used for a refused
            // check.
            QCOMPARE(shownHudWithText(message)->pendingHide()->interval(), 1000);
        } else {
            QTRY_VERIFY(shownHudTexts().isEmpty());
        }
        // The row count is checked after the HUD, so any reply handling has already run.
        QTEST(int(provinces->provinceTableView()->numberOfRows()), "rows");
    }

    // The province reply is delayed by 200 and the picker is closed while it is pending. Once the
    // delayed replies and transfers have finished, the step is still on top.
    void aPickerLeftBeforeItsReply()
    {
        ScriptedReply late;
        late.body = R"({"result":"success","provinceList":[{"theName":"A"}]})";
        late.delayMs = 200;
        f->service->setReply(QStringLiteral("tProvinceList.thtml"), late);
        QTest::mouseClick(form()->bankAddressRowButton(), Qt::LeftButton);
        QPointer<SelectProvinceController> provinces = f->top<SelectProvinceController>();
        QVERIFY(f->service->waitForRequests(1));
        provinces->leftbarButtonItemOnclick(nullptr);
        // Waits on the QPointer until the closed picker has been destroyed, before letting the
        // late reply arrive.
        QTRY_VERIFY(!provinces);
        QVERIFY(f->service->waitForDelayedReplies());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(f->stack->topViewController(), step.data());
    }
};

REGISTER_TEST(BankcardStepTest);
#include "BankcardStepTest.moc"
