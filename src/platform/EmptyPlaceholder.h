#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

// What a table or collection view shows while it has no rows: an image above a title,
// centred in the list. It lets touches through, so the empty list still pulls.
class EmptyPlaceholder final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyPlaceholder)
public:
    explicit EmptyPlaceholder(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setTitle(const QString &title); // shown as plain text
    QString title() const;
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);

    QLabel *imageLabel() const { return m_imageLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }

    // The height it needs at the given width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QImage m_image;
    QLabel *m_imageLabel;
    QLabel *m_titleLabel;
};
