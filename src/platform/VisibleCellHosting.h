#pragma once

#include "IndexPath.h"
#include "TableViewReusePool.h"
#include "UiLogging.h"

#include <QTimer>
#include <QWidget>

// How a list or a grid gets a cell for an index path from its data source and gives it back.

// `ask` is the data source's call (null without one); `inRequest` is set while it runs, so that a
// reload asked from inside waits for the pass to end. The cell is not filed yet: the caller dresses
// it and files it under `indexPath`.
template <class Cell, class Ask>
Cell *requestVisibleCell(VisibleCells<IndexPath, Cell> &visible, QWidget *viewport, bool &inRequest,
                         const IndexPath &indexPath, const char *noCellWarning, Ask ask)
{
    inRequest = true;
    Cell *cell = ask();
    inRequest = false;
    if (!cell) {
        // An empty cell rather than a crash.
        qCWarning(lcPlatformUi) << noCellWarning << indexPath.row << "of section" << indexPath.section;
        cell = new Cell(QString(), viewport);
    }
    if (cell->parentWidget() != viewport)
        cell->setParent(viewport);
    // The same cell handed out for two index paths belongs to the later one.
    for (auto it = visible.begin(); it != visible.end(); ++it) {
        if (it.value() == cell) {
            visible.erase(it);
            break;
        }
    }
    return cell;
}

// Takes a cell off the screen: `endDisplaying` tells the delegate, and the cell goes back to the pool
// (one without a reuse identifier is deleted).
template <class Key, class Cell, class EndDisplaying>
void recycleVisibleCell(VisibleCells<Key, Cell> &visible, TableViewReusePool<Cell> &pool, const Key &key, Cell *cell,
                        EndDisplaying endDisplaying)
{
    visible.remove(key);
    if (!cell)
        return;
    endDisplaying(cell);
    cell->hide();
    if (cell->reuseIdentifier().isEmpty())
        cell->deleteLater();
    else
        pool.put(cell);
}

template <class Key, class Cell, class Recycle>
void recycleAllVisibleCells(const VisibleCells<Key, Cell> &visible, Recycle recycle)
{
    const auto cells = visible; // recycling edits the set
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        recycle(it.key(), it.value());
}

// A reload asked from inside the data source's cell call runs once that pass is over; true when put off.
template <class View>
bool putOffReloadDuringCellRequest(View *view, bool inCellRequest)
{
    if (inCellRequest)
        QTimer::singleShot(0, view, [view] { view->reloadData(); });
    return inCellRequest;
}

// Whether the cells can be laid out now: the model is built first where it is not yet (only once the
// view shows), and nothing is laid out while the data source's cell call is under way.
template <class Build>
bool readyToLayOutCells(const QWidget *view, bool loaded, bool inCellRequest, Build buildModel)
{
    if (!loaded) {
        if (!view->isVisible())
            return false;
        buildModel();
    }
    return !inCellRequest;
}
