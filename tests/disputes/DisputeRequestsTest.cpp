/*
 * Checks dispute and evaluation requests as the fake service receives them. Each request class is
 * built from fixed input, and its recorded fields, minus the session ones, are compared in order
 * with the expected list. The end-to-end test drives a report or appeal screen on the fixture's
 * navigation stack: reason text and photos go into the form, the password sheet is answered, and
 * the uploads run. The final request must then carry the uploaded addresses in upload order and
 * only an MD5 digest of the password. Each test gets a fresh Fixture from init and tears it down
 * in cleanup, so replies set in one test never reach the next.
 */
#include "DisputesFixture.h"
#include "TestRegistry.h"

#include "disputes/AppealVC.h"
#include "disputes/OrderComplainAddAPI.h"
#include "disputes/OrderEvaluationAddAPI.h"
#include "disputes/OrderEvaluationListAPI.h"
#include "disputes/OrderReportAddAPI.h"
#include "disputes/OrderReportDetailAPI.h"
#include "disputes/ReportVC.h"
#include "disputes/SubmitAppealView.h"
#include "disputes/SubmitReportView.h"
#include "network/OrderDivisionForHarvestListModel.h"
#include "network/OrderDivisionForPayoutListModel.h"
#include "session/Encrypt.h"
#include "ui/CMTagButton.h"

using namespace DisputesTest;

namespace {

// Maps a data-row kind to a newly built request; an unknown kind returns nullptr, which the test's
// QVERIFY turns into a failure rather than a crash.
KXRequest *makeRequest(const QString &kind)
{
    if (kind == QLatin1String("report")) {
        OrderReportAddForm form{QStringLiteral("OD1"), QStringLiteral("payoutMember"), QStringLiteral("M2"),
                                QStringLiteral("延迟批准"), QStringLiteral("a+b&c=d 100%"),
                                QStringLiteral("https://x/1.png,https://x/2.png"), QStringLiteral("ABC")};
        return new OrderReportAddAPI(form);
    }
    // Only orderId and an explicitly empty reportExplain are set. The expected row shows null
    // fields left out of the body, while the empty but non-null string still goes out as p5 with
    // no value.
    if (kind == QLatin1String("report without values")) {
        OrderReportAddForm form;
        form.orderId = QStringLiteral("OD1");
        form.reportExplain = QStringLiteral("");
        return new OrderReportAddAPI(form);
    }
    if (kind == QLatin1String("report detail"))
        return new OrderReportDetailAPI(QStringLiteral("OD9"));
    if (kind == QLatin1String("complain")) {
        // The third form field is a null QString, so p3 is absent from the expected fields; the
        // second constructor argument becomes p7.
        OrderComplainAddForm form{QStringLiteral("OD1"), QStringLiteral("M2"), QString(), QStringLiteral("已付款"),
                                  QStringLiteral("https://x/1.png"), QStringLiteral("D1")};
        return new OrderComplainAddAPI(form, QStringLiteral("harvestMember"));
    }
    // Page 2 of size 15 goes out as the strings "2" and "15" in p3 and p4; the type argument is
    // not sent at all.
    if (kind == QLatin1String("evaluation list"))
        return new OrderEvaluationListAPI(QStringLiteral("M5"), QStringLiteral("payout"), 2, 15);
    if (kind == QLatin1String("evaluation list without member"))
        return new OrderEvaluationListAPI(QString(), QString(), 1, 10);
    if (kind == QLatin1String("evaluate payout"))
        return new OrderEvaluationAddAPI(QStringLiteral("OD1"), QStringLiteral("payout"), QStringLiteral("M2"),
                                         QStringLiteral("很好"));
    if (kind == QLatin1String("evaluate harvest"))
        return new OrderEvaluationAddAPI(QStringLiteral("OD1"), QStringLiteral("harvest"), QStringLiteral("M2"),
                                         QStringLiteral("很好"));
    // A null type drops p2, yet p5 is still filled with payoutMember, the same side the payout row
    // gets.
    if (kind == QLatin1String("evaluate without type"))
        return new OrderEvaluationAddAPI(QStringLiteral("OD1"), QString(), QStringLiteral("M2"), QStringLiteral("好"));
    return nullptr;
}

} // namespace

class DisputeRequestsTest final : public QObject
{
    Q_OBJECT
private:
    Fixture m_fx;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { QVERIFY(m_fx.start()); }
    void cleanup() { m_fx.stop(); }

    void formsAsTheServiceReceivesThem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<Fields>("fields");
        using F = Fields;
        QTest::newRow("report") << "report" << kReportAdd
                                << F{{"interfaceVersion", "20160203"}, {"p1", "OD1"}, {"p2", "payoutMember"},
                                     {"p3", "M2"}, {"p4", "延迟批准"}, {"p5", "a+b&c=d 100%"},
                                     {"p6", "https://x/1.png,https://x/2.png"}, {"p7", "ABC"}};
        QTest::newRow("report leaves out what it lacks")
            << "report without values" << kReportAdd << F{{"interfaceVersion", "20160203"}, {"p1", "OD1"}, {"p5", ""}};
        QTest::newRow("report detail") << "report detail" << kReportDetail
                                       << F{{"interfaceVersion", "20160201"}, {"p1", "OD9"}};
        QTest::newRow("appeal never sends p3")
            << "complain" << kComplainAdd
            << F{{"interfaceVersion", "20160407"}, {"p1", "OD1"}, {"p2", "M2"}, {"p4", "已付款"},
                 {"p5", "https://x/1.png"}, {"p6", "D1"}, {"p7", "harvestMember"}};
        QTest::newRow("evaluation list: numbers, no p2, no type")
            << "evaluation list" << kEvaluationList
            << F{{"interfaceVersion", "20160203"}, {"p1", "M5"}, {"p3", "2"}, {"p4", "15"}};
        QTest::newRow("evaluation list without member")
            << "evaluation list without member" << kEvaluationList
            << F{{"interfaceVersion", "20160203"}, {"p3", "1"}, {"p4", "10"}};
        // p5 is derived from the type: payout gives payoutMember and harvest gives harvestMember,
        // so these two rows differ only in p2 and p5.
        QTest::newRow("evaluate payout") << "evaluate payout" << kEvaluationAdd
                                         << F{{"interfaceVersion", "20160407"}, {"p1", "OD1"}, {"p2", "payout"},
                                              {"p3", "M2"}, {"p4", "很好"}, {"p5", "payoutMember"}};
        QTest::newRow("evaluate harvest") << "evaluate harvest" << kEvaluationAdd
                                          << F{{"interfaceVersion", "20160407"}, {"p1", "OD1"}, {"p2", "harvest"},
                                               {"p3", "M2"}, {"p4", "很好"}, {"p5", "harvestMember"}};
        QTest::newRow("evaluate without type")
            << "evaluate without type" << kEvaluationAdd
            << F{{"interfaceVersion", "20160407"}, {"p1", "OD1"}, {"p3", "M2"}, {"p4", "好"}, {"p5", "payoutMember"}};
    }
    void formsAsTheServiceReceivesThem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, endpoint);
        QFETCH(Fields, fields);
        // The reply is registered before the request starts so the fake service answers with
        // success; the success block then sets the flag that is checked last.
        m_fx.service->setJsonReply(endpoint, R"({"result":"success","info":"好"})");
        KXRequest *request = makeRequest(kind);
        QVERIFY(request);
        // requestUrl must name the same endpoint the service records under, otherwise
        // waitForRequest would time out.
        QCOMPARE(request->requestUrl(), endpoint);
        bool succeeded = false;
        request->startRequestWithCompletionBlockWithSuccess(
            [&](KXBaseRequest *, const QJsonObject &) { succeeded = true; }, [](KXBaseRequest *, const QString &) {});
        QVERIFY(m_fx.waitForRequest(endpoint));
        // Only the first recorded request is compared, and ownFields strips the session fields so
        // the comparison covers just what the request class adds, in order.
        QCOMPARE(ownFields(m_fx.service->requestsTo(endpoint).first()), fields);
        // The success callback can run after the request is recorded, so the flag is polled.
        QTRY_VERIFY(succeeded);
    }

    // The whole submission of a report or an appeal: the form, the sheet, the uploads in
    // grid order, the request, the pop and the opener's one reload.
    void evidenceReachesTheService_data()
    {
        // Eight rows: report or appeal, times both sides, times one or three photos.
        QTest::addColumn<bool>("appeal");
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("photoCount");
        for (bool appeal : {false, true}) {
            for (const char *side : {"payoutMember", "harvestMember"}) {
                for (int count : {1, 3})
                    QTest::addRow("%s %s %d photo(s)", appeal ? "appeal" : "report", side, count)
                        << appeal << QString::fromLatin1(side) << count;
            }
        }
    }
    void evidenceReachesTheService()
    {
        QFETCH(bool, appeal);
        QFETCH(QString, side);
        QFETCH(int, photoCount);
        // Mixes a space, a symbol and a non-Latin character; only its MD5 digest may appear in the
        // sent body.
        const QString password = QStringLiteral("p@ss 密1");
        const QString endpoint = appeal ? kComplainAdd : kReportAdd;
        RecordingOpener opener;
        m_fx.service->setJsonReply(endpoint, R"({"result":"success","info":"提交成功"})");
        QPointer<ViewController> screen;
        BottomPassManager *sheet = nullptr;
        if (appeal) {
            // The appeal screen loads the report detail when pushed, so this reply is set before
            // the push.
            m_fx.service->setJsonReply(kReportDetail, json({{"result", "success"},
                                                            {"orderReport", QJsonObject{{"realName", "李娜"},
                                                                                        {"theReason", "其他"}}}}));
            auto *vc = new AppealVC;
            vc->setOrderId(QStringLiteral("OD7"));
            // The order model type follows the side. Its memberId becomes the appeal's p2, H7 for
            // a payout order and P7 for a harvest order, while its tableId becomes p1.
            if (side == QLatin1String("payoutMember")) {
                OrderDivisionForPayoutListModel order;
                order.tableId = QStringLiteral("OD7M");
                order.memberId = QStringLiteral("H7");
                vc->setOrderDetailModel(order);
            } else {
                OrderDivisionForHarvestListModel order;
                order.tableId = QStringLiteral("OD7M");
                order.memberId = QStringLiteral("P7");
                vc->setOrderDetailModel(order);
            }
            vc->setReportType(side);
            vc->setDelegate(&opener);
            m_fx.stack->pushViewController(vc, false);
            QVERIFY(m_fx.waitForRequest(kReportDetail));
            // The detail is asked for by the order id set on the screen, not by the model's
            // tableId.
            QCOMPARE(m_fx.service->requestsTo(kReportDetail).first().field("p1"), QStringLiteral("OD7"));
            // Waits until the appeal view has taken the model's tableId before filling the form.
            QTRY_COMPARE(vc->appealView()->orderId(), QStringLiteral("OD7M"));
            enterText(vc->appealView()->appealReasonTextView(), QStringLiteral("我已付款"));
            vc->appealView()->addNewImages(photos(photoCount));
            QVERIFY(vc->appealView()->submitButton()->isEnabled());
            QTest::mouseClick(vc->appealView()->submitButton(), Qt::LeftButton);
            sheet = vc->thePassManager();
            screen = vc;
        } else {
            auto *vc = new ReportVC;
            vc->setOrderId(QStringLiteral("OD7"));
            vc->setMemberId(QStringLiteral("H7"));
            vc->setReportType(side);
            vc->setDelegate(&opener);
            m_fx.stack->pushViewController(vc, false);
            // Clicks the second reason tag; its reason text is the p4 expected below.
            QTest::mouseClick(vc->reportView()->tagListView()->tagButtons().at(1), Qt::LeftButton);
            enterText(vc->reportView()->detailReasonTextView(), QStringLiteral("对方一直未批准"));
            vc->reportView()->addNewImages(photos(photoCount));
            QVERIFY(vc->reportView()->reportButton()->isEnabled());
            QTest::mouseClick(vc->reportView()->reportButton(), Qt::LeftButton);
            sheet = vc->thePassManager();
            screen = vc;
        }
        // Submitting opens the password sheet; confirming it leads to the uploads and then the
        // form request.
        QVERIFY(Fixture::answerSheet(sheet, password, true));
        QVERIFY(m_fx.waitForRequest(endpoint));
        const RecordedRequest sent = m_fx.service->requestsTo(endpoint).first();
        // The addresses in the order the photos went up, joined by "," with none after the last.
        const QList<RecordedRequest> uploads = m_fx.service->requestsTo(kUpload);
        // One upload per photo, each recorded under kUpload.
        QCOMPARE(uploads.size(), photoCount);
        QStringList expected;
        // Each address is kDownload plus the key the upload sent, taken in the order the uploads
        // were recorded. With three photos the list is three addresses joined by two commas.
        for (const RecordedRequest &upload : uploads)
            expected << kDownload + upload.field(QStringLiteral("key"));
        const QString images = expected.join(QLatin1Char(','));
        const QString digest = Encrypt::md5Encrypt(password);
        Fields fields;
        if (appeal) {
            // The reported member is the order model's memberId chosen above.
            const QString reported = side == QLatin1String("payoutMember") ? QStringLiteral("H7") : QStringLiteral("P7");
            fields = {{"interfaceVersion", "20160407"}, {"p1", "OD7M"}, {"p2", reported}, {"p4", "我已付款"},
                      {"p5", images}, {"p6", digest}, {"p7", side}};
        } else {
            fields = {{"interfaceVersion", "20160203"}, {"p1", "OD7"}, {"p2", side}, {"p3", "H7"},
                      {"p4", "对方未批准"}, {"p5", "对方一直未批准"}, {"p6", images}, {"p7", digest}};
        }
        QCOMPARE(ownFields(sent), fields);
        // n photos give n-1 separators, so a single photo has no comma and none follows the last
        // address.
        QCOMPARE(images.count(QLatin1Char(',')), photoCount - 1);
        // The raw password in UTF-8 must not appear anywhere in the body; only its digest goes in
        // p6 or p7.
        QVERIFY(!sent.body.contains(password.toUtf8()));
        const QString reload = side == QLatin1String("payoutMember") ? QStringLiteral("RefreshPayDetailList")
                                                                       : QStringLiteral("RefreshHarvestDetailList");
        // The opener hears exactly one reload matching the side, and the screen is popped back to
        // the root alone.
        QTRY_COMPARE(opener.calls, QStringList{reload});
        QTRY_COMPARE(m_fx.stack->viewControllers().size(), 1);
        // The count is checked again after all transfers end, so a late second reload would be
        // caught.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(opener.calls.size(), 1);
    }
};

REGISTER_TEST(DisputeRequestsTest);
#include "DisputeRequestsTest.moc"
