#pragma once

#include "network/ImageList.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class ProofImageGridDelegate;

// Up to twelve thumbnails of a proof group in three columns; a tap hands every photo
// address of the group (also those past the twelfth) and the tapped slot to the delegate.
// The grid gives itself the height of its shown rows plus 10.
class ProofImageGrid : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProofImageGrid)
public:
    static constexpr int kSlotCount = 12;
    static constexpr int kFirstTag = 100;

    // Held weakly; the delegate must be a QObject.
    void setDelegate(ProofImageGridDelegate *delegate);
    ProofImageGridDelegate *delegate() const;

    void updateContentInfoWithModelArray(const QList<ImageList> &images);
    const QList<ImageList> &theImageUrlArray() const { return m_theImageUrlArray; }
    // The slot view with the tag (100 to 111), or null.
    QLabel *slotWithTag(int tag) const;
    // The tap on the slot with that tag.
    void previewImageWhenTap(int tag);
    int gridHeight() const { return m_gridHeight; }

    // Width and height of a thumbnail at a screen width.
    static double thumbnailWidth(double screenWidth);
    static double thumbnailHeight(double screenWidth);

protected:
    ProofImageGrid(QWidget *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRectF slotFrame(int index) const;

    QList<QLabel *> m_slots;
    QList<ImageList> m_theImageUrlArray;
    QPointer<QObject> m_delegateObject;
    ProofImageGridDelegate *m_delegate = nullptr;
    int m_gridHeight = 0;
};
