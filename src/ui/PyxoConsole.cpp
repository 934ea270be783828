/*
 * Holds one order-number list for the whole process, created on first use. Numbers are kept in
 * insertion order.
 */
#include "PyxoConsole.h"

PyxoConsole &PyxoConsole::mainConsole()
{
    static PyxoConsole console;
    return console;
}

void PyxoConsole::addIndex(int index)
{
    if (!m_myIndex.contains(index))
        m_myIndex.append(index);
}

void PyxoConsole::removeIndex(int index)
{
    m_myIndex.removeAll(index);
}

void PyxoConsole::removeAllIndex()
{
    m_myIndex.clear();
}
