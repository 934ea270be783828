#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One item of a CollectionView or one page of a PagingView. Subclasses build their
// elements once; a reused cell gets prepareForReuse() and is then filled again in full.
class CollectionViewCell : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionViewCell)
public:
    explicit CollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~CollectionViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget *contentView() const { return m_contentView; } // fills the cell, transparent

    virtual void prepareForReuse(); // the base clears the selection
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    void setBackgroundColor(const QColor &color); // clear by default
    QColor backgroundColor() const { return m_backgroundColor; }

    // A cell that refuses touches lets them through but is never selected.
    void setUserInteractionEnabled(bool enabled);
    bool isUserInteractionEnabled() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_reuseIdentifier;
    QWidget *m_contentView;
    QColor m_backgroundColor = Qt::transparent;
    bool m_selected = false;
};
