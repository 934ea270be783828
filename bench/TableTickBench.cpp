// Cost of one one-second countdown tick and of scrolling one screen, over tables of
// 100 and 10,000 rows. Only the rows on screen have cells, so both should cost the
// same for either size.
#include "TestEnvironment.h"

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

namespace {

const QString kTick = QStringLiteral("BENCH_TIME_CELL");
constexpr double kRowHeight = 90;

// A row with a live countdown, as the order lists draw them: it observes the shared
// tick and writes its remaining time, read from the clock.
class CountdownCell final : public TableViewCell
{
    Q_OBJECT
public:
    explicit CountdownCell(const QString &identifier) : TableViewCell(identifier)
    {
        m_numberLabel = new QLabel(contentView());
        m_numberLabel->setGeometry(10, 10, 200, 20);
        m_timeLabel = new QLabel(contentView());
        m_timeLabel->setGeometry(10, 40, 120, 20);
        NotificationCenter::defaultCenter().addObserver(this, kTick, [this](const Notification &) {
            updateCountdown();
        });
    }

    void fill(qint64 row, double deadline)
    {
        m_numberLabel->setText(QStringLiteral("订单号：%1").arg(row));
        m_deadline = deadline;
        updateCountdown();
    }

private:
    void updateCountdown()
    {
        const double remaining = m_deadline - Clock::timeIntervalSince1970();
        const qint64 s = remaining > 0 ? qint64(remaining) : 0;
        m_timeLabel->setText(QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60));
    }

    QLabel *m_numberLabel;
    QLabel *m_timeLabel;
    double m_deadline = 0;
};

class CountdownRows final : public TableViewDataSource
{
public:
    explicit CountdownRows(qint64 rows) : m_rows(rows), m_start(Clock::timeIntervalSince1970()) {}

    qint64 numberOfRowsInSection(TableView *, qint64) override { return m_rows; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        auto *cell = table->dequeueReusableCell<CountdownCell>(QStringLiteral("CountdownCell"), indexPath);
        cell->fill(indexPath.row, m_start + 3600 + indexPath.row * 60.0);
        return cell;
    }

private:
    qint64 m_rows;
    double m_start;
};

struct Screen
{
    std::unique_ptr<CountdownRows> rows;
    std::unique_ptr<TableView> table;

    explicit Screen(qint64 rowCount)
        : rows(std::make_unique<CountdownRows>(rowCount)), table(std::make_unique<TableView>())
    {
        table->registerClass<CountdownCell>(QStringLiteral("CountdownCell"));
        table->setRowHeight(kRowHeight);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setDataSource(rows.get());
        table->resize(375, 667);
        table->show();
        if (!QTest::qWaitForWindowExposed(table.get()))
            qWarning("table window not exposed");
        table->reloadData();
        // Start in the middle of the list, where a long list differs most from a short one.
        table->setContentOffset(QPointF(0, (rowCount / 2) * kRowHeight - 2 * 667));
        QApplication::processEvents();
    }
};

} // namespace

class TableTickBench : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tick_data() { rowCounts(); }
    void tick()
    {
        QFETCH(qint64, rowCount);
        TestEnvironment env;
        Screen screen(rowCount);
        QBENCHMARK {
            env.advanceSeconds(1);
            NotificationCenter::defaultCenter().postNotificationName(kTick);
            QApplication::processEvents(); // the repaint of the changed labels
        }
    }

    void scrollOneScreen_data() { rowCounts(); }
    void scrollOneScreen()
    {
        QFETCH(qint64, rowCount);
        TestEnvironment env;
        Screen screen(rowCount);
        const double start = screen.table->contentOffset().y();
        int step = 0;
        QBENCHMARK {
            // One screen down, then one screen up: every move shows only new rows.
            const double offset = start + ((step++ % 2) == 0 ? 667 : 0);
            screen.table->setContentOffset(QPointF(0, offset));
            QApplication::processEvents();
        }
    }

private:
    static void rowCounts()
    {
        QTest::addColumn<qint64>("rowCount");
        QTest::newRow("100 rows") << qint64(100);
        QTest::newRow("10000 rows") << qint64(10000);
    }
};

QTEST_MAIN(TableTickBench)
#include "TableTickBench.moc"
