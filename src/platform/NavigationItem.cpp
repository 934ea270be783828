/*
 * Holds one screen's title, title view, left and right bar items, and back-button flag. Every
 * setter emits changed, which a NavigationBar showing this item answers with refresh. A replaced
 * view or item is deleted only after changed fires, so the bar has already dropped it.
 */
#include "NavigationItem.h"

#include "BarButtonItem.h"
#include "NavigationBar.h"

#include <QWidget>

namespace {
// A title view is ours to delete unless someone else has taken it into their tree.
bool ownsView(const QWidget *view)
{
    // NavigationBar::takeOut leaves dropped views parentless, so they still count as owned. A view
    // reparented elsewhere is left alone.
    return view && (!view->parentWidget() || qobject_cast<const NavigationBar *>(view->parentWidget()));
}
} // namespace

NavigationItem::NavigationItem(QObject *parent)
    : QObject(parent)
{
}

NavigationItem::~NavigationItem()
{
    if (ownsView(m_titleView))
        delete m_titleView.data();
}

void NavigationItem::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    if (view == m_titleView)
        return;
    QPointer<QWidget> old = m_titleView;
    m_titleView = view;
    emit changed();
    // Hidden and deferred, since the bar may still have just released it.
    if (ownsView(old)) {
        old->hide();
        old->deleteLater();
    }
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item)
{
    if (item == m_left)
        return;
    QPointer<BarButtonItem> old = m_left;
    m_left = item;
    if (item)
        item->setParent(this);
    emit changed();
    if (old && old->parent() == this)
        old->deleteLater();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    if (item == m_right)
        return;
    QPointer<BarButtonItem> old = m_right;
    m_right = item;
    if (item)
        item->setParent(this);
    emit changed();
    if (old && old->parent() == this)
        old->deleteLater();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    emit changed();
}
