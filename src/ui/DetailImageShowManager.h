#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Animation;
class ScaledImageView;
class Window;
class QWidget;

// One server image over everything, in a window of its own at the status-bar level;
// a tap anywhere closes it. The calling screen keeps the manager and may show it again:
// the picture shown last stays as the placeholder of the next.
//
//     m_imageShow = new DetailImageShowManager(this);
//     m_imageShow->showDetailImageWithUrl(member.qrCodePath);
class DetailImageShowManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailImageShowManager)
public:
    explicit DetailImageShowManager(QObject *parent = nullptr);
    ~DetailImageShowManager() override;

    void showDetailImageWithUrl(const QString &path);
    void showContentViewAnnimated(bool animated);
    void hideContentViewAnnimated(bool animated);
    void theContentControlDidOnclick();

    Window *theKeyWindow();
    QWidget *theContentControl();
    ScaledImageView *theImageView();

    bool isShowing() const { return m_shown; }

private:
    void removeContent();

    QPointer<Window> m_theKeyWindow;
    QPointer<QWidget> m_theContentControl;
    QPointer<ScaledImageView> m_theImageView;
    QPointer<Animation> m_hideAnimation;
    bool m_shown = false;
    quint64 m_showGeneration = 0;
};
