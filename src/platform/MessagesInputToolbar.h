#pragma once

#include <QPointer>
#include <QWidget>

class MessagesComposerTextView;
#include <QPushButton>

// The bar under the chat: a left button (attachment), the composer and a right button
// (send). The right button is enabled only while the composer holds text. The bar sits on
// the keyboard, so a touch on it never ends editing (the keyboard manager's tap outside).
class MessagesInputToolbar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagesInputToolbar)
public:
    explicit MessagesInputToolbar(QWidget *parent = nullptr);

    MessagesComposerTextView *textView() const { return m_textView; }

    // The bar takes the buttons; a previous one is deleted. Null leaves the place empty.
    void setLeftBarButtonItem(QPushButton *button);
    QPushButton *leftBarButtonItem() const { return m_leftBarButtonItem; }
    void setRightBarButtonItem(QPushButton *button);
    QPushButton *rightBarButtonItem() const { return m_rightBarButtonItem; }

    // Enables the right button when the composer holds text, else disables it.
    void toggleSendButtonEnabled();

    int preferredHeight() const;

signals:
    void leftBarButtonPressed(QPushButton *sender);
    void rightBarButtonPressed(QPushButton *sender);
    void preferredHeightChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    MessagesComposerTextView *m_textView;
    QPointer<QPushButton> m_leftBarButtonItem;
    QPointer<QPushButton> m_rightBarButtonItem;
    int m_lastPreferredHeight = 0;
};
