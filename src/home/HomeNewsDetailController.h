#pragma once

#include "platform/ViewController.h"

#include <QPointer>

class WebView;

// One news article as a web page, loaded once when the screen is built.
class HomeNewsDetailController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeNewsDetailController)
public:
    explicit HomeNewsDetailController(QObject *parent = nullptr);

    void viewDidLoad() override;

    QString theContentUrl() const { return m_theContentUrl; }
    void setTheContentUrl(const QString &url) { m_theContentUrl = url; }
    WebView *theWebView();

private:
    void initializeViews();

    QString m_theContentUrl;
    QPointer<WebView> m_theWebView;
};
