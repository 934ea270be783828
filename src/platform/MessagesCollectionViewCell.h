#pragma once

#include "MessagesBubbleImage.h"
#include "TableViewCell.h"

#include <QPointer>

class MessagesCellTextView;
class QLabel;
#include <QMenu>

// One message row: the top label (a time), then the bubble with the text or the media
// view, and the sender's avatar beside it when avatars have a size. Outgoing bubbles sit
// on the right, incoming ones on the left. The message screen places everything; the
// cell draws the bubble and remembers where it was last touched.
class MessagesCollectionViewCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagesCollectionViewCell)
public:
    enum class Region { None, Bubble, Avatar, Cell };

    explicit MessagesCollectionViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~MessagesCollectionViewCell() override;

    QLabel *cellTopLabel() const { return m_cellTopLabel; }
    QWidget *messageBubbleContainerView() const { return m_bubbleContainer; }
    MessagesCellTextView *textView() const { return m_textView; }
    QLabel *avatarImageView() const { return m_avatarImageView; }
    // The media view shown now (borrowed from its item), or null.
    QWidget *mediaView() const { return m_mediaView; }

    bool isOutgoing() const { return m_outgoing; }
    MessagesBubbleImage bubbleImage() const { return m_bubbleImage; }

    // Filled by the message screen for every row it shows.
    void setCellTopLabel(const QString &text, const QRect &frame);
    // The text in the default look of its side (white on own bubbles, else black; links
    // in the text colour, underlined).
    void setTextMessage(const QString &text, const QFont &font, const QRect &bubbleFrame, const QRect &textFrame,
                        bool outgoing);
    // The text colour of that default look, its links' too.
    static QColor defaultTextColor(bool outgoing) { return outgoing ? QColor(Qt::white) : QColor(Qt::black); }
    void setMediaMessage(QWidget *mediaView, const QRect &bubbleFrame);
    void setBubble(const MessagesBubbleImage &bubble, bool outgoing);
    void setAvatar(const QImage &image, const QRect &frame);

    void prepareForReuse() override;

    // Where the last press landed, in cell coordinates, and what it hit.
    QPoint lastTouchLocation() const { return m_lastTouch; }
    // Whether the last press was the second of a double tap.
    bool lastTouchEndsDoubleTap() const { return m_lastTouchEndsDoubleTap; }
    Region regionAt(const QPoint &point) const;

    // The menu of the last long press (context menu) on the bubble, while open.
    QMenu *menu() const { return m_menu; }
    static QString deleteActionTitle() { return QStringLiteral("删除"); }

signals:
    void deleteRequested(MessagesCollectionViewCell *cell);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void releaseMediaView();

    QLabel *m_cellTopLabel;
    QWidget *m_bubbleContainer;
    MessagesCellTextView *m_textView;
    QLabel *m_avatarImageView;
    QPointer<QWidget> m_mediaView;
    QPointer<QMenu> m_menu;
    MessagesBubbleImage m_bubbleImage;
    bool m_outgoing = true;
    bool m_isMedia = false;
    QPoint m_lastTouch{-1, -1};
    bool m_lastTouchEndsDoubleTap = false;
};
