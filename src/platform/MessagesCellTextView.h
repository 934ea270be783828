#pragma once

#include "Label.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

// The text of a message bubble. The text is never markup: it is shown as typed, and only
// http and https addresses in it become links (in the link colour, underlined when asked),
// which a tap opens with the system's handler. Touches pass through to the list: the
// message screen asks linkAt() where a tap on the bubble landed. A screen reader reads the
// message's text as written (its accessible name), never the rich text drawn.
class MessagesCellTextView final : public Label
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagesCellTextView)
public:
    explicit MessagesCellTextView(QWidget *parent = nullptr);
    ~MessagesCellTextView() override;

    QString messageText() const { return m_text; }
    void setMessageText(const QString &text);
    // Text and colours at once (one layout).
    void setMessageText(const QString &text, const QColor &textColor, const QColor &linkColor, bool underline);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor linkColor() const { return m_linkColor; }
    bool linkUnderlined() const { return m_linkUnderlined; }
    void setLinkAttributes(const QColor &color, bool underline);

    int heightForWidth(int width) const override;
    // The chat places the view at the size it measured: the view measures nothing else.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // How many layouts of its text the bubble has taken (its own or the one its size was
    // measured with); a repaint at the same width takes none.
    int documentLayouts() const { return m_documentLayouts; }
    // How many times any bubble text was laid out: a text, font and width is laid out once,
    // for its size and its views alike, while it is among the last few laid out.
    static int textLayouts();
    // How many strips the bubble keeps now: none once it is off the screen.
    int stripsKept() const { return int(m_strips.size()); }
    // How many strips of its text the bubble has drawn; a repaint of a drawn strip draws none.
    int stripsDrawn() const { return m_stripsDrawn; }
    // The height of a drawn strip: a long bubble keeps only the strips near what was shown.
    static constexpr int kStripHeight = 256;

    // The link whose own characters are drawn under a point of the view, or an empty address.
    QUrl linkAt(const QPoint &point) const;

    // The http and https addresses found in the text, in order, the same the bubble links.
    // An address is "http://" or "https://" and the characters an address may hold that
    // follow: ASCII letters and digits, -._~:/?#[]@!$&'()*+,;=%, and letters of alphabetic
    // scripts (Latin with accents, Greek, Cyrillic, …) with their marks, so that a host
    // opens whole, as its international (xn--) name. Any other character ends it: Chinese,
    // Japanese and Korean text, full-width forms, a blank. A host that such text cuts in
    // two ("https://www.例子.com") is no link, nor an address that invisible characters
    // (direction controls, zero-width spaces) run through; after an address they end it.
    // A trailing . , : ; ! ? is not part of it, nor a trailing ) ] or ' that closes no
    // bracket or quote opened inside it ("…/wiki/Foo_(bar)" keeps its bracket). A host that
    // passes for another as written (HostSpoofCheck) is no link either, nor an address with
    // a user part before its host ("https://paypal.com@evil.example/"); an "@" in a path,
    // query or fragment stays in its link.
    static QList<QUrl> linksInText(const QString &text);
    // The rich text shown for the text (of a long one, its shownText()): escaped, line
    // breaks as line separators (one paragraph), and marked as links the addresses found
    // in the whole text that are shown whole, each between a left-to-right isolate and its
    // end, so that it reads as the address it opens whatever the text around it.
    static QString htmlForText(const QString &text, const QColor &textColor, const QColor &linkColor,
                               bool underline);
    // The size the text needs with that font at most that wide, in the given look, so that
    // a bubble shown in it draws with the layout measured here.
    static QSize sizeForText(const QString &text, const QFont &font, int maxWidth, const QColor &textColor,
                             const QColor &linkColor, bool underline);

    // A bubble shows every character of a text up to this many (a character outside the
    // Basic Multilingual Plane counts once); a longer text shows its head and "…". Its
    // layout, measure and shapes are bounded by that whatever the text holds (marks that
    // take no width, emoji, line breaks), and cost time linear in what is shown.
    static constexpr int kMaximumCharacters = Label::kMaximumCharacters;
    // The text a bubble shows: the whole text, or its head within kMaximumCharacters (cut
    // between graphemes) and "…" after whatever closes the isolates and embeddings left
    // open in the head, so that it ends the text in its own direction.
    static QString shownText(const QString &text);
    // How many characters all bubble layouts together have taken so far.
    static qint64 charactersLaidOut();

    // Opens a tapped link; tests replace it. An empty function puts the system's back.
    using Opener = std::function<bool(const QUrl &)>;
    static void setLinkOpener(Opener opener);
    static bool openLink(const QUrl &url); // false for anything but http(s)

protected:
    // Drawn with the layout sizeForText measures: a run too long for a line breaks inside.
    void paintEvent(QPaintEvent *event) override;
    // A bubble off the screen (its cell put back for reuse) keeps no pictures of its text.
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    QTextDocument &document(int width) const;
    const QImage &strip(int index, double ratio);

    QString m_text;
    // What the rich text shown now was made of.
    std::optional<QString> m_htmlText;
    QColor m_htmlTextColor;
    QColor m_htmlLinkColor;
    bool m_htmlLinkUnderlined = false;
    QColor m_textColor = Qt::black;
    QColor m_linkColor = Qt::black;
    bool m_linkUnderlined = true;
    mutable std::shared_ptr<QTextDocument> m_document; // shared with the size measure
    mutable QString m_documentHtml;
    mutable QFont m_documentFont;
    mutable int m_documentWidth = -1;
    mutable int m_documentLayouts = 0;
    // The text drawn once per strip: a drag moves the bubble on every step, glyphs cost most.
    struct Strip
    {
        int index = 0;
        QImage image;
    };
    std::vector<Strip> m_strips;
    int m_stripsLayout = -1; // the layout the strips were drawn from
    double m_stripsRatio = 0;
    QSize m_stripsSize;
    int m_stripsDrawn = 0;
};
