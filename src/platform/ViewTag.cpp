/*
 * Keeps an integer tag as a dynamic property on a widget and finds a widget by tag, checking the
 * root before its child widgets, depth first.
 */
#include "ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *kTagProperty = "_viewTag";
}

int ViewTag::tag(const QWidget *view)
{
    // A null or untagged widget reads 0, since an absent property converts to 0.
    return view ? view->property(kTagProperty).toInt() : 0;
}

void ViewTag::setTag(QWidget *view, int tag)
{
    if (view)
        view->setProperty(kTagProperty, tag);
}

QWidget *ViewTag::viewWithTag(QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    if (ViewTag::tag(root) == tag)
        return root;
    const auto children = root->children();
    for (QObject *child : children) {
        if (auto *widget = qobject_cast<QWidget *>(child)) {
            if (QWidget *found = viewWithTag(widget, tag))
                return found;
        }
    }
    return nullptr;
}
