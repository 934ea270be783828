#pragma once

#include "platform/ViewController.h"

#include <QImage>
#include <QPointer>

class ScaledImageView;

// One chat photo over the whole screen, from memory or from its address; any touch
// closes it.
class ConversationImageShownVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConversationImageShownVC)
public:
    explicit ConversationImageShownVC(const QImage &image, QObject *parent = nullptr);
    explicit ConversationImageShownVC(const QString &imageUrl, QObject *parent = nullptr);
    ~ConversationImageShownVC() override;

    QImage theImage() const { return m_theImage; }
    QString theImageUrl() const { return m_theImageUrl; }
    ScaledImageView *theImageView();

    void viewDidLoad() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_theImage;
    QString m_theImageUrl;
    QPointer<ScaledImageView> m_theImageView;
    bool m_closing = false;
};
