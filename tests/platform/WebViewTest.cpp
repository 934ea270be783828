/*
 * Tests that WebView loads pages from a FakeService started anew for each test and shows only
 * their inert content. Pages are registered by path with setReply and reached through address,
 * which prefixes the service's base URL. The tests check that script text never reaches the plain
 * text and that only web images are fetched. They also check that refused or failed addresses emit
 * didFailLoad and blank the view, that only web links are followed, and that a page over
 * kMaxPageBytes is refused.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/WebView.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {
// Encodes an 8×6 red image as PNG in memory, so the service can answer for pic.png with a real,
// decodable image.
QByteArray pngBytes()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class WebViewTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;

    QUrl address(const QString &path) const { return QUrl(m_service->baseUrl() + path); }
    void page(const QString &path, const QByteArray &html)
    {
        // Every page is served with status 200 and a UTF-8 HTML content type, so the Chinese body
        // text decodes as written.
        m_service->setReply(path, {200, html, "text/html; charset=utf-8"});
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so every test gets a fresh environment and
    // service; a service that fails to start fails the test before it runs.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
    }
    void cleanup()
    {
        // The service is dropped before the environment, the reverse of the order init created
        // them in.
        m_service.reset();
        m_env.reset();
    }

    void showsThePageWithoutScriptsAndWithWebImagesOnly()
    {
        page(QStringLiteral("news/1.html"),
             "<html><head><script>document.write('injected')</script></head><body>"
             "<p>正文</p><script type=\"text/javascript\">alert(1)</script>"
             "<img src=\"file:///etc/hostname\"><img src=\"qrc:/images/ico_home.svg\">"
             "<img src=\"pic.png\"></body></html>");
        m_service->setReply(QStringLiteral("news/pic.png"), {200, pngBytes(), "image/png"});
        WebView view;
        view.resize(375, 600);
        // The spies exist before loadRequest, so no signal sent during the load is missed.
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy images(&view, &WebView::imageLoaded);
        view.loadRequest(address(QStringLiteral("news/1.html")));
        // Checked right after loadRequest: a web load must still be in progress when the call
        // returns.
        QVERIFY(view.isLoading());
        QVERIFY(finished.wait(5000));
        view.show();
        // Images arrive after the page finishes; QTRY polls until exactly one imageLoaded, so the
        // file: and qrc: images must not add to it.
        QTRY_COMPARE(images.size(), 1);
        QCOMPARE(images.constFirst().constFirst().toUrl(), address(QStringLiteral("news/pic.png")));
        const QString text = view.toPlainText();
        QVERIFY(text.contains(QStringLiteral("正文")));
        QVERIFY(!text.contains(QStringLiteral("alert")));
        QVERIFY(!text.contains(QStringLiteral("injected")));
        // Only the page and its web image were fetched; the local ones stay empty.
        QStringList paths;
        for (const RecordedRequest &request : m_service->requests())
            paths << request.path;
        // The relative pic.png resolves against news/1.html to news/pic.png; the two requests are
        // checked in order.
        QCOMPARE(paths, (QStringList{"news/1.html", "news/pic.png"}));
        QVERIFY(view.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isNull());
        QVERIFY(view.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/images/ico_home.svg"))).isNull());
    }

    void refusedAndFailedAddressesLeaveAnEmptyPage_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("local file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("resource") << QStringLiteral("qrc:/images/ico_home.svg");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing page") << QStringLiteral("BASEnone.html");
    }
    void refusedAndFailedAddressesLeaveAnEmptyPage()
    {
        QFETCH(QString, url);
        url.replace(QStringLiteral("BASE"), m_service->baseUrl());
        page(QStringLiteral("first.html"), "<p>earlier page</p>");
        WebView view;
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        view.loadRequest(address(QStringLiteral("first.html")));
        QVERIFY(finished.wait(5000));
        QVERIFY(view.toPlainText().contains(QStringLiteral("earlier page")));

        QSignalSpy failed(&view, &WebView::didFailLoad);
        view.loadRequest(QUrl(url));
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(view.toPlainText().trimmed().isEmpty());
        // Only the missing-page row reaches the service, giving 2 requests (first.html and
        // none.html); every other row gives 1.
        QCOMPARE(m_service->requestCount(), url.startsWith(m_service->baseUrl()) ? 2 : 1);
    }

    void linksAreFollowedOnlyOnTheWeb()
    {
        page(QStringLiteral("a.html"), "<p>A</p><a href=\"b.html\">next</a>");
        page(QStringLiteral("b.html"), "<p>B</p>");
        WebView view;
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        view.loadRequest(address(QStringLiteral("a.html")));
        QVERIFY(finished.wait(5000));
        // Emitting anchorClicked stands for a click; file: and javascript: links start no load and
        // leave the URL unchanged.
        Q_EMIT view.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
        Q_EMIT view.anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
        QVERIFY(!view.isLoading());
        QCOMPARE(view.url(), address(QStringLiteral("a.html")));
        Q_EMIT view.anchorClicked(QUrl(QStringLiteral("b.html")));
        QVERIFY(finished.wait(5000));
        QCOMPARE(view.url(), address(QStringLiteral("b.html")));
        QCOMPARE(view.toPlainText().trimmed(), QStringLiteral("B"));
    }

    void anOversizedPageIsRefused()
    {
        // The body is 1024 bytes over kMaxPageBytes, and the view must fail rather than show part
        // of it.
        m_service->setReply(QStringLiteral("big.html"),
                            {200, QByteArray(WebView::kMaxPageBytes + 1024, 'x'), "text/html"});
        WebView view;
        QSignalSpy failed(&view, &WebView::didFailLoad);
        view.loadRequest(address(QStringLiteral("big.html")));
        QVERIFY(failed.wait(10000));
        QVERIFY(view.toPlainText().isEmpty());
    }
};

REGISTER_TEST(WebViewTest);
#include "WebViewTest.moc"
