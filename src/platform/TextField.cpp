/*
 * Extends QLineEdit so that every edit, whether typed, from an input method, or from the clear
 * button, is offered to the delegate's shouldChangeCharactersInRange before it lands. event()
 * records the text and selection around each outermost event. userEdited, reached through
 * textEdited, works out the replaced range from that record, puts the old text back, and passes
 * the range to replaceRange, which asks the delegate and applies it. m_offering marks the field's
 * own text changes so they neither re-enter userEdited nor move the record. Focus changes other
 * than window activation and popups drive the begin and end editing callbacks and the clear
 * button.
 */
#include "TextField.h"

#include <QAction>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>

namespace {

// The range of `before` that was replaced to make `after`. The selection the member had
// before the change names it exactly when it fits; otherwise (the clear button, a
// selection we did not see) the unchanged text after the cursor is kept whole and the
// rest is the longest common prefix and suffix.
struct Change
{
    int location = 0;
    int length = 0;
    QString replacement;
};

// Example of the selection path: before "abcd", selection 1 to 3 ("bc"), after "aXd". The text
// before and after the selection matches, so the result is {1, 2, "X"}. Fallback example: before
// "hello", cursor 5, after "help". The suffix may not pass the cursor, so it is 0; the prefix is
// 3, giving {3, 2, "p"}.
Change changeBetween(const QString &before, const QString &after, int selectionStart, int selectionLength)
{
    const int oldSize = int(before.size());
    const int newSize = int(after.size());
    if (selectionStart >= 0 && selectionLength >= 0 && selectionStart + selectionLength <= oldSize) {
        const int kept = oldSize - selectionLength;
        if (newSize >= kept && QStringView(after).left(selectionStart) == QStringView(before).left(selectionStart)
            && QStringView(after).right(oldSize - selectionStart - selectionLength)
                   == QStringView(before).right(oldSize - selectionStart - selectionLength)
            && selectionLength + (newSize - kept) > 0) {
            return {selectionStart, selectionLength, after.mid(selectionStart, newSize - kept)};
        }
    }
    const int tailLimit = qBound(0, oldSize - qMax(0, selectionStart), oldSize);
    int suffix = 0;
    while (suffix < tailLimit && suffix < newSize && before.at(oldSize - 1 - suffix) == after.at(newSize - 1 - suffix))
        ++suffix;
    int prefix = 0;
    while (prefix < oldSize - suffix && prefix < newSize - suffix && before.at(prefix) == after.at(prefix))
        ++prefix;
    return {prefix, oldSize - suffix - prefix, after.mid(prefix, newSize - suffix - prefix)};
}

// A context menu or window switch moves focus without starting or ending an edit.
bool isRealFocusChange(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

void TextFieldDelegate::textFieldDidBeginEditing(TextField *) {}

// By default every change and every Return is allowed.
bool TextFieldDelegate::shouldChangeCharactersInRange(TextField *, qint64, qint64, const QString &)
{
    return true;
}

void TextFieldDelegate::textFieldDidEndEditing(TextField *) {}

bool TextFieldDelegate::textFieldShouldReturn(TextField *)
{
    return true;
}

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    // textEdited fires only for the user's edits, not for setText.
    connect(this, &QLineEdit::textEdited, this, &TextField::userEdited);
    // Our own clear button, so its tap is offered to the hook like any other edit.
    m_clearAction = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    m_clearAction->setObjectName(QStringLiteral("clearButton"));
    m_clearAction->setVisible(false);
    // Clearing goes through replaceRange, so the delegate can refuse it.
    connect(m_clearAction, &QAction::triggered, this, [this] {
        if (!text().isEmpty())
            replaceRange(0, text().size(), QString());
    });
    connect(this, &QLineEdit::textChanged, this, &TextField::updateClearButton);
    // Reached only when keyPressEvent lets Return through.
    connect(this, &QLineEdit::returnPressed, this, [this] {
        emit editingDidEndOnExit();
        resignFirstResponder();
    });
}

TextField::~TextField() = default;

void TextField::setClearButtonMode(ClearButtonMode mode)
{
    m_clearButtonMode = mode;
    updateClearButton();
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    setAttribute(Qt::WA_InputMethodEnabled, !secure);
    // Secure entry turns off the input method and adds hidden, sensitive and no-prediction hints.
    // Turning it off removes only the first two.
    setInputMethodHints(secure ? (inputMethodHints() | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText)
                               : (inputMethodHints() & ~(Qt::ImhHiddenText | Qt::ImhSensitiveData)));
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    // The three character-set hints are cleared first, so switching types never leaves two in
    // force.
    Qt::InputMethodHints hints = inputMethodHints() & ~(Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly | Qt::ImhEmailCharactersOnly);
    switch (type) {
    case KeyboardType::Default:
        break;
    case KeyboardType::NumberPad:
        hints |= Qt::ImhDigitsOnly;
        break;
    case KeyboardType::PhonePad:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::EmailAddress:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    }
    setInputMethodHints(hints);
}

bool TextField::becomeFirstResponder()
{
    // Reports whether focus actually arrived; a hidden or disabled field does not take it.
    setFocus(Qt::OtherFocusReason);
    return hasFocus();
}

void TextField::resignFirstResponder()
{
    if (hasFocus())
        clearFocus();
}

bool TextField::event(QEvent *event)
{
    // Whatever this event changes is offered against the state before it; events the
    // field sends itself while handling one do not move that snapshot.
    if (m_eventDepth++ == 0)
        rememberState();
    const bool handled = QLineEdit::event(event);
    if (--m_eventDepth == 0)
        rememberState();
    return handled;
}

// While the field applies its own change the record is kept as it was.
void TextField::rememberState()
{
    if (m_offering)
        return;
    m_lastText = text();
    if (hasSelectedText()) {
        m_lastSelectionStart = selectionStart();
        m_lastSelectionLength = int(selectedText().size());
    } else {
        // With no selection, the cursor is recorded as an empty selection at that point.
        m_lastSelectionStart = cursorPosition();
        m_lastSelectionLength = 0;
    }
}

void TextField::userEdited()
{
    if (m_offering)
        return;
    const QString before = m_lastText;
    const QString after = text();
    if (before == after)
        return;
    const Change change = changeBetween(before, after, m_lastSelectionStart, m_lastSelectionLength);

    // The hook sees the text as it stood before the change.
    m_offering = true;
    {
        // The blocker keeps the restore from emitting textChanged or textEdited, and m_offering
        // keeps it from recording state.
        const QSignalBlocker blocker(this);
        QLineEdit::setText(before);
        if (m_lastSelectionLength > 0)
            setSelection(m_lastSelectionStart, m_lastSelectionLength);
        else
            setCursorPosition(qMin(m_lastSelectionStart, int(before.size())));
    }
    m_offering = false;
    m_lastText = before;
    // m_lastText is reset because the restore skipped rememberState.
    replaceRange(change.location, change.length, change.replacement);
}

bool TextField::replaceRange(qint64 location, qint64 length, const QString &replacement)
{
    const QString before = text();
    // Out-of-range values are pulled in. Example: text "abc", location 5, length 2 becomes
    // location 3, length 0.
    location = qBound<qint64>(0, location, before.size());
    length = qBound<qint64>(0, length, before.size() - location);
    if (TextFieldDelegate *d = delegate()) {
        const bool allow = d->shouldChangeCharactersInRange(this, location, length, replacement);
        // The delegate may set the text itself; its text then stands, and the record follows it.
        if (!allow || text() != before) {
            // Refused, or the hook set its own text: that stands.
            rememberState();
            return false;
        }
    }
    QString after = before;
    after.replace(int(location), int(length), replacement);
    m_offering = true;
    QLineEdit::setText(after);
    // The cursor ends just after the inserted text.
    setCursorPosition(int(location + replacement.size()));
    m_offering = false;
    rememberState();
    emit editingChanged();
    return true;
}

void TextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // m_editing keeps repeated focus-ins from starting the edit twice.
    if (!isRealFocusChange(event) || m_editing)
        return;
    m_editing = true;
    updateClearButton();
    if (TextFieldDelegate *d = delegate())
        d->textFieldDidBeginEditing(this);
    emit editingDidBegin();
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isRealFocusChange(event) || !m_editing)
        return;
    m_editing = false;
    // A composition left unfinished is dropped with the focus.
    m_markedText.clear();
    updateClearButton();
    if (TextFieldDelegate *d = delegate())
        d->textFieldDidEndEditing(this);
    emit editingDidEnd();
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    // Secure text never reaches the clipboard.
    if (isSecureTextEntry() && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
        event->accept();
        return;
    }
    // A delegate that refuses Return swallows the key, so QLineEdit emits no returnPressed and the
    // field keeps its focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        TextFieldDelegate *d = delegate();
        if (d && !d->textFieldShouldReturn(this)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    // The input method's uncommitted text is held as marked text until focus leaves.
    m_markedText = event->preeditString();
    QLineEdit::inputMethodEvent(event);
}

bool TextField::isClearButtonShown() const
{
    return m_clearAction->isVisible();
}

void TextField::updateClearButton()
{
    // Shown only with text, and only in Always mode or in WhileEditing while editing.
    const bool allowed = m_clearButtonMode == ClearButtonMode::Always
        || (m_clearButtonMode == ClearButtonMode::WhileEditing && m_editing);
    m_clearAction->setVisible(allowed && !text().isEmpty());
}
