#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A wrapping line of plain text with one stretch drawn in a second colour. Nothing in the
// text is read as markup, whatever it holds.
class ReportReasonLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportReasonLabel)
public:
    explicit ReportReasonLabel(QWidget *parent = nullptr);

    // `highlightLength` 0 (or a start outside the text) colours nothing.
    void setText(const QString &text, qsizetype highlightStart = 0, qsizetype highlightLength = 0);
    QString text() const { return m_text; }
    qsizetype highlightStart() const { return m_highlightStart; }
    qsizetype highlightLength() const { return m_highlightLength; }

    void setTextFont(const QFont &font);
    void setTextColor(const QColor &color) { m_color = color; update(); }
    void setHighlightColor(const QColor &color) { m_highlightColor = color; update(); }
    QColor textColor() const { return m_color; }
    QColor highlightColor() const { return m_highlightColor; }

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    qsizetype m_highlightStart = 0;
    qsizetype m_highlightLength = 0;
    QFont m_font;
    QColor m_color = Qt::black;
    QColor m_highlightColor = Qt::red;
};
