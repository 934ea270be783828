#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

#include <QNetworkReply>

// A web page shown as rich text: the HTML is fetched over http or https with the app's
// network manager and shown without running scripts. Images load only over http or
// https (never local files or resources); a tapped link is followed only to http or
// https. A refused address or a failed load leaves an empty page. An HTML text of the
// app's own (a bundled page) can be shown too: scripts removed, its links not followed.
class WebView final : public QTextBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebView)
public:
    static constexpr qint64 kMaxPageBytes = 2 * 1024 * 1024;
    static constexpr qint64 kMaxImageBytes = 4 * 1024 * 1024;
    static constexpr int kTimeoutMs = 20000;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // Empties the page, then loads the address (only http or https; others stay empty).
    void loadRequest(const QUrl &url);
    // Empties the page, then shows the text with that base address (any scheme: it only
    // resolves relative names). Scripts are removed; links in it are not followed.
    void loadHTMLString(const QString &html, const QUrl &baseUrl);
    void stopLoading();
    // The address of the page asked for last (empty before the first).
    QUrl url() const { return m_url; }
    bool isLoading() const { return m_pageReply != nullptr; }

    static bool isWebAddress(const QUrl &url);

Q_SIGNALS:
    void didFinishLoad();
    void didFailLoad(const QString &error);
    // An image of the page arrived and is now shown.
    void imageLoaded(const QUrl &url);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    friend class WebDocument;
    void pageFinished();
    void showPage(const QByteArray &html, const QByteArray &contentType);
    void showText(QString text);
    void fetchImage(const QUrl &name, const QUrl &address);
    void imageFinished(const QUrl &name, QNetworkReply *reply);
    void linkClicked(const QUrl &link);
    QNetworkReply *get(const QUrl &url, qint64 cap);

    QUrl m_url;
    bool m_textPage = false; // shown by loadHTMLString
    QPointer<QNetworkReply> m_pageReply;
    QHash<QUrl, QPointer<QNetworkReply>> m_imageReplies; // by the name the page uses
    QSet<QUrl> m_failedImages;
};
