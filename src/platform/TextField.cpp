#include "TextField.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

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

bool isRealFocusChange(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    connect(this, &QLineEdit::textEdited, this, &TextField::userEdited);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        emit editingDidEndOnExit();
        resignFirstResponder();
    });
}

TextField::~TextField() = default;

void TextField::setShouldChangeCharacters(ShouldChangeCharacters hook)
{
    m_shouldChange = std::move(hook);
}

void TextField::setClearButtonMode(ClearButtonMode mode)
{
    m_clearButtonMode = mode;
    updateClearButton();
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    setAttribute(Qt::WA_InputMethodEnabled, !secure);
    setInputMethodHints(secure ? (inputMethodHints() | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText)
                               : (inputMethodHints() & ~(Qt::ImhHiddenText | Qt::ImhSensitiveData)));
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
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

void TextField::resignFirstResponder()
{
    if (hasFocus())
        clearFocus();
}

bool TextField::event(QEvent *event)
{
    // Whatever this event changes is offered against the state before it.
    rememberState();
    const bool handled = QLineEdit::event(event);
    rememberState();
    return handled;
}

void TextField::childEvent(QChildEvent *event)
{
    QLineEdit::childEvent(event);
    // The clear button is a child widget: its taps change the text from outside our events.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        rememberState();
    return QLineEdit::eventFilter(watched, event);
}

void TextField::rememberState()
{
    if (m_offering)
        return;
    m_lastText = text();
    if (hasSelectedText()) {
        m_lastSelectionStart = selectionStart();
        m_lastSelectionLength = int(selectedText().size());
    } else {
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
    const int afterCursor = cursorPosition();

    const Change change = changeBetween(before, after, m_lastSelectionStart, m_lastSelectionLength);

    if (!m_shouldChange) {
        rememberState();
        emit editingChanged();
        return;
    }

    // The hook sees the text as it stood before the change.
    m_offering = true;
    {
        const QSignalBlocker blocker(this);
        QLineEdit::setText(before);
        if (m_lastSelectionLength > 0)
            setSelection(m_lastSelectionStart, m_lastSelectionLength);
        else
            setCursorPosition(qMin(m_lastSelectionStart, int(before.size())));
    }
    m_offering = false;
    m_lastText = before;

    const bool allow = m_shouldChange(change.location, change.length, change.replacement);
    if (allow && text() == before) {
        {
            const QSignalBlocker blocker(this);
            QLineEdit::setText(after);
            setCursorPosition(afterCursor);
        }
        rememberState();
        emit textChanged(after);
        emit editingChanged();
        return;
    }
    rememberState();
}

void TextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!isRealFocusChange(event) || m_editing)
        return;
    m_editing = true;
    updateClearButton();
    emit editingDidBegin();
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isRealFocusChange(event) || !m_editing)
        return;
    m_editing = false;
    m_markedText.clear();
    updateClearButton();
    emit editingDidEnd();
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    // Secure text never reaches the clipboard.
    if (isSecureTextEntry() && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    m_markedText = event->preeditString();
    QLineEdit::inputMethodEvent(event);
}

void TextField::updateClearButton()
{
    const bool show = m_clearButtonMode == ClearButtonMode::Always
        || (m_clearButtonMode == ClearButtonMode::WhileEditing && m_editing);
    setClearButtonEnabled(show);
}
