#pragma once

#include "PyxoAssetDelegate.h"

#include <QString>

// One photo of the picker's grid: its file, whether it is selected, and its selection
// order number (0-based, meaningful while selected).
class PyxoAsset final
{
    Q_DISABLE_COPY_MOVE(PyxoAsset)
public:
    explicit PyxoAsset(const QString &asset);
    ~PyxoAsset();

    QString asset() const { return m_asset; }
    PyxoAssetDelegate *parent() const { return m_parent; }
    void setParent(PyxoAssetDelegate *parent) { m_parent = parent; }

    bool selected() const { return m_selected; }
    // Asks the grid first; a refusal changes nothing.
    void setSelected(bool selected);
    void toggleSelection();

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // Ascending by index: -1, 0 (same number) or 1.
    int compareWithIndex(const PyxoAsset *other) const;

private:
    QString m_asset;
    PyxoAssetDelegate *m_parent = nullptr;
    bool m_selected = false;
    int m_index = 0;
};
