// The yardstick of the launch benchmark: a bare Qt program with one window of the phone's
// size showing one Chinese label and one line edit (so the CJK font is loaded and shaped, as
// on the login screen), says "first-paint" on stdout as the window first paints, and quits.
// With --empty it shows the window alone; with --stay it keeps running after the first paint.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {
class FirstPaint final : public QObject
{
public:
    FirstPaint(QWidget *window, bool stay)
        : QObject(window)
        , m_window(window)
        , m_stay(stay)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && watched == m_window && event->type() == QEvent::Paint) {
            m_seen = true;
            // Reported as the first paint begins, with the processor time so far, as the client
            // does; the program then ends.
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("first-paint cpu-ms=%.3f\n", double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
            std::fflush(stdout);
            if (!m_stay)
                QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_stay;
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    if (!app.arguments().contains(QStringLiteral("--empty"))) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("请输入手机号码")));
        layout->addWidget(new QLineEdit);
        layout->addStretch();
    }
    window.installEventFilter(new FirstPaint(&window, app.arguments().contains(QStringLiteral("--stay"))));
    window.show();
    return app.exec();
}
