#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QTextLayout>
#include <QWidget>

// One line of plain text in a base font, with a second font from one position to the
// end (an attributed text of two runs), left-aligned and vertically centred; a text
// wider than the label ends in "…".
class AttributedTextLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttributedTextLabel)
public:
    explicit AttributedTextLabel(QWidget *parent = nullptr);

    // `tailFrom` < 0 or past the end: the whole text in the base font.
    void setText(const QString &text, const QFont &font, int tailFrom = -1, const QFont &tailFont = QFont());
    QString text() const { return m_text; }
    int tailFrom() const { return m_tailFrom; }
    QFont baseFont() const { return m_font; }
    QFont tailFont() const { return m_tailFont; }
    void setTextColor(const QColor &color);
    // What is drawn: the text, or its start and "…" when it is wider than the label; a
    // character that no font draws as the platform label draws it ("□").
    QString shownText() const;
    // How many times the label laid its text out; a repaint at the same width lays out nothing.
    int layoutPasses() const { return m_layoutPasses; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_drawnText; // the text as the platform label draws it (Label::withDrawableCharacters)
    QFont m_font;
    QFont m_tailFont;
    int m_tailFrom = -1;
    int m_drawnTailFrom = -1; // where the tail starts in m_drawnText
    QColor m_color = Qt::black;
    // What is drawn at the width last painted, so a repaint measures nothing again.
    mutable QString m_shown;
    mutable int m_shownForWidth = -1;
    QTextLayout m_layout;
    int m_layoutForWidth = -1;
    int m_layoutPasses = 0;
};
