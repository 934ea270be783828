// Feeds arbitrary payloads to the push router's entry with a logged-in member, a real
// notification store and the badge managers behind it.
//
// Nothing leaves the process: the device reports no network, so a member refresh (type 16)
// fails on the next turn without a transfer and no network thread ever runs. The store and
// the settings live in a folder made inside $FUZZ_SCRATCH_DIR, removed when the run ends by
// itself. libFuzzer ends an interrupted run with _Exit, which removes nothing: so the
// harness only works inside a folder that its caller removes (fuzz/run makes one and
// removes it whatever way the run ends).
//
// Input: the first byte chooses the offline flag (bit 0), whether a member is logged in
// (bit 7) and how far the clock moves before the payload (bits 1-6, in seconds); the
// rest is the payload's bytes.
#include "shell/AppDelegate.h"
#include "shell/RemotePushManager.h"

#include "network/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRunsPerFolder = 4096;

QTemporaryDir *root = nullptr;
int runs = 0;
int folder = 0;

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        std::abort();
}

void logIn()
{
    Member member;
    member.memberId = QStringLiteral("M1");
    member.loginCode = QStringLiteral("A10086");
    MemberManager::shareInstance()->setMember(member);
}

// A fresh data folder: a new store file and new user defaults, counters rebuilt, so
// rows and entries do not pile up over a long run.
void freshFolder()
{
    const QString dir = root->path() + QStringLiteral("/data") + QString::number(folder++);
    QDir().mkpath(dir);
    Paths::setDataDir(dir);
    Settings::load();
    // No host: were a request to get past the missing network, it would still fail unsent.
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), QStringLiteral("http:///"));
    logIn();
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
}

// At exit: the folder goes, with the store and settings in it.
void removeFolder()
{
    delete root;
    root = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    qInstallMessageHandler(quietMessages);
    new QCoreApplication(appArgc, appArgv);
    const QString base = qEnvironmentVariable("FUZZ_SCRATCH_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        std::fprintf(stderr, "fuzz_push_router: FUZZ_SCRATCH_DIR must name a folder for its store and settings, "
                             "removed by the caller (fuzz/run does this)\n");
        std::exit(2);
    }
    root = new QTemporaryDir(base + QStringLiteral("/push-router-fuzz-XXXXXX"));
    if (!root->isValid())
        std::abort();
    std::atexit(removeFolder);
    Network::setSystemSource([] { return Network::NotReachable; });
    Network::setReachabilityStatus(Network::NotReachable);
    Paths::setKeychainDir(root->path() + QStringLiteral("/keychain"));
    Clock::setNow(QDateTime::fromSecsSinceEpoch(1797206400));
    SoundPlayer::sharedPlayer()->setMuted(true);
    MemberManager::shareInstance();
    freshFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (++runs % kRunsPerFolder == 0)
        freshFolder();

    const uint8_t control = data[0];
    const bool offLine = control & 0x01;
    Clock::advance(qint64((control >> 1) & 0x3f) * 1000);
    if (control & 0x80)
        MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
    else if (!MemberManager::shareInstance()->member())
        logIn();

    const QString text = AppDelegate::pushPayloadText(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    RemotePushManager::shareInstance()->handleRemotePushMessage(text, offLine);
    // Lets a member refresh fail and finish, so later type-16 payloads run it again; its
    // request object is deleted then, not at exit.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
