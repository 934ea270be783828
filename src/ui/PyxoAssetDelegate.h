#pragma once

class PyxoAsset;

// The grid hears of its photos' selection and may refuse it.
class PyxoAssetDelegate
{
public:
    virtual ~PyxoAssetDelegate() = default;
    virtual void assetSelected(PyxoAsset *asset) { (void)asset; }
    virtual bool shouldSelectAsset(PyxoAsset *asset) { (void)asset; return true; }
    virtual void assetDeselected(PyxoAsset *asset) { (void)asset; }
    virtual bool shouldDeselectAsset(PyxoAsset *asset) { (void)asset; return true; }
};
