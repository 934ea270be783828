/*
 * Shows a web page as rich text. loadRequest fetches the HTML, and pageFinished checks the status
 * and size. showPage then decodes the bytes, and showText strips script elements and sets the HTML
 * against the page address. The document sends every resource lookup back to loadResource, which
 * starts image downloads as they are asked for; imageFinished adds each image to the document and
 * repaints. m_url is the base for relative links and image names. Both load calls run stopLoading
 * first, so the old page's replies are disconnected before the new page is shown.
 */
#include "WebView.h"

#include "Network.h"
#include "UiLogging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

// The page's document: every resource comes through the view's rules, never from the
// document's own fallback, which would read local files and Qt resources.
class WebDocument final : public QTextDocument
{
public:
    explicit WebDocument(WebView *view)
        : QTextDocument(view)
        , m_view(view)
    {
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Once the view is gone the QPointer is null and the lookup yields an empty variant.
        return m_view ? m_view->loadResource(type, name) : QVariant();
    }

private:
    QPointer<WebView> m_view;
};

WebView::WebView(QWidget *parent)
    : QTextBrowser(parent)
{
    // Set before anything is shown, so every resource of any page reaches WebView::loadResource
    // through WebDocument.
    setDocument(new WebDocument(this));
    // The browser follows no link itself; anchorClicked goes to linkClicked, which applies the
    // http and https rule.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &WebView::linkClicked);
}

WebView::~WebView()
{
    stopLoading();
}

bool WebView::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void WebView::stopLoading()
{
    if (m_pageReply) {
        QNetworkReply *reply = m_pageReply;
        m_pageReply = nullptr;
        // Disconnected before the abort, since aborting emits finished and pageFinished would
        // otherwise report a failure for a load that was stopped on purpose.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // Entries are QPointers, so replies already deleted are skipped.
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_imageReplies)) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
    m_imageReplies.clear();
}

QNetworkReply *WebView::get(const QUrl &url, qint64 cap)
{
    QNetworkRequest request(url);
    // Redirects are followed only within the same origin, and a transfer that stalls for
    // kTimeoutMs is aborted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = Network::accessManager()->get(request);
    // The cap is checked as bytes arrive: a 3 MB page passes the 2 MB page cap mid-download and
    // the reply is aborted, finishing with an error.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64) {
        if (received > cap)
            reply->abort();
    });
    return reply;
}

void WebView::loadRequest(const QUrl &url)
{
    stopLoading();
    // Failed image names belong to one page, so a new page tries them again.
    m_failedImages.clear();
    m_url = url;
    m_textPage = false;
    clear();
    // Cleared so that an empty or refused page resolves nothing against the previous address.
    document()->setBaseUrl(QUrl());
    if (!isWebAddress(url)) {
        qCInfo(lcPlatformUi) << "web view: refused an address that is not http or https";
        Q_EMIT didFailLoad(QStringLiteral("only http and https pages are loaded"));
        return;
    }
    m_pageReply = get(url, kMaxPageBytes);
    connect(m_pageReply, &QNetworkReply::finished, this, &WebView::pageFinished);
}

void WebView::pageFinished()
{
    QNetworkReply *reply = m_pageReply;
    m_pageReply = nullptr;
    // Guards a finished call that arrives with no current page reply.
    if (!reply)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Both a transport error and a status outside 200–299 fail; a 404 with no network error
    // reports "HTTP 404".
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        qCInfo(lcPlatformUi) << "web view: page load failed" << status;
        clear();
        Q_EMIT didFailLoad(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                   : QStringLiteral("HTTP %1").arg(status));
        return;
    }
    const QByteArray bytes = reply->readAll();
    // The body actually read is held to the same cap as the download.
    if (bytes.size() > kMaxPageBytes) {
        clear();
        Q_EMIT didFailLoad(QStringLiteral("the page is too large"));
        return;
    }
    // A redirect within the origin may have moved the page: relative addresses follow it.
    const QUrl finalUrl = reply->url().isValid() ? reply->url() : m_url;
    m_url = finalUrl;
    showPage(bytes, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    Q_EMIT didFinishLoad();
}

void WebView::showPage(const QByteArray &html, const QByteArray &contentType)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    // The HTML's own byte order mark or meta charset picks the decoder; an unusable result or a
    // header naming UTF-8 gives UTF-8 instead.
    if (!decoder.isValid() || contentType.toLower().contains("charset=utf-8"))
        decoder = QStringDecoder(QStringDecoder::Utf8);
    showText(decoder.decode(html));
}

void WebView::loadHTMLString(const QString &html, const QUrl &baseUrl)
{
    stopLoading();
    m_failedImages.clear();
    m_url = baseUrl;
    // Makes linkClicked ignore every link in this text.
    m_textPage = true;
    clear();
    showText(html);
    Q_EMIT didFinishLoad();
}

void WebView::showText(QString text)
{
    // Scripts never run here; their text must not show either.
    static const QRegularExpression scripts(QStringLiteral("<script\\b[^>]*>.*?</script\\s*>|<script\\b[^>]*/?>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    text.remove(scripts);
    document()->setBaseUrl(m_url);
    setHtml(text);
}

QVariant WebView::loadResource(int type, const QUrl &name)
{
    // Nothing comes from local files or resources: only images, only from the web.
    if (type != QTextDocument::ImageResource)
        return {};
    const QUrl address = m_url.resolved(name);
    // A name that failed once on this page is not fetched again.
    if (!isWebAddress(address) || m_failedImages.contains(name))
        return {};
    // One download per name while it runs; the empty variant shows nothing until imageFinished
    // supplies the image.
    if (!m_imageReplies.contains(name))
        fetchImage(name, address);
    return {};
}

void WebView::fetchImage(const QUrl &name, const QUrl &address)
{
    QNetworkReply *reply = get(address, kMaxImageBytes);
    m_imageReplies.insert(name, reply);
    connect(reply, &QNetworkReply::finished, this, [this, name, reply] { imageFinished(name, reply); });
}

void WebView::imageFinished(const QUrl &name, QNetworkReply *reply)
{
    reply->deleteLater();
    // A reply no longer filed under its name is only deleted.
    if (m_imageReplies.value(name) != reply)
        return;
    m_imageReplies.remove(name);
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image = QImage::fromData(reply->readAll());
    // Failed downloads and bytes that do not decode as an image both mark the name failed, so
    // loadResource stops fetching it.
    if (image.isNull()) {
        m_failedImages.insert(name);
        return;
    }
    // Filed under the name the page uses, so later lookups find it in the document; marking the
    // whole document dirty makes the layout take the image's size.
    document()->addResource(QTextDocument::ImageResource, name, image);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
    Q_EMIT imageLoaded(m_url.resolved(name));
}

void WebView::linkClicked(const QUrl &link)
{
    // Links in a loadHTMLString text are never followed.
    if (m_textPage)
        return;
    // Relative links resolve against the current page; any target but http or https is dropped.
    const QUrl target = m_url.resolved(link);
    if (isWebAddress(target))
        loadRequest(target);
}
