#pragma once

#include "InterfacePointer.h"

#include <QLineEdit>

class QAction;
#include <QString>

class TextField;

// Told of a text field's editing. A delegate that is a QObject is forgotten when it is
// destroyed.
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField *textField);
    // Asked before every change made by the member: typing, deletion, cut, paste, undo,
    // drag and drop, the clear button and input-method commits. `location` and `length`
    // count UTF-16 units of the text as it stands before the change (text() still shows
    // it). Returning false leaves the text as it was; to rewrite, set the text yourself
    // and return false.
    virtual bool shouldChangeCharactersInRange(TextField *textField, qint64 location, qint64 length,
                                               const QString &replacementString);
    virtual void textFieldDidEndEditing(TextField *textField);
    // Asked when the member presses return. Returning false makes the key do nothing:
    // no editingDidEndOnExit, the editing goes on, and the key goes no further.
    virtual bool textFieldShouldReturn(TextField *textField);
};

// The single-line text field of the phone toolkit. Every change the member makes passes
// the delegate's should-change hook first. Text set by the program (setText, clear)
// passes no hook and raises no editing event.
//
// Besides the delegate, the field reports its editing as control events, for any number
// of targets: editingDidBegin when it takes the focus, editingChanged after every change
// the hook let through, editingDidEnd when it loses the focus, editingDidEndOnExit on the
// return key (which then ends the editing) unless the delegate's should-return refuses
// it. The window losing and regaining activation
// neither ends nor begins editing. The input method's preedit is the marked text: it is
// not part of text() until it is committed.
class TextField : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextField)
public:
    enum class ClearButtonMode { Never, WhileEditing, Always };
    enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress };

    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    void setDelegate(TextFieldDelegate *delegate) { m_delegate = delegate; }
    TextFieldDelegate *delegate() const { return m_delegate.get(); }

    ClearButtonMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(ClearButtonMode mode);
    // Shown as the mode says, and only while there is text to clear.
    bool isClearButtonShown() const;

    // Secure entry shows dots instead of the characters and keeps the text off the clipboard.
    bool isSecureTextEntry() const { return echoMode() != QLineEdit::Normal; }
    void setSecureTextEntry(bool secure);

    // A hint for input methods; the field takes whatever the hook lets through.
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    bool hasMarkedText() const { return !m_markedText.isEmpty(); }
    QString markedText() const { return m_markedText; }

    bool isEditing() const { return m_editing; }
    bool becomeFirstResponder();
    // Ends the editing of this field (the keyboard goes down).
    void resignFirstResponder();

    // The member's edit: asks the delegate, then applies it (the cursor after the
    // replacement) and reports editingChanged. Returns whether it was applied.
    bool replaceRange(qint64 location, qint64 length, const QString &replacement);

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

private:
    void userEdited();
    void rememberState();
    void updateClearButton();

    InterfacePointer<TextFieldDelegate> m_delegate;
    ClearButtonMode m_clearButtonMode = ClearButtonMode::Never;
    KeyboardType m_keyboardType = KeyboardType::Default;
    QString m_markedText;
    bool m_editing = false;
    bool m_offering = false;
    int m_eventDepth = 0;
    QAction *m_clearAction = nullptr;

    // The text and selection as they stood before the change being offered.
    QString m_lastText;
    int m_lastSelectionStart = 0;
    int m_lastSelectionLength = 0;
};
