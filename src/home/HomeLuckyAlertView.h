#pragma once

#include "LuckyAlertContentViewDelegate.h"

#include <QPointer>
#include <QWidget>

class LuckyAlertContentView;

// The dimmed cover over the whole key window that shows a draw's result card. It lives
// while it is in the window; only "知道了" removes it.
class HomeLuckyAlertView final : public QWidget, public LuckyAlertContentViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeLuckyAlertView)
public:
    static constexpr double kFadeSeconds = 0.4;

    explicit HomeLuckyAlertView(QWidget *parent = nullptr);

    // The card's frame at a screen size.
    static QRectF contentFrameForScreen(const QSizeF &screen);

    void showAlertView(int level, int tickets);
    void showAlertView();
    void hideAlertView();
    // LuckyAlertContentViewDelegate
    void theConfirmButtonOnclick() override;

    LuckyAlertContentView *theContentView();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<LuckyAlertContentView> m_theContentView;
};
