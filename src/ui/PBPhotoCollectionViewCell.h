#pragma once

#include "platform/CollectionViewCell.h"

#include <QPointer>
#include <QString>

class ScaledImageView;
class QTimer;

// Told that a page was tapped once (not twice).
class PBPhotoCollectionViewCellDelegate
{
public:
    virtual ~PBPhotoCollectionViewCellDelegate() = default;
    virtual void dismissPreviewVC() {}
};

// One page of the photo browser: the image fitted into the screen-sized left part of
// the page. A single tap is reported once the double-tap wait has passed without a
// second tap; a double tap does nothing.
class PBPhotoCollectionViewCell final : public CollectionViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PBPhotoCollectionViewCell)
public:
    static constexpr const char *kReuseIdentifier = "kPBPhotoCollectionView";

    explicit PBPhotoCollectionViewCell(const QString &reuseIdentifier = QLatin1String(kReuseIdentifier),
                                       QWidget *parent = nullptr);
    ~PBPhotoCollectionViewCell() override;

    ScaledImageView *previewImageView() const { return m_previewImageView; }
    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString &imagePath);

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    // The page's tap recognisers: the pager reports taps and double taps of this page.
    void singleTapRecognized();
    void doubleTapRecognized();
    bool isSingleTapPending() const;

    void prepareForReuse() override;

private:
    void singleTapConfirmed();

    ScaledImageView *m_previewImageView = nullptr;
    QString m_imagePath;
    QPointer<QObject> m_delegate;
    QTimer *m_singleTapWait = nullptr;
};
