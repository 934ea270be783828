#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// A tab's entry in the tab bar: title, images and an optional badge text
// (no badge while the value is null or empty).
class TabBarItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabBarItem)
public:
    explicit TabBarItem(QObject *parent = nullptr);
    TabBarItem(const QString &title, const QImage &image, const QImage &selectedImage, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QImage selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QImage &image);
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString &value);

signals:
    void changed();

private:
    QString m_title;
    QImage m_image;
    QImage m_selectedImage;
    QString m_badgeValue;
};
