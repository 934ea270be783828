/*
 * Exercises the three finance record cells and the list screen that hosts them, against a fixture
 * World with a scripted service. Each test builds a cell directly or pushes ShareDetailListVC,
 * fills it through showContentValueWithModel, then checks label text, colours, geometry, the head
 * image and the call-button path. init gives every test a fresh World and routes Dialer's opener
 * into m_dialled, so any URL the screen tries to open is recorded for checking. cleanup clears the
 * opener before the World is dropped.
 */
#include "LedgerFixture.h"
#include "ScreenTestHelpers.h"
#include "TestRegistry.h"

#include "platform/Dialer.h"
#include "platform/Images.h"
#include "wallet/HarvestDetailListCell.h"
#include "wallet/LedgerStyle.h"
#include "wallet/ShareDetailListCell.h"
#include "wallet/ShareDetailListVC.h"
#include "wallet/TakeoverDetailListCell.h"

#include <QBuffer>
#include <QPushButton>

#include <functional>

using namespace LedgerFixture;

namespace {

using MakeCell = std::function<FinanceDetailRecordCell *()>;

// Returns a factory, not a cell, so each data row builds its own. Any kind other than "share" or
// "harvest" yields a takeover cell, so a misspelled kind quietly tests the takeover cell.
MakeCell cellOf(const QString &kind)
{
    if (kind == QLatin1String("share"))
        return [] { return new ShareDetailListCell(TableViewCell::CellStyle::Default, QStringLiteral("cell")); };
    if (kind == QLatin1String("harvest"))
        return [] { return new HarvestDetailListCell(TableViewCell::CellStyle::Default, QStringLiteral("cell")); };
    return [] { return new TakeoverDetailListCell(TableViewCell::CellStyle::Default, QStringLiteral("cell")); };
}

// The baseline record with every field filled. Tests change one field or remove it from the JSON
// form; the finish time is held as epoch milliseconds in text form.
OrderDivisionList record()
{
    OrderDivisionList model;
    model.flowNumber = QStringLiteral("D20261214801");
    model.theCount = 1500;
    model.realName = QStringLiteral("何平");
    model.loginCode = QStringLiteral("D40001");
    model.phoneNumber = QStringLiteral("13812345678");
    model.alipay = QStringLiteral("heping@example.com");
    model.bank = QStringLiteral("中国工商银行");
    model.bankBranchName = QStringLiteral("南京鼓楼支行");
    model.cardNumber = QStringLiteral("6222020200998877665");
    model.finishDatetime = QStringLiteral("1797213600000");
    return model;
}

// Lets data rows state times as wall-clock text with an explicit +08:00 offset and turn them into
// the epoch-millisecond text the record stores.
qint64 isoMsecs(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// Encodes a 4x4 magenta PNG straight into the reply body through the QBuffer. A loaded head image
// can then be told from the placeholder by its first pixel.
ScriptedReply imageReply()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    ScriptedReply r;
    QBuffer buffer(&r.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    r.contentType = "image/png";
    return r;
}

// A delegate that leaves the optional call operation alone.
class SilentDelegate final : public QObject, public FinanceDetailRecordProtocol
{
};

// Keeps every number passed to dialTelephone, in call order, so a test can check what the cell
// handed over.
class RecordingDelegate final : public QObject, public FinanceDetailRecordProtocol
{
public:
    QStringList numbers;
    void dialTelephone(const QString &phoneNumber) override { numbers << phoneNumber; }
};

} // namespace

class RecordCellTest : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init and reset in cleanup, so no scripted reply or request count leaks between
    // tests.
    std::unique_ptr<World> m_world;
    // Every URL given to the Dialer opener during one test; init clears it.
    QList<QUrl> m_dialled;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        m_dialled.clear();
        // The lambda captures this and reports every open as done by returning true, so the
        // screen's path after a successful open runs.
        Dialer::setOpener([this](const QUrl &url) {
            m_dialled << url;
            return true;
        });
    }
    void cleanup()
    {
        // Cleared before the World goes so no later dial reaches a lambda installed for a finished
        // test.
        Dialer::setOpener({});
        m_world.reset();
    }

    void amountsAndColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("theCount");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QColor>("amountColor");
        QTest::addColumn<QColor>("bandColor");
        // Green is used for harvest amounts and for share and takeover bands, red for share and
        // takeover amounts, and blue only for the harvest band.
        const QColor green(78, 198, 120);
        const QColor red(255, 77, 33);
        const QColor blue(59, 173, 252);
        // Share and takeover amounts carry a minus sign, harvest amounts a plus sign; the sign
        // comes from the cell kind, not from the value.
        QTest::newRow("share 1500") << "share" << 1500.0 << "-1500" << red << green;
        QTest::newRow("harvest 1500") << "harvest" << 1500.0 << "+1500" << green << blue;
        QTest::newRow("takeover 1500") << "takeover" << 1500.0 << "-1500" << red << green;
        // Rounded as printf rounds the exact value: ties to even.
        QTest::newRow("share 2.5") << "share" << 2.5 << "-2" << red << green;
        // Ties go to even: 2.5 gives 2 but 3.5 gives 4, and 3680.5 gives 3680. 0.49 rounds to 0
        // and still keeps the cell's minus sign.
        QTest::newRow("harvest 3.5") << "harvest" << 3.5 << "+4" << green << blue;
        QTest::newRow("takeover 0.49") << "takeover" << 0.49 << "-0" << red << green;
        QTest::newRow("share 3680.5") << "share" << 3680.5 << "-3680" << red << green;
    }
    void amountsAndColours()
    {
        QFETCH(QString, kind);
        QFETCH(double, theCount);
        QFETCH(QString, amount);
        QFETCH(QColor, amountColor);
        QFETCH(QColor, bandColor);
        // The cell has no parent, so the unique_ptr owns and deletes it.
        std::unique_ptr<FinanceDetailRecordCell> cell(cellOf(kind)());
        OrderDivisionList model = record();
        model.theCount = theCount;
        // The amount is set after building the record so only theCount differs between rows.
        cell->showContentValueWithModel(model);
        QCOMPARE(cell->moneyLabel()->text(), amount);
        QCOMPARE(LedgerStyle::textColor(cell->moneyLabel()), amountColor);
        QCOMPARE(cell->bandView()->palette().color(QPalette::Window), bandColor);
        QVERIFY(cell->moneyLabel()->font().bold());
        QCOMPARE(cell->moneyLabel()->font().pixelSize(), 16);
    }

    void fieldsOfARecord_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // Name and code are each wrapped in Unicode isolate marks so mixed-direction text stays in
        // order. A missing name leaves only the bracketed code; a missing code drops the brackets
        // and leaves the bare name.
        QTest::newRow("name and code") << "realName" << "何平" << "nameLabel" << "\u2068何平\u2069(\u2068D40001\u2069)";
        QTest::newRow("no name") << "realName" << QString() << "nameLabel" << "(\u2068D40001\u2069)";
        QTest::newRow("no code") << "loginCode" << QString() << "nameLabel" << "何平";
        // The phone is grouped 3-4-4, so 13812345678 becomes 138-1234-5678. The 19-digit card is
        // cut into fours with the rest last: 4+4+4+4+3.
        QTest::newRow("phone") << "phoneNumber" << "13812345678" << "userPhoneLabel" << "138-1234-5678";
        QTest::newRow("no phone") << "phoneNumber" << QString() << "userPhoneLabel" << "";
        QTest::newRow("19 card digits") << "cardNumber" << "6222020200998877665" << "bankNumber" << "6222-0202-0099-8877-665";
        QTest::newRow("no card") << "cardNumber" << QString() << "bankNumber" << "";
        QTest::newRow("no order number") << "flowNumber" << QString() << "orderNumber" << "";
        QTest::newRow("account") << "alipay" << "heping@example.com" << "alipayAccount" << "heping@example.com";
        QTest::newRow("no bank") << "bank" << QString() << "theBankNameLabel" << "";
        QTest::newRow("branch") << "bankBranchName" << "南京鼓楼支行" << "bankAddress" << "南京鼓楼支行";
        // The test clock: 2026-12-14 10:00 in Asia/Shanghai.
        QTest::newRow("59,999 ms past a minute")
            << "finishDatetime" << QString::number(isoMsecs("2026-12-14T09:30:00.000+08:00") + 59999) << "orderTimeLabel"
            << " 09:30 ";
        // A time on the previous day gets the yesterday prefix before the clock time; an earlier
        // day shows the full date. Each text keeps one blank at both ends.
        QTest::newRow("yesterday") << "finishDatetime" << QString::number(isoMsecs("2026-12-13T21:05:00.000+08:00"))
                                   << "orderTimeLabel" << " 昨天 21:05 ";
        QTest::newRow("earlier") << "finishDatetime" << QString::number(isoMsecs("2026-11-02T08:07:00.000+08:00"))
                                 << "orderTimeLabel" << " 2026-11-02 08:07 ";
        // A missing or non-numeric finish time is not shown as empty: it falls back to epoch zero
        // rendered at +08:00.
        QTest::newRow("no finish time") << "finishDatetime" << QString() << "orderTimeLabel" << " 1970-01-01 08:00 ";
        QTest::newRow("finish time abc") << "finishDatetime" << "abc" << "orderTimeLabel" << " 1970-01-01 08:00 ";
    }
    void fieldsOfARecord()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        // Works on the JSON form so a null value can remove the key outright, testing a missing
        // field rather than an empty text.
        QJsonObject json = record().toDictionary();
        if (value.isNull())
            json.remove(field);
        else
            json.insert(field, value);
        ShareDetailListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        // Filled over a full record first: nothing of it may stay.
        OrderDivisionList other = record();
        // Distinct old values for the fields under test: if any survived the second fill they
        // would show in the checked label.
        other.realName = QStringLiteral("旧名");
        other.loginCode = QStringLiteral("OLD");
        other.flowNumber = QStringLiteral("OLD");
        other.bank = QStringLiteral("OLD");
        cell.showContentValueWithModel(other);
        // The second model is rebuilt from the edited dictionary, so removed keys reach the cell
        // as absent fields.
        cell.showContentValueWithModel(OrderDivisionList(json));
        auto *target = cell.findChild<QLabel *>(label);
        QVERIFY(target);
        QCOMPARE(target->text(), shown);
        // Also guards against a JSON null reaching the label as the literal word.
        QVERIFY(!target->text().contains(QStringLiteral("null")));
    }

    // Checks the card geometry on a 375x206 cell: time label centred at the top, a 4px band at y
    // 31, a 40px avatar at (8, 46), the order number 10px under the first divider and the card
    // number ending 10px above the bottom.
    void cardLayout()
    {
        ShareDetailListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        cell.resize(375, 206);
        cell.show();
        cell.showContentValueWithModel(record());
        const auto inCell = [&cell](QWidget *w) { return QRect(w->mapTo(&cell, QPoint(0, 0)), w->size()); };
        QCOMPARE(inCell(cell.orderTimeLabel()).top(), 8);
        QCOMPARE(cell.orderTimeLabel()->height(), 15);
        // Allows one pixel either way for the label's centre, since an odd width cannot centre
        // exactly.
        QVERIFY(qAbs(inCell(cell.orderTimeLabel()).center().x() - 375 / 2) <= 1);
        QCOMPARE(inCell(cell.bandView()), QRect(0, 31, 375, 4));
        QCOMPARE(inCell(cell.headerImageView()), QRect(8, 46, 40, 40));
        QCOMPARE(inCell(cell.splitLine1ImageView()).bottom(), 95);
        // QRect::right() is inclusive, so 375 - 9 - 1 = 365 means a 9px margin to the cell's right
        // edge.
        QCOMPARE(inCell(cell.moneyLabel()).right(), 375 - 9 - 1);
        QCOMPARE(inCell(cell.orderNumber()).top(), 96 + 10);
        // bottom() is inclusive too; adding 1 gives the first free row, 196, leaving 10px of the
        // 206px cell.
        QCOMPARE(inCell(cell.bankNumber()).bottom() + 1, 196);
        QCOMPARE(inCell(cell.callButton()).bottom(), inCell(cell.userPhoneLabel()).bottom());
        QCOMPARE(cell.callButton()->text(), QStringLiteral("拨打电话"));
        // The name must stay clear of the rightmost 80px, where the call button sits.
        QVERIFY(inCell(cell.nameLabel()).right() < 375 - 80);
    }

    // A reused cell given a record without a head path must go back to the placeholder instead of
    // keeping the image loaded for the previous record.
    void aReusedCellWithoutHeadImageShowsThePlaceholder()
    {
        m_world->service->setReply(QStringLiteral("img/head.png"), imageReply());
        ShareDetailListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        const QImage placeholder = Images::named(QStringLiteral("ico_login_default.png")).convertToFormat(QImage::Format_ARGB32);
        OrderDivisionList withHead = record();
        withHead.headImagePath = QStringLiteral("img/head.png");
        cell.showContentValueWithModel(withHead);
        // QTRY_COMPARE waits because the head image arrives asynchronously from the scripted
        // service.
        QTRY_COMPARE(shownImage(cell.headerImageView()).pixelColor(0, 0), QColor(Qt::magenta));
        cell.showContentValueWithModel(record());
        // Compared at once, with no wait: the placeholder must be in place as soon as the second
        // fill returns.
        QCOMPARE(shownImage(cell.headerImageView()), placeholder);
    }

    void theCallButtonTellsTheDelegate()
    {
        ShareDetailListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        OrderDivisionList model = record();
        model.phoneNumber = QStringLiteral("+86 138-1234-5678");
        cell.showContentValueWithModel(model);

        // No delegate, a delegate without the operation, a delegate gone: nothing.
        QTest::mouseClick(cell.callButton(), Qt::LeftButton);
        // SilentDelegate does not override dialTelephone, so a click with it set must do nothing.
        SilentDelegate silent;
        cell.setDelegate(&silent);
        QTest::mouseClick(cell.callButton(), Qt::LeftButton);
        {
            RecordingDelegate gone;
            // The delegate is destroyed at the end of this block; the cell must stop using it once
            // it is gone.
            cell.setDelegate(&gone);
        }
        QTest::mouseClick(cell.callButton(), Qt::LeftButton);
        // The cell never dials by itself; only a delegate can act on the click.
        QVERIFY(m_dialled.isEmpty());

        RecordingDelegate recording;
        cell.setDelegate(&recording);
        QTest::mouseClick(cell.callButton(), Qt::LeftButton);
        // The number as the record holds it, not as it is shown.
        QCOMPARE(recording.numbers, QStringList{QStringLiteral("+86 138-1234-5678")});
    }

    // At screen level the number is reduced to a leading plus and digits before dialling; with
    // nothing left, no URL is opened.
    void theScreenDialsOnlyDigits_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("dialled"); // empty: nothing dialled
        QTest::newRow("plain") << "13812345678" << "tel:13812345678";
        QTest::newRow("grouped with a country code") << "+86 138-1234-5678" << "tel:+8613812345678";
        // Every non-digit character is dropped, so only the digits 123 remain.
        QTest::newRow("another scheme smuggled") << "123@evil.example/x?y" << "tel:123";
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("no digits") << "abc" << QString();
    }
    void theScreenDialsOnlyDigits()
    {
        QFETCH(QString, phone);
        QFETCH(QString, dialled);
        QJsonObject item = record().toDictionary();
        item.insert(QStringLiteral("phoneNumber"), phone);
        m_world->service->setJsonReply(
            QStringLiteral("tuOrderDivisionPayoutRecord.tuhtml"),
            json({{QStringLiteral("result"), QStringLiteral("success")},
                  {QStringLiteral("pageNumber"), 1},
                  {QStringLiteral("totalPage"), 1},
                  {QStringLiteral("orderDivisionList"), QJsonArray{item}}}));
        // The World's navigation stack takes the screen, which loads its first page on appearing.
        auto *screen = new ShareDetailListVC;
        m_world->push(screen);
        TableView *table = screen->shareDetialListTableView();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(table));
        QTRY_COMPARE(table->visibleCells().size(), 1);
        auto *cell = qobject_cast<ShareDetailListCell *>(table->visibleCells().first());
        // The screen makes itself the delegate of each cell it shows.
        QCOMPARE(cell->delegate(), static_cast<FinanceDetailRecordProtocol *>(screen));
        // The row height matches the 206px height the cardLayout test assumes.
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)).height(), 206.0);
        QTest::mouseClick(cell->callButton(), Qt::LeftButton);
        // A dial prompt must appear exactly when a URL is expected; the empty and digit-free rows
        // must not prompt at all.
        QCOMPARE(ScreenTest::confirmDialPrompt(), !dialled.isNull());
        if (dialled.isNull())
            QVERIFY(m_dialled.isEmpty());
        else
            QCOMPARE(m_dialled, QList<QUrl>{QUrl(dialled)});
    }
};

// REGISTER_TEST adds this class to the run; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
REGISTER_TEST(RecordCellTest);
#include "RecordCellTest.moc"
