#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>


// Plays short alert sounds from the application's resources, once, without a
// completion. Sounds are AIFF files (uncompressed PCM, 8 or 16 bits); they are looked
// up as "<resourceBundle>/<name>.<type>". The output is the sound server's simple
// playback interface, loaded on the first play so that launching pays nothing for
// audio; a sound is written out on a pool thread. Where there is no audio output (no
// sound server, CI) a play request is only logged: it never fails a caller.
class SoundPlayer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundPlayer)
public:
    // Decoded PCM: signed 16-bit samples in native byte order, channels interleaved.
    struct Pcm
    {
        int sampleRate = 0;
        int channelCount = 0;
        QByteArray samples;
        double durationSeconds() const;
    };

    static SoundPlayer *sharedPlayer();

    // The resource folder names are relative to; ":" (the resource root) by default.
    QString resourceBundle() const { return m_bundle; }
    void setResourceBundle(const QString &bundle) { m_bundle = bundle; }

    // Plays the named sound once. False when nothing could be played (no such resource,
    // an unreadable file, no audio output); a warning says why.
    bool playAlertSound(const QString &name, const QString &type);

    // Switches the audio output off (playing is then only logged and signalled).
    void setMuted(bool muted) { m_muted = muted; }
    bool isMuted() const { return m_muted; }

    // Parses an AIFF file; nullopt when it is not one this player reads.
    static std::optional<Pcm> decodeAiff(const QByteArray &file);

signals:
    // Every play request, with the resolved resource path, before any output.
    void alertSoundRequested(const QString &path);

private:
    SoundPlayer() = default;
    const Pcm *load(const QString &path);
    bool output(const Pcm &pcm);

    QString m_bundle = QStringLiteral(":");
    bool m_muted = false;
    QHash<QString, Pcm> m_cache;
};
