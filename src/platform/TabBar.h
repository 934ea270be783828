#pragma once

#include "TabBarItem.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;

// The bar at the bottom of a tab bar controller: one button per item, each with its
// badge. Other views may be added to the bar with a tag and found by it.
class TabBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabBar)
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    QList<TabBarItem *> items() const;
    void setItems(const QList<TabBarItem *> &items);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // A translucent bar lies over the selected screen's view; an opaque one sits below it.
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    // The button of an item and its badge label (the label is hidden without a value).
    QAbstractButton *buttonAt(int index) const;
    QLabel *badgeLabelAt(int index) const;

    QWidget *viewWithTag(int tag);

signals:
    void itemClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        QPointer<TabBarItem> item;
        QAbstractButton *button = nullptr;
        QLabel *badge = nullptr;
    };
    void refreshEntry(int index);
    void layoutEntries();

    QList<Entry> m_entries;
    int m_selectedIndex = -1;
    QColor m_tintColor;
    QColor m_backgroundColor;
    bool m_translucent = true;
};
