#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class BottomPassManager;
class ViewController;

// The one sequence by which a form sends evidence photos: the safe-password sheet; on
// "确定" the progress HUD on the host, the upload of every photo in grid order, then the
// send block with the photos' addresses joined by "," and the digest of the typed password.
// A failed upload shows "上传失败" for 3 seconds and sends nothing; a cancelled sheet does
// nothing. The upload and the send go on when the host has gone meanwhile; only the HUD
// needs the host. The send is dropped when another member (or none) is logged in by then.
class EvidenceSubmission final
{
public:
    EvidenceSubmission() = delete;

    using SendBlock = std::function<void(const QString &imagesPath, const QString &passwordDigest)>;

    // Shows the sheet over the key window and returns its manager, owned by the host (the
    // sheet goes with the host). Keep it in the host's field while the sheet is up.
    static BottomPassManager *start(ViewController *host, const QList<QImage> &images, SendBlock send);

    // Uploads and sends without asking: what "确定" of the sheet runs with the typed text.
    static void uploadAndSend(ViewController *host, const QList<QImage> &images, const QString &password,
                              SendBlock send);

    // The addresses in order, each followed by "," but the last.
    static QString joinedAddresses(const QStringList &addresses);
};
