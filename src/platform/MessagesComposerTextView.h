#pragma once

#include "InterfacePointer.h"
#include "TextView.h"

#include <QWidget>

class MessagesComposerTextView;

// Asked before the composer pastes (paste shortcut). True: the composer pastes in its
// standard way; false: the delegate has dealt with the paste itself.
class MessagesComposerTextViewPasteDelegate
{
public:
    virtual ~MessagesComposerTextViewPasteDelegate() = default;
    virtual bool composerTextViewShouldPasteWithSender(MessagesComposerTextView *sender) = 0;
};

// The chat's text box: a rounded, white multi-line text view with a placeholder that
// grows with its text up to a few lines.
class MessagesComposerTextView final : public QWidget, public TextViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagesComposerTextView)
public:
    explicit MessagesComposerTextView(QWidget *parent = nullptr);
    ~MessagesComposerTextView() override;

    TextView *textView() const { return m_textView; }

    QString text() const;
    // Replaces the text (and tells textChanged).
    void setText(const QString &text);
    // True when the text holds more than blanks and line breaks.
    bool hasText() const;

    QString placeHolder() const;
    void setPlaceHolder(const QString &placeHolder);

    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;

    void setPasteDelegate(MessagesComposerTextViewPasteDelegate *delegate) { m_pasteDelegate = delegate; }
    MessagesComposerTextViewPasteDelegate *pasteDelegate() const { return m_pasteDelegate.get(); }

    // The height the box wants now: one line at least, four at most.
    int preferredHeight() const;

    // TextViewDelegate
    void textViewDidChange(TextView *textView) override;

signals:
    void textChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double textHeight() const;

    TextView *m_textView;
    InterfacePointer<MessagesComposerTextViewPasteDelegate> m_pasteDelegate;
};
