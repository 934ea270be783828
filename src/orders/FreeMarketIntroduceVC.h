/*
 * Declares the rules screen, which creates its web view and loads the page in viewDidLoad.
 */
#pragma once

#include "platform/ViewController.h"

#include <QPointer>

#include "platform/WebView.h"

// "自由市场规则": the free market's rules, a page shipped with the client.
class FreeMarketIntroduceVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeMarketIntroduceVC)
public:
    explicit FreeMarketIntroduceVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    WebView *freemarketIntroducewebView() const { return _freemarketIntroducewebView; }

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialNavigationItems();
    void initialViews();
    void loadHtml();

    // Guarded, so it reads null once the web view is destroyed; the layout pass checks it.
    QPointer<WebView> _freemarketIntroducewebView;
};
