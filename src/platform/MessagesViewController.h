#pragma once

#include "MessagesBubbleImage.h"
#include "MessagesMessage.h"
#include "TableView.h"
#include "ViewController.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QUrl>

class MessagesCollectionViewCell;
class MessagesInputToolbar;
class QPushButton;

// A chat screen: the messages in a list (oldest at the top), each with an optional top
// label, a bubble and an avatar, and under it the input toolbar, which rides on the
// keyboard. A subclass gives the messages and their looks, and handles the sending and
// the taps, by overriding the calls below. The list is a TableView, so refresh headers
// and footers attach to collectionView() as to any list.
//
// Sending: the right toolbar button (enabled only while the composer holds text) calls
// didPressSendButton with the composer's text trimmed of blanks and line breaks at both
// ends; the subclass adds its message and calls finishSendingMessageAnimated(), which
// empties the composer, disables the button, reloads the list and scrolls to the newest
// message while automatic scrolling is on.
class MessagesViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagesViewController)
public:
    explicit MessagesViewController(QObject *parent = nullptr);
    ~MessagesViewController() override;

    QString senderId() const { return m_senderId; }
    void setSenderId(const QString &senderId) { m_senderId = senderId; }
    QString senderDisplayName() const { return m_senderDisplayName; }
    void setSenderDisplayName(const QString &name) { m_senderDisplayName = name; }

    TableView *collectionView();
    MessagesInputToolbar *inputToolbar();

    bool automaticallyScrollsToMostRecentMessage() const { return m_automaticallyScrolls; }
    void setAutomaticallyScrollsToMostRecentMessage(bool scrolls) { m_automaticallyScrolls = scrolls; }
    bool showLoadEarlierMessagesHeader() const { return m_showLoadEarlier; }
    void setShowLoadEarlierMessagesHeader(bool shows);

    // The layout of the bubbles.
    QFont messageBubbleFont() const { return m_messageBubbleFont; }
    void setMessageBubbleFont(const QFont &font);
    QSize incomingAvatarViewSize() const { return m_incomingAvatarViewSize; }
    void setIncomingAvatarViewSize(const QSize &size);
    QSize outgoingAvatarViewSize() const { return m_outgoingAvatarViewSize; }
    void setOutgoingAvatarViewSize(const QSize &size);

    void finishSendingMessageAnimated(bool animated);
    void scrollToBottomAnimated(bool animated);

    // The kit's short "message sent" sound; false when nothing could be played.
    static bool playMessageSentSound();
    static constexpr auto kSentSoundName = "MessagesAssets.bundle/message_sent";
    static constexpr auto kSentSoundType = "aiff";

    // What the subclass gives: the messages and their looks.
    virtual qint64 numberOfItems() = 0;
    // Asked for every row on every reload: hand out the stored message, not a copy.
    virtual const MessagesMessage &messageDataForItemAtIndex(qint64 item) = 0;
    // A null bubble draws none.
    virtual MessagesBubbleImage messageBubbleImageDataForItemAtIndex(qint64 item) = 0;
    virtual QImage avatarImageDataForItemAtIndex(qint64 item);
    virtual QString textForCellTopLabelAtIndex(qint64 item);
    virtual double heightForCellTopLabelAtIndex(qint64 item);
    // Last set-up of a filled cell (text colour, link attributes, ...).
    virtual void cellForItemAtIndex(MessagesCollectionViewCell *cell, qint64 item);
    // The toolbar's buttons, asked once when the view loads.
    virtual QPushButton *toolbarLeftButtonItem();
    virtual QPushButton *toolbarRightButtonItem();

    // What the subclass is told.
    // The member deleted the item from its menu: remove it from the data; the list then reloads.
    virtual void didDeleteMessageAtIndex(qint64 item);
    virtual void didPressSendButton(QPushButton *button, const QString &text, const QString &senderId,
                                    const QString &senderDisplayName, const QDateTime &date);
    virtual void didPressAccessoryButton(QPushButton *sender);
    virtual void didTapMessageBubbleAtIndex(qint64 item);
    virtual void didTapAvatarImageViewAtIndex(qint64 item);
    virtual void didTapCellAtIndex(qint64 item, const QPoint &touchLocation);
    virtual void didTapLoadEarlierMessagesButton();

    int maximumBubbleWidth() const;

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    static constexpr int kSideMargin = 8;
    static constexpr int kBubbleTopGap = 2;
    static constexpr int kRowBottomSpacing = 8;
    static constexpr int kTextInsetH = 12;
    static constexpr int kTextInsetV = 8;
    static constexpr int kAvatarGap = 4;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowLayout
    {
        QRect topLabel;
        QRect bubble;
        QRect text;
        QRect avatar;
        int height = 0;
    };
    RowLayout layoutForItem(qint64 item, const MessagesMessage &message);
    bool isOutgoing(const MessagesMessage &message) const { return message.senderId() == m_senderId; }
    int listWidth() const;
    void syncLayoutWidth();
    QSize bubbleSizeOf(const MessagesMessage &message);
    // The size a text bubble needs (text and insets) at the current width and font, in
    // the look of its side.
    QSize bubbleSizeForText(const QString &text, bool outgoing);
    void invalidateLayout();
    void sendPressed(QPushButton *button);
    void deleteRequested(MessagesCollectionViewCell *cell);
    void keyboardWillChange(const QRect &endFrame);
    void updateLoadEarlierHeader();

    QString m_senderId;
    QString m_senderDisplayName;
    QPointer<TableView> m_collectionView;
    QPointer<MessagesInputToolbar> m_inputToolbar;
    bool m_automaticallyScrolls = true;
    bool m_showLoadEarlier = false;
    QFont m_messageBubbleFont;
    QSize m_incomingAvatarViewSize{30, 30};
    QSize m_outgoingAvatarViewSize{30, 30};
    int m_keyboardOverlap = 0;
    int m_layoutWidth = -1;
    // By text and side (own bubbles draw in another look), at m_layoutWidth and the bubble font.
    QHash<std::pair<QString, bool>, QSize> m_textBubbleSizes;
    quint64 m_layoutGeneration = 1;          // raised whenever measured sizes go stale
    QUrl m_linkOpenedByLastTap;              // the second tap of a double tap does not open it again
};
