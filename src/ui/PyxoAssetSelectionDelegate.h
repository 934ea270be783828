#pragma once

#include <QImage>
#include <QList>

class PyxoAsset;

// Selection requests and the finished images, passed from the grid up to the picker.
class PyxoAssetSelectionDelegate
{
public:
    virtual ~PyxoAssetSelectionDelegate() = default;
    virtual void selectedAssets(const QList<QImage> &images) = 0;
    virtual bool shouldSelectAsset(PyxoAsset *asset, quint64 previousCount) = 0;
    virtual bool shouldDeselectAsset(PyxoAsset *asset, quint64 previousCount) = 0;
};
