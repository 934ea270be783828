/*
 * Turns AIFF resources into signed 16-bit PCM and writes them to the sound server's simple
 * playback library on a pool thread. playAlertSound builds the path from the bundle and emits it.
 * load() then decodes the file and caches it by path, before the muted check, so a muted player
 * still warns about missing or unreadable files. The library is resolved once, lazily, through a
 * function-local static. When it is missing, output() returns false and the warning is logged only
 * once per run.
 */
#include "SoundPlayer.h"

#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QtEndian>

#include <atomic>
#include <cmath>

Q_LOGGING_CATEGORY(lcSound, "client.platform.sound")

namespace {
quint32 be32(const char *p)
{
    return qFromBigEndian<quint32>(p);
}

// The 80-bit IEEE extended number AIFF keeps its sample rate in.
// The parts of the sound server's simple playback interface that are used, resolved
// from its library at the first play.
struct PulseSimple
{
    struct SampleSpec
    {
        int format;
        quint32 rate;
        quint8 channels;
    };
    // Signed 16-bit samples in the host's byte order.
    static constexpr int kSampleS16NE = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 4;
    static constexpr int kStreamPlayback = 1;

    using New = void *(*)(const char *server, const char *name, int direction, const char *device,
                          const char *streamName, const SampleSpec *spec, const void *channelMap,
                          const void *bufferAttributes, int *error);
    using Write = int (*)(void *stream, const void *data, size_t bytes, int *error);
    using Drain = int (*)(void *stream, int *error);
    using Free = void (*)(void *stream);

    New open = nullptr;
    Write write = nullptr;
    Drain drain = nullptr;
    Free close = nullptr;

    // All four entry points must resolve: one missing symbol makes the whole interface unusable.
    bool isUsable() const { return open && write && drain && close; }

    static const PulseSimple &instance()
    {
        // Initialised on the first call only. A failed load is remembered too, so the library is
        // never tried again this run.
        static const PulseSimple api = [] {
            PulseSimple loaded;
            // The version number 0 makes QLibrary look for the library's major version 0. Letting
            // the QLibrary object go out of scope does not unload the library, so the resolved
            // pointers stay usable.
            QLibrary library(QStringLiteral("pulse-simple"), 0);
            if (!library.load()) {
                qCWarning(lcSound) << "no sound server library:" << library.errorString();
                return loaded;
            }
            loaded.open = reinterpret_cast<New>(library.resolve("pa_simple_new"));
            loaded.write = reinterpret_cast<Write>(library.resolve("pa_simple_write"));
            loaded.drain = reinterpret_cast<Drain>(library.resolve("pa_simple_drain"));
            loaded.close = reinterpret_cast<Free>(library.resolve("pa_simple_free"));
            return loaded;
        }();
        return api;
    }
};

// A machine without audio output mostly stays so for the run: a line at every alert (every
// push, every chat message) would only say the same again.
void sayNoAudioOutput(const QString &why)
{
    // exchange returns the old value, so only the first caller, whether the GUI thread or a pool
    // thread, sees false and logs.
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
        qCWarning(lcSound).noquote() << QStringLiteral("no audio output%1: alert sound skipped; not said again this run").arg(why);
}

double extended80(const char *p)
{
    const quint16 exponentWord = qFromBigEndian<quint16>(p);
    const quint64 mantissa = qFromBigEndian<quint64>(p + 2);
    if (exponentWord == 0 && mantissa == 0)
        return 0;
    // Bytes 0–1 hold a sign bit and a 15-bit exponent biased by 16383. Bytes 2–9 hold a 64-bit
    // mantissa with an explicit integer bit, hence the extra 63. Example: 44100 is stored as
    // exponent word 0x400E (16398) and mantissa 0xAC44 shifted left 48. 16398 − 16383 − 63 = −48,
    // and ldexp gives back 44100.
    const int exponent = int(exponentWord & 0x7FFF) - 16383 - 63;
    const double value = std::ldexp(double(mantissa), exponent);
    return (exponentWord & 0x8000) ? -value : value;
}
} // namespace

double SoundPlayer::Pcm::durationSeconds() const
{
    if (sampleRate <= 0 || channelCount <= 0)
        return 0;
    // samples holds 2 bytes per sample per channel. Example: 88200 bytes of mono at 22050 Hz last
    // 2 seconds.
    return double(samples.size()) / (2.0 * channelCount * sampleRate);
}

SoundPlayer *SoundPlayer::sharedPlayer()
{
    // Created on first use and never deleted.
    static SoundPlayer *instance = new SoundPlayer;
    return instance;
}

std::optional<SoundPlayer::Pcm> SoundPlayer::decodeAiff(const QByteArray &file)
{
    const char *data = file.constData();
    const qsizetype size = file.size();
    // The form header is "FORM", a 4-byte size that is not checked, and "AIFF". Chunks start at
    // byte 12.
    if (size < 12 || file.left(4) != "FORM" || file.mid(8, 4) != "AIFF")
        return std::nullopt;

    int channels = 0;
    quint32 frames = 0;
    int bits = 0;
    double rate = 0;
    const char *sound = nullptr;
    qsizetype soundBytes = 0;

    qsizetype pos = 12;
    // Each chunk is a 4-byte id and a 4-byte big-endian size. Unknown chunks are skipped, and a
    // later COMM or SSND overwrites an earlier one.
    while (pos + 8 <= size) {
        const QByteArray id = file.mid(pos, 4);
        const quint32 chunkSize = be32(data + pos + 4);
        const qsizetype body = pos + 8;
        // A chunk that claims more bytes than remain rejects the whole file. This bounds every
        // read from the chunk bodies below.
        if (chunkSize > quint32(size - body))
            return std::nullopt;
        if (id == "COMM") {
            if (chunkSize < 18)
                return std::nullopt;
            // COMM layout: channels (2 bytes), frame count (4), bits per sample (2), rate as an
            // 80-bit number (10), 18 bytes in all.
            channels = qFromBigEndian<qint16>(data + body);
            frames = be32(data + body + 2);
            bits = qFromBigEndian<qint16>(data + body + 6);
            rate = extended80(data + body + 8);
        } else if (id == "SSND") {
            if (chunkSize < 8)
                return std::nullopt;
            const quint32 offset = be32(data + body);
            // The SSND body starts with an offset and a block size (ignored). The offset skips
            // leading sound bytes. Checking it against chunkSize − 8 keeps soundBytes from going
            // negative.
            if (offset > chunkSize - 8)
                return std::nullopt;
            sound = data + body + 8 + offset;
            soundBytes = qsizetype(chunkSize) - 8 - offset;
        }
        pos = body + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
    }

    // A file without an SSND chunk fails here even when its COMM chunk is valid, as does one
    // without COMM, whose channels stay 0.
    if (channels < 1 || channels > 8 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000 || !sound)
        return std::nullopt;
    const int bytesPerSample = bits / 8;
    // COMM's frame count and SSND's byte count may disagree; the smaller one wins. Example: 1000
    // stereo 16-bit frames want 4000 bytes. With only 3000 bytes present, count is 1500 samples.
    const qsizetype wanted = qsizetype(frames) * channels * bytesPerSample;
    const qsizetype count = std::min(wanted, soundBytes) / bytesPerSample;

    Pcm pcm;
    pcm.sampleRate = int(std::lround(rate));
    pcm.channelCount = channels;
    // Two output bytes per sample, whatever the input width.
    pcm.samples.resize(count * 2);
    auto *out = reinterpret_cast<qint16 *>(pcm.samples.data());
    for (qsizetype i = 0; i < count; ++i) {
        if (bits == 16)
            out[i] = qFromBigEndian<qint16>(sound + 2 * i);
        else
            out[i] = qint16(qint8(sound[i]) * 256);
    }
    return pcm;
}

bool SoundPlayer::playAlertSound(const QString &name, const QString &type)
{
    // Example: bundle ":", name "push" and type "aiff" give ":/push.aiff". An empty type adds no
    // dot, and a bundle that already ends in a slash gets no second one.
    QString path = m_bundle;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += name;
    if (!type.isEmpty())
        path += QLatin1Char('.') + type;
    // Emitted before any check, so listeners also see requests that then fail or are muted.
    emit alertSoundRequested(path);

    const Pcm *pcm = load(path);
    if (!pcm)
        return false;
    if (m_muted) {
        qCDebug(lcSound) << "muted:" << path;
        return false;
    }
    return output(*pcm);
}

const SoundPlayer::Pcm *SoundPlayer::load(const QString &path)
{
    // Only successful decodes are cached, so a missing or unreadable file is read again, and
    // warned about again, at every play.
    auto it = m_cache.constFind(path);
    if (it != m_cache.constEnd())
        return &*it;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSound) << "no sound resource" << path;
        return nullptr;
    }
    std::optional<Pcm> pcm = decodeAiff(file.readAll());
    if (!pcm) {
        qCWarning(lcSound) << "unreadable sound resource" << path;
        return nullptr;
    }
    // The pointer refers into the cache. playAlertSound uses it at once, before any later insert
    // could move the entry.
    return &*m_cache.insert(path, *pcm);
}

bool SoundPlayer::output(const Pcm &pcm)
{
    const PulseSimple &api = PulseSimple::instance();
    if (!api.isUsable()) {
        sayNoAudioOutput(QString());
        return false;
    }
    // The simple interface blocks until the sound has been played: a pool thread waits for it.
    QThreadPool::globalInstance()->start([pcm, &api] {
        const PulseSimple::SampleSpec spec{PulseSimple::kSampleS16NE, quint32(pcm.sampleRate),
                                           quint8(pcm.channelCount)};
        int error = 0;
        // A null server and device let the sound server choose its defaults. Each sound opens its
        // own stream, so overlapping alerts do not share one.
        void *stream = api.open(nullptr, "member-client", PulseSimple::kStreamPlayback, nullptr, "alert", &spec,
                                nullptr, nullptr, &error);
        if (!stream) {
            sayNoAudioOutput(QStringLiteral(" (error %1)").arg(error));
            return;
        }
        // drain, which waits until the sound has played, runs only after write returns 0. close
        // runs whenever the stream opened.
        if (api.write(stream, pcm.samples.constData(), size_t(pcm.samples.size()), &error) == 0)
            api.drain(stream, &error);
        api.close(stream);
    });
    // True means the sound was queued. A stream that fails to open later is only logged.
    return true;
}
