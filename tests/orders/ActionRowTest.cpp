/*
 * Checks the action row of an order cell for both parties. The tests cover which captioned buttons
 * each state shows, where they sit, their badges and which delegate call a tap makes, plus the
 * label and image of PHStateImageView. arrangement() turns the shown buttons into strings of
 * caption, orange mark and distance from the row's right edge, so one list compare covers
 * captions, colour, order and position. makeRow builds every row at 375 by 44 and shows it, and
 * each test gets its own TestEnvironment.
 */
#include "DetailRecorder.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "orders/CMButton.h"
#include "orders/InteractiveButtonView.h"
#include "orders/PHStateImageView.h"

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

constexpr int kRowWidth = 375;

// The shown buttons right to left as "caption@distance of its right edge from the row's",
// with "*" after an orange caption.
QStringList arrangement(const InteractiveButtonView &row)
{
    QList<CMButton *> shown;
    // A slot counts as shown only when it has width and is not hidden; the tests treat zero-width
    // slots as empty places.
    for (CMButton *button : row.slotButtons()) {
        if (button->width() > 0 && !button->isHidden())
            shown << button;
    }
    // Rightmost first, so the list reads right to left.
    std::sort(shown.begin(), shown.end(), [](CMButton *a, CMButton *b) { return a->x() > b->x(); });
    QStringList out;
    for (CMButton *button : shown) {
        // For the 375 row, a button whose right edge is at 366 gives 375 - 366 = 9.
        out << QStringLiteral("%1%2@%3")
                   .arg(button->title(), button->isOrangeColor() ? QStringLiteral("*") : QString())
                   .arg(row.width() - (button->x() + button->width()));
    }
    return out;
}

std::unique_ptr<InteractiveButtonView> makeRow(bool payParty)
{
    // payParty picks the payer's side when true and the harvester's side when false.
    auto row = std::make_unique<InteractiveButtonView>(payParty);
    row->resize(kRowWidth, 44);
    row->show();
    return row;
}

} // namespace

class ActionRowTest final : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void rowFollowsSideAndState_data()
    {
        QTest::addColumn<bool>("payParty");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        // Expected arrangement per state for each side; right-edge distances step by 73 from 9,
        // and states 0, 4 and 10 show no buttons.
        const struct
        {
            quint64 state;
            QStringList payer;
            QStringList harvester;
        } table[] = {
            {0, none, none},
            {1, {"确定*@9", "会话@82"}, {"会话@9"}},
            {2, {"举报@9", "评价@82", "会话@155"}, {"批准*@9", "举报@82", "评价@155", "会话@228"}},
            {3, {"评价@9", "会话@82"}, {"评价@9", "会话@82"}},
            {4, none, none},
            {5, {"会话@9"}, {"会话@9"}},
            {6, {"已举报@9", "评价@82", "会话@155"}, {"批准*@9", "申诉*@82", "评价@155", "会话@228"}},
            {7, {"申诉*@9", "评价@82", "会话@155"}, {"批准*@9", "已举报@82", "评价@155", "会话@228"}},
            {8, {"已申诉@9", "评价@82", "会话@155"}, {"批准*@9", "评价@82", "会话@155"}},
            {9, {"评价@9", "会话@82"}, {"批准*@9", "已申诉@82", "评价@155", "会话@228"}},
            {10, none, none},
        };
        for (const auto &row : table) {
            // Each state makes two data rows, one per side.
            QTest::addRow("payer %llu", row.state) << true << row.state << row.payer;
            QTest::addRow("harvester %llu", row.state) << false << row.state << row.harvester;
        }
    }
    void rowFollowsSideAndState()
    {
        QFETCH(bool, payParty);
        QFETCH(quint64, state);
        QFETCH(QStringList, expected);
        auto row = makeRow(payParty);
        // Every state replaces the whole arrangement of the one before.
        for (quint64 before : {quint64(2), quint64(7), quint64(1)}) {
            // States 2, 7 and 1 each show a different mix of buttons, so anything left over from
            // one of them would break the compare.
            row->setState(before);
            row->setState(state);
            QCOMPARE(arrangement(*row), expected);
            QCOMPARE(row->state(), state);
        }
        // Hidden slots carry no caption that could show over a neighbour.
        for (CMButton *button : row->slotButtons()) {
            // Only slots with width carry a caption.
            if (button->width() == 0)
                QVERIFY(button->title().isEmpty());
        }
    }

    void hiddenEvaluateButton_data()
    {
        QTest::addColumn<bool>("payParty");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<QStringList>("expected");
        // With the evaluate button hidden the rest keep their order; a lone chat button sits at
        // 15, and one after the approve button at 88 instead of 82.
        QTest::newRow("payer 2") << true << quint64(2) << QStringList{"举报@9", "会话@82"};
        QTest::newRow("payer 3") << true << quint64(3) << QStringList{"会话@15"};
        QTest::newRow("payer 9") << true << quint64(9) << QStringList{"会话@15"};
        QTest::newRow("harvester 3") << false << quint64(3) << QStringList{"会话@15"};
        QTest::newRow("harvester 8") << false << quint64(8) << QStringList{"批准*@9", "会话@88"};
    }
    void hiddenEvaluateButton()
    {
        QFETCH(bool, payParty);
        QFETCH(quint64, state);
        QFETCH(QStringList, expected);
        auto row = makeRow(payParty);
        row->setEvaluateTitle(QStringLiteral("已评价"));
        row->setState(state);
        // Called after setState, since the next setState brings the evaluate button back.
        row->hiddenEvaluateButton();
        QCOMPARE(arrangement(*row), expected);
        // Until the next state only.
        row->setState(state);
        // The caption from setEvaluateTitle shows again.
        QVERIFY(arrangement(*row).join(QLatin1Char(',')).contains(QStringLiteral("已评价")));
    }

    void evaluateCaptionAndAppealLook()
    {
        auto row = makeRow(true);
        row->setEvaluateTitle(QStringLiteral("已评价"));
        row->setState(7);
        QCOMPARE(arrangement(*row), (QStringList{"申诉*@9", "已评价@82", "会话@155"}));
        row->setState(8);
        QCOMPARE(arrangement(*row), (QStringList{"已申诉@9", "已评价@82", "会话@155"}));
        // In state 8 the appeal button is no longer orange, matching the missing * mark above.
        QVERIFY(!row->appealButton()->isOrangeColor());
        row->setEvaluateTitle(QString(QLatin1String("")));
        row->setState(3);
        QCOMPARE(arrangement(*row), (QStringList{"评价@9", "会话@82"}));
    }

    void badges_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text"); // null: no badge
        // Counts 1 to 99 are expected padded with a space on each side, 100 and more read 99+, and
        // zero or negative counts show no badge.
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("-3") << -3 << QString();
        QTest::newRow("1") << 1 << QStringLiteral(" 1 ");
        QTest::newRow("99") << 99 << QStringLiteral(" 99 ");
        QTest::newRow("100") << 100 << QStringLiteral("99+");
        QTest::newRow("5000") << 5000 << QStringLiteral("99+");
    }
    void badges()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        auto row = makeRow(false);
        row->setState(2);
        // A count of 7 is set first, so cases 0 and -3 show that a badge already shown is hidden
        // again.
        row->setTheConversationBadgeNumber(7);
        row->setTheConversationBadgeNumber(number);
        row->setTheEvaluateBadgeNumber(number);
        for (CMButton *button : {row->conversationButton(), row->evaluateButton()}) {
            QCOMPARE(button->badgeNumber(), number);
            QCOMPARE(button->isBadgeShown(), !text.isNull());
            if (!text.isNull())
                QCOMPARE(button->badgeLabel()->text(), text);
            // Caption and count are centred together on the button.
            const QRect box = button->containerView()->geometry();
            // Within one point of the button's middle, which allows for odd widths.
            QVERIFY(qAbs(box.center().x() - button->width() / 2) <= 1);
        }
    }

    void aCancelledOrderClearsTheChatCount()
    {
        for (bool payParty : {true, false}) {
            auto row = makeRow(payParty);
            row->setState(2);
            row->setTheConversationBadgeNumber(5);
            row->setState(3);
            QCOMPARE(row->conversationButton()->badgeNumber(), 5); // a state change keeps counts
            row->setState(4);
            // State 4 clears the chat count, and the cleared count stays hidden after moving back
            // to 2.
            QCOMPARE(row->conversationButton()->badgeNumber(), 0);
            row->setState(2);
            QVERIFY(!row->conversationButton()->isBadgeShown());
        }
    }

    void tapsReachTheSideDelegateWithTheIndex_data()
    {
        QTest::addColumn<bool>("payParty");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("calls");
        // Each tap must make exactly one call, named by side and action, carrying the row's index
        // 4; buttons whose caption says the report or appeal is done make none.
        QTest::newRow("confirm") << true << quint64(1) << "确定" << QStringList{"payConfirm:4"};
        QTest::newRow("payer chat") << true << quint64(1) << "会话" << QStringList{"payChat:4"};
        QTest::newRow("payer report") << true << quint64(2) << "举报" << QStringList{"payReport:4"};
        QTest::newRow("reported is inert") << true << quint64(6) << "已举报" << QStringList{};
        QTest::newRow("payer appeal") << true << quint64(7) << "申诉" << QStringList{"payAppeal:4"};
        QTest::newRow("appealed is inert") << true << quint64(8) << "已申诉" << QStringList{};
        QTest::newRow("evaluated still opens") << true << quint64(3) << "已评价" << QStringList{"payEvaluate:4"};
        QTest::newRow("approve") << false << quint64(2) << "批准" << QStringList{"harvestApprove:4"};
        QTest::newRow("harvester report") << false << quint64(2) << "举报" << QStringList{"harvestReport:4"};
        QTest::newRow("harvester reported inert") << false << quint64(7) << "已举报" << QStringList{};
        QTest::newRow("harvester appeal") << false << quint64(6) << "申诉" << QStringList{"harvestAppeal:4"};
        QTest::newRow("harvester appealed inert") << false << quint64(9) << "已申诉" << QStringList{};
        QTest::newRow("harvester evaluate") << false << quint64(8) << "已评价" << QStringList{"harvestEvaluate:4"};
        QTest::newRow("harvester chat") << false << quint64(5) << "会话" << QStringList{"harvestChat:4"};
    }
    void tapsReachTheSideDelegateWithTheIndex()
    {
        QFETCH(bool, payParty);
        QFETCH(quint64, state);
        QFETCH(QString, caption);
        QFETCH(QStringList, calls);
        DetailRecorder recorder;
        auto row = makeRow(payParty);
        if (payParty)
            row->setPayoutdelegate(&recorder);
        else
            row->setHarvestdelegate(&recorder);
        row->setIndex(4);
        row->setState(state);
        // Set between the two setState calls, so the evaluate button carries the custom caption
        // that the evaluate cases look up.
        row->setEvaluateTitle(QStringLiteral("已评价"));
        row->setState(state);
        CMButton *target = nullptr;
        for (CMButton *button : row->slotButtons()) {
            // Only a slot with width counts, since zero-width slots are not shown.
            if (button->title() == caption && button->width() > 0)
                target = button;
        }
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(recorder.calls, calls);
    }

    void aGoneDelegateIsSkipped()
    {
        auto row = makeRow(true);
        auto recorder = std::make_unique<DetailRecorder>();
        row->setPayoutdelegate(recorder.get());
        row->setState(1);
        // The delegate is destroyed after it is set and before the tap.
        recorder.reset();
        QTest::mouseClick(row->conformButton(), Qt::LeftButton); // must not crash
    }

    void stateBadge()
    {
        PHStateImageView badge(1);
        badge.resize(51, 24);
        const QStringList texts{"等待确定", "等待批准", "订单完成", "订单取消", "客服处理中",
                                "分享方举报", "收获方举报", "分享方申诉", "收获方申诉"};
        const QStringList images{"account_ico_statebg1.png", "account_ico_statebg1.png", "account_ico_statebg3.png",
                                 "account_ico_statebg4.png", "account_ico_statebg2.png", "account_ico_statebg2.png",
                                 "account_ico_statebg2.png", "account_ico_statebg2.png", "account_ico_statebg2.png"};
        // Each of states 1 to 9 maps to one label text and one background image.
        for (int state = 1; state <= 9; ++state) {
            badge.setState(state);
            QCOMPARE(badge.stateLabel()->text(), texts.at(state - 1));
            QCOMPARE(badge.imageName(), images.at(state - 1));
        }
        // State 3 is set first, so the checks below show that 0 and 10 keep its text and image
        // while state() still reports the new value.
        badge.setState(3);
        for (quint64 odd : {quint64(0), quint64(10)}) {
            badge.setState(odd);
            QCOMPARE(badge.state(), odd);
            QCOMPARE(badge.stateLabel()->text(), QStringLiteral("订单完成"));
            QCOMPARE(badge.imageName(), QStringLiteral("account_ico_statebg3.png"));
        }
    }
};

REGISTER_TEST(ActionRowTest);
#include "ActionRowTest.moc"
