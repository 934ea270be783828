#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Plain text wrapped to the label's width with extra space between lines (paragraphs
// break at "\n"), drawn exactly as heightForText measures it.
class SpacedTextLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpacedTextLabel)
public:
    SpacedTextLabel(const QString &text, const QFont &font, const QColor &color, double lineSpacing,
                    QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    // Room left free before the text's first line (for a control laid over it).
    double firstLineIndent() const { return m_firstLineIndent; }
    void setFirstLineIndent(double indent);

    // The height the text needs at that width, plus 1 (not rounded).
    static double heightForText(const QString &text, const QFont &font, double lineSpacing, double width,
                                double firstLineIndent = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
    double m_lineSpacing;
    double m_firstLineIndent = 0;
};
