#pragma once

#include <QList>

// The selection order numbers in use, one set for the whole run, and whether the
// picker returns its images in the order they were tapped. Main thread only.
class PyxoConsole final
{
public:
    static PyxoConsole &mainConsole();

    void addIndex(int index);    // unless already held
    void removeIndex(int index);
    void removeAllIndex();
    int numOfSelectedElements() const { return int(m_myIndex.size()); }
    QList<int> myIndex() const { return m_myIndex; }

    bool onOrder() const { return m_onOrder; }
    void setOnOrder(bool onOrder) { m_onOrder = onOrder; }

private:
    PyxoConsole() = default;
    QList<int> m_myIndex;
    bool m_onOrder = false;
};
