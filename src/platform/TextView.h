#pragma once

#include "DragScrolling.h"
#include "InterfacePointer.h"

#include <QColor>
#include <QString>
#include <QTextEdit>

class TextView;

// Told of a text view's editing. A delegate that is a QObject is forgotten when it is
// destroyed.
class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidBeginEditing(TextView *textView);
    // Asked before every change made by the member: typing, deletion, cut, paste and
    // input-method commits. `location` and `length` count UTF-16 units of text();
    // a return key arrives as "\n". Returning false leaves the text as it was; to
    // rewrite, set the text yourself and return false.
    virtual bool shouldChangeTextInRange(TextView *textView, qint64 location, qint64 length,
                                         const QString &replacementText);
    // After a change by the member (not after setText) and after the composition
    // (the marked text) changed.
    virtual void textViewDidChange(TextView *textView);
    virtual void textViewDidEndEditing(TextView *textView);
};

// The multi-line text view: plain text only, no scroll bars, no context menu and no
// undo, so every change the member makes passes the delegate's should-change hook.
// The input method's preedit is the marked text: it is not part of text() until it is
// committed. A drag inside it scrolls a text taller than its box.
class TextView final : public QTextEdit, public ScrollBarDragScrollable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextView)
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    void setDelegate(TextViewDelegate *delegate) { m_delegate = delegate; }
    TextViewDelegate *delegate() const { return m_delegate.get(); }

    QString text() const;
    // Replaces the whole text without asking the delegate or telling it of a change.
    void setText(const QString &text);

    QColor textColor() const;
    void setTextColor(const QColor &color);

    bool hasMarkedText() const { return !m_markedText.isEmpty(); }
    QString markedText() const { return m_markedText; }

    bool isEditing() const { return m_editing; }
    bool becomeFirstResponder();
    void resignFirstResponder();

    // The height the view needs for its text at that width (unlimited height).
    double heightThatFits(double width) const;
    // The same for any text and font, measured on a scratch view.
    static double heightThatFits(const QString &text, const QFont &font, double width);

    // The member's edit: asks the delegate, then applies it. Returns whether it was applied.
    bool replaceRange(qint64 location, qint64 length, const QString &replacement);

    static constexpr int kTextInset = 8;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void selectionRange(qint64 *location, qint64 *length) const;
    bool deleteByKey(QKeyEvent *event);
    void documentChanged();

    InterfacePointer<TextViewDelegate> m_delegate;
    QString m_markedText;
    bool m_editing = false;
    int m_programmatic = 0;
    quint64 m_askedEdits = 0;
};
