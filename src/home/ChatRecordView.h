#pragma once

#include <QWidget>

class QLabel;
class WrappedTextView;

// The service's reply under a feedback record: the icon, "客服回复：" over the first
// line's leading spaces, the reply and its date.
class ChatRecordView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatRecordView)
public:
    explicit ChatRecordView(QWidget *parent = nullptr);
    ~ChatRecordView() override;

    void updateInfoWithContent(const QString &content, const QString &dateTime);
    // The box's height for a reply at the box's width.
    static int heightForContent(const QString &content, int boxWidth);

    WrappedTextView *messageLabel() const { return m_messageLabel; }
    QLabel *dateTimeLabel() const { return m_dateTimeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    static QString messageText(const QString &content);

    QWidget *m_backgroundView = nullptr;
    QLabel *m_iconView = nullptr;
    QLabel *m_captionLabel = nullptr;
    WrappedTextView *m_messageLabel = nullptr;
    QLabel *m_dateTimeLabel = nullptr;
};
