// Cost of reloading a table shown at its top, with 15, 1,000 and 10,000 rows of a fixed
// height: with a delegate that leaves the row height to the table, with no delegate,
// and, for comparison, with a delegate that gives every row its height. Only the rows
// on screen have cells, so a fixed height should make every size cost about the same.
// Each figure is the median of 200 reloads, in microseconds.
#include "TestEnvironment.h"

#include "platform/TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTrials = 200;

class RowCell final : public TableViewCell
{
    Q_OBJECT
public:
    explicit RowCell(const QString &identifier) : TableViewCell(identifier)
    {
        label = new QLabel(contentView());
        label->setGeometry(15, 0, 300, 44);
    }
    QLabel *label;
};

class Rows : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    explicit Rows(qint64 count) : m_count(count) {}
    qint64 numberOfRowsInSection(TableView *, qint64) override { return m_count; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        auto *cell = table->dequeueReusableCell<RowCell>(QStringLiteral("row"), ip);
        cell->label->setText(QString::number(ip.row));
        return cell;
    }

private:
    qint64 m_count;
};

class RowsWithHeights final : public Rows
{
public:
    using Rows::Rows;
    double heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
};

enum class Kind { DelegateWithoutHeights, NoDelegate, DelegateWithHeights };

double medianReload(Kind kind, qint64 rows)
{
    TestEnvironment env;
    std::unique_ptr<Rows> source = kind == Kind::DelegateWithHeights ? std::make_unique<RowsWithHeights>(rows)
                                                                     : std::make_unique<Rows>(rows);
    TableView table;
    table.registerClass<RowCell>(QStringLiteral("row"));
    table.setRowHeight(44);
    table.setDataSource(source.get());
    if (kind != Kind::NoDelegate)
        table.setDelegate(source.get());
    table.resize(375, 667);
    table.show();
    if (!QTest::qWaitForWindowExposed(&table))
        std::fprintf(stderr, "table not exposed\n");
    table.reloadData();
    QApplication::processEvents();

    QList<qint64> times;
    for (int i = 0; i < kTrials; ++i) {
        QElapsedTimer timer;
        timer.start();
        table.reloadData();
        times.append(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const struct
    {
        Kind kind;
        const char *name;
    } kinds[] = {{Kind::DelegateWithoutHeights, "delegate, table's row height"},
                 {Kind::NoDelegate, "no delegate"},
                 {Kind::DelegateWithHeights, "delegate gives every height"}};
    std::printf("%-32s %10s %10s %10s %8s\n", "reload (us, median)", "15", "1000", "10000", "ratio");
    for (const auto &k : kinds) {
        const double small = medianReload(k.kind, 15);
        const double middle = medianReload(k.kind, 1000);
        const double large = medianReload(k.kind, 10000);
        std::printf("%-32s %10.1f %10.1f %10.1f %8.2f\n", k.name, small, middle, large, large / small);
    }
    return 0;
}

#include "TableReloadBench.moc"
