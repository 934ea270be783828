/*
 * Runs evidence submission in two steps. start shows the password sheet through a
 * BottomPassManager; when the sheet's callback fires with the typed text, it calls uploadAndSend,
 * but only if the host still exists. uploadAndSend wraps each image in a QiniuFile, hashes the
 * text and hands the list to a QiniuUploader. The uploader's success callback joins the returned
 * addresses and calls the send block. Both callbacks reach the host only through a QPointer, and
 * the success path also checks that the OutcomeOwner captured before the upload is still current.
 */
#include "EvidenceSubmission.h"

#include "network/QiniuUploader.h"
#include "platform/ViewController.h"
#include "session/Encrypt.h"
#include "session/OutcomeOwner.h"
#include "ui/BottomPassManager.h"
#include "ui/HUD.h"

#include <QPointer>
#include <QWidget>

namespace {
// How many seconds the "上传失败" message stays up.
constexpr int kUploadFailureSeconds = 3;
} // namespace

BottomPassManager *EvidenceSubmission::start(ViewController *host, const QList<QImage> &images, SendBlock send)
{
    auto *manager = new BottomPassManager(host);
    // The sheet can outlive the host; the weak pointer lets the callback skip the upload once the
    // host is destroyed.
    QPointer<ViewController> weakHost(host);
    manager->showPassToolView([weakHost, images, send](const QString &text) {
        if (weakHost)
            uploadAndSend(weakHost.data(), images, text, send);
    });
    return manager;
}

void EvidenceSubmission::uploadAndSend(ViewController *host, const QList<QImage> &images, const QString &password,
                                       SendBlock send)
{
    if (host)
        HUD::showProgress(host);
    QiniuFileList files;
    for (const QImage &image : images) {
        auto file = std::make_shared<QiniuFile>();
        file->setTheImage(image);
        files.append(file);
    }
    // Only the digest travels on; the typed text stays in this function.
    const QString digest = Encrypt::md5Encrypt(password);
    QPointer<ViewController> weakHost(host);
    // Captured before the upload starts, so a change of owner during the upload is caught in the
    // success callback.
    const OutcomeOwner owner = OutcomeOwner::current();
    auto *uploader = new QiniuUploader(files);
    uploader->startUploadWithSuccess(
        [send, digest, owner, weakHost](const QiniuFileList &uploaded) {
            // On a stale owner only the progress HUD is taken down; the send block is not called.
            if (!owner.isCurrent()) {
                if (weakHost)
                    HUD::hideHud(weakHost.data());
                return;
            }
            QStringList addresses;
            for (const auto &file : uploaded)
                addresses.append(file->theImageUrl());
            if (send)
                send(joinedAddresses(addresses), digest);
        },
        [weakHost](const QString &) {
            if (weakHost)
                HUD::showErrorMessage(weakHost.data(), QStringLiteral("上传失败"), kUploadFailureSeconds);
        });
}

QString EvidenceSubmission::joinedAddresses(const QStringList &addresses)
{
    // For addresses "a" and "b" the result is "a,b".
    return addresses.join(QLatin1Char(','));
}
