#include "AttributedTextLabel.h"

#include "platform/Label.h"

#include <QPainter>
#include <QTextLayout>

AttributedTextLabel::AttributedTextLabel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void AttributedTextLabel::setText(const QString &text, const QFont &font, int tailFrom, const QFont &tailFont)
{
    m_text = text;
    m_font = font;
    m_tailFrom = tailFrom >= 0 && tailFrom < text.size() ? tailFrom : -1;
    m_tailFont = tailFont;
    // Each run as the platform label draws it (boxes bring direction marks along), so the tail starts where its drawn run does.
    const QString head = Label::withDrawableCharacters(m_tailFrom < 0 ? text : text.left(m_tailFrom), font);
    m_drawnTailFrom = m_tailFrom < 0 ? -1 : int(head.size());
    m_drawnText = m_tailFrom < 0 ? head : head + Label::withDrawableCharacters(text.mid(m_tailFrom), tailFont);
    m_shownForWidth = -1;
    m_layoutForWidth = -1;
    update();
}

void AttributedTextLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

namespace {
// One line of the text; the tail run from `tailFrom` in its own font.
void layOut(QTextLayout &layout, const QString &text, int tailFrom, const QFont &tailFont)
{
    layout.setText(text);
    if (tailFrom >= 0 && tailFrom < text.size()) {
        QTextLayout::FormatRange tail;
        tail.start = tailFrom;
        tail.length = int(text.size()) - tailFrom;
        tail.format.setFont(tailFont);
        layout.setFormats({tail});
    } else {
        layout.clearFormats();
    }
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}
} // namespace

QString AttributedTextLabel::shownText() const
{
    if (m_shownForWidth == width())
        return m_shown;
    m_shownForWidth = width();
    // The platform label's rule, run by run: the head in its font, then what room is left for the tail.
    if (m_drawnTailFrom < 0) {
        m_shown = Label::elideTail(m_drawnText, m_font, width());
        return m_shown;
    }
    // A head too wide is not measured whole: its cut measures only what can show.
    const QString head = m_drawnText.left(m_drawnTailFrom);
    m_shown = Label::elideTail(head, m_font, width());
    if (m_shown == head) {
        double room = width() - Label::lineWidth(head, m_font);
        // The two runs are measured apart but drawn in one line, where they may take a little
        // more room together (a script from a fallback font): the tail gets what is left.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QString tail = Label::elideTail(m_drawnText.mid(m_drawnTailFrom), m_tailFont, room);
            // Too little room for even the tail's "…": the head gives way to it.
            if (Label::lineWidth(tail, m_tailFont) > room)
                break;
            QTextLayout together(QString(), m_font);
            layOut(together, head + tail, m_drawnTailFrom, m_tailFont);
            const double over = together.lineAt(0).naturalTextWidth() - width();
            if (over <= 0) {
                m_shown = head + tail;
                return m_shown;
            }
            room -= over;
        }
        m_shown = Label::elideTail(head, m_font, width(), true);
    }
    return m_shown;
}

void AttributedTextLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    // Laid out once per text and width, glyphs kept: a drag repaints the row on every step.
    if (m_layoutForWidth != width()) {
        m_layout.setFont(m_font);
        m_layout.setCacheEnabled(true);
        layOut(m_layout, shownText(), m_drawnTailFrom, m_tailFont);
        m_layoutForWidth = width();
        ++m_layoutPasses;
    }
    const QTextLine line = m_layout.lineAt(0);
    if (!line.isValid())
        return;
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setClipRect(rect());
    m_layout.draw(&painter, QPointF(0, (height() - line.height()) / 2.0));
}
