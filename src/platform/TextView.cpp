/*
 * Implements a multi-line plain-text view in which the member's edits go through replaceRange: it
 * clamps the range, asks the delegate's shouldChangeTextInRange, applies the edit with a cursor
 * and reports textViewDidChange. Cut, the deletion keys, printable keys, return and pastes each
 * build a range and call it. Other keys go to QTextEdit, and any text change it makes on its own
 * is offered as a whole-text replacement and undone if refused. m_programmatic silences change
 * reports during setText and such reverts, and m_askedEdits lets keyPressEvent see whether an edit
 * was already offered.
 */
#include "TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The default delegate accepts every change and ignores the events.
void TextViewDelegate::textViewDidBeginEditing(TextView *) {}
bool TextViewDelegate::shouldChangeTextInRange(TextView *, qint64, qint64, const QString &)
{
    return true;
}
void TextViewDelegate::textViewDidChange(TextView *) {}
void TextViewDelegate::textViewDidEndEditing(TextView *) {}

TextView::TextView(QWidget *parent) : QTextEdit(parent), ScrollBarDragScrollable(this)
{
    setObjectName(QStringLiteral("textView"));
    // Rich text, undo and drops are off; pastes still arrive through insertFromMimeData.
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves the focus rather than inserting a tab character.
    setTabChangesFocus(true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // heightThatFits uses the same inset, so a measured height matches the view.
    document()->setDocumentMargin(kTextInset);
}

TextView::~TextView() = default;

QString TextView::text() const
{
    return toPlainText();
}

void TextView::setText(const QString &text)
{
    // A counter rather than a flag, so nested silent changes end at the outermost decrement.
    ++m_programmatic;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    --m_programmatic;
}

QColor TextView::textColor() const
{
    return palette().color(QPalette::Text);
}

void TextView::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

bool TextView::becomeFirstResponder()
{
    // With an inactive window no focus event arrives, so editing is begun here; the m_editing flag
    // stops focusInEvent from beginning it a second time.
    setFocus(Qt::OtherFocusReason);
    // An inactive window gets no focus event; the view still counts as being edited.
    if (!m_editing) {
        m_editing = true;
        if (TextViewDelegate *d = delegate())
            d->textViewDidBeginEditing(this);
    }
    return true;
}

void TextView::resignFirstResponder()
{
    // When the view has the focus, clearing it reaches focusOutEvent, which may end the editing
    // first; the flag then keeps the delegate from hearing it twice.
    if (hasFocus())
        clearFocus();
    if (m_editing) {
        m_editing = false;
        if (TextViewDelegate *d = delegate())
            d->textViewDidEndEditing(this);
    }
}

double TextView::heightThatFits(double width) const
{
    return heightThatFits(text(), font(), width);
}

double TextView::heightThatFits(const QString &text, const QFont &font, double width)
{
    QTextDocument scratch;
    scratch.setDefaultFont(font);
    scratch.setDocumentMargin(kTextInset);
    QTextOption option = scratch.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    scratch.setDefaultTextOption(option);
    scratch.setPlainText(text);
    // The width must be set before the size is read so that wrapping applies; the height includes
    // both insets, so an empty text measures one line plus 16.
    scratch.setTextWidth(width);
    return scratch.size().height();
}

void TextView::selectionRange(qint64 *location, qint64 *length) const
{
    const QTextCursor cursor = textCursor();
    *location = cursor.selectionStart();
    *length = cursor.selectionEnd() - cursor.selectionStart();
}

// Clamping example: with 5 units of text, location 7 and length 3 become 5 and 0, an insertion at
// the end; location 2 and length 10 become 2 and 3.
bool TextView::replaceRange(qint64 location, qint64 length, const QString &replacement)
{
    const qint64 size = toPlainText().size();
    location = qBound<qint64>(0, location, size);
    length = qBound<qint64>(0, length, size - location);
    // Counted before asking, even for an edit that is refused, so keyPressEvent can tell that the
    // base class's paste already asked.
    ++m_askedEdits;
    if (TextViewDelegate *d = delegate()) {
        if (!d->shouldChangeTextInRange(this, location, length, replacement))
            return false;
    }
    QTextCursor cursor(document());
    cursor.setPosition(int(location));
    cursor.setPosition(int(location + length), QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    // The view's cursor is moved to the edited cursor, so the caret lands after the replacement.
    setTextCursor(cursor);
    ensureCursorVisible();
    documentChanged();
    return true;
}

void TextView::documentChanged()
{
    if (m_programmatic)
        return;
    if (TextViewDelegate *d = delegate())
        d->textViewDidChange(this);
}

// With no selection, the cursor is extended by the key's unit, and backspace takes the previous
// character; with a selection, the selection is deleted whatever the key. An empty range, such as
// backspace at the start, offers nothing.
bool TextView::deleteByKey(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        if (event->matches(QKeySequence::Delete))
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        else if (event->matches(QKeySequence::DeleteEndOfWord))
            cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        else if (event->matches(QKeySequence::DeleteStartOfWord))
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        else if (event->matches(QKeySequence::DeleteEndOfLine))
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        else if (event->matches(QKeySequence::DeleteCompleteLine)) {
            // The whole block is removed, but its line break stays.
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        } else
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (start != end)
        replaceRange(start, end - start, QString());
    return true;
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    // A read-only view passes every key on and asks nothing.
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        qint64 location = 0;
        qint64 length = 0;
        selectionRange(&location, &length);
        if (length > 0) {
            // The copy is made before the delegate is asked, so a refused cut still leaves the
            // selection on the clipboard.
            copy();
            replaceRange(location, length, QString());
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Delete)
        || event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine)) {
        deleteByKey(event);
        event->accept();
        return;
    }
    // With Ctrl, Meta or Alt held, only return types text; other keys with these modifiers go to
    // the base class.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    QString typed;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = QStringLiteral("\n");
    else if (!command && !event->text().isEmpty() && QChar::isPrint(event->text().toUcs4().value(0)))
        typed = event->text();
    if (!typed.isEmpty()) {
        qint64 location = 0;
        qint64 length = 0;
        selectionRange(&location, &length);
        replaceRange(location, length, typed);
        event->accept();
        return;
    }
    // Moving, selecting and copying go to the text edit; an edit it makes on its own
    // still has to pass the hook, as a change of the whole text.
    const QString before = toPlainText();
    const int cursorBefore = textCursor().position();
    // A paste made by the base class reaches replaceRange through insertFromMimeData and raises
    // this count.
    const quint64 asked = m_askedEdits;
    QTextEdit::keyPressEvent(event);
    const QString after = toPlainText();
    // A paste has asked for itself already.
    if (after == before || asked != m_askedEdits)
        return;
    TextViewDelegate *d = delegate();
    // Offered as the whole text: "ab" becoming "abc" is asked as location 0, length 2, replacement
    // "abc".
    if (d && !d->shouldChangeTextInRange(this, 0, before.size(), after)) {
        // The revert is silent, and the old cursor position is clamped to the restored text.
        ++m_programmatic;
        setPlainText(before);
        QTextCursor cursor = textCursor();
        cursor.setPosition(qMin(cursorBefore, int(before.size())));
        setTextCursor(cursor);
        --m_programmatic;
        return;
    }
    documentChanged();
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    const bool markedChanged = preedit != m_markedText;
    bool applied = false;
    // Only commits and replacements are offered; a change to the preedit alone is not asked, but
    // it is still reported.
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        qint64 location = 0;
        qint64 length = 0;
        selectionRange(&location, &length);
        // replacementStart is relative to the cursor: with the cursor at 10, start -2 and length
        // 2, the range offered is location 8, length 2.
        if (length == 0 && event->replacementLength() > 0) {
            location += event->replacementStart();
            length = event->replacementLength();
        }
        TextViewDelegate *d = delegate();
        if (d && !d->shouldChangeTextInRange(this, location, length, commit)) {
            // Refused: the composition goes on, the commit is dropped.
            QInputMethodEvent kept(preedit, event->attributes());
            m_markedText = preedit;
            QTextEdit::inputMethodEvent(&kept);
            event->accept();
            if (markedChanged)
                documentChanged();
            return;
        }
        applied = true;
    }
    m_markedText = preedit;
    QTextEdit::inputMethodEvent(event);
    if (applied || markedChanged)
        documentChanged();
}

bool TextView::canInsertFromMimeData(const QMimeData *source) const
{
    // Only text data is accepted; other MIME content is refused.
    return source && source->hasText();
}

void TextView::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    const QString pasted = source->text();
    if (pasted.isEmpty())
        return;
    qint64 location = 0;
    qint64 length = 0;
    selectionRange(&location, &length);
    replaceRange(location, length, pasted);
}

void TextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // becomeFirstResponder may already have begun the editing.
    if (m_editing)
        return;
    m_editing = true;
    if (TextViewDelegate *d = delegate())
        d->textViewDidBeginEditing(this);
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // Another program taking the activation, or a popup, does not end editing.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!m_editing)
        return;
    m_editing = false;
    if (TextViewDelegate *d = delegate())
        d->textViewDidEndEditing(this);
}
