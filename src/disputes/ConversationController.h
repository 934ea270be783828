#pragma once

#include "platform/ActionSheet.h"
#include "platform/MessagesBubbleImage.h"
#include "platform/MessagesComposerTextView.h"
#include "platform/MessagesMessage.h"
#include "platform/MessagesViewController.h"
#include "ui/CustomImageController.h"

#include <QList>
#include <QSet>

class OrderMessageList;

// The chat of one order between its two members: the history pages backwards from the
// moment the screen opened (pull down for older messages), texts show as soon as they
// are sent, photos are uploaded first and then sent as their address. Nothing polls:
// what the other member writes meanwhile shows on the next visit.
class ConversationController final : public MessagesViewController,
                                     public MessagesComposerTextViewPasteDelegate,
                                     public ActionSheetDelegate,
                                     public CustomImageControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConversationController)
public:
    // personType 1: the member is the harvester of the order; anything else: the payer.
    ConversationController(const QString &orderTableId, const QString &receiverId, const QString &receiverName,
                           quint64 personType, QObject *parent = nullptr);
    ~ConversationController() override;

    QString theOrderTableId() const { return m_theOrderTableId; }
    QString theReceiverMemberId() const { return m_theReceiverMemberId; }
    QString theReceiverName() const { return m_theReceiverName; }
    QString thereportMemeberType() const { return m_thereportMemeberType; }
    // The history cursor: the next page holds messages older than this (ms since 1970).
    qint64 theLastDateInterval() const { return m_theLastDateInterval; }
    const QList<MessagesMessage> &theMessageArray() const { return m_theMessageArray; }
    MessagesBubbleImage outgoingBubbleImageData() const { return m_outgoingBubbleImageData; }
    MessagesBubbleImage incomingBubbleImageData() const { return m_incomingBubbleImageData; }
    // The attachment sheet while it is up.
    ActionSheet *actionSheet() const { return m_actionSheet; }

    void viewDidLoad() override;

    void startLoadHistoryMessageRequest();
    // A page of the history (oldest first) goes in at the front; the list does not scroll.
    void insertHistoryPage(const QList<OrderMessageList> &page);
    void startAddMessageRequest(const QString &text, const QString &imageUrl);
    QList<MessagesMessage> messageArrayFromServer(const QList<OrderMessageList> &list);
    MessagesMessage messageWithModel(const OrderMessageList &model, const QString &senderId) const;

    // MessagesViewController
    qint64 numberOfItems() override;
    const MessagesMessage &messageDataForItemAtIndex(qint64 item) override;
    MessagesBubbleImage messageBubbleImageDataForItemAtIndex(qint64 item) override;
    QImage avatarImageDataForItemAtIndex(qint64 item) override;
    QString textForCellTopLabelAtIndex(qint64 item) override;
    double heightForCellTopLabelAtIndex(qint64 item) override;
    void cellForItemAtIndex(MessagesCollectionViewCell *cell, qint64 item) override;
    QPushButton *toolbarLeftButtonItem() override;
    QPushButton *toolbarRightButtonItem() override;
    void didDeleteMessageAtIndex(qint64 item) override;
    void didPressSendButton(QPushButton *button, const QString &text, const QString &senderId,
                            const QString &senderDisplayName, const QDateTime &date) override;
    void didPressAccessoryButton(QPushButton *sender) override;
    void didTapMessageBubbleAtIndex(qint64 item) override;
    void didTapAvatarImageViewAtIndex(qint64 item) override;
    void didTapCellAtIndex(qint64 item, const QPoint &touchLocation) override;
    void didTapLoadEarlierMessagesButton() override;

    // MessagesComposerTextViewPasteDelegate
    bool composerTextViewShouldPasteWithSender(MessagesComposerTextView *sender) override;
    // ActionSheetDelegate
    void actionSheetClickedButtonAtIndex(ActionSheet *actionSheet, qint64 buttonIndex) override;
    // CustomImageControllerDelegate
    void customImageControllerDidFinishedPickingImage(const QImage &image) override;
    void customImageControllerDidCancelPickerImage() override;

private:
    // What makes two history items the same message.
    static QString historyKey(const OrderMessageList &model);
    void uploadPhoto(const QImage &image);

    QString m_theOrderTableId;
    QString m_theReceiverMemberId;
    QString m_theReceiverName;
    QString m_thereportMemeberType;
    qint64 m_theLastDateInterval = 0;
    QList<MessagesMessage> m_theMessageArray;
    MessagesBubbleImage m_outgoingBubbleImageData;
    MessagesBubbleImage m_incomingBubbleImageData;
    QSet<QString> m_shownHistory; // keys of the history items shown
    QPointer<ActionSheet> m_actionSheet;
};
