/*
 * Shows one news article in a full-size web view. viewDidLoad builds the layout first and then
 * loads m_theContentUrl, so the address must be set through setTheContentUrl before the view
 * loads. Changing it later does not load the page again.
 */
#include "HomeNewsDetailController.h"

#include "HomeStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/WebView.h"

#include <QUrl>
#include <QVBoxLayout>

HomeNewsDetailController::HomeNewsDetailController(QObject *parent)
    : ViewController(parent)
{
}

void HomeNewsDetailController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initializeViews();
    // The address is already percent-encoded.
    theWebView()->loadRequest(QUrl(m_theContentUrl, QUrl::StrictMode));
}

void HomeNewsDetailController::initializeViews()
{
    setCustomTitle(this, QStringLiteral("新闻详情"));
    HomeStyle::setBackgroundColor(view(), Qt::white);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(theWebView());
}

// The view is created on the first call and reused after that, so initializeViews and every other
// caller share one web view.
WebView *HomeNewsDetailController::theWebView()
{
    if (!m_theWebView) {
        m_theWebView = new WebView;
        m_theWebView->setObjectName(QStringLiteral("theWebView"));
    }
    return m_theWebView;
}
