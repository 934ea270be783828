/*
 * Shows the free market's rules. viewDidLoad sets the white background and the title, creates the
 * web view inside the screen's view, then loads the HTML file from the Qt resources into it. The
 * web view keeps a 20-point inset on each side at full height and is resized on every layout pass.
 */
#include "FreeMarketIntroduceVC.h"

#include "MarketStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/WebView.h"

#include <QFile>
#include <QUrl>

namespace {
const QString kRulesPage = QStringLiteral(":/FreeMarketIntroduce.html");
constexpr int kSideInset = 20;
} // namespace

FreeMarketIntroduceVC::FreeMarketIntroduceVC(QObject *parent)
    : ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void FreeMarketIntroduceVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("FreeMarketIntroduceVC"));
    MarketStyle::setBackgroundColor(view(), Qt::white);
    initialNavigationItems();
    initialViews();
    loadHtml();
}

void FreeMarketIntroduceVC::initialNavigationItems()
{
    setCustomTitle(this, QStringLiteral("自由市场规则"));
}

void FreeMarketIntroduceVC::initialViews()
{
    _freemarketIntroducewebView = new WebView(view());
    _freemarketIntroducewebView->setObjectName(QStringLiteral("_freemarketIntroducewebView"));
    // Clear: the page's white shows through.
    _freemarketIntroducewebView->viewport()->setAutoFillBackground(false);
    _freemarketIntroducewebView->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    _freemarketIntroducewebView->show();
    // Called directly so the web view has its frame before the first layout pass.
    viewDidLayoutSubviews();
}

void FreeMarketIntroduceVC::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    // The guard covers layout passes before initialViews; the width is clamped at zero when the
    // view is narrower than 40 points.
    if (_freemarketIntroducewebView)
        _freemarketIntroducewebView->setGeometry(kSideInset, 0, qMax(0, view()->width() - 2 * kSideInset), view()->height());
}

void FreeMarketIntroduceVC::loadHtml()
{
    QFile file(kRulesPage);
    // Without the resource the page stays blank and only a warning is logged.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("free market: the rules page is missing from the resources");
        return;
    }
    const QString html = QString::fromUtf8(file.readAll());
    // The base URL "qrc:/FreeMarketIntroduce.html" lets relative links in the page resolve inside
    // the resources.
    _freemarketIntroducewebView->loadHTMLString(html, QUrl(QStringLiteral("qrc") + kRulesPage));
}
