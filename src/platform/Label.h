#pragma once

#include <QFont>
#include <QLabel>
#include <QStringList>

#include <memory>
#include <optional>

class QTextLayout;

// The phone's label. Plain text that does not fit ends in "…" instead of being cut hard:
// a line too wide for the label is shortened at its tail; with a line limit, or when the
// label is too low for all its lines, the last line shown ends in "…". Wrapped text
// breaks inside a word that is too long for a line, and "\n" always starts a new line.
// Lines are drawn from the layout that measured them, shaped once per text, font and width,
// and a paint draws only the lines its exposed rectangle meets (and one each side, for marks
// that reach over). A character that no installed font draws shows as "□", measured as drawn,
// its word in the order its letters give.
// A line's ink that reaches past the label's top or bottom moves inside where there is room.
// sizeHint() is still the size of the whole text, so layouts are as with a QLabel (no
// narrower than the label draws its lines); of a long text, the size of what a label can
// show of it (lines no wider than kWidestLine).
// Rich text, pictures and selectable text are drawn as a QLabel draws them.
class Label : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Label)
public:
    explicit Label(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit Label(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~Label() override;

    // At most this many lines are shown, the last ending in "…" when text is left over;
    // 0 (the default) shows every line.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);

    // The lines drawn at that text width, elided as they are drawn; empty for rich text.
    QStringList linesForWidth(int textWidth, int maxLines = 0) const;
    // Whether the label draws the text itself (plain text), rather than QLabel.
    bool drawsPlainText() const;

    // The most characters a label shows: a longer text shows its first ones, the last line
    // ending in "…". Below it every character is shown by a label that wraps without a limit.
    // A character is a code point: an emoji outside the Basic Multilingual Plane counts once.
    static constexpr int kMaximumCharacters = 100000;
    // A grapheme longer than this many characters (a letter under thousands of marks) may be
    // cut inside, between its characters, where a head of kMaximumCharacters ends.
    static constexpr int kLongestGraphemeCut = 32;
    // The head of `text` that a label or a chat bubble shows, in UTF-16 units: the whole text
    // up to kMaximumCharacters characters; of a longer one, its first kMaximumCharacters
    // characters cut back to the grapheme boundary before them (inside a grapheme longer than
    // kLongestGraphemeCut, between characters), so no surrogate pair is ever split.
    static qsizetype shownHeadLength(QStringView text);
    // `text` as a label draws it: a character that no installed font draws (one of a script
    // without a font would be drawn as a box, a mark's box taking no room and covering its
    // neighbours) becomes one "□" of its own width, a mark or a surrogate's second half U+2060,
    // which draws nothing. "□" has no direction of its own, so a run of them (with the marks
    // and joiners inside it) stands between two zero-width marks as strong as its letters
    // (U+200E, or U+200F for right-to-left ones): words keep their order. Every other
    // character is kept as it is.
    static QString withDrawableCharacters(const QString &text, const QFont &font);
    // The widest line sizeHint() measures: wider than any screen a label is shown on.
    static constexpr int kWidestLine = 1024;
    // The most characters one line `width` wide shows (zero-width marks, emoji, combining
    // marks included): a line is measured and shaped only this far, the rest cut with "…".
    static qsizetype maximumLineLength(double width);
    // The plain-text lines of `text` at `width`: "\n" breaks a line, `wraps` wraps at
    // word boundaries or anywhere inside a word too long; at most `maxLines` (> 0), the last
    // ending in "…" when text is left over. A line too wide ends in "…". Linear in the
    // text's length whatever its break opportunities.
    static QStringList layoutLines(const QString &text, const QFont &font, double width, bool wraps,
                                   int maxLines = 0);
    // The text as QTextLayout takes it: "\n" (and "\r\n") become QChar::LineSeparator.
    static QString withLineSeparators(const QString &text);
    // `text` with a zero-width space after every grapheme of a run longer than
    // kLongRun without a break opportunity: a line search in one run costs as much as the
    // run, so a long run would cost that for every line it fills. `inserted` gets the
    // positions of the inserted spaces in the result, in order.
    static QString withBreakOpportunities(const QString &text, QList<qsizetype> *inserted = nullptr);
    static constexpr int kLongRun = 256;
    // The one elision rule: one line of `text` that fits `width` is kept whole, every
    // character of it; else it is shortened at its tail (at a grapheme boundary, leading
    // spaces kept) to fit `width` with "…", which stands after whatever closes the isolates
    // and embeddings left open, so it ends the line in the line's direction. `more` forces
    // the "…". Measures at most maximumLineLength(width) characters of the text.
    static QString elideTail(const QString &text, const QFont &font, double width, bool more = false);
    // What closes the embeddings, overrides and isolates left open in `text`, innermost
    // first: a "…" after them stands at the line's end in the line's own direction.
    static QString bidiClosers(QStringView text);
    // The width of one line of `text` as the label draws it, every character counted.
    static double lineWidth(const QString &text, const QFont &font);
    // How many characters the label gave to text shaping, all its layouts together.
    qsizetype shapedCharacters() const { return m_shapedCharacters; }
    // How many lines the last paint drew: those the exposed rectangle meets.
    int paintedLines() const { return m_paintedLines; }

    // How many times the label laid its text out; a repaint of the same text, font and
    // width lays out nothing.
    int layoutPasses() const { return m_layoutPasses; }

    // The height of one line of text, in points.
    double lineHeight() const;

    // The width this label needs, padding included, to show what it shows when it is at most
    // `width` wide: its size hint's width when that fits, else the width of the shortened lines
    // it draws there. Given that width it draws those same lines, so what stands beside the
    // label can follow its last character.
    int shownWidth(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
    int horizontalPadding() const;
    int verticalPadding() const;

    // A shown line: a line of the layout that measured it, drawn as it was measured.
    struct Line
    {
        std::shared_ptr<QTextLayout> layout;
        int index = 0;
        QString text;
    };
    static QList<Line> layOut(const QString &text, const QFont &font, double width, bool wraps, int maxLines);
    // The rows the ink of the first line starts and of the last line ends at (exclusive),
    // from the top of each line as drawn: as far as the glyphs' boxes go, or as they draw.
    struct InkRows
    {
        bool any = false;
        int top = 0;
        int bottom = 0;
    };
    struct LaidOut
    {
        QString text;
        QFont font;
        int width = -1;
        bool wraps = false;
        int limit = 0;
        QList<Line> lines;
        mutable std::optional<InkRows> ink;
        mutable std::optional<InkRows> drawnInk;
    };
    const LaidOut &laidOut(int textWidth, int maxLines) const;
    // The last two layouts: the height query and the paint of a low label differ in limit.
    mutable LaidOut m_laidOut[2];
    mutable int m_layoutPasses = 0;
    mutable qsizetype m_shapedCharacters = 0;
    mutable LaidOut m_sizeHint; // the text and font of the last long text's size hint
    mutable QSize m_sizeHintSize;
    // Whether the current text holds a character no font draws, for the text and font it was asked of.
    mutable struct
    {
        QString text;
        QFont font;
        bool redrawn = false;
    } m_drawable;
    int m_paintedLines = 0;
    int m_numberOfLines = 0;
};
