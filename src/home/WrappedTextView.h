#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// Plain text wrapped to the view's width, its first line indented; the rows of the
// feedback history measure their heights with the same layout they paint with.
class WrappedTextView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappedTextView)
public:
    explicit WrappedTextView(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setFont(const QFont &font);
    void setTextColor(const QColor &color);
    double firstLineIndent() const { return m_firstLineIndent; }
    void setFirstLineIndent(double indent);

    // The height of the text wrapped at the width, in whole points.
    static int heightForText(const QString &text, const QFont &font, double width, double firstLineIndent = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    double m_firstLineIndent = 0;
};
