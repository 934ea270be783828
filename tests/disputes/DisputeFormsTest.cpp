/*
 * Qt Test cases for three dispute screens: a report form, an appeal form and a form for writing an
 * order evaluation. Each screen is pushed without animation onto the navigation stack held by the
 * fixture, while the fixture's fake service is scripted to answer each endpoint. Each case runs
 * between init, which starts the fixture, and cleanup, which stops it. The cases drive a form
 * through its view's public methods or simulated clicks, then check button state and colour, label
 * text, requests sent, HUD messages and the stack's size. Data-driven cases name steps and
 * outcomes as strings in their _data rows, and the test body decodes those strings branch by
 * branch.
 */
#include "DisputesFixture.h"
#include "ScreenTestHelpers.h"
#include "TestRegistry.h"

#include "disputes/AppealVC.h"
#include "disputes/DisputesStyle.h"
#include "disputes/OrderEvaluationAddVC.h"
#include "disputes/OrderEvaluationAddVCDelegate.h"
#include "disputes/OrderEvaluationAddView.h"
#include "disputes/ReportReasonLabel.h"
#include "disputes/ReportVC.h"
#include "disputes/SubmitAppealView.h"
#include "disputes/SubmitReportView.h"
#include "network/OrderDivisionForHarvestListModel.h"
#include "network/OrderDivisionForPayoutListModel.h"
#include "ui/CMTagButton.h"
#include "ui/TagListView.h"
#include "ui/PyxoAlbumPickerController.h"
#include "ui/PyxoImagePickerController.h"

#include <QLabel>

using namespace DisputesTest;

namespace {

// Order "OD3" of member "H3", used by the appeal and evaluation screens. Its realName and
// loginCode make up the name label and its phone number makes up the phone label, e.g. 13912345678
// is shown as 139-1234-5678.
OrderDivisionForPayoutListModel payoutOrder()
{
    OrderDivisionForPayoutListModel order;
    order.tableId = QStringLiteral("OD3");
    order.memberId = QStringLiteral("H3");
    order.realName = QStringLiteral("王强");
    order.loginCode = QStringLiteral("A10021");
    order.phoneNumber = QStringLiteral("13912345678");
    return order;
}

// Stands in as the evaluation screen's delegate and counts completeEvaluation calls: 1 is expected
// after an accepted evaluation, including when the member left the screen first, and 0 after a
// refusal.
class EvaluationRecorder final : public QObject, public OrderEvaluationAddVCDelegate
{
public:
    // Calls received so far; read through QTRY because the call can come after the reply arrives.
    int completed = 0;
    void completeEvaluation() override { ++completed; }
};

} // namespace

// Cases share one Fixture member, so each case depends on init having started it and cleanup
// having stopped it.
class DisputeFormsTest final : public QObject
{
    Q_OBJECT
private:
    // Holds the navigation stack and the fake service that every case reads and scripts.
    Fixture m_fx;

    // Pushes a report for order "OD3", member "H3" and leaves it on top at once. The side is
    // passed as the report type and decides which refresh call the opener hears: "payoutMember"
    // gives RefreshPayDetailList and "harvestMember" gives RefreshHarvestDetailList. A null opener
    // means no delegate.
    ReportVC *pushReport(RefreshPayHarvestListDelegate *opener = nullptr, const QString &side = "payoutMember")
    {
        auto *vc = new ReportVC;
        vc->setOrderId(QStringLiteral("OD3"));
        vc->setMemberId(QStringLiteral("H3"));
        vc->setReportType(side);
        vc->setDelegate(opener);
        m_fx.stack->pushViewController(vc, false);
        return vc;
    }

    // Like pushReport, but the member comes from the payoutOrder model rather than a setter. Cases
    // that use it script the kReportDetail reply before pushing, then wait for the view's orderId
    // to turn to "OD3" before touching the form.
    AppealVC *pushAppeal(RefreshPayHarvestListDelegate *opener = nullptr, const QString &side = "payoutMember")
    {
        auto *vc = new AppealVC;
        vc->setOrderId(QStringLiteral("OD3"));
        vc->setOrderDetailModel(payoutOrder());
        vc->setReportType(side);
        vc->setDelegate(opener);
        m_fx.stack->pushViewController(vc, false);
        return vc;
    }

    // A report ready to send: reason, text and one photo.
    void fillReport(ReportVC *vc, const QString &text = QStringLiteral("未批准"))
    {
        // Reason, text and one photo together meet the report's submit rule ("report all three" in
        // submitButtonRule), so the report button takes the tap and opens the password sheet.
        vc->reportView()->selectTagClick(QStringLiteral("其他"), true);
        enterText(vc->reportView()->detailReasonTextView(), text);
        vc->reportView()->addNewImages(photos(1));
    }

private Q_SLOTS:
    // Shown once for the whole run. Layout and pixel checks read Screen::mainScreen()->width() and
    // grab rendered views.
    void initTestCase() { Screen::mainScreen()->show(); }
    // A fixture that fails to start fails the case here, before any screen is pushed.
    void init() { QVERIFY(m_fx.start()); }
    void cleanup() { m_fx.stop(); }

    // An empty constant list falls back to the six fixed reasons. A non-empty list replaces them
    // and keeps the server's order without sorting, so "乙","甲","丙" stays in that order.
    void reasonsComeFromTheConstantList_data()
    {
        QTest::addColumn<QStringList>("constants");
        QTest::addColumn<QStringList>("tags");
        const QStringList fixed{"延迟批准", "对方未批准", "银行卡信息错误", "支付宝信息错误", "联系电话错误", "其他"};
        QTest::newRow("none yet") << QStringList() << fixed;
        QTest::newRow("one") << QStringList{"恶意举报"} << QStringList{"恶意举报"};
        QTest::newRow("server's order") << QStringList{"乙", "甲", "丙"} << QStringList{"乙", "甲", "丙"};
    }
    void reasonsComeFromTheConstantList()
    {
        QFETCH(QStringList, constants);
        QFETCH(QStringList, tags);
        // Set before the push, so the form is built with this list.
        MemberManager::shareInstance()->setOrderReportTypeList(constants);
        ReportVC *vc = pushReport();
        QStringList shown;
        for (CMTagButton *tag : vc->reportView()->tagListView()->tagButtons())
            shown << tag->title();
        QCOMPARE(shown, tags);
    }

    // The cloud starts at x 0 and is W+2 wide, so its right edge lies at W+1. For W 375 the cloud
    // spans 0…376, while the screen's last column is 374. Only the left border is on screen,
    // together with the top and bottom lines.
    void theReasonCloudsBorderLiesOnItsLeftEdge()
    {
        ReportVC *vc = pushReport();
        TagListView *cloud = vc->reportView()->tagListView();
        const int W = Screen::mainScreen()->width();
        QCOMPARE(cloud->geometry().x(), 0);
        QCOMPARE(cloud->width(), W + 2);
        // As the form shows it: the left line on screen at x 0, white inside it.
        const QImage shot = vc->reportView()->grab().toImage();
        const QPoint cloudTop = cloud->mapTo(vc->reportView(), QPoint(0, 0));
        const int middle = cloudTop.y() + cloud->height() / 2;
        QCOMPARE(QColor(shot.pixel(0, middle)), DisputesStyle::kHairline);
        QCOMPARE(QColor(shot.pixel(1, middle)), QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(W / 2, cloudTop.y())), DisputesStyle::kHairline);
        QCOMPARE(QColor(shot.pixel(W / 2, cloudTop.y() + cloud->height() - 1)), DisputesStyle::kHairline);
    }

    // Each step is one event of the form; the button after the last step. A report also
    // needs a chosen reason, whose tag it keeps.
    void submitButtonRule_data()
    {
        // Step words: "reason" and "deselect" select or clear the tag "其他" and apply to reports
        // only. "text" and "notext" set or clear the text. "photos" adds two photos. "delete" and
        // "deletelast" call deleteAllPhoto with false and with true. reportTag is null when no
        // reason was ever chosen and empty after a deselect.
        QTest::addColumn<bool>("appeal");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("reportTag");
        QTest::newRow("report nothing") << false << QStringList() << false << QString();
        QTest::newRow("report all three") << false << QStringList{"reason", "text", "photos"} << true << "其他";
        QTest::newRow("report photos first") << false << QStringList{"photos", "text", "reason"} << true << "其他";
        QTest::newRow("report no photo") << false << QStringList{"reason", "text"} << false << "其他";
        QTest::newRow("report no reason") << false << QStringList{"text", "photos"} << false << QString();
        QTest::newRow("report deselected") << false << QStringList{"reason", "text", "photos", "deselect"} << false
                                           << "";
        QTest::newRow("report text removed") << false << QStringList{"reason", "text", "photos", "notext"} << false
                                             << "其他";
        QTest::newRow("report one of two deleted") << false << QStringList{"reason", "text", "photos", "delete"}
                                                   << true << "其他";
        QTest::newRow("report last photo deleted")
            << false << QStringList{"reason", "text", "photos", "deletelast"} << false << "其他";
        // Adding photos after the last one was removed enables the button again.
        QTest::newRow("report photos again")
            << false << QStringList{"reason", "text", "photos", "deletelast", "photos"} << true << "其他";
        // Appeal rows have no reason step, because an appeal needs only text and photos.
        QTest::newRow("appeal nothing") << true << QStringList() << false << QString();
        QTest::newRow("appeal text alone") << true << QStringList{"text"} << false << QString();
        QTest::newRow("appeal photos alone") << true << QStringList{"photos"} << false << QString();
        QTest::newRow("appeal both") << true << QStringList{"text", "photos"} << true << QString();
        QTest::newRow("appeal last photo deleted") << true << QStringList{"text", "photos", "deletelast"} << false
                                                   << QString();
        QTest::newRow("appeal one of two deleted") << true << QStringList{"photos", "text", "delete"} << true
                                                   << QString();
        QTest::newRow("appeal text removed") << true << QStringList{"text", "photos", "notext"} << false << QString();
    }
    void submitButtonRule()
    {
        QFETCH(bool, appeal);
        QFETCH(QStringList, steps);
        QFETCH(bool, enabled);
        QFETCH(QString, reportTag);
        // Stays null for appeal rows, so the "reason" and "deselect" steps would dereference null
        // there. Appeal rows must never list those steps.
        SubmitReportView *report = nullptr;
        DisputeFormView *form = nullptr;
        if (appeal) {
            // The appeal screen asks for the report detail when pushed, so a bare success is
            // scripted first.
            m_fx.service->setJsonReply(kReportDetail, R"({"result":"success"})");
            form = pushAppeal()->appealView();
        } else {
            report = pushReport()->reportView();
            form = report;
        }
        // Any non-empty text counts; the two forms simply get different words.
        const QString text = appeal ? QStringLiteral("已付款") : QStringLiteral("说明");
        for (const QString &step : steps) {
            if (step == QLatin1String("reason"))
                report->selectTagClick(QStringLiteral("其他"), true);
            else if (step == QLatin1String("deselect"))
                report->selectTagClick(QStringLiteral("其他"), false);
            else if (step == QLatin1String("text"))
                enterText(form->reasonTextView(), text);
            else if (step == QLatin1String("notext"))
                enterText(form->reasonTextView(), QString());
            else if (step == QLatin1String("photos"))
                form->addNewImages(photos(2));
            else if (step == QLatin1String("delete"))
                form->deleteAllPhoto(false);
            else if (step == QLatin1String("deletelast"))
                form->deleteAllPhoto(true);
        }
        // The title colour follows the enabled state: white when enabled, (255,181,169) when
        // disabled.
        QCOMPARE(form->submitButton()->isEnabled(), enabled);
        QCOMPARE(DisputesStyle::submitTitleColor(form->submitButton()),
                 enabled ? QColor(Qt::white) : QColor(255, 181, 169));
        // QCOMPARE treats a null and an empty QString as equal, so the isNull check is what
        // separates "deselected" from "never chosen".
        if (report) {
            QCOMPARE(report->reportTag(), reportTag);
            QCOMPARE(report->reportTag().isNull(), reportTag.isNull());
        }
    }

    // The placeholder depends on the order type, and "payout" and "harvest" each get their own
    // wording.
    void writeButtonNeverTakesThePlaceholder_data()
    {
        QTest::addColumn<QString>("orderType");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("payout") << "payout" << "谈谈您对本次分享的评价，最多30个字";
        QTest::newRow("harvest") << "harvest" << "谈谈您对本次收获的评价，最多30个字";
    }
    void writeButtonNeverTakesThePlaceholder()
    {
        QFETCH(QString, orderType);
        QFETCH(QString, placeholder);
        auto *vc = new OrderEvaluationAddVC;
        // The screen takes a shared copy of the order, which supplies the order id, the member id
        // and the labels.
        vc->setOrderDetailModel(std::make_shared<OrderDivisionForPayoutListModel>(payoutOrder()));
        vc->setOrderType(orderType);
        m_fx.stack->pushViewController(vc, false);
        OrderEvaluationAddView *form = vc->evaluationView();
        // An empty box shows the placeholder as its own text, so a check on the text alone cannot
        // tell the placeholder from real input.
        QCOMPARE(form->messageTextView()->contentTextView()->text(), placeholder);
        // Each value from the model sits between isolates U+2068 and U+2069; the phone is split
        // 3-4-4.
        QCOMPARE(form->nameLabel()->text(), QStringLiteral("\u2068王强\u2069(\u2068A10021\u2069)"));
        QCOMPARE(form->phoneLabel()->text(), QStringLiteral("139-1234-5678"));
        QVERIFY(!form->sendButton()->isEnabled());
        // Text identical to the placeholder is still treated as empty, so the send button stays
        // disabled.
        enterText(form->messageTextView(), placeholder); // typed word for word: still no text
        QVERIFY(!form->sendButton()->isEnabled());
        enterText(form->messageTextView(), QStringLiteral("好"));
        QVERIFY(form->sendButton()->isEnabled());
        QCOMPARE(DisputesStyle::submitTitleColor(form->sendButton()), QColor(Qt::white));
        // Clearing the box brings the placeholder back and disables sending again.
        enterText(form->messageTextView(), QString());
        QVERIFY(!form->sendButton()->isEnabled());
        QCOMPARE(form->messageTextView()->contentTextView()->text(), placeholder);
    }

    // No order detail model is set here, so the ids stay null and the name label falls back to
    // "会员(000000)".
    void aModelOfAnotherKindFillsNothing()
    {
        auto *vc = new OrderEvaluationAddVC;
        vc->setOrderType(QStringLiteral("payout"));
        m_fx.stack->pushViewController(vc, false);
        QVERIFY(vc->evaluationView()->orderId().isNull());
        QVERIFY(vc->evaluationView()->memberId().isNull());
        QCOMPARE(vc->evaluationView()->nameLabel()->text(), QStringLiteral("会员(000000)"));
    }

    // Lengths count UTF-16 units: the limit is sent, one more is refused with the toast.
    void limitsAtTheButton_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("report 120") << "report" << 120 << true;
        QTest::newRow("report 121") << "report" << 121 << false;
        QTest::newRow("appeal 120") << "appeal" << 120 << true;
        QTest::newRow("appeal 121") << "appeal" << 121 << false;
        QTest::newRow("write 30") << "write" << 30 << true;
        QTest::newRow("write 31") << "write" << 31 << false;
    }
    // The text is length−1 copies of U+4E2D plus "a", each one UTF-16 unit. For length 121 that is
    // 120 + 1 = 121 units, one over the report and appeal limit of 120.
    void limitsAtTheButton()
    {
        QFETCH(QString, screen);
        QFETCH(int, length);
        QFETCH(bool, accepted);
        // A pasted text can pass the box's own limit; the button checks again.
        const QString text = QString(length - 1, QChar(0x4E2D)) + QStringLiteral("a");
        if (screen == QLatin1String("write")) {
            // Only an accepted evaluation reaches the service. Its text must arrive unchanged in
            // field "p4".
            m_fx.service->setJsonReply(kEvaluationAdd, R"({"result":"success","info":"评价成功"})");
            auto *vc = new OrderEvaluationAddVC;
            vc->setOrderDetailModel(std::make_shared<OrderDivisionForPayoutListModel>(payoutOrder()));
            vc->setOrderType(QStringLiteral("payout"));
            m_fx.stack->pushViewController(vc, false);
            enterText(vc->evaluationView()->messageTextView(), text);
            QTest::mouseClick(vc->evaluationView()->sendButton(), Qt::LeftButton);
            if (accepted) {
                QVERIFY(m_fx.waitForRequest(kEvaluationAdd));
                QCOMPARE(m_fx.service->requestsTo(kEvaluationAdd).first().field("p4"), text);
            } else {
                QCOMPARE(viewToast(vc->evaluationView()), QStringLiteral("您最多只能输入30个字"));
                // Waiting for transfers to end first means a late request would still be counted
                // before the zero check.
                QVERIFY(FakeService::waitForTransfersToEnd());
                QCOMPARE(m_fx.service->requestCount(kEvaluationAdd), 0);
            }
            return;
        }
        QWidget *form = nullptr;
        // Read through a lambda after the click, since the password sheet exists only when the
        // button accepted the text. A refused case expects thePassManager() to be null.
        std::function<BottomPassManager *()> sheet;
        if (screen == QLatin1String("report")) {
            ReportVC *vc = pushReport();
            fillReport(vc, text);
            QTest::mouseClick(vc->reportView()->reportButton(), Qt::LeftButton);
            form = vc->reportView();
            // Captures the screen pointer; the screen stays on the stack until the case ends.
            sheet = [vc] { return vc->thePassManager(); };
        } else {
            m_fx.service->setJsonReply(kReportDetail, R"({"result":"success"})");
            AppealVC *vc = pushAppeal();
            // The progress HUD takes the touches until the report is there.
            QTRY_COMPARE(vc->appealView()->orderId(), QStringLiteral("OD3"));
            enterText(vc->appealView()->appealReasonTextView(), text);
            // One photo with the text meets the appeal's submit rule, so only the length decides
            // the outcome.
            vc->appealView()->addNewImages(photos(1));
            QTest::mouseClick(vc->appealView()->submitButton(), Qt::LeftButton);
            form = vc->appealView();
            sheet = [vc] { return vc->thePassManager(); };
        }
        if (accepted) {
            // Accepted means the password sheet is showing and there is no toast. Refused means
            // there is no sheet and a toast states the 120 limit.
            QVERIFY(sheet() && sheet()->isShowing());
            QVERIFY(viewToast(form).isNull());
        } else {
            QVERIFY(!sheet());
            QCOMPARE(viewToast(form), QStringLiteral("您最多只能输入120个字"));
        }
    }

    // start and length are UTF-16 offsets into the label text. "举报原因：" is 5 units and U+2068 sits
    // at 5, so the reason starts at 6. "延迟批准" gives length 4; "<b>假</b>" gives 8. The override row
    // gives 6: U+202E + 延迟 + space + 批准 = 1+2+1+2. An empty or absent reason gets no isolates and
    // a 0,0 highlight.
    void reasonLineColoursTheReasonOnce_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // Each text from the reply stands between isolates (U+2068 … U+2069), on one line.
        QTest::newRow("ordinary") << "延迟批准" << "两天未批准"
                                  << "举报原因：\u2068延迟批准\u2069，详细说明：\u2068两天未批准\u2069" << 6 << 4;
        // The reason "其他" also begins the explanation, but only its first place, at 6, is
        // coloured.
        QTest::newRow("reason also in the explanation")
            << "其他" << "其他原因见图" << "举报原因：\u2068其他\u2069，详细说明：\u2068其他原因见图\u2069" << 6 << 2;
        QTest::newRow("empty reason") << "" << "说明" << "举报原因：，详细说明：\u2068说明\u2069" << 0 << 0;
        QTest::newRow("absent reason") << QString() << QString() << "举报原因：，详细说明：" << 0 << 0;
        QTest::newRow("markup stays text") << "<b>假</b>" << "<img src=x>"
                                           << "举报原因：\u2068<b>假</b>\u2069，详细说明：\u2068<img src=x>\u2069" << 6 << 8;
        // The newline inside the reason becomes a space, so the label keeps one line. The override
        // character stays enclosed by the isolates.
        QTest::newRow("override in the reason")
            << "\u202E延迟\n批准" << "两天" << "举报原因：\u2068\u202E延迟 批准\u2069，详细说明：\u2068两天\u2069" << 6 << 6;
    }
    void reasonLineColoursTheReasonOnce()
    {
        QFETCH(QString, reason);
        QFETCH(QString, content);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        // Keys are inserted only for non-null values. "absent reason" therefore sends no keys at
        // all, while "empty reason" sends "".
        QJsonObject report{{"realName", "李娜"}, {"loginCode", "B20001"}, {"phoneNumber", "13812345678"}};
        if (!reason.isNull())
            report.insert("theReason", reason);
        if (!content.isNull())
            report.insert("theContent", content);
        m_fx.service->setJsonReply(kReportDetail, json({{"result", "success"}, {"orderReport", report}}));
        AppealVC *vc = pushAppeal();
        ReportReasonLabel *label = vc->appealView()->reasonLabel();
        // The labels fill in after the detail reply; orderId turning to "OD3" marks that the reply
        // has been applied.
        QTRY_COMPARE(vc->appealView()->orderId(), QStringLiteral("OD3"));
        QCOMPARE(label->text(), text);
        QCOMPARE(int(label->highlightStart()), start);
        QCOMPARE(int(label->highlightLength()), length);
        // Only the highlighted range uses (255,77,33); the rest of the text uses (90,90,90).
        QCOMPARE(label->highlightColor(), QColor(255, 77, 33));
        QCOMPARE(label->textColor(), QColor(90, 90, 90));
        QCOMPARE(vc->appealView()->nameLabel()->text(), QStringLiteral("\u2068李娜\u2069(\u2068B20001\u2069)"));
        // Plain text format keeps markup from the reply shown as characters rather than rendered.
        QCOMPARE(vc->appealView()->nameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(vc->appealView()->userPhoneLabel()->text(), QStringLiteral("138-1234-5678"));
        // A successful load leaves no HUD on the screen.
        QVERIFY(hudText(vc).isNull());
    }

    // A success without orderReport still fills the order and member ids (memberId "H3" comes from
    // the payoutOrder model). The reason line keeps only its two fixed parts, and the screen stays
    // on top.
    void aReplyWithoutReportStillNamesTheOrder()
    {
        m_fx.service->setJsonReply(kReportDetail, R"({"result":"success","info":""})");
        AppealVC *vc = pushAppeal();
        QTRY_COMPARE(vc->appealView()->orderId(), QStringLiteral("OD3"));
        QCOMPARE(vc->appealView()->memberId(), QStringLiteral("H3"));
        QCOMPARE(vc->appealView()->reasonLabel()->text(), QStringLiteral("举报原因：，详细说明："));
        QCOMPARE(vc->appealView()->reasonLabel()->highlightLength(), 0);
        QCOMPARE(m_fx.stack->topViewController(), vc);
    }

    // A failed detail reply pops the appeal, leaving one controller on the stack. The opener is
    // never called and nothing is sent to kComplainAdd.
    void aFailedReportRequestClosesTheAppeal()
    {
        RecordingOpener opener;
        m_fx.service->setJsonReply(kReportDetail, R"({"result":"fail","info":"该订单没有举报"})");
        // QPointer turns null once the screen is deleted, which is how the pop is observed.
        QPointer<AppealVC> vc = pushAppeal(&opener);
        QTRY_COMPARE(m_fx.stack->viewControllers().size(), 1);
        // The appeal is gone at once: its failure shows on the key window, for its full time.
        QTRY_VERIFY(vc.isNull());
        ProgressHUD *hud = ScreenTest::keyWindowHudWithText(QStringLiteral("该订单没有举报"));
        QVERIFY(hud);
        // The failure HUD lives on the key window and hides after 3000 ms, outliving the popped
        // screen.
        QCOMPARE(hud->pendingHide()->interval(), 3000);
        QVERIFY(opener.calls.isEmpty());
        QCOMPARE(m_fx.service->requestCount(kComplainAdd), 0);
    }

    // After a success the screen pops while it is on top, and a living opener hears of it once.
    void outcomesOfASubmission_data()
    {
        // Meaning of "when": "on top" answers at once. "left" and "covered" delay the answer 300
        // ms while the test pops the form or pushes another screen over it. "refused" answers with
        // a failure. A covered form is not popped (3 on the stack), yet its opener still hears of
        // the success.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("stackAfter");
        for (const char *screen : {"report", "appeal"}) {
            QTest::addRow("%s payout", screen) << screen << "payoutMember" << "recording" << "on top"
                                               << QStringList{"RefreshPayDetailList"} << 1;
            QTest::addRow("%s harvest", screen) << screen << "harvestMember" << "recording" << "on top"
                                                << QStringList{"RefreshHarvestDetailList"} << 1;
            QTest::addRow("%s opener with neither", screen)
                << screen << "payoutMember" << "silent" << "on top" << QStringList() << 1;
            QTest::addRow("%s opener gone", screen)
                << screen << "harvestMember" << "gone" << "on top" << QStringList() << 1;
            QTest::addRow("%s member went back", screen) << screen << "payoutMember" << "recording" << "left"
                                                         << QStringList{"RefreshPayDetailList"} << 1;
            QTest::addRow("%s covered by another screen", screen)
                << screen << "harvestMember" << "recording" << "covered" << QStringList{"RefreshHarvestDetailList"}
                << 3;
            QTest::addRow("%s refused", screen)
                << screen << "payoutMember" << "recording" << "refused" << QStringList() << 2;
        }
    }
    void outcomesOfASubmission()
    {
        QFETCH(QString, screen);
        QFETCH(QString, side);
        QFETCH(QString, opener);
        QFETCH(QString, when);
        QFETCH(QStringList, calls);
        QFETCH(int, stackAfter);
        const bool appeal = screen == QLatin1String("appeal");
        const QString endpoint = appeal ? kComplainAdd : kReportAdd;
        // Kept in a unique_ptr so the "gone" rows can destroy the opener after the tap. The final
        // comparison is then skipped. For "silent" rows it survives but is not the delegate, so it
        // must record nothing.
        auto recording = std::make_unique<RecordingOpener>();
        SilentOpener silent;
        RefreshPayHarvestListDelegate *delegate = opener == QLatin1String("silent")
                                                      ? static_cast<RefreshPayHarvestListDelegate *>(&silent)
                                                      : recording.get();
        // Both replies have status 200; only the body's result decides success.
        ScriptedReply reply(200, when == QLatin1String("refused") ? QByteArray(R"({"result":"fail","info":"安全密码错误"})")
                                                                  : QByteArray(R"({"result":"success","info":"提交成功"})"));
        if (when == QLatin1String("left") || when == QLatin1String("covered"))
            reply.delayMs = 300;
        m_fx.service->setReply(endpoint, reply);
        // Needed by appeal rows, whose screen asks for the report detail when pushed.
        m_fx.service->setJsonReply(kReportDetail, R"({"result":"success","orderReport":{"theReason":"其他"}})");
        QPointer<ViewController> vc;
        BottomPassManager *sheet = nullptr;
        if (appeal) {
            AppealVC *a = pushAppeal(delegate, side);
            QTRY_COMPARE(a->appealView()->orderId(), QStringLiteral("OD3"));
            enterText(a->appealView()->appealReasonTextView(), QStringLiteral("已付款"));
            a->appealView()->addNewImages(photos(1));
            QTest::mouseClick(a->appealView()->submitButton(), Qt::LeftButton);
            sheet = a->thePassManager();
            vc = a;
        } else {
            ReportVC *r = pushReport(delegate, side);
            fillReport(r);
            QTest::mouseClick(r->reportView()->reportButton(), Qt::LeftButton);
            sheet = r->thePassManager();
            vc = r;
        }
        // The opener is destroyed after the tap but before the password is confirmed, so the reply
        // meets a dead delegate.
        if (opener == QLatin1String("gone"))
            recording.reset();
        // Confirms the sheet with the password "123456"; this is the step that starts the
        // submission.
        QVERIFY(Fixture::answerSheet(sheet, QStringLiteral("123456"), true));
        QVERIFY(m_fx.waitForRequest(endpoint));
        if (when == QLatin1String("left")) {
            m_fx.stack->popViewControllerAnimated(false);
            QTRY_VERIFY(vc.isNull());
        } else if (when == QLatin1String("covered")) {
            m_fx.stack->pushViewController(new ViewController, false);
        }
        // On refusal the screen stays, and the failure text shows in its own HUD.
        if (when == QLatin1String("refused"))
            QTRY_COMPARE(hudText(vc), QStringLiteral("安全密码错误"));
        QVERIFY(FakeService::waitForTransfersToEnd());
        // After the transfers end the stack is settled. Successes leave 1 (or 3 when covered) and
        // refusals leave 2.
        QCOMPARE(m_fx.stack->viewControllers().size(), stackAfter);
        if (recording)
            QCOMPARE(recording->calls, calls);
        // A success outlives its screen: on the key window, for its full time.
        if (when != QLatin1String("refused")) {
            // The success message is checked on the key window, since for most rows the form
            // itself has been popped.
            ProgressHUD *hud = ScreenTest::keyWindowHudWithText(QStringLiteral("提交成功"));
            QVERIFY(hud);
            QCOMPARE(hud->pendingHide()->interval(), 3000);
        }
    }

    // A submission belongs to the member who confirmed it: when another member (or none) is
    // logged in by the time its photos are up, the form is not sent.
    void aSubmissionOfAnEarlierMemberSendsNothing_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("sent");
        for (const char *screen : {"report", "appeal"}) {
            QTest::addRow("%s, same member", screen) << screen << "nothing" << true;
            QTest::addRow("%s, logged out", screen) << screen << "logout" << false;
            QTest::addRow("%s, another member", screen) << screen << "member" << false;
        }
    }
    void aSubmissionOfAnEarlierMemberSendsNothing()
    {
        QFETCH(QString, screen);
        QFETCH(QString, meanwhile);
        QFETCH(bool, sent);
        const bool appeal = screen == QLatin1String("appeal");
        const QString endpoint = appeal ? kComplainAdd : kReportAdd;
        m_fx.service->setJsonReply(endpoint, R"({"result":"success","info":"提交成功"})");
        m_fx.service->setJsonReply(kReportDetail, R"({"result":"success","orderReport":{"theReason":"其他"}})");
        // The upload answer is held back 300 ms, which leaves time to change the logged-in member
        // between the upload request and its answer.
        m_fx.service->setReply(kUpload, ScriptedReply(200, R"({"hash":"Fh8x"})", "application/json", 300));
        // Watches the upload endpoint so that upload.wait() returns once the delayed answer has
        // come.
        ScreenTest::AnswerWatch upload(kUpload);
        BottomPassManager *sheet = nullptr;
        if (appeal) {
            AppealVC *a = pushAppeal();
            QTRY_COMPARE(a->appealView()->orderId(), QStringLiteral("OD3"));
            enterText(a->appealView()->appealReasonTextView(), QStringLiteral("已付款"));
            a->appealView()->addNewImages(photos(1));
            QTest::mouseClick(a->appealView()->submitButton(), Qt::LeftButton);
            sheet = a->thePassManager();
        } else {
            ReportVC *r = pushReport();
            fillReport(r);
            QTest::mouseClick(r->reportView()->reportButton(), Qt::LeftButton);
            sheet = r->thePassManager();
        }
        QVERIFY(Fixture::answerSheet(sheet, QStringLiteral("123456"), true));
        QVERIFY(m_fx.waitForRequest(kUpload));
        // Both the "logout" and "member" rows first clear the member. The "member" row then logs
        // in "20002", so the member present at submission time differs from the one who confirmed.
        if (meanwhile != QLatin1String("nothing"))
            MemberManager::shareInstance()->setMember(nullptr);
        if (meanwhile == QLatin1String("member")) {
            Member other;
            other.memberId = QStringLiteral("20002");
            MemberManager::shareInstance()->setMember(other);
        }
        QVERIFY(upload.wait());
        if (sent) {
            QVERIFY(m_fx.waitForRequest(endpoint));
            // The form carries the member who confirmed it, as kept by the fixture.
            QCOMPARE(m_fx.service->requestsTo(endpoint).value(0).field(QStringLiteral("memberId")), kMember);
            // The outcome is awaited here: its message must not cover the next case's form.
            QTRY_VERIFY(ScreenTest::shownHudWithText(QStringLiteral("提交成功")));
        } else {
            QVERIFY(ScreenTest::nothingSentTo(*m_fx.service, endpoint));
        }
    }

    // The picker offers what the grid still takes; at ten photos the add button goes.
    void thePickerTopsTheGridUpToTen_data()
    {
        QTest::addColumn<bool>("appeal");
        QTest::newRow("report") << false;
        QTest::newRow("appeal") << true;
    }
    void thePickerTopsTheGridUpToTen()
    {
        QFETCH(bool, appeal);
        // The appeal needs a detail reply before its form accepts input.
        m_fx.service->setJsonReply(kReportDetail, R"({"result":"success"})");
        ViewController *vc = nullptr;
        SelectPhotoView *grid = nullptr;
        if (appeal) {
            AppealVC *a = pushAppeal();
            QTRY_COMPARE(a->appealView()->orderId(), QStringLiteral("OD3"));
            a->appealView()->addNewImages(photos(7));
            grid = a->appealView()->photoView();
            vc = a;
        } else {
            ReportVC *r = pushReport();
            r->reportView()->addNewImages(photos(7));
            grid = r->reportView()->photoView();
            vc = r;
        }
        // Seven photos already in the grid leave room for three, so the picker offers at most 3.
        grid->openPhotoAlbumClick();
        // Presented by the outermost container, the stack.
        auto *picker = qobject_cast<PyxoImagePickerController *>(m_fx.stack->presentedViewController());
        QVERIFY(picker);
        QCOMPARE(picker->maximumImagesCount(), 3);
        // The screen itself acts as the picker's delegate. Calling it with three photos simulates
        // a choice and dismisses the picker.
        auto *delegate = dynamic_cast<PyxoImagePickerControllerDelegate *>(vc);
        QVERIFY(delegate);
        delegate->pyxoImagePickerController(picker, photos(3));
        QTRY_VERIFY(!m_fx.stack->presentedViewController());
        // 7 + 3 = 10, the grid's limit, so the add button is hidden.
        QCOMPARE(grid->allImageArray().size(), 10);
        QVERIFY(grid->addButton()->isHidden());
    }

    void anUploadFailureKeepsTheFormAndAsksAgain()
    {
        // Without an upload token the upload fails before any photo is sent.
        m_fx.service->setJsonReply(kToken, R"({"result":"fail","info":"no token"})");
        ReportVC *vc = pushReport();
        fillReport(vc);
        QTest::mouseClick(vc->reportView()->reportButton(), Qt::LeftButton);
        BottomPassManager *first = vc->thePassManager();
        QVERIFY(Fixture::answerSheet(first, QStringLiteral("123456"), true));
        // After the failure the form keeps its photo and its enabled button, and no report is
        // sent.
        QTRY_COMPARE(hudText(vc), QStringLiteral("上传失败"));
        QCOMPARE(m_fx.service->requestCount(kReportAdd), 0);
        QCOMPARE(vc->reportView()->photoView()->allImageArray().size(), 1);
        QVERIFY(vc->reportView()->reportButton()->isEnabled());
        // A second tap asks for the password again and uploads everything again.
        m_fx.service->setJsonReply(kToken, R"({"result":"success","upLoadToken":"t","expires":"3600"})");
        m_fx.service->setJsonReply(kReportAdd, R"({"result":"success","info":"举报成功"})");
        HUD::hideHud(vc); // the error HUD takes the touches while it shows
        QTRY_VERIFY(hudText(vc).isNull());
        QTest::mouseClick(vc->reportView()->reportButton(), Qt::LeftButton);
        QVERIFY(vc->thePassManager() && vc->thePassManager()->isShowing());
        QVERIFY(Fixture::answerSheet(vc->thePassManager(), QStringLiteral("123456"), true));
        QVERIFY(m_fx.waitForRequest(kReportAdd));
        // One upload request in total shows that the failed first attempt uploaded nothing.
        QCOMPARE(m_fx.service->requestCount(kUpload), 1);
    }

    // Cancelling the password sheet sends no request of any kind, shows no HUD and keeps the
    // chosen reason.
    void aCancelledSheetLeavesNoTrace()
    {
        ReportVC *vc = pushReport();
        fillReport(vc);
        QTest::mouseClick(vc->reportView()->reportButton(), Qt::LeftButton);
        QVERIFY(Fixture::answerSheet(vc->thePassManager(), QStringLiteral("123456"), false));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_fx.service->requestCount(), 0);
        QVERIFY(hudText(vc).isNull());
        QCOMPARE(vc->reportView()->reportTag(), QStringLiteral("其他"));
    }

    void writingTellsTheListBeforeThePop_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("on top") << "on top";
        QTest::newRow("member went back") << "left";
        QTest::newRow("refused") << "refused";
    }
    void writingTellsTheListBeforeThePop()
    {
        QFETCH(QString, when);
        EvaluationRecorder list;
        // Status 200 in both cases; a body with "fail" is the refusal.
        ScriptedReply reply(200, when == QLatin1String("refused") ? QByteArray(R"({"result":"fail","info":"已评价"})")
                                                                  : QByteArray(R"({"result":"success","info":"评价成功"})"));
        if (when == QLatin1String("left"))
            reply.delayMs = 300;
        m_fx.service->setReply(kEvaluationAdd, reply);
        auto *vc = new OrderEvaluationAddVC;
        vc->setOrderDetailModel(std::make_shared<OrderDivisionForPayoutListModel>(payoutOrder()));
        vc->setOrderType(QStringLiteral("harvest"));
        vc->setDelegate(&list);
        m_fx.stack->pushViewController(vc, false);
        // Observes deletion of the screen once it has been popped.
        QPointer<OrderEvaluationAddVC> guard(vc);
        enterText(vc->evaluationView()->messageTextView(), QStringLiteral("很好"));
        QTest::mouseClick(vc->evaluationView()->sendButton(), Qt::LeftButton);
        QVERIFY(m_fx.waitForRequest(kEvaluationAdd));
        // Only the form's own fields are compared. p1 is the order id, p2 the order type, p3 the
        // member from the model and p4 the text. For order type "harvest", p5 is "harvestMember".
        const Fields sent = ownFields(m_fx.service->requestsTo(kEvaluationAdd).first());
        QCOMPARE(sent, (Fields{{"interfaceVersion", "20160407"}, {"p1", "OD3"}, {"p2", "harvest"}, {"p3", "H3"},
                               {"p4", "很好"}, {"p5", "harvestMember"}}));
        // Even with the screen already gone, the list hears of the success exactly once.
        if (when == QLatin1String("left")) {
            m_fx.stack->popViewControllerAnimated(false);
            QTRY_VERIFY(guard.isNull());
            QTRY_COMPARE(list.completed, 1);
            return;
        }
        if (when == QLatin1String("refused")) {
            // The refusal HUD shows for one second and disappears; the screen keeps its text and
            // the list is not told.
            QTRY_COMPARE(hudText(vc), QStringLiteral("已评价"));
            // The failure shows for one second and the screen keeps its text.
            QTRY_VERIFY_WITH_TIMEOUT(hudText(vc).isNull(), 2500);
            QCOMPARE(list.completed, 0);
            QCOMPARE(m_fx.stack->topViewController(), vc);
            QCOMPARE(vc->evaluationView()->messageTextView()->contentTextView()->text(), QStringLiteral("很好"));
            return;
        }
        // On success the list is told, then the screen is popped back to one controller and
        // deleted. The success message is on the key window.
        QTRY_COMPARE(list.completed, 1);
        QTRY_COMPARE(m_fx.stack->viewControllers().size(), 1);
        QTRY_VERIFY(guard.isNull());
        QVERIFY(ScreenTest::keyWindowHudWithText(QStringLiteral("评价成功")));
    }
};

// Registers the test class with the test registry. The .moc include that follows is needed because
// this .cpp declares a Q_OBJECT class.
REGISTER_TEST(DisputeFormsTest);
#include "DisputeFormsTest.moc"
