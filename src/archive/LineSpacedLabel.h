#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// Plain text wrapped to the view's width with extra space between lines (a paragraph
// style's line spacing). Its height follows from the width.
class LineSpacedLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineSpacedLabel)
public:
    LineSpacedLabel(const QString &text, const QFont &font, double lineSpacing, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setTextColor(const QColor &color);
    // The height of the text wrapped at that width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    double m_lineSpacing;
    QColor m_color = Qt::black;
};
