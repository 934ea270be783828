#pragma once

#include <QStringList>
#include <QtGlobal>

// Told of a tap on a proof thumbnail: every photo address of the group, in order, and the
// index of the tapped one. Optional: the default does nothing. Implemented by a QObject.
class ProofImageGridDelegate
{
public:
    virtual ~ProofImageGridDelegate() = default;
    virtual void previewImagesWith(const QStringList &imageUrls, qint64 selectIndex)
    {
        Q_UNUSED(imageUrls);
        Q_UNUSED(selectIndex);
    }
};
