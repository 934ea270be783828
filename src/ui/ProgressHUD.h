#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class Timer;

// The floating message panel: a dark rounded panel centred over the widget it covers,
// with a spinner, a custom view or nothing on top, a one-line title and a wrapping
// detail text. While shown it covers its host and swallows the host's mouse and key
// input, so nothing under it is tapped or submitted twice; a shown alert (CustomAlertView)
// stays above it and takes its taps.
class ProgressHUD final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressHUD)
public:
    enum class Mode { Indeterminate, CustomView, Text };
    Q_ENUM(Mode)

    // Covers the host (and follows its size); starts hidden.
    explicit ProgressHUD(QWidget *host);
    ~ProgressHUD() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    QString titleText() const;
    void setTitleText(const QString &text);
    QFont titleFont() const;
    void setTitleFont(const QFont &font);

    QString detailText() const;
    void setDetailText(const QString &text);
    QFont detailFont() const;
    void setDetailFont(const QFont &font);

    // Shown in CustomView mode; the HUD takes it over (a replaced one is deleted).
    QWidget *customView() const { return m_customView; }
    void setCustomView(QWidget *view);

    double panelOpacity() const { return m_panelOpacity; }
    void setPanelOpacity(double opacity);

    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    // Showing again cancels a delayed hide that is still pending, and an ongoing fade-out.
    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double delaySeconds);

    bool isShown() const { return m_shown; }

    // While shown the HUD takes every tap on its host; keys too unless told otherwise,
    // so a form can still be typed into under a passing message.
    bool blocksKeys() const { return m_blocksKeys; }
    void setBlocksKeys(bool blocks) { m_blocksKeys = blocks; }
    // The pending delayed hide, or null (tests fire it instead of waiting).
    Timer *pendingHide() const { return m_hideTimer; }
    QRect panelRect() const { return m_panelRect; }

    static constexpr double kFadeSeconds = 0.3;

signals:
    // Hidden for good; with removal on hide it then leaves its host and is deleted later.
    void hudWasHidden(ProgressHUD *hud);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cancelPendingHide();
    void finishHide();
    void layoutPanel();
    void setBlockingInput(bool blocking);
    // A shown alert stays above the HUD, in whatever layer of its window it sits.
    void keepAlertsAbove();
    bool isHostInput(QObject *receiver) const;

    QPointer<QWidget> m_host;
    Mode m_mode = Mode::Indeterminate;
    QWidget *m_spinner = nullptr;
    QPointer<QWidget> m_customView;
    QLabel *m_titleLabel = nullptr;
    QString m_titleText;
    QLabel *m_detailLabel = nullptr;
    QRect m_panelRect;
    double m_panelOpacity = 0.8;
    bool m_removeOnHide = false;
    bool m_shown = false;
    bool m_blocking = false;
    bool m_blocksKeys = true;
    bool m_finished = false;
    quint64 m_generation = 0;
    Timer *m_hideTimer = nullptr;
};
