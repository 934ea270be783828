#pragma once

class QWidget;

// Integer tags on widgets, so a view can be found again by its tag (0 = no tag).
class ViewTag final
{
public:
    static int tag(const QWidget *view);
    static void setTag(QWidget *view, int tag);
    // The view itself when it has the tag, else the first descendant that has it
    // (depth first, in child order); null when none.
    static QWidget *viewWithTag(QWidget *root, int tag);
};
