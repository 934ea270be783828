/*
 * Tests the client's AIFF decoder, how alert-sound requests resolve to resource paths, the crash
 * reporter, and how a write past the file-size limit is handled. Helpers in the anonymous
 * namespace build AIFF files byte by byte, so each decoder case can vary one header field. The
 * crash and file-size tests fork a child so that the deliberate signal kills only the child, and
 * the parent judges the result from waitpid's status. The sound tests change the shared player's
 * bundle and the PULSE_SERVER variable and put back the values they found.
 */
#include "LogLines.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Application.h"
#include "platform/CrashReporter.h"
#include "platform/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// AIFF stores every number big-endian, so 1000 becomes the bytes 03 E8.
QByteArray be16(qint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// The size field counts only the body; an odd body gets one pad byte that the size leaves out. For
// example, an 11-byte SSND body gives 8 + 11 + 1 = 20 bytes.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray out = id + be32(quint32(body.size())) + body;
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// 22050 Hz as an 80-bit extended number.
QByteArray rate22050()
{
    return QByteArray::fromHex("400DAC44000000000000");
}

// The COMM body is channels, frame count, bits per sample and the 10-byte rate, 18 bytes in all,
// so it never needs a pad.
QByteArray comm(qint16 channels, quint32 frames, qint16 bits)
{
    return chunk("COMM", be16(channels) + be32(frames) + be16(bits) + rate22050());
}

// The FORM size counts the 4-byte "AIFF" tag plus the chunks, but not the FORM header itself.
QByteArray aiff(const QByteArray &chunks)
{
    return "FORM" + be32(quint32(4 + chunks.size())) + "AIFF" + chunks;
}
} // namespace

class SoundAndCrashTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shippedAlertToneDecodes()
    {
        QFile file(QStringLiteral(":/AlertSoundBundle.bundle/voicemail.aiff"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<SoundPlayer::Pcm> pcm = SoundPlayer::decodeAiff(file.readAll());
        QVERIFY(pcm);
        QCOMPARE(pcm->sampleRate, 22050);
        QCOMPARE(pcm->channelCount, 1);
        // A short alert: well under a second, and not silent.
        QVERIFY(pcm->durationSeconds() > 0.2 && pcm->durationSeconds() < 1.0);
        // The decoded bytes hold 16-bit samples in native order, so size / 2 is the number of
        // values.
        const auto *samples = reinterpret_cast<const qint16 *>(pcm->samples.constData());
        qint16 peak = 0;
        for (qsizetype i = 0; i < pcm->samples.size() / 2; ++i)
            peak = qMax<qint16>(peak, qAbs(samples[i]));
        QVERIFY(peak > 8000);
    }

    // The SSND body is the offset (2), the block size (0), the 2 offset bytes "zz" that the
    // decoder must skip, and then the samples.
    void decodesSampleFormats()
    {
        // Two 16-bit stereo frames, big-endian, after an SSND offset of 2 bytes.
        const QByteArray pcm16 = be16(1000) + be16(-1000) + be16(32767) + be16(-32768);
        const auto stereo = SoundPlayer::decodeAiff(
            aiff(comm(2, 2, 16) + chunk("SSND", be32(2) + be32(0) + "zz" + pcm16)));
        QVERIFY(stereo);
        QCOMPARE(stereo->channelCount, 2);
        const auto *s = reinterpret_cast<const qint16 *>(stereo->samples.constData());
        // 2 frames × 2 channels × 2 bytes gives 8 bytes.
        QCOMPARE(stereo->samples.size(), 8);
        QCOMPARE(s[0], qint16(1000));
        QCOMPARE(s[1], qint16(-1000));
        QCOMPARE(s[3], qint16(-32768));

        // 8-bit samples widen to 16 bits.
        const auto mono8 = SoundPlayer::decodeAiff(
            aiff(comm(1, 3, 8) + chunk("SSND", be32(0) + be32(0) + QByteArray::fromHex("7f8001"))));
        QVERIFY(mono8);
        const auto *m = reinterpret_cast<const qint16 *>(mono8->samples.constData());
        // Signed 8-bit samples are multiplied by 256: 0x7f is 127, giving 32512, and 0x80 is -128,
        // giving -32768.
        QCOMPARE(m[0], qint16(127 * 256));
        QCOMPARE(m[1], qint16(-128 * 256));
        QCOMPARE(m[2], qint16(256));
    }

    // Each row breaks one rule. The wave row passes an explicit length of 16 so that its embedded
    // zero bytes are kept.
    void refusesWhatItCannotPlay_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray ssnd = chunk("SSND", be32(0) + be32(0) + be16(1) + be16(2));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("wave file") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16);
        QTest::newRow("no sound chunk") << aiff(comm(1, 2, 16));
        QTest::newRow("no common chunk") << aiff(ssnd);
        QTest::newRow("24-bit samples") << aiff(comm(1, 2, 24) + ssnd);
        QTest::newRow("no channels") << aiff(comm(0, 2, 16) + ssnd);
        // The size field claims 0x7fffffff bytes, but no body follows it.
        QTest::newRow("chunk longer than the file") << aiff(comm(1, 2, 16) + "SSND" + be32(0x7fffffff));
        // An offset of 100 lies past a body that is only 10 bytes long.
        QTest::newRow("offset past the chunk") << aiff(comm(1, 2, 16) + chunk("SSND", be32(100) + be32(0) + be16(1)));
    }
    void refusesWhatItCannotPlay()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!SoundPlayer::decodeAiff(file));
    }

    void framesBeyondTheDataAreNotRead()
    {
        // The header claims 1000 frames, the chunk holds 2.
        const auto pcm = SoundPlayer::decodeAiff(
            aiff(comm(1, 1000, 16) + chunk("SSND", be32(0) + be32(0) + be16(5) + be16(6))));
        QVERIFY(pcm);
        // The output follows the 2 frames actually present, 2 × 2 bytes, not the 1000 in the
        // header.
        QCOMPARE(pcm->samples.size(), 4);
    }

    void playRequestsResolveInTheBundle()
    {
        SoundPlayer *player = SoundPlayer::sharedPlayer();
        const QString bundle = player->resourceBundle();
        // While the player is muted, each call returns false but still emits alertSoundRequested
        // with the resolved path. The unknown name emits too, so the count is 2.
        player->setMuted(true);
        QSignalSpy requested(player, &SoundPlayer::alertSoundRequested);
        QVERIFY(!player->playAlertSound(QStringLiteral("AlertSoundBundle.bundle/voicemail"), QStringLiteral("aiff")));
        QVERIFY(!player->playAlertSound(QStringLiteral("no-such-sound"), QStringLiteral("aiff")));
        QCOMPARE(requested.count(), 2);
        QCOMPARE(requested.at(0).first().toString(), QStringLiteral(":/AlertSoundBundle.bundle/voicemail.aiff"));
        // Once a bundle is set, a bare name resolves inside it.
        player->setResourceBundle(QStringLiteral(":/AlertSoundBundle.bundle"));
        player->playAlertSound(QStringLiteral("voicemail"), QStringLiteral("aiff"));
        QCOMPARE(requested.last().first().toString(), QStringLiteral(":/AlertSoundBundle.bundle/voicemail.aiff"));
        player->setResourceBundle(bundle);
        player->setMuted(false);
    }

    // Plays go on being tried; only the first that finds no output says so, in one line.
    void noAudioOutputIsSaidOncePerRun()
    {
        // A socket path inside an empty temporary folder, where nothing listens.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A sound server nobody listens on: no output, whether or not the machine has the library.
        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("no-server"))));
        SoundPlayer *player = SoundPlayer::sharedPlayer();
        const QString bundle = player->resourceBundle();
        player->setResourceBundle(QStringLiteral(":/AlertSoundBundle.bundle"));
        player->setMuted(false);
        QStringList said;
        {
            LogLines log;
            for (int i = 0; i < 3; ++i) {
                player->playAlertSound(QStringLiteral("voicemail"), QStringLiteral("aiff"));
                // Waits for the work on the global pool, so that every attempt has logged before
                // the lines are read.
                QThreadPool::globalInstance()->waitForDone();
            }
            // The lines are taken while LogLines is still in scope.
            said = log.linesOf("client.platform.sound").filter(QStringLiteral("alert sound skipped"));
        }
        player->setResourceBundle(bundle);
        // isNull tells an unset variable from one set to an empty value, so the earlier
        // environment comes back as it was.
        if (server.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", server);
        // None when an earlier test of this program already met the missing output.
        QVERIFY2(said.size() <= 1, qPrintable(said.join(QLatin1Char('\n'))));
        // For example, "no audio output (error 111): alert sound skipped" also matches.
        for (const QString &line : said)
            QVERIFY2(QRegularExpression(QStringLiteral("^no audio output( \\(error \\d+\\))?: alert sound skipped"))
                         .match(line)
                         .hasMatch(),
                     qPrintable(line));
    }

    void fatalSignalLeavesAReport()
    {
        TestEnvironment env;
        const QString folder = QDir(env.dataDir()).filePath(QStringLiteral("CrashReports"));
        // The handler installed here is inherited by the forked child. The child writes the report
        // and is then still killed by the signal.
        QVERIFY(CrashReporter::startWithDirectory(folder));
        const QString report = CrashReporter::reportFilePath();
        QVERIFY(report.startsWith(folder));
        QVERIFY(!QFile::exists(report));

        const pid_t child = ::fork();
        if (child == 0) {
            // A core limit of zero keeps the crash from leaving a core file.
            const rlimit noCore{0, 0}; // no core file for this deliberate crash
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::raise(SIGSEGV);
            ::_exit(0); // not reached
        }
        // Only the parent reaches this line, because the child's branch ends in raise or _exit.
        CrashReporter::stop();
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The process still died of the signal...
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGSEGV);
        // ...after writing its report.
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("signal: 11\n"));
        QVERIFY(text.contains("backtrace:"));
        // Neither group nor others may read the report.
        QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        // The next launch sees it as a report left by an earlier run.
        QVERIFY(CrashReporter::startWithDirectory(folder));
        CrashReporter::stop();
        QCOMPARE(CrashReporter::pendingReports(), QStringList{report});
        QVERIFY(!CrashReporter::isStarted());
    }

    // Once the client has started, a write past the file-size limit (ulimit -f) fails with
    // EFBIG and the process goes on; a program it starts gets the signal's default action
    // back, as a shell started from it shows by dying of the signal it sends itself.
    void aFileSizeLimitFailsTheWriteAlone()
    {
        TestEnvironment env;
        const QByteArray path = QFile::encodeName(env.root() + QStringLiteral("/large"));
        int said[2];
        // O_CLOEXEC closes the write end at exec, so the parent's read ends once the child or its
        // shell is gone. The child writes "EFBIG" only if both writes behaved.
        QCOMPARE(::pipe2(said, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Only calls that are safe after a fork.
            Application::failWritesPastFileSizeLimit();
            // A limit of 1024 bytes. The 4096-byte write stops at 1024 bytes, and the next write
            // returns -1 with EFBIG instead of a signal killing the process.
            const struct rlimit limit = {1024, 1024};
            const int fd = ::setrlimit(RLIMIT_FSIZE, &limit) == 0
                               ? ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)
                               : -1;
            char block[4096] = {};
            // The first write stops at the limit; the next one starts at it.
            if (fd < 0 || ::write(fd, block, sizeof block) != 1024 || ::write(fd, block, sizeof block) != -1
                || errno != EFBIG || ::write(said[1], "EFBIG", 5) != 5)
                ::_exit(3);
            ::execl("/bin/sh", "sh", "-c", "kill -s XFSZ $$; exit 0", static_cast<char *>(nullptr));
            ::_exit(4);
        }
        ::close(said[1]);
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        char word[8] = {};
        // got is -1 or 0 when nothing was written. The clamp turns that into an empty array.
        const ssize_t got = ::read(said[0], word, sizeof word);
        ::close(said[0]);
        QCOMPARE(QByteArray(word, int(qMax<ssize_t>(got, 0))), QByteArray("EFBIG"));
        // Exit status 3 means a write step failed, and 4 means exec failed. Dying of SIGXFSZ shows
        // that the shell got the default action back.
        QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("exit status %1").arg(WEXITSTATUS(status))));
        QCOMPARE(WTERMSIG(status), SIGXFSZ);
    }
};

REGISTER_TEST(SoundAndCrashTest);
#include "SoundAndCrashTest.moc"
