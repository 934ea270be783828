/*
 * Wraps a TextView in a white rounded box and relays its edits, as its delegate, as textChanged.
 * An event filter on the inner view asks the paste delegate before the paste shortcut goes
 * through. preferredHeight turns the text's laid-out height into a box height between a fixed
 * minimum and four lines.
 */
#include "MessagesComposerTextView.h"

#include <QKeyEvent>
#include <QTextDocument>
#include <cmath>
#include <QVBoxLayout>

namespace {
// Box height in pixels for an empty or one-line text.
constexpr int kMinimumHeight = 32;
constexpr int kMaximumLines = 4;
} // namespace

MessagesComposerTextView::MessagesComposerTextView(QWidget *parent)
    : QWidget(parent)
    , m_textView(new TextView(this))
{
    setObjectName(QStringLiteral("composerTextView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#composerTextView{background:white;border:1px solid rgb(200,200,205);"
                                 "border-radius:6px}"));
    m_textView->setObjectName(QStringLiteral("composerInnerTextView"));
    // Makes every edit reach textViewDidChange, and from there textChanged.
    m_textView->setDelegate(this);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setStyleSheet(QStringLiteral("QTextEdit{background:transparent;color:black}"));
    QFont font = m_textView->font();
    font.setPixelSize(16);
    m_textView->setFont(font);
    m_textView->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    // The 1-pixel margins keep the inner view off the outer border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_textView);
}

MessagesComposerTextView::~MessagesComposerTextView() = default;

QString MessagesComposerTextView::text() const
{
    return m_textView->text();
}

void MessagesComposerTextView::setText(const QString &text)
{
    m_textView->setText(text);
    emit textChanged();
}

bool MessagesComposerTextView::hasText() const
{
    // Asked at every key: read up to the first character that is not blank, not the whole text.
    const QTextDocument *document = m_textView->document();
    // characterCount counts the closing paragraph separator, hence the -1; an empty text gives end
    // 0 and false. isSpace also holds for tabs and line or paragraph breaks.
    const int end = document->characterCount() - 1;
    for (int i = 0; i < end; ++i) {
        if (!document->characterAt(i).isSpace())
            return true;
    }
    return false;
}

QString MessagesComposerTextView::placeHolder() const
{
    return m_textView->placeholderText();
}

void MessagesComposerTextView::setPlaceHolder(const QString &placeHolder)
{
    m_textView->setPlaceholderText(placeHolder);
}

bool MessagesComposerTextView::becomeFirstResponder()
{
    return m_textView->becomeFirstResponder();
}

void MessagesComposerTextView::resignFirstResponder()
{
    m_textView->resignFirstResponder();
}

bool MessagesComposerTextView::isFirstResponder() const
{
    return m_textView->hasFocus();
}

int MessagesComposerTextView::preferredHeight() const
{
    const int lineHeight = m_textView->fontMetrics().lineSpacing();
    // Four lines plus the view's inset at top and bottom, plus 2 for the 1-pixel border on each
    // side.
    const int maximum = lineHeight * kMaximumLines + 2 * TextView::kTextInset + 2;
    // Rounded up so a fractional height is never cut off; e.g. 19.2 gives 22, which the bound then
    // raises to 32.
    const int wanted = int(std::ceil(textHeight())) + 2;
    return qBound(kMinimumHeight, wanted, maximum);
}

double MessagesComposerTextView::textHeight() const
{
    // Asked at every key: the view's own layout, which an edit updates only where the text
    // changed, already holds the height; the text is measured apart only while the view has
    // not been laid out at its width yet.
    QTextDocument *document = m_textView->document();
    const int width = m_textView->viewport()->width();
    // A document width equal to the viewport's shows the layout is done at this width; width > 0
    // also keeps qFuzzyCompare away from zero.
    if (width > 0 && qFuzzyCompare(document->textWidth(), double(width)))
        return document->size().height();
    // At least 1, so a view not yet sized still yields a height.
    return m_textView->heightThatFits(qMax(1, m_textView->width()));
}

void MessagesComposerTextView::textViewDidChange(TextView *)
{
    emit textChanged();
}

bool MessagesComposerTextView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textView && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        MessagesComposerTextViewPasteDelegate *delegate = m_pasteDelegate.get();
        // A delegate answering false eats the key press; with no delegate, or true, the inner view
        // pastes as usual.
        if (key->matches(QKeySequence::Paste) && delegate && !delegate->composerTextViewShouldPasteWithSender(this))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
