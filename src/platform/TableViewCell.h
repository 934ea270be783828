#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// One row of a TableView. Subclasses build their elements once (in the constructor, on
// contentView() or on the cell itself) and are filled by the table's data source for
// every row they show; a reused cell gets prepareForReuse() before it is handed out
// again, and the data source then fills it in full.
class TableViewCell : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableViewCell)
public:
    enum class CellStyle { Default };
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    TableViewCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }

    // Fills the cell, left of the accessory. Transparent, so the cell's background and
    // selection show through.
    QWidget *contentView() const { return m_contentView; }
    // The default style's text, 15 points from the left, vertically centred (made on first use).
    QLabel *textLabel();

    // Called before a pooled cell is handed out again. The base clears the selection.
    virtual void prepareForReuse();

    virtual void setSelected(bool selected, bool animated = false);
    bool isSelected() const { return m_selected; }
    void setSelectionStyle(SelectionStyle style);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }

    void setAccessoryType(AccessoryType type);
    AccessoryType accessoryType() const { return m_accessoryType; }

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }

    // A cell that refuses touches lets them through to the table but is never selected.
    void setUserInteractionEnabled(bool enabled);
    bool isUserInteractionEnabled() const;

    // The height the cell needs at the given width, for rows of automatic height. The
    // base asks the cell's layout, else the content view's, else sizeHint().
    virtual int systemLayoutHeightForWidth(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableView;
    void setSeparator(bool visible, const QColor &color, int leftInset);
    int accessoryWidth() const;
    void layoutContent();

    QString m_reuseIdentifier;
    QWidget *m_contentView;
    QLabel *m_textLabel = nullptr;
    QColor m_backgroundColor = Qt::white;
    QColor m_separatorColor;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    AccessoryType m_accessoryType = AccessoryType::None;
    int m_separatorInset = 0;
    bool m_selected = false;
    bool m_separatorVisible = false;
};
