// Text at any length: a label of 100,000 characters laid out and painted against Qt's own
// elidedText of the same text (goal: at most 2 times), the same label at 100,000 against
// 1,000 characters (goal: growth no worse than linear, 100 times), and the repaints of a
// screen of chat bubbles of 5 KB and of team rows with 2 KB names against short ones, as
// while dragging (goal: at most 1.3 times).
//
//     bench_TextLengthBench [runs]
#include "TestEnvironment.h"

#include "archive/AttributedTextLabel.h"
#include "platform/Label.h"
#include "platform/MessagesCellTextView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
QString text(int length, QChar last)
{
    QString out;
    out.reserve(length);
    for (int i = 0; i < length - 1; ++i)
        out += QChar(u'a' + i % 26);
    return out + last;
}

QFont font()
{
    QFont f = QApplication::font();
    f.setPixelSize(15);
    return f;
}

double medianMs(int runs, const std::function<void(int)> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
}

// A new text on each run (its last character), laid out and painted once, then painted
// again as a repaint would.
double labelMs(int runs, int length, int lines)
{
    Label label;
    label.setFont(font());
    label.setWordWrap(lines > 1);
    label.setNumberOfLines(lines);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(200, 20 * lines);
    return medianMs(runs, [&](int i) {
        label.setText(text(length, QChar(u'A' + i % 3))); // never one of the two it keeps
        paint(label);
        paint(label);
    });
}

double elidedTextMs(int runs, int length)
{
    const QFontMetricsF metrics(font());
    return medianMs(runs, [&](int i) {
        const QString elided = metrics.elidedText(text(length, QChar(u'A' + i % 2)), Qt::ElideRight, 200);
        Q_UNUSED(elided);
    });
}

// One screen of rows, each filled once, then repainted as ten drag steps repaint them.
template<typename Fill>
double screenMs(int runs, int rows, const Fill &fill, QSize rowSize)
{
    std::vector<std::unique_ptr<QWidget>> widgets;
    for (int r = 0; r < rows; ++r) {
        widgets.push_back(fill(r));
        widgets.back()->resize(rowSize);
    }
    for (auto &w : widgets)
        paint(*w); // laid out on first show
    return medianMs(runs, [&](int) {
        for (int step = 0; step < 10; ++step) {
            for (auto &w : widgets)
                paint(*w);
        }
    });
}

void row(const char *what, double a, double b, double goal)
{
    std::printf("  %-44s %9.3f ms %9.3f ms %7.2fx  (goal %.1fx: %s)\n", what, a, b, b / a, goal,
                b / a <= goal ? "met" : "missed");
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 7;

    labelMs(2, 1000, 1); // warm-up: fonts and caches
    const double elided = elidedTextMs(runs, 100000);
    const double oneLine = labelMs(runs, 100000, 1);
    const double twoLines = labelMs(runs, 100000, 2);
    const double oneLineShort = labelMs(runs * 5, 1000, 1);
    const double twoLinesShort = labelMs(runs * 5, 1000, 2);

    const QString longBubble = text(5000, QChar(u'z'));
    const QString shortBubble = QStringLiteral("好的，明天见");
    const auto bubble = [](const QString &message) {
        return [message](int r) {
            auto view = std::make_unique<MessagesCellTextView>();
            view->setFont(font());
            view->setMessageText(message + QString::number(r), Qt::black, Qt::blue, true);
            return std::unique_ptr<QWidget>(std::move(view));
        };
    };
    const double bubblesShort = screenMs(runs, 6, bubble(shortBubble), QSize(250, 80));
    const double bubblesLong = screenMs(runs, 6, bubble(longBubble), QSize(250, 80));

    const QString longName = text(2000, QChar(u'z'));
    const auto teamRow = [](const QString &name) {
        return [name](int r) {
            auto label = std::make_unique<AttributedTextLabel>();
            label->setText(name + QString::number(r) + QStringLiteral(" A100%1").arg(r), font(),
                           int(name.size()) + 1, font());
            return std::unique_ptr<QWidget>(std::move(label));
        };
    };
    const double rowsShort = screenMs(runs, 12, teamRow(QStringLiteral("会员")), QSize(170, 15));
    const double rowsLong = screenMs(runs, 12, teamRow(longName), QSize(170, 15));

    std::printf("text at any length, median of %d runs (one run: new text, layout and paint, one repaint)\n", runs);
    std::printf("  %-44s %12s %12s %8s\n", "", "baseline", "measured", "ratio");
    row("100,000 chars, one line, against elidedText", elided, oneLine, 2.0);
    row("100,000 chars, two-line limit, against elidedText", elided, twoLines, 2.0);
    row("one line, 1,000 against 100,000 chars", oneLineShort, oneLine, 100.0);
    row("two-line limit, 1,000 against 100,000 chars", twoLinesShort, twoLines, 100.0);
    row("chat screen repainted 10x, 5 KB against short", bubblesShort, bubblesLong, 1.3);
    row("team rows repainted 10x, 2 KB names against short", rowsShort, rowsLong, 1.3);
    return 0;
}
