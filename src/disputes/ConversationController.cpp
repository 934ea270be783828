/*
 * Drives the order dispute chat, feeding the message list view from m_theMessageArray and sending
 * what the member types or picks. History arrives in pages from the message-list request, which
 * the pull-to-refresh header fires, once on load and again on each pull. Each page is keyed by a
 * time cursor that only moves backwards. Repeated items are filtered out by a content key before
 * the page is prepended. Typed text is appended locally and then posted; a picked photo is
 * appended as a local image, uploaded, and its returned address posted. Bubble colour, text colour
 * and the image viewer all depend on whether a message's sender id matches the member's own.
 */
#include "ConversationController.h"

#include "ConversationImageShownVC.h"
#include "DisputesStyle.h"
#include "OrderMessageAddApi.h"
#include "OrderMessageListApi.h"
#include "OrderMessageListModel.h"
#include "TirnMessagesToolbarButtonFactory.h"
#include "TirnWebPhotoMediaItem.h"

#include "extensions/KXArray.h"
#include "extensions/KXDate.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "network/QiniuUploader.h"
#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/Keyboard.h"
#include "platform/MessagesBubbleImageFactory.h"
#include "platform/MessagesCellTextView.h"
#include "platform/MessagesCollectionViewCell.h"
#include "platform/MessagesInputToolbar.h"
#include "platform/MessagesPhotoMediaItem.h"
#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include <QApplication>

namespace {
const QString kUnreadable = QStringLiteral("数据错误");
const QString kUploadFailed = QStringLiteral("上传失败");

// Milliseconds since 1970 from the reply's text; 0 when it holds no usable time.
qint64 millisecondsOf(const QString &datetime)
{
    const qint64 value = kx_integerValue(datetime);
    // A value of 0 or less from kx_integerValue is treated as no time at all.
    return value > 0 ? value : 0;
}

void setBackground(QWidget *view, const QColor &color)
{
    // Both the Window and Base roles are set, so the colour shows whichever role the widget paints
    // with.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    view->setPalette(palette);
}
} // namespace

// A personType of 1 reports as the harvest side; any other value, including 0, reports as the
// payout side.
ConversationController::ConversationController(const QString &orderTableId, const QString &receiverId,
                                               const QString &receiverName, quint64 personType, QObject *parent)
    : MessagesViewController(parent)
    , m_theOrderTableId(orderTableId)
    , m_theReceiverMemberId(receiverId)
    , m_theReceiverName(receiverName)
    , m_thereportMemeberType(personType == 1 ? QStringLiteral("harvestMember") : QStringLiteral("payoutMember"))
{
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    // With no logged-in member the sender id is empty, so the member's own messages carry an empty
    // id.
    const QString memberId = member ? member->memberId : QString();
    setSenderId(memberId);
    setSenderDisplayName(memberId);
}

ConversationController::~ConversationController()
{
    qCDebug(lcDiagnostics) << "ConversationController dealloc";
}

void ConversationController::viewDidLoad()
{
    MessagesViewController::viewDidLoad();
    // A name shows on one line: a title of two would spill below the bar.
    setCustomTitle(this, KXString::oneLine(m_theReceiverName), Qt::black);
    inputToolbar()->textView()->setPasteDelegate(this);
    inputToolbar()->textView()->setPlaceHolder(QString());
    // The cursor starts at the current time, so the first page holds the newest messages.
    m_theLastDateInterval = Clock::currentMSecsSinceEpoch();
    collectionView()->setRefreshHeader(
        new CustomRefreshHeader(this, &ConversationController::startLoadHistoryMessageRequest));
    setAutomaticallyScrollsToMostRecentMessage(true);
    QFont font = QApplication::font();
    font.setPixelSize(DisputesStyle::kBubbleFontSize);
    setMessageBubbleFont(font);
    const MessagesBubbleImageFactory bubbleFactory;
    m_outgoingBubbleImageData = bubbleFactory.outgoingMessagesBubbleImageWithColor(DisputesStyle::kOutgoingBubble);
    m_incomingBubbleImageData = bubbleFactory.incomingMessagesBubbleImageWithColor(DisputesStyle::kIncomingBubble);
    setIncomingAvatarViewSize(QSize(0, 0));
    setOutgoingAvatarViewSize(QSize(0, 0));
    // Starting the refresh calls startLoadHistoryMessageRequest, which loads that first page.
    collectionView()->refreshHeader()->beginRefreshing();
    setBackground(view(), DisputesStyle::kPageBackground);
    collectionView()->setBackgroundColor(DisputesStyle::kPageBackground);
}

// ---- history ----

void ConversationController::startLoadHistoryMessageRequest()
{
    qCDebug(lcDiagnostics).noquote() << kx_formatFixed(double(m_theLastDateInterval), 6);
    auto *api = new OrderMessageListApi(m_theLastDateInterval, m_theOrderTableId);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const OrderMessageListModel model(responseObject);
            // The header stops refreshing before the validity check, so an unreadable reply does
            // not leave it spinning.
            collectionView()->refreshHeader()->endRefreshing();
            if (!model.isValid()) {
                HUD::showErrorMessage(this, kUnreadable);
                return;
            }
            insertHistoryPage(model.orderMessageList);
        },
        [this](KXBaseRequest *, const QString &message) {
            HUD::showErrorMessage(this, message);
            collectionView()->refreshHeader()->endRefreshing();
        },
        this);
}

void ConversationController::insertHistoryPage(const QList<OrderMessageList> &page)
{
    // The cursor keeps the oldest item's exact time: a page may end inside a second.
    for (const OrderMessageList &item : page) {
        const qint64 time = millisecondsOf(item.datetime);
        // Only the first item with a usable time is read, and qMin keeps the cursor from moving
        // forward. With a cursor of 5000 and a first item at 4200, the cursor becomes 4200 and
        // later items are not read.
        if (time > 0) {
            m_theLastDateInterval = qMin(m_theLastDateInterval, time);
            break;
        }
    }
    // An item the server hands again (at the cursor's own time) is shown once.
    QList<OrderMessageList> fresh;
    for (const OrderMessageList &item : page) {
        const QString key = historyKey(item);
        if (m_shownHistory.contains(key))
            continue;
        m_shownHistory.insert(key);
        fresh << item;
    }
    // The page is inserted at index 0, so older messages sit above the ones already shown.
    KXArray::kx_addObjectsFromArray(m_theMessageArray, messageArrayFromServer(fresh), 0);
    collectionView()->reloadData();
}

QString ConversationController::historyKey(const OrderMessageList &model)
{
    // Fields are joined with 0x1F, so a sent and a received message with the same time and content
    // still get different keys.
    return QStringList{model.datetime, model.isSender ? QStringLiteral("1") : QStringLiteral("0"), model.theContent,
                       model.imagePath}
        .join(QChar(0x1F));
}

QList<MessagesMessage> ConversationController::messageArrayFromServer(const QList<OrderMessageList> &list)
{
    QList<MessagesMessage> messages;
    messages.reserve(list.size());
    for (const OrderMessageList &model : list) {
        // Items the member did not send are attributed to the receiver, which makes them take the
        // incoming bubble and black text.
        const QString sender = model.isSender ? senderId() : m_theReceiverMemberId;
        messages << messageWithModel(model, sender);
    }
    return messages;
}

MessagesMessage ConversationController::messageWithModel(const OrderMessageList &model, const QString &sender) const
{
    // The division by 1000 is integer, so sub-second parts are dropped: 12345 ms becomes 12 s.
    const qint64 milliseconds = millisecondsOf(model.datetime);
    // No time at all shows no time label, rather than one of 1970.
    const QDateTime date = milliseconds > 0 ? KXDate::dateWithTimeIntervalSince1970(double(milliseconds / 1000))
                                            : QDateTime();
    // A message with text is shown as text even if it also has an image path; otherwise its image
    // path is loaded as a web photo.
    if (!model.theContent.isEmpty())
        return MessagesMessage(sender, sender, date, model.theContent);
    auto item = std::make_shared<TirnWebPhotoMediaItem>(model.imagePath);
    // The image is masked like an outgoing bubble only when the member sent it.
    item->setAppliesMediaViewMaskAsOutgoing(sender == senderId());
    return MessagesMessage(sender, sender, date, item);
}

// ---- what the list shows ----

qint64 ConversationController::numberOfItems()
{
    return m_theMessageArray.size();
}

const MessagesMessage &ConversationController::messageDataForItemAtIndex(qint64 item)
{
    // An out-of-range index returns a shared empty message instead of reading past the list.
    static const MessagesMessage none;
    return item >= 0 && item < m_theMessageArray.size() ? m_theMessageArray.at(item) : none;
}

MessagesBubbleImage ConversationController::messageBubbleImageDataForItemAtIndex(qint64 item)
{
    // QList::value gives a default message for a bad index, and that message's sender id then
    // decides the bubble.
    return m_theMessageArray.value(item).senderId() == senderId() ? m_outgoingBubbleImageData
                                                                  : m_incomingBubbleImageData;
}

QImage ConversationController::avatarImageDataForItemAtIndex(qint64)
{
    return {};
}

QString ConversationController::textForCellTopLabelAtIndex(qint64 item)
{
    const QDateTime date = m_theMessageArray.value(item).date();
    // A message without a valid date shows an empty top label.
    return date.isValid() ? KXDate::getHourMinuteDateFormatterFromTimeInterval(date) : QString();
}

double ConversationController::heightForCellTopLabelAtIndex(qint64)
{
    return DisputesStyle::kTopLabelHeight;
}

void ConversationController::cellForItemAtIndex(MessagesCollectionViewCell *cell, qint64 item)
{
    const MessagesMessage message = m_theMessageArray.value(item);
    // Media cells keep their own look; only text cells get colours set here.
    if (message.isMediaMessage())
        return;
    // White text on the outgoing bubble and black on incoming; links take the same colour and the
    // second argument passed is true.
    const QColor color = message.senderId() == senderId() ? QColor(Qt::white) : QColor(Qt::black);
    cell->textView()->setTextColor(color);
    cell->textView()->setLinkAttributes(color, true);
}

QPushButton *ConversationController::toolbarLeftButtonItem()
{
    return TirnMessagesToolbarButtonFactory::defaultAccessoryButtonItem();
}

QPushButton *ConversationController::toolbarRightButtonItem()
{
    return TirnMessagesToolbarButtonFactory::defaultSendButtonItem();
}

// ---- what the member does ----

void ConversationController::didDeleteMessageAtIndex(qint64 item)
{
    if (item >= 0 && item < m_theMessageArray.size())
        m_theMessageArray.removeAt(item);
}

void ConversationController::didPressSendButton(QPushButton *, const QString &text, const QString &sender,
                                                const QString &senderDisplayName, const QDateTime &date)
{
    // The message shows before the request is sent and stays shown even if the request fails; a
    // failure only shows an error.
    playMessageSentSound();
    m_theMessageArray << MessagesMessage(sender, senderDisplayName, date, text);
    finishSendingMessageAnimated(true);
    startAddMessageRequest(text, QString());
}

void ConversationController::startAddMessageRequest(const QString &text, const QString &imageUrl)
{
    // Text messages pass an empty image URL, and photo messages pass empty text.
    auto *api = new OrderMessageAddApi(m_theOrderTableId, m_theReceiverMemberId, text, imageUrl,
                                       m_thereportMemeberType);
    api->startRequestWithCompletionBlockWithSuccess(
        [](KXBaseRequest *, const QJsonObject &) { qCDebug(lcDiagnostics) << "数据提交成功"; },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void ConversationController::didPressAccessoryButton(QPushButton *)
{
    inputToolbar()->textView()->resignFirstResponder();
    Keyboard::resignFirstResponder();
    // No new sheet is created while m_actionSheet still holds one; the tap only closes the
    // keyboard.
    if (m_actionSheet)
        return;
    m_actionSheet = new ActionSheet(QString(), this, QStringLiteral("取消"),
                                    {QStringLiteral("相册"), QStringLiteral("拍照")});
    m_actionSheet->showInView(inputToolbar());
}

void ConversationController::actionSheetClickedButtonAtIndex(ActionSheet *actionSheet, qint64 buttonIndex)
{
    // Buttons 0 and 1 are passed to the picker as its source. The cancel button, and any index
    // outside 0 and 1, return focus to the text input.
    if (buttonIndex == actionSheet->cancelButtonIndex() || buttonIndex < 0 || buttonIndex > 1) {
        inputToolbar()->textView()->becomeFirstResponder();
        return;
    }
    auto *picker = new CustomImageController(buttonIndex);
    picker->setCustomDelegate(this);
    picker->setAllowsEditing(false);
    // The draft and the sound wait for a photo: a cancelled or failed pick changes nothing.
    presentViewController(picker, true);
}

void ConversationController::customImageControllerDidFinishedPickingImage(const QImage &image)
{
    playMessageSentSound();
    // The local image shows at once as the member's own message, before the upload starts.
    auto item = std::make_shared<MessagesPhotoMediaItem>(image);
    m_theMessageArray << MessagesMessage(senderId(), senderId(), Clock::now(), item);
    finishSendingMessageAnimated(true);
    uploadPhoto(image);
}

void ConversationController::customImageControllerDidCancelPickerImage() {}

void ConversationController::uploadPhoto(const QImage &image)
{
    const QiniuFileList files{std::make_shared<QiniuFile>(image)};
    auto *uploader = new QiniuUploader(files);
    // The owner is taken now and checked when the upload succeeds.
    const OutcomeOwner owner = OutcomeOwner::current();
    // Tied to the screen: a photo whose upload ends after the screen has gone is not sent.
    uploader->startUploadWithSuccess(
        [this, owner](const QiniuFileList &photos) {
            if (!owner.isCurrent())
                return;
            // An empty list, a null first file and an empty URL all count as a failed upload, and
            // the message is never posted.
            const QString address = photos.isEmpty() || !photos.first() ? QString() : photos.first()->theImageUrl();
            if (address.isEmpty()) {
                HUD::showErrorMessage(this, kUploadFailed);
                return;
            }
            startAddMessageRequest(QString(), address);
        },
        [this](const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void ConversationController::didTapMessageBubbleAtIndex(qint64 item)
{
    qCDebug(lcDiagnostics) << "Tapped message bubble!";
    const MessagesMessage message = m_theMessageArray.value(item);
    if (!message.isMediaMessage())
        return;
    ConversationImageShownVC *viewer = nullptr;
    // A message loaded from the server opens its URL, and a locally picked photo opens its image;
    // any other media opens nothing.
    if (auto *web = dynamic_cast<TirnWebPhotoMediaItem *>(message.media()))
        viewer = new ConversationImageShownVC(web->theImageUrl());
    else if (auto *photo = dynamic_cast<MessagesPhotoMediaItem *>(message.media()))
        viewer = new ConversationImageShownVC(photo->image());
    if (!viewer)
        return;
    viewer->setModalTransitionStyle(ViewController::ModalTransitionStyle::CrossDissolve);
    presentViewController(viewer, true);
}

void ConversationController::didTapAvatarImageViewAtIndex(qint64)
{
    qCDebug(lcDiagnostics) << "Tapped avatar!";
}

void ConversationController::didTapCellAtIndex(qint64, const QPoint &touchLocation)
{
    qCDebug(lcDiagnostics) << "Tapped cell at" << touchLocation << "!";
}

void ConversationController::didTapLoadEarlierMessagesButton()
{
    qCDebug(lcDiagnostics) << "Load earlier messages!";
}

bool ConversationController::composerTextViewShouldPasteWithSender(MessagesComposerTextView *)
{
    // Pasting into the composer is always allowed.
    return true;
}
