#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>

// The single-line text field of the phone toolkit.
//
// Every change the member makes (typing, deletion, paste, cut, undo, drag and drop, the
// clear button, an input-method commit) is first offered to the should-change hook as
// the range of the current text it replaces (UTF-16 positions, as QString counts them)
// and the replacement. The hook sees the text as it was before the change; it returns
// true to let the change through, or false to drop it, and may set the text itself with
// setText() before it returns false:
//
//     field->setShouldChangeCharacters([field](int location, int length, const QString &replacement) {
//         const QString candidate = QString(field->text()).replace(location, length, replacement);
//         field->setText(regroup(candidate));   // the hook's own text stands
//         return false;                         // the change itself is not applied
//     });
//
// Text set by the program (setText, clear) passes no hook and raises no editing event.
// The editing events follow the member: editingDidBegin when the field takes the focus,
// editingChanged after every change the hook let through, editingDidEnd when it loses the
// focus, editingDidEndOnExit on the return key (which then ends the editing). The window
// losing and regaining activation neither ends nor begins editing.
class TextField : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextField)
public:
    using ShouldChangeCharacters = std::function<bool(int location, int length, const QString &replacement)>;

    enum class ClearButtonMode { Never, WhileEditing, Always };
    enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress };

    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    // Null (the default) lets every change through.
    void setShouldChangeCharacters(ShouldChangeCharacters hook);
    bool hasShouldChangeCharacters() const { return bool(m_shouldChange); }

    ClearButtonMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(ClearButtonMode mode);

    // Secure entry shows dots instead of the characters and keeps the text off the clipboard.
    bool isSecureTextEntry() const { return echoMode() != QLineEdit::Normal; }
    void setSecureTextEntry(bool secure);

    // A hint for input methods; the field takes whatever the hook lets through.
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    // True while an input method composes text that is not committed yet.
    bool isComposing() const { return !m_markedText.isEmpty(); }
    QString markedText() const { return m_markedText; }

    bool isEditing() const { return m_editing; }
    // Ends the editing of this field (the keyboard goes down).
    void resignFirstResponder();

signals:
    void editingDidBegin();
    void editingChanged();
    void editingDidEnd();
    void editingDidEndOnExit();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool event(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void userEdited();
    void rememberState();
    void updateClearButton();

    ShouldChangeCharacters m_shouldChange;
    ClearButtonMode m_clearButtonMode = ClearButtonMode::Never;
    KeyboardType m_keyboardType = KeyboardType::Default;
    QString m_markedText;
    bool m_editing = false;
    bool m_offering = false;

    // The text and selection as they stood before the change being offered.
    QString m_lastText;
    int m_lastSelectionStart = 0;
    int m_lastSelectionLength = 0;
};
