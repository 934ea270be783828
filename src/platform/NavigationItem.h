#pragma once

#include "BarButtonItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>


// What a navigation bar shows for one screen: the title (or a title view) and the
// left and right items. The item owns what it is given; a replaced view or item is
// deleted later.
class NavigationItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationItem)
public:
    explicit NavigationItem(QObject *parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    BarButtonItem *leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(BarButtonItem *item);

    BarButtonItem *rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(BarButtonItem *item);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    QString m_title;
    QPointer<QWidget> m_titleView;
    QPointer<BarButtonItem> m_left;
    QPointer<BarButtonItem> m_right;
    bool m_hidesBackButton = false;
};
