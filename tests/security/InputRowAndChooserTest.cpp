/*
 * Tests the MPTextFieldView input row and the ModifySecurityQuestionListVC chooser. A chooser row
 * forwards taps to its delegate as an index taken from its tag and never accepts focus or keys. A
 * typed row has no cover or arrow and lays out its field and separator line by fixed offsets. The
 * chooser lists the member's three saved questions, read when it opens, hands the tapped one to a
 * callback, pops, and ignores any later selection or a back.
 */
#include "SecurityFixture.h"
#include "TestRegistry.h"

#include "platform/ViewTag.h"
#include "security/MPTextFieldView.h"
#include "security/MPTextFieldViewDelegate.h"
#include "security/ModifySecurityQuestionListVC.h"

#include <QLabel>
#include <QPushButton>

using namespace SecurityFixture;

namespace {
// Records every index the row reports, in order, so repeated taps can be counted.
class RecordingRowDelegate final : public QObject, public MPTextFieldViewDelegate
{
public:
    QList<qint64> indexes;
    void selectQuestionWithIndex(qint64 index) override { indexes << index; }
};

// A screen that opens the chooser and keeps what it hands back.
class Opener final : public ViewController
{
public:
    QList<SecurityQuestionModel> chosen;
    // Needs the opener to already be in a navigation stack; the callback appends each question the
    // chooser hands back to chosen.
    ModifySecurityQuestionListVC *open()
    {
        auto *chooser = new ModifySecurityQuestionListVC(
            [this](const SecurityQuestionModel &question) { chosen << question; });
        navigationController()->pushViewController(chooser, false);
        chooser->loadViewIfNeeded();
        return chooser;
    }
};
} // namespace

class InputRowAndChooserTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    // Taps on the title label report nothing. Taps at three points across the rest of the row each
    // report once, and tag 102 arrives as index 2.
    void aChooserRowReportsItsTagAndNeverTakesTheFocus()
    {
        auto *root = new ViewController;
        m_world->showInStack(root)->setNavigationBarHidden(true);
        RecordingRowDelegate delegate;
        auto *row = new MPTextFieldView(QStringLiteral("问题二"), QStringLiteral("请选择"), true, false, true,
                                        root->view());
        ViewTag::setTag(row, 102);
        row->setDelegate(&delegate);
        row->setGeometry(0, 40, root->view()->width(), 45);
        row->show();

        tapThroughWindow(row->titleLabel());
        QVERIFY(delegate.indexes.isEmpty());

        for (QPoint at : {QPoint(110, 22), QPoint(250, 10), QPoint(row->width() - 3, 40)})
            tapThroughWindow(row, at);
        QCOMPARE(delegate.indexes, (QList<qint64>{2, 2, 2}));
        QVERIFY(!row->contentTextField()->hasFocus());
        QVERIFY(!row->contentTextField()->isEditing());
        // Keys aimed at it change nothing; the owner's text does.
        QTest::keyClicks(row->contentTextField(), QStringLiteral("abc"));
        QCOMPARE(row->contentTextField()->text(), QString());
        row->contentTextField()->setText(QStringLiteral("您的出生地是？"));
        QCOMPARE(row->contentTextField()->text(), QStringLiteral("您的出生地是？"));
    }

    // The row's field starts 100 from the left and ends 5 short of the right edge, 370 in a
    // 375-wide row.
    void aTypedRowHasNoCover()
    {
        MPTextFieldView row(QStringLiteral("答案"), QStringLiteral("请输入密保答案"), false, false, false);
        row.resize(375, 45);
        row.show();
        QVERIFY(!row.coverButton());
        QVERIFY(!row.arrowView());
        QCOMPARE(row.contentTextField()->placeholderText(), QStringLiteral("请输入密保答案"));
        QCOMPARE(row.contentTextField()->clearButtonMode(), TextField::ClearButtonMode::WhileEditing);
        QCOMPARE(row.contentTextField()->geometry().left(), 100);
        QCOMPARE(row.contentTextField()->geometry().right() + 1, 375 - 5);
    }

    // In a 45-high row the line is the bottom pixel row, y 44. The short line is inset 12 on each
    // side, 375 - 24 = 351 wide. Hiding wins over shortening.
    void separatorLine_data()
    {
        QTest::addColumn<bool>("hiddenLine");
        QTest::addColumn<bool>("shortLine");
        QTest::addColumn<QRect>("line"); // null: no line
        QTest::newRow("full") << false << false << QRect(0, 44, 375, 1);
        QTest::newRow("short") << false << true << QRect(12, 44, 351, 1);
        QTest::newRow("hidden") << true << false << QRect();
        QTest::newRow("hidden over short") << true << true << QRect();
    }
    void separatorLine()
    {
        QFETCH(bool, hiddenLine);
        QFETCH(bool, shortLine);
        QFETCH(QRect, line);
        MPTextFieldView row(QStringLiteral("新密码"), QString(), false, hiddenLine, shortLine);
        row.resize(375, 45);
        row.show();
        // No line may mean either no line view at all or a hidden one; both are accepted.
        if (line.isNull()) {
            QVERIFY(!row.lineView() || row.lineView()->isHidden());
            return;
        }
        QVERIFY(row.lineView());
        QCOMPARE(row.lineView()->geometry(), line);
    }

    // The three rows follow the saved order. Tapping row 1 hands back its name with id "4" and
    // pops to the opener. A selection made after that is ignored.
    void theChooserListsTheSavedQuestionsInOrder()
    {
        auto *opener = new Opener;
        m_world->showInStack(opener);
        ModifySecurityQuestionListVC *chooser = opener->open();
        TableView *table = chooser->theTabelView();
        QCOMPARE(table->numberOfRows(), 3);
        const QStringList names{QStringLiteral("您母亲的姓名是？"), QStringLiteral("您的出生地是？"),
                                QStringLiteral("您小学班主任的名字是？")};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(i, 0))->textLabel()->text(),
                     names.at(i));

        QVERIFY(tapRow(table, 1));
        QTRY_COMPARE(m_world->stack->topViewController(), opener);
        QCOMPARE(opener->chosen.size(), 1);
        QCOMPARE(opener->chosen.at(0).theName, names.at(1));
        QCOMPARE(opener->chosen.at(0).theId, QStringLiteral("4"));
        // A late second selection calls nothing.
        chooser->didSelectRowAtIndexPath(table, IndexPath::indexPathForRow(2, 0));
        QCOMPARE(opener->chosen.size(), 1);
    }

    // The record is changed before the chooser opens, and the changed id "9" is what comes back,
    // so the list is built from the member at opening time.
    void theChooserReadsTheRecordWhenItOpens()
    {
        auto *opener = new Opener;
        m_world->showInStack(opener);
        Member member = sampleMember();
        member.saveQuestion->questionTwo = QStringLiteral("您最喜欢的颜色是？");
        member.saveQuestion->questionTwoIndex = QStringLiteral("9");
        MemberManager::shareInstance()->setMember(member);
        ModifySecurityQuestionListVC *chooser = opener->open();
        QVERIFY(tapRow(chooser->theTabelView(), 1));
        QTRY_COMPARE(opener->chosen.size(), 1);
        QCOMPARE(opener->chosen.at(0).theId, QStringLiteral("9"));
    }

    // Without saved questions the chooser still shows three rows, and a tap hands back a question
    // with empty name and id.
    void aMemberWithoutQuestionsGetsThreeEmptyRows()
    {
        Member member = sampleMember();
        member.saveQuestion.reset();
        MemberManager::shareInstance()->setMember(member);
        auto *opener = new Opener;
        m_world->showInStack(opener);
        ModifySecurityQuestionListVC *chooser = opener->open();
        QCOMPARE(chooser->theTabelView()->numberOfRows(), 3);
        QVERIFY(tapRow(chooser->theTabelView(), 0));
        QTRY_COMPARE(opener->chosen.size(), 1);
        QVERIFY(opener->chosen.at(0).theName.isEmpty());
        QVERIFY(opener->chosen.at(0).theId.isEmpty());
    }

    // Going back with the back action hands back no question.
    void backCallsNothing()
    {
        auto *opener = new Opener;
        m_world->showInStack(opener);
        opener->open();
        m_world->stack->popViewControllerAnimated(false);
        QCOMPARE(m_world->stack->topViewController(), opener);
        QVERIFY(opener->chosen.isEmpty());
    }
};

REGISTER_TEST(InputRowAndChooserTest);
#include "InputRowAndChooserTest.moc"
