// Typing into the order chat's composer against typing into a bare QTextEdit that holds the
// same text in the same font, at the same width and height: one key (a letter at the end)
// with everything it sets off, the repaint included, timed in the main thread's CPU time.
// Measured with the composer empty and holding 4,000 characters (one paragraph of mixed
// Chinese and words, as a long message is typed). Goal: the composer's key within 1.5
// times the bare edit's at 4,000 characters.
//
//     bench_ComposerTypingBench [keys]
#include "BenchGoal.h"
#include "TestEnvironment.h"

#include "disputes/ConversationController.h"
#include "network/AppConfig.h"
#include "platform/MessagesComposerTextView.h"
#include "platform/MessagesInputToolbar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kLongText = 4000;
constexpr int kRounds = 5;
constexpr double kGoal = 1.5; // the composer against the bare edit at kLongText characters

double threadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QString longText(int length)
{
    const QString piece = QStringLiteral("款项已经到账，请查收银行回单 payment received, please check the slip. ");
    QString out;
    out.reserve(length + piece.size());
    while (out.size() < length)
        out += piece;
    out.truncate(length);
    return out;
}

// Median CPU time of one key: `keys` letters typed at the end of `text`, `kRounds` times,
// the text put back between rounds (untimed).
double medianKeyMs(QWidget *target, const std::function<void(const QString &)> &reset, const QString &text, int keys)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        reset(text);
        QApplication::processEvents();
        for (int i = 0; i < keys; ++i) {
            const double start = threadMs();
            QTest::keyClick(target, char('a' + i % 26));
            QApplication::processEvents();
            times.push_back(threadMs() - start);
        }
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int keys = argc > 1 ? qMax(1, atoi(argv[1])) : 50;
    TestEnvironment env;
    // No service: the opening page fails at once and changes nothing.
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), QStringLiteral("http://127.0.0.1:9/"));
    SoundPlayer::sharedPlayer()->setMuted(true);
    Member member;
    member.memberId = QStringLiteral("4711");
    MemberManager::shareInstance()->setMember(member);
    Screen::mainScreen()->show();

    auto *stack = new NavigationController(new ViewController);
    auto *window = new Window;
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    auto *chat = new ConversationController(QStringLiteral("OD1"), QStringLiteral("R9"), QStringLiteral("李娜"), 0);
    stack->pushViewController(chat, false);
    QApplication::processEvents();
    MessagesComposerTextView *composer = chat->inputToolbar()->textView();
    TextView *inner = composer->textView();
    composer->becomeFirstResponder();
    const auto resetComposer = [composer](const QString &text) { composer->setText(text); };

    // The bare edit: the composer's inner view's font, wrapping, margin and size at its
    // longest (four lines), on a window of its own.
    composer->setText(longText(kLongText));
    QApplication::processEvents();
    QTextEdit bare;
    bare.setFont(inner->font());
    bare.setFrameShape(QFrame::NoFrame);
    bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bare.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bare.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    bare.setAcceptRichText(false);
    bare.setUndoRedoEnabled(false);
    bare.document()->setDocumentMargin(TextView::kTextInset);
    bare.setFixedSize(inner->size());
    bare.show();
    const auto resetBare = [&bare](const QString &text) {
        bare.setPlainText(text);
        bare.moveCursor(QTextCursor::End);
    };
    std::printf("composer's text view: %d x %d px\n", inner->width(), inner->height());

    medianKeyMs(inner, resetComposer, QString(), keys); // warm-up: fonts, styles, caches
    medianKeyMs(&bare, resetBare, QString(), keys);
    const QString text = longText(kLongText);
    const double composerEmpty = medianKeyMs(inner, resetComposer, QString(), keys);
    const double bareEmpty = medianKeyMs(&bare, resetBare, QString(), keys);
    const double composerLong = medianKeyMs(inner, resetComposer, text, keys);
    const double bareLong = medianKeyMs(&bare, resetBare, text, keys);

    std::printf("one key, empty:           composer %7.3f ms, bare QTextEdit %7.3f ms (%.2fx)\n", composerEmpty,
                bareEmpty, composerEmpty / bareEmpty);
    std::printf(
        "one key, %d characters: composer %7.3f ms, bare QTextEdit %7.3f ms (%.2fx, goal: within %.1f): %s\n",
        kLongText, composerLong, bareLong, composerLong / bareLong, kGoal,
        BenchGoal::verdict(composerLong / bareLong <= kGoal));
    std::printf("(medians of %d keys x %d rounds, main-thread CPU time)\n", keys, kRounds);

    delete window;
    QApplication::processEvents();
    MemberManager::shareInstance()->setMember(nullptr);
    return 0;
}
