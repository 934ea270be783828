/*
 * Selection state of one photo, with the grid as its optional gatekeeper. Toggling asks the grid,
 * stores the new state, then tells the grid.
 */
#include "PyxoAsset.h"

PyxoAsset::PyxoAsset(const QString &asset) : m_asset(asset) {}

PyxoAsset::~PyxoAsset() = default;

void PyxoAsset::setSelected(bool selected)
{
    // Setting the current value again makes no delegate call.
    if (selected == m_selected)
        return;
    if (selected) {
        if (m_parent && !m_parent->shouldSelectAsset(this))
            return;
    } else if (m_parent && !m_parent->shouldDeselectAsset(this)) {
        return;
    }
    // The state is stored before the delegate hears of it, so assetSelected and assetDeselected
    // see the new value.
    m_selected = selected;
    if (!m_parent)
        return;
    if (selected)
        m_parent->assetSelected(this);
    else
        m_parent->assetDeselected(this);
}

void PyxoAsset::toggleSelection()
{
    setSelected(!m_selected);
}

int PyxoAsset::compareWithIndex(const PyxoAsset *other) const
{
    if (m_index < other->m_index)
        return -1;
    return m_index > other->m_index ? 1 : 0;
}
