/*
 * Tests the team list screen and the label and cell code that lays out its rows; each row shows a
 * first-level member with their second-level members beside it. Screen tests set one JSON reply
 * for the team endpoint, push the list onto a fresh stack and wait until the data source holds the
 * expected entries. They then inspect row heights, line tints, label texts, rendered pixels, HUD
 * texts and the empty placeholder. Label tests fill an AttributedTextLabel through
 * MyTeamCell::setMemberText and check fonts, cutting, where the ellipsis is drawn and how often
 * layout runs.
 */
#include "ArchiveFixture.h"
#include "InkPicture.h"
#include "TestRegistry.h"

#include "archive/AttributedTextLabel.h"
#include "archive/LayerView.h"
#include "archive/MemberTeamForMeModel.h"
#include "archive/MyTeamCell.h"
#include "archive/MyTeamListVC.h"
#include "extensions/KXString.h"
#include "platform/BarButtonItem.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Label.h"
#include "platform/NavigationItem.h"

#include <QFontMetricsF>
#include <QJsonArray>

#include <cmath>

using namespace ArchiveFixture;

namespace {
const QString kMyTeamEndpoint = QStringLiteral("tuMemberTeamForMe.tuhtml");

QJsonObject member(const QString &name, const QString &code)
{
    // realName is the same for every member; only theName and loginCode differ.
    return QJsonObject{{QStringLiteral("realName"), QStringLiteral("真名")},
                       {QStringLiteral("theName"), name},
                       {QStringLiteral("loginCode"), code}};
}

// A team reply whose rows have the given numbers of second-level members (-1: no list).
QByteArray teamReply(const QList<int> &counts)
{
    QJsonArray team;
    for (int row = 0; row < counts.size(); ++row) {
        // First-level names and codes follow the row (F0/A0, F1/A1), second-level ones are
        // S<row>_<i>/B<i>. A count of -1 omits underTwoLevelList, while 0 sends an empty list.
        QJsonObject entry{{QStringLiteral("underOneLevelMember"),
                           member(QStringLiteral("F%1").arg(row), QStringLiteral("A%1").arg(row))}};
        if (counts.at(row) >= 0) {
            QJsonArray second;
            for (int i = 0; i < counts.at(row); ++i)
                second.append(member(QStringLiteral("S%1_%2").arg(row).arg(i), QStringLiteral("B%1").arg(i)));
            entry.insert(QStringLiteral("underTwoLevelList"), second);
        }
        team.append(entry);
    }
    return json({{QStringLiteral("result"), QStringLiteral("success")},
                 {QStringLiteral("info"), QStringLiteral("")},
                 {QStringLiteral("team"), team}});
}

// The text as a member reads it: the isolates around each reply text draw nothing.
QString withoutIsolates(QString text)
{
    // U+2068 and U+2069 are the first-strong and pop directional isolate marks placed around each
    // name and code.
    text.remove(QChar(0x2068));
    text.remove(QChar(0x2069));
    return text;
}

QImage renderedRow(AttributedTextLabel *label, int width)
{
    // The image is as tall as the label and filled white, so two renderings compare pixel for
    // pixel and unpainted areas equal a white blank.
    QImage image(width, label->height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label->render(&image);
    return image;
}

QString tints(MyTeamCell *cell)
{
    QStringList out;
    // One word per second-level line, in order: clear when the line's background alpha is 0, tint
    // otherwise.
    for (LayerView *line : cell->lines())
        out << (line->backgroundColor().alpha() == 0 ? QStringLiteral("clear") : QStringLiteral("tint"));
    return out.join(QLatin1Char(','));
}
} // namespace

class MyTeamTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;

    MyTeamListVC *openTeam()
    {
        auto *team = new MyTeamListVC;
        m_world->showInStack(new ViewController)->pushViewController(team, false);
        return team;
    }
    bool waitForRows(MyTeamListVC *team, qsizetype rows)
    {
        // Waits up to 5000 ms for the data source to hold exactly rows entries.
        return QTest::qWaitFor([&] { return team->dataSource().size() == rows; }, 5000);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void requestCarriesOnlyTheVersion()
    {
        m_world->service->setJsonReply(kMyTeamEndpoint, teamReply({}));
        openTeam();
        QVERIFY(m_world->service->waitForRequests(1));
        const RecordedRequest request = m_world->service->requestsTo(kMyTeamEndpoint).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160310"));
        // Any field starting with p other than phoneType fails the test, so no paging fields such
        // as p5 or p6 go out.
        for (const auto &field : request.fields) {
            QVERIFY2(!field.first.startsWith(QLatin1Char('p')) || field.first == QLatin1String("phoneType"),
                     qPrintable(field.first));
        }
    }

    void rowsAlternateTheirTints_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<QStringList>("lines");
        // Tints alternate over the whole list, not per row. With counts 2, 0, 3 the lines run
        // clear,tint then clear then tint,clear,tint, the empty row taking one line. Each line is
        // 35 high, so 2 lines give 70, while 0 or a missing list give one line of 35.
        QTest::newRow("2, 0, 3") << QList<int>{2, 0, 3} << QList<int>{70, 35, 105}
                                 << QStringList{QStringLiteral("clear,tint"), QStringLiteral("clear"),
                                                QStringLiteral("tint,clear,tint")};
        QTest::newRow("1, 1") << QList<int>{1, 1} << QList<int>{35, 35}
                              << QStringList{QStringLiteral("clear"), QStringLiteral("tint")};
        QTest::newRow("no list, then 2") << QList<int>{-1, 2} << QList<int>{35, 70}
                                         << QStringList{QStringLiteral("clear"), QStringLiteral("tint,clear")};
    }
    void rowsAlternateTheirTints()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, heights);
        QFETCH(QStringList, lines);
        m_world->service->setJsonReply(kMyTeamEndpoint, teamReply(counts));
        MyTeamListVC *team = openTeam();
        QVERIFY(waitForRows(team, counts.size()));
        TableView *table = team->myTeamListTableView();
        QTRY_COMPARE(table->numberOfRows(), qint64(counts.size()));
        for (int row = 0; row < counts.size(); ++row) {
            const IndexPath path = IndexPath::indexPathForRow(row, 0);
            QCOMPARE(int(table->rectForRowAtIndexPath(path).height()), heights.at(row));
            auto *cell = qobject_cast<MyTeamCell *>(table->cellForRowAtIndexPath(path));
            QVERIFY(cell);
            QCOMPARE(tints(cell), lines.at(row));
            // Stripped of its isolates, row 0 reads F0（A0）.
            QCOMPARE(withoutIsolates(cell->nextGenerationLabel()->text()), QStringLiteral("F%1（A%1）").arg(row));
            // The second-level column is as tall as its row.
            QCOMPARE(cell->nextTwoGenerationView()->height(), heights.at(row));
        }
        QVERIFY(!table->isEmptyPlaceholderShown());
        // Exactly one request was sent while the rows were built.
        QVERIFY(m_world->service->requestCount(kMyTeamEndpoint) == 1);
        // The column titles sit on green, also inside the list.
        const QImage header = table->tableHeaderView()->grab().toImage();
        // Pixels 3 in from both top corners of the header sample its green.
        QCOMPARE(QColor(header.pixel(3, 3)), QColor(78, 198, 120));
        QCOMPARE(QColor(header.pixel(header.width() - 3, 3)), QColor(78, 198, 120));
        QVERIFY(shownHudTexts().isEmpty());
    }

    // A name in a script no font on this machine draws takes the room it is drawn in: the
    // row shows the whole code after it, and the ink right of the name's measured end is
    // the code's alone.
    void nameWithoutAFontLeavesTheCodeWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Devanagari") << QStringLiteral("\u0930\u093E\u092E \u0936\u0930\u094D\u092E\u093E");
        QTest::newRow("Thai, with marks") << QStringLiteral("\u0E2A\u0E21\u0E28\u0E23\u0E35");
        QTest::newRow("Chinese") << QStringLiteral("阿华");
    }
    void nameWithoutAFontLeavesTheCodeWhole()
    {
        QFETCH(QString, name);
        QJsonObject entry{{QStringLiteral("underOneLevelMember"), member(name, QStringLiteral("A10201"))}};
        m_world->service->setJsonReply(kMyTeamEndpoint, json({{QStringLiteral("result"), QStringLiteral("success")},
                                                        {QStringLiteral("team"), QJsonArray{entry}}}));
        MyTeamListVC *team = openTeam();
        QVERIFY(waitForRows(team, 1));
        QTRY_VERIFY(team->myTeamListTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        auto *cell = qobject_cast<MyTeamCell *>(
            team->myTeamListTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        AttributedTextLabel *row = cell->nextGenerationLabel();
        // The expected tail: the code inside full-width brackets with its isolates, shown whole at
        // the row's end.
        const QString code = QStringLiteral("（\u2068A10201\u2069）");
        QVERIFY2(row->shownText().endsWith(code), qPrintable(row->shownText()));

        // nameEnd is the isolated name's measured width in the row's base font. A label holding
        // only the code in the tail font, sized like the row, gives the reference ink right of
        // that point.
        const double nameEnd = Label::lineWidth(KXString::isolated(name), row->baseFont());
        AttributedTextLabel alone;
        alone.setText(code, row->tailFont(), 0, row->tailFont());
        alone.resize(row->size());
        const QString differs = InkPicture::inkBesideDiffers(row, nameEnd, &alone);
        // Any non-empty result fails the test and is printed.
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    void memberTextSetsTheCodeSmaller()
    {
        AttributedTextLabel label;
        UnderLevelMember m;
        m.theName = QStringLiteral("A");
        m.loginCode = QStringLiteral("B1");
        MyTeamCell::setMemberText(&label, m);
        // tailFrom 3 skips the isolate, A and pop mark, so the smaller tail font starts at the
        // opening bracket: 13 px for the name, 11 px for the code.
        QCOMPARE(label.text(), QStringLiteral("\u2068A\u2069（\u2068B1\u2069）"));
        QCOMPARE(label.tailFrom(), 3);
        QCOMPARE(label.baseFont().pixelSize(), 13);
        QCOMPARE(label.tailFont().pixelSize(), 11);
    }

    // A row's text is cut once per text and width, measuring only what can show: a name too
    // long keeps no code, a code too long follows the whole name; a repaint lays out nothing.
    void memberTextIsCutOncePerWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shownStart"); // null: the whole text shows
        // A 2 KB or 100,000-character name leaves no room for the code, so the row starts with n
        // and shows no bracket. A 2 KB code follows the whole short name and is cut inside. Each
        // cut text stays under 100 characters.
        const QString longName = QString(2000, QLatin1Char('n'));
        QTest::newRow("fits") << QStringLiteral("阿华") << QStringLiteral("A10201") << QString();
        QTest::newRow("2 KB name") << longName << QStringLiteral("A10201") << QStringLiteral("nnnn");
        QTest::newRow("100,000 character name") << QString(100000, QLatin1Char('n')) << QStringLiteral("A1")
                                                << QStringLiteral("nnnn");
        QTest::newRow("2 KB code") << QStringLiteral("阿华") << QString(2000, QLatin1Char('8'))
                                   << QStringLiteral("阿华（8888");
    }
    void memberTextIsCutOncePerWidth()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, shownStart);
        AttributedTextLabel label;
        UnderLevelMember m;
        m.theName = name;
        m.loginCode = code;
        MyTeamCell::setMemberText(&label, m);
        label.resize(170, 15);
        const QString shown = label.shownText();
        // A null QString, unlike an empty one, marks the case where the whole text fits.
        if (shownStart.isNull()) {
            QCOMPARE(shown, label.text());
        } else {
            QVERIFY2(withoutIsolates(shown).startsWith(shownStart) && shown.endsWith(QChar(0x2026)) && shown.size() < 100,
                     qPrintable(shown));
            // Only names under 10 characters leave room for the bracket.
            QCOMPARE(shown.contains(QStringLiteral("（")), name.size() < 10);
        }
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        for (int paint = 0; paint < 3; ++paint)
            label.render(&image);
        // Three renders at one width cost a single layout pass.
        QCOMPARE(label.layoutPasses(), 1);
        label.resize(120, 15);
        label.render(&image);
        // A new width costs exactly one more.
        QCOMPARE(label.layoutPasses(), 2);
        // The narrower width shows less text unless the whole text fit before.
        QVERIFY(label.shownText().size() < shown.size() || shown == label.text());
    }

    // However little room a name leaves for the code, a cut row ends in a "…" drawn inside it.
    void cutRowShowsItsEllipsis_data()
    {
        QTest::addColumn<int>("room");
        QTest::newRow("0 pt") << 0;
        QTest::newRow("5 pt") << 5;
        QTest::newRow("11 pt") << 11;
    }
    void cutRowShowsItsEllipsis()
    {
        QFETCH(int, room);
        UnderLevelMember m;
        m.loginCode = QStringLiteral("B20001");
        const QFont nameFont = KXString::systemFontOfSize(13);
        // The name grows by 名n pairs until it is at least 160 wide in the 13-pt system font, so it
        // fills most of the row and mixes CJK and Latin glyphs.
        while (QFontMetricsF(nameFont).horizontalAdvance(m.theName) < 160)
            m.theName += QStringLiteral("名n");
        AttributedTextLabel label;
        MyTeamCell::setMemberText(&label, m);
        // The row is the name's width rounded up plus room, so the code gets 0, 5 or 11 pt and the
        // row must be cut.
        const int width = int(std::ceil(QFontMetricsF(nameFont).horizontalAdvance(m.theName))) + room;
        label.resize(width, 15);
        const QString shown = label.shownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));

        // Drawn whole with room to spare, what the row shows has no ink past the row, and the
        // row draws all of it.
        AttributedTextLabel whole;
        whole.setText(shown, label.baseFont(), label.tailFrom(), label.tailFont());
        whole.resize(width + 100, 15);
        // With 100 to spare the shown text is not cut again.
        QCOMPARE(whole.shownText(), shown);
        const QImage unclipped = renderedRow(&whole, width + 100);
        QImage blank(100, 15, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        // The 100 columns past the row width stay blank, so no ink of the shown text reaches
        // beyond the row.
        QCOMPARE(unclipped.copy(width, 0, 100, 15), blank);
        // The real row renders the same as the left part of the unclipped one, so its ellipsis is
        // drawn inside the row, not clipped away.
        QCOMPARE(renderedRow(&label, width), unclipped.copy(0, 0, width, 15));
    }

    void aReusedCellKeepsNoLines()
    {
        MyTeamCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        // 105 high holds three second-level lines of 35.
        cell.resize(365, 105);
        MyTeamEntry three;
        three.second = {UnderLevelMember(), UnderLevelMember(), UnderLevelMember()};
        cell.showContentValueWithModel(three, false);
        QCOMPARE(cell.lines().size(), 3);
        cell.prepareForReuse();
        MyTeamEntry none;
        cell.showContentValueWithModel(none, true);
        QCOMPARE(cell.lines().size(), 1);
        // Counting direct LayerView children shows the three old lines left the view itself, not
        // only lines().
        QCOMPARE(cell.nextTwoGenerationView()->findChildren<LayerView *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        // "无" after a clear line is tinted.
        QCOMPARE(tints(&cell), QStringLiteral("tint"));
    }

    void anEntryWithoutFirstLevelKeepsItsSecondLevel()
    {
        QJsonObject entry{{QStringLiteral("underTwoLevelList"),
                           QJsonArray{member(QStringLiteral("S"), QStringLiteral("B2"))}}};
        m_world->service->setJsonReply(kMyTeamEndpoint, json({{QStringLiteral("result"), QStringLiteral("success")},
                                                        {QStringLiteral("team"), QJsonArray{entry}}}));
        MyTeamListVC *team = openTeam();
        QVERIFY(waitForRows(team, 1));
        QTRY_VERIFY(team->myTeamListTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        auto *cell = qobject_cast<MyTeamCell *>(
            team->myTeamListTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        // With no first-level member, name and code are empty and the text is only the brackets,
        // without isolates.
        QCOMPARE(cell->nextGenerationLabel()->text(), QStringLiteral("（）"));
        // The one second-level member still gets its line.
        QCOMPARE(cell->lines().size(), 1);
    }

    void badRepliesLeaveTheListEmpty_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        // An absent or empty team leaves the list empty with no message. A team or second-level
        // list that is not an array shows a HUD message, and a failed result shows its info text.
        QTest::newRow("no team") << QByteArray(R"({"result":"success","info":""})") << QString();
        QTest::newRow("empty team") << QByteArray(R"({"result":"success","team":[]})") << QString();
        QTest::newRow("team is a text") << QByteArray(R"({"result":"success","team":"x"})")
                                        << QStringLiteral("数据错误");
        QTest::newRow("second level is a text")
            << QByteArray(R"({"result":"success","team":[{"underTwoLevelList":"x"}]})") << QStringLiteral("数据错误");
        QTest::newRow("server failure") << QByteArray(R"({"result":"fail","info":"会话已过期"})")
                                        << QStringLiteral("会话已过期");
    }
    void badRepliesLeaveTheListEmpty()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        m_world->service->setJsonReply(kMyTeamEndpoint, reply);
        MyTeamListVC *team = openTeam();
        QVERIFY(m_world->service->waitForRequests(1));
        // With no message expected, the test waits until the HUD text shown while the reply is
        // pending is gone.
        if (message.isEmpty())
            QTRY_VERIFY(!shownHudTexts().contains(QStringLiteral("加载中...")));
        else
            QTRY_VERIFY(shownHudTexts().contains(message));
        QVERIFY(team->dataSource().isEmpty());
        QVERIFY(team->myTeamListTableView()->isEmptyPlaceholderShown());
        QCOMPARE(team->myTeamListTableView()->emptyPlaceholder()->title(), QStringLiteral("您的团队还空着"));
    }

    void reopeningAsksAgain()
    {
        // Every reply fails; only the number of requests matters here.
        m_world->service->setJsonReply(kMyTeamEndpoint, R"({"result":"fail","info":"忙"})");
        NavigationController *stack = m_world->showInStack(new ViewController);
        stack->pushViewController(new MyTeamListVC, false);
        QVERIFY(m_world->service->waitForRequests(1));
        BarButtonItem *back = stack->topViewController()->navigationItem()->leftBarButtonItem();
        QVERIFY(back);
        // The back item's custom view is a button, and clicking it pops the list, leaving only the
        // root.
        QTest::mouseClick(qobject_cast<QAbstractButton *>(back->customView()), Qt::LeftButton);
        QCOMPARE(stack->viewControllers().size(), 1);
        stack->pushViewController(new MyTeamListVC, false);
        // A freshly pushed list asks again, making two requests in all.
        QVERIFY(m_world->service->waitForRequests(2));
        QCOMPARE(m_world->service->requestCount(kMyTeamEndpoint), 2);
    }
};

REGISTER_TEST(MyTeamTest);
#include "MyTeamTest.moc"
