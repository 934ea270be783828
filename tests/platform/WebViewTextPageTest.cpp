/*
 * Tests a page shown from a string with loadHTMLString and a qrc: base. The load finishes before
 * the call returns, the base becomes the view's URL, and script output is dropped. Neither web nor
 * relative links are followed, and no request reaches the service. Loading a web page afterwards
 * with loadRequest makes links work again.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/WebView.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

// A page of the app's own shown from its text: no scripts, links stay put, nothing local loads.
class WebViewTextPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheTextWithoutScriptsOrFollowedLinks()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        service.setReply(QStringLiteral("other.html"), {200, "<p>elsewhere</p>", "text/html"});
        WebView view;
        view.resize(335, 500);
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        const QUrl base(QStringLiteral("qrc:/pages/rules.html"));
        view.loadHTMLString(QStringLiteral("<html><body><h3>规则</h3><script>document.write('injected')</script>"
                                           "<p>正文</p><a href=\"%1other.html\">外链</a> <a href=\"local.html\">本地</a>"
                                           "<img src=\"file:///etc/hostname\"><img src=\"pic.png\"></body></html>")
                                .arg(service.baseUrl()),
                            base);
        // didFinishLoad has already fired once, with no wait, so loadHTMLString emits it before
        // returning.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!view.isLoading());
        QCOMPARE(view.url(), base);
        QCOMPARE(view.document()->baseUrl(), base);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString text = view.toPlainText();
        QVERIFY(text.contains(QStringLiteral("规则")));
        QVERIFY(text.contains(QStringLiteral("正文")));
        QVERIFY(!text.contains(QStringLiteral("injected")));

        // Neither a web link nor a relative one is followed; the page stays as it was.
        Q_EMIT view.anchorClicked(QUrl(service.baseUrl() + QStringLiteral("other.html")));
        Q_EMIT view.anchorClicked(QUrl(QStringLiteral("local.html")));
        // Any transfer the clicks or the pic.png image might have started has ended before the
        // requests are counted; zero means none was made.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(service.requestCount(), 0);
        QCOMPARE(view.url(), base);
        QVERIFY(view.toPlainText().contains(QStringLiteral("正文")));
        QVERIFY(view.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isNull());

        // A web page loaded afterwards follows its links again.
        service.setReply(QStringLiteral("start.html"), {200, "<a href=\"other.html\">next</a>", "text/html"});
        view.loadRequest(QUrl(service.baseUrl() + QStringLiteral("start.html")));
        QVERIFY(finished.wait(5000));
        // The relative other.html resolves against start.html on the service, so the link is
        // followed this time.
        Q_EMIT view.anchorClicked(QUrl(QStringLiteral("other.html")));
        QVERIFY(finished.wait(5000));
        QVERIFY(view.toPlainText().contains(QStringLiteral("elsewhere")));
    }
};

REGISTER_TEST(WebViewTextPageTest);
#include "WebViewTextPageTest.moc"
