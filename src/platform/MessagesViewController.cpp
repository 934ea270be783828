/*
 * Drives a chat screen: builds the message list and the input toolbar on first use, lays them out
 * with the toolbar raised above the keyboard, and acts as the list's data source and delegate. Row
 * heights and cell frames come from bubble sizes measured once per layout generation; the
 * generation rises whenever the list width, the bubble font or an avatar size changes, which makes
 * every cached size stale. The subclass supplies the messages through virtual calls and is told of
 * sends, deletions and taps. Keyboard notifications are observed only between viewWillAppear and
 * viewDidDisappear.
 */
#include "MessagesViewController.h"

#include "Clock.h"
#include "Keyboard.h"
#include "MessagesCellTextView.h"
#include "MessagesCollectionViewCell.h"
#include "MessagesComposerTextView.h"
#include "MessagesInputToolbar.h"
#include "MessagesToolbarButtonFactory.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "SoundPlayer.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include <utility>

namespace {
const QString kCellIdentifier = QStringLiteral("MessagesCollectionViewCell");
constexpr int kMinimumBubbleHeight = 34;
constexpr int kOtherSideRoom = 40; // a bubble never reaches the other side's edge
constexpr int kLoadEarlierHeight = 32;
} // namespace

MessagesViewController::MessagesViewController(QObject *parent)
    : ViewController(parent)
{
    // The default bubble font is the application font at 15 px.
    m_messageBubbleFont = QApplication::font();
    m_messageBubbleFont.setPixelSize(15);
}

MessagesViewController::~MessagesViewController()
{
    // The observers' lambdas capture this, so they must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

TableView *MessagesViewController::collectionView()
{
    if (!m_collectionView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("collectionView"));
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->registerClass<MessagesCollectionViewCell>(kCellIdentifier);
        table->setDataSource(this);
        table->setDelegate(this);
        // The viewport's resizes reach eventFilter, which spots a new width and remeasures the
        // bubbles.
        table->viewport()->installEventFilter(this);
        m_collectionView = table;
    }
    return m_collectionView;
}

MessagesInputToolbar *MessagesViewController::inputToolbar()
{
    if (!m_inputToolbar) {
        auto *toolbar = new MessagesInputToolbar;
        connect(toolbar, &MessagesInputToolbar::leftBarButtonPressed, this,
                [this](QPushButton *sender) { didPressAccessoryButton(sender); });
        connect(toolbar, &MessagesInputToolbar::rightBarButtonPressed, this,
                [this](QPushButton *sender) { sendPressed(sender); });
        // A composer that grows or shrinks moves the toolbar's top edge, so the list is laid out
        // again.
        connect(toolbar, &MessagesInputToolbar::preferredHeightChanged, this, [this] { viewDidLayoutSubviews(); });
        m_inputToolbar = toolbar;
    }
    return m_inputToolbar;
}

void MessagesViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    collectionView()->setParent(root);
    inputToolbar()->setParent(root);
    // The toolbar's buttons are asked for only here, once, when the view loads.
    inputToolbar()->setLeftBarButtonItem(toolbarLeftButtonItem());
    inputToolbar()->setRightBarButtonItem(toolbarRightButtonItem());
    collectionView()->show();
    inputToolbar()->show();
    viewDidLayoutSubviews();
}

void MessagesViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Removing first keeps repeated appearances from registering each observer twice.
    center.removeObserver(this);
    const auto change = [this](const Notification &notification) {
        keyboardWillChange(notification.userInfo.value(QLatin1String(Keyboard::FrameEndUserInfoKey)).toRect());
    };
    center.addObserver(this, QLatin1String(Keyboard::WillShowNotification), change);
    center.addObserver(this, QLatin1String(Keyboard::WillChangeFrameNotification), change);
    center.addObserver(this, QLatin1String(Keyboard::WillHideNotification),
                       [this](const Notification &) { keyboardWillChange(Keyboard::hiddenFrame()); });
    // Brings the send button's enabled state in line with whatever text the composer holds.
    inputToolbar()->toggleSendButtonEnabled();
}

void MessagesViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this);
    // Once the screen is gone the keyboard no longer covers it; the layout is redone only when
    // there was an overlap.
    if (m_keyboardOverlap != 0) {
        m_keyboardOverlap = 0;
        viewDidLayoutSubviews();
    }
}

void MessagesViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    QWidget *root = viewIfLoaded();
    // Also reached from the toolbar's height signal and from keyboard changes, which can come
    // before the view, list or toolbar exist.
    if (!root || !m_collectionView || !m_inputToolbar)
        return;
    const int width = root->width();
    const int toolbarHeight = m_inputToolbar->preferredHeight();
    // Example: a root 800 high with a 300 px keyboard overlap and a 44 px toolbar puts the
    // toolbar's top at 456, which is also the list's height.
    const int toolbarTop = root->height() - m_keyboardOverlap - toolbarHeight;
    // Read before the list is resized; the 1 px slack allows for a rounded offset.
    const bool wasAtBottom = m_collectionView->contentOffset().y() >= m_collectionView->maximumContentOffset() - 1;
    const int oldListHeight = m_collectionView->height();
    // qMax keeps the height at zero when the toolbar and keyboard together are taller than the
    // root.
    m_collectionView->setGeometry(0, 0, width, qMax(0, toolbarTop));
    m_inputToolbar->setGeometry(0, toolbarTop, width, toolbarHeight);
    // Keeps the toolbar drawn above the list.
    m_inputToolbar->raise();
    // A list that showed its newest message keeps showing it when the keyboard comes up.
    if (wasAtBottom && m_collectionView->height() < oldListHeight && numberOfItems() > 0)
        scrollToBottomAnimated(false);
}

bool MessagesViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The list's viewport can still be resized while the list is being destroyed: only a
    // live list (qobject_cast fails once it is on its way) is asked for anything.
    if (event->type() == QEvent::Resize) {
        auto *list = qobject_cast<TableView *>(watched->parent());
        // Only a change of width invalidates; a height change, such as the keyboard appearing,
        // keeps the measured sizes.
        if (list && list == m_collectionView && watched == list->viewport() && list->viewport()->width() != m_layoutWidth)
            invalidateLayout();
    }
    return ViewController::eventFilter(watched, event);
}

void MessagesViewController::keyboardWillChange(const QRect &endFrame)
{
    QWidget *root = viewIfLoaded();
    if (!root)
        return;
    Screen *screen = Screen::mainScreen();
    const QPoint bottom = screen->mapFromGlobal(root->mapToGlobal(QPoint(0, root->height())));
    // Worked in screen coordinates: with the root's bottom at y 900 and the keyboard's top at 600
    // the overlap is 300; an invalid frame or one starting below the screen counts as none.
    const int overlap = endFrame.isValid() && endFrame.top() < screen->height() ? bottom.y() - endFrame.top() : 0;
    // Clamped so the toolbar never goes below the root's bottom or above its top.
    m_keyboardOverlap = qBound(0, overlap, root->height());
    viewDidLayoutSubviews();
}

void MessagesViewController::setShowLoadEarlierMessagesHeader(bool shows)
{
    // An unchanged setting leaves the current header in place.
    if (m_showLoadEarlier == shows)
        return;
    m_showLoadEarlier = shows;
    updateLoadEarlierHeader();
}

void MessagesViewController::updateLoadEarlierHeader()
{
    if (!m_showLoadEarlier) {
        collectionView()->setTableHeaderView(nullptr);
        return;
    }
    // A new button is made each time the header is shown, sized to the list's width at that
    // moment.
    auto *button = new QPushButton(QStringLiteral("加载更早的消息"));
    button->setObjectName(QStringLiteral("loadEarlierMessagesButton"));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(0,122,255)}"));
    button->resize(listWidth(), kLoadEarlierHeight);
    connect(button, &QPushButton::clicked, this, [this] { didTapLoadEarlierMessagesButton(); });
    collectionView()->setTableHeaderView(button);
}

void MessagesViewController::setMessageBubbleFont(const QFont &font)
{
    m_messageBubbleFont = font;
    invalidateLayout();
}

void MessagesViewController::setIncomingAvatarViewSize(const QSize &size)
{
    m_incomingAvatarViewSize = size;
    invalidateLayout();
}

void MessagesViewController::setOutgoingAvatarViewSize(const QSize &size)
{
    m_outgoingAvatarViewSize = size;
    invalidateLayout();
}

void MessagesViewController::invalidateLayout()
{
    // Clearing m_layoutWidth to -1 makes syncLayoutWidth treat the next width as new, and the
    // raised generation makes every size cached on a message stale.
    m_textBubbleSizes.clear();
    ++m_layoutGeneration;
    m_layoutWidth = -1;
    // Before the view loads there is nothing to reload; the sizes are measured on the first
    // reload.
    if (m_collectionView && isViewLoaded())
        m_collectionView->reloadData();
}

void MessagesViewController::finishSendingMessageAnimated(bool animated)
{
    // The composer is emptied first so that the toggle that follows disables the send button.
    inputToolbar()->textView()->setText(QString());
    inputToolbar()->toggleSendButtonEnabled();
    // Reloaded before scrolling so the new message's row already exists.
    collectionView()->reloadData();
    if (m_automaticallyScrolls)
        scrollToBottomAnimated(animated);
}

void MessagesViewController::scrollToBottomAnimated(bool animated)
{
    TableView *table = collectionView();
    // Only section 0 holds messages; an empty list has nothing to scroll to.
    const qint64 rows = table->numberOfRowsInSection(0);
    if (rows <= 0)
        return;
    table->scrollToRowAtIndexPath(IndexPath{0, rows - 1}, TableViewScrollArea::ScrollPosition::Bottom, animated);
}

bool MessagesViewController::playMessageSentSound()
{
    SoundPlayer *player = SoundPlayer::sharedPlayer();
    // The player's bundle is switched to the Qt resource root for this one sound and then put
    // back, so other users of the shared player keep their setting.
    const QString bundle = player->resourceBundle();
    player->setResourceBundle(QStringLiteral(":"));
    const bool played = player->playAlertSound(QLatin1String(kSentSoundName), QLatin1String(kSentSoundType));
    player->setResourceBundle(bundle);
    return played;
}

void MessagesViewController::sendPressed(QPushButton *button)
{
    // Blanks and line breaks at both ends are dropped; text made only of them sends nothing.
    const QString text = inputToolbar()->textView()->text().trimmed();
    if (text.isEmpty())
        return;
    // The date is taken at the moment of the press, and the sender's id and name come from this
    // controller.
    didPressSendButton(button, text, m_senderId, m_senderDisplayName, Clock::now());
}

void MessagesViewController::deleteRequested(MessagesCollectionViewCell *cell)
{
    // The cell may belong to a row that no longer exists in the data, so both the index path and
    // the row are checked.
    const std::optional<IndexPath> indexPath = collectionView()->indexPathForCell(cell);
    if (!indexPath || indexPath->row >= numberOfItems())
        return;
    didDeleteMessageAtIndex(indexPath->row);
    // The subclass has removed the item by now, so the reload drops its row.
    collectionView()->reloadData();
}

// ---- defaults of the subclass's calls ----

QImage MessagesViewController::avatarImageDataForItemAtIndex(qint64)
{
    return {};
}

QString MessagesViewController::textForCellTopLabelAtIndex(qint64)
{
    return {};
}

// A height of zero gives the top label no room in the row.
double MessagesViewController::heightForCellTopLabelAtIndex(qint64)
{
    return 0;
}

void MessagesViewController::cellForItemAtIndex(MessagesCollectionViewCell *, qint64) {}

QPushButton *MessagesViewController::toolbarLeftButtonItem()
{
    // Each call makes a new button; overrides should do the same, since the toolbar takes the one
    // it is given.
    return MessagesToolbarButtonFactory::defaultAccessoryButtonItem();
}

QPushButton *MessagesViewController::toolbarRightButtonItem()
{
    return MessagesToolbarButtonFactory::defaultSendButtonItem();
}

void MessagesViewController::didDeleteMessageAtIndex(qint64) {}

void MessagesViewController::didPressSendButton(QPushButton *, const QString &, const QString &, const QString &,
                                                const QDateTime &)
{
}

void MessagesViewController::didPressAccessoryButton(QPushButton *) {}
void MessagesViewController::didTapMessageBubbleAtIndex(qint64) {}
void MessagesViewController::didTapAvatarImageViewAtIndex(qint64) {}
void MessagesViewController::didTapCellAtIndex(qint64, const QPoint &) {}
void MessagesViewController::didTapLoadEarlierMessagesButton() {}

// ---- layout ----

int MessagesViewController::listWidth() const
{
    // Before the list has been laid out its viewport is zero wide, so the main screen's width
    // stands in.
    if (m_collectionView && m_collectionView->viewport()->width() > 0)
        return m_collectionView->viewport()->width();
    return Screen::mainScreen()->width();
}

int MessagesViewController::maximumBubbleWidth() const
{
    const int avatar = qMax(m_incomingAvatarViewSize.width(), m_outgoingAvatarViewSize.width());
    // Example: a 375 px list with 30 px avatars gives 375 - 16 - 34 - 40 = 285; no bubble is ever
    // held under 60.
    return qMax(60, listWidth() - 2 * kSideMargin - (avatar > 0 ? avatar + kAvatarGap : 0) - kOtherSideRoom);
}

void MessagesViewController::syncLayoutWidth()
{
    // A new width makes every measured size stale.
    const int width = listWidth();
    // Called before every measurement, so a width change is noticed even without a viewport resize
    // event.
    if (width != m_layoutWidth) {
        m_textBubbleSizes.clear();
        ++m_layoutGeneration;
        m_layoutWidth = width;
    }
}

QSize MessagesViewController::bubbleSizeForText(const QString &text, bool outgoing)
{
    syncLayoutWidth();
    // Keyed by side as well as text, because each side draws in its own text colour and look.
    const std::pair<QString, bool> key(text, outgoing);
    auto it = m_textBubbleSizes.constFind(key);
    if (it != m_textBubbleSizes.constEnd())
        return *it;
    // Both horizontal insets plus 6 for the tail: 2 * 12 + 6 = 30, matching the tail room
    // layoutForItem takes.
    const int insetH = 2 * kTextInsetH + int(6);
    // Measured in the look the cell gives it, so that the cell draws with this very layout.
    const QColor colour = MessagesCollectionViewCell::defaultTextColor(outgoing);
    const QSize textSize = MessagesCellTextView::sizeForText(text, m_messageBubbleFont, maximumBubbleWidth() - insetH,
                                                             colour, colour, true);
    // Example: text measuring 100x18 gives a 130x34 bubble: 100 + 30 wide, and 18 + 16 = 34 high,
    // which also meets the minimum.
    const QSize bubble(textSize.width() + insetH, qMax(kMinimumBubbleHeight, textSize.height() + 2 * kTextInsetV));
    m_textBubbleSizes.insert(key, bubble);
    return bubble;
}

QSize MessagesViewController::bubbleSizeOf(const MessagesMessage &message)
{
    // A new width raises the generation (viewport resize), so a size of the current one is good.
    QSize bubble = message.cachedBubbleSize(m_layoutGeneration);
    if (!bubble.isValid()) {
        syncLayoutWidth();
        if (message.isMediaMessage())
            bubble = message.media() ? message.media()->mediaViewDisplaySize() : QSize(210, 150);
        else
            bubble = bubbleSizeForText(message.text(), isOutgoing(message));
        // The size is written to the message's shared data, so the stored message and every copy
        // of it see it on the next reload.
        message.setCachedBubbleSize(m_layoutGeneration, bubble);
    }
    return bubble;
}

MessagesViewController::RowLayout MessagesViewController::layoutForItem(qint64 item, const MessagesMessage &message)
{
    RowLayout layout;
    const int width = listWidth();
    // The subclass's height is rounded to whole pixels and negatives count as zero;
    // heightForRowAtIndexPath does the same, so both agree.
    const int topHeight = qMax(0, int(std::lround(heightForCellTopLabelAtIndex(item))));
    layout.topLabel = QRect(0, 0, width, topHeight);
    const bool outgoing = isOutgoing(message);
    const QSize avatarSize = outgoing ? m_outgoingAvatarViewSize : m_incomingAvatarViewSize;
    const bool hasAvatar = avatarSize.width() > 0 && avatarSize.height() > 0;

    const QSize bubble = bubbleSizeOf(message);
    const int bubbleTop = topHeight + kBubbleTopGap;
    const int sideInset = kSideMargin + (hasAvatar ? avatarSize.width() + kAvatarGap : 0);
    // Example: in a 375 px list with 30 px avatars the side inset is 8 + 30 + 4 = 42, so a 130 px
    // outgoing bubble starts at 375 - 42 - 130 = 203.
    const int bubbleLeft = outgoing ? width - sideInset - bubble.width() : sideInset;
    layout.bubble = QRect(QPoint(bubbleLeft, bubbleTop), bubble);
    if (!message.isMediaMessage()) {
        // The tail takes room on the sender's side.
        const int tail = 6;
        const int left = outgoing ? kTextInsetH : kTextInsetH + tail;
        // Relative to the bubble; the tail's 6 px come off the width on either side, and incoming
        // text also shifts right past the tail.
        layout.text = QRect(left, kTextInsetV, bubble.width() - 2 * kTextInsetH - tail, bubble.height() - 2 * kTextInsetV);
    }
    if (hasAvatar) {
        const int avatarLeft = outgoing ? width - kSideMargin - avatarSize.width() : kSideMargin;
        // QRect::bottom() is one less than top plus height, so the +1 lines the avatar's bottom up
        // with the bubble's.
        layout.avatar = QRect(QPoint(avatarLeft, layout.bubble.bottom() + 1 - avatarSize.height()), avatarSize);
    }
    // Must match the sum in heightForRowAtIndexPath, or the cell and its row would differ in
    // height.
    layout.height = bubbleTop + bubble.height() + kRowBottomSpacing;
    return layout;
}

// ---- the list ----

qint64 MessagesViewController::numberOfRowsInSection(TableView *, qint64)
{
    // A negative count from the subclass gives an empty list.
    return qMax<qint64>(0, numberOfItems());
}

double MessagesViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Asked for every row on every reload: only the measured bubble and the top label count.
    const qint64 item = indexPath.row;
    const MessagesMessage &message = messageDataForItemAtIndex(item);
    const int topHeight = qMax(0, int(std::lround(heightForCellTopLabelAtIndex(item))));
    // The same sum as layoutForItem's height, without building the other rectangles.
    return topHeight + kBubbleTopGap + bubbleSizeOf(message).height() + kRowBottomSpacing;
}

TableViewCell *MessagesViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<MessagesCollectionViewCell>(kCellIdentifier, indexPath);
    if (!cell)
        return nullptr;
    // Reused cells keep the property, so each cell is connected only once however often it is
    // dequeued.
    if (!cell->property("messagesConnected").toBool()) {
        cell->setProperty("messagesConnected", true);
        connect(cell, &MessagesCollectionViewCell::deleteRequested, this, &MessagesViewController::deleteRequested);
    }
    const qint64 item = indexPath.row;
    // A copy here is cheap: it shares the message's data and cached size.
    const MessagesMessage message = messageDataForItemAtIndex(item);
    const RowLayout layout = layoutForItem(item, message);
    const bool outgoing = isOutgoing(message);

    cell->setCellTopLabel(textForCellTopLabelAtIndex(item), layout.topLabel);
    cell->setBubble(messageBubbleImageDataForItemAtIndex(item), outgoing);
    if (message.isMediaMessage()) {
        MessagesMediaItem *media = message.media();
        QWidget *mediaView = media ? media->mediaView() : nullptr;
        // A media item with no view yet, such as a photo without an image, shows its placeholder.
        if (!mediaView && media)
            mediaView = media->mediaPlaceholderView();
        cell->setMediaMessage(mediaView, layout.bubble);
    } else {
        // The default look; the subclass may change it below.
        cell->setTextMessage(message.text(), m_messageBubbleFont, layout.bubble, layout.text, outgoing);
    }
    // The avatar image is only asked for when the row has room for an avatar.
    cell->setAvatar(layout.avatar.isEmpty() ? QImage() : avatarImageDataForItemAtIndex(item), layout.avatar);
    // Called last, so the subclass sees the cell fully filled and can override any of it.
    cellForItemAtIndex(cell, item);
    return cell;
}

void MessagesViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row is deselected at once; a selection here only reports a tap.
    tableView->deselectRowAtIndexPath(indexPath);
    auto *cell = qobject_cast<MessagesCollectionViewCell *>(tableView->cellForRowAtIndexPath(indexPath));
    // The cell must still be on screen and its row still in the data.
    if (!cell || indexPath.row >= numberOfItems())
        return;
    const QPoint touch = cell->lastTouchLocation();
    // Takes the link the previous tap opened and clears it, so only the tap immediately after an
    // opening can be suppressed.
    const QUrl openedBefore = std::exchange(m_linkOpenedByLastTap, QUrl());
    switch (cell->regionAt(touch)) {
    case MessagesCollectionViewCell::Region::Bubble: {
        // A link in a text opens, once per tap gesture: a double tap's second tap on the link
        // its first tap opened opens nothing. Elsewhere the bubble was tapped.
        MessagesCellTextView *text = cell->textView();
        // Only a visible text view, meaning a text message, can hold a link; the touch is mapped
        // from the cell into the text view's coordinates.
        const QUrl link = text->isVisible() ? text->linkAt(text->mapFrom(cell, touch)) : QUrl();
        if (!link.isValid()) {
            didTapMessageBubbleAtIndex(indexPath.row);
        } else if (!cell->lastTouchEndsDoubleTap() || link != openedBefore) {
            m_linkOpenedByLastTap = link;
            MessagesCellTextView::openLink(link);
        }
        break;
    }
    case MessagesCollectionViewCell::Region::Avatar:
        didTapAvatarImageViewAtIndex(indexPath.row);
        break;
    case MessagesCollectionViewCell::Region::Cell:
        didTapCellAtIndex(indexPath.row, touch);
        break;
    case MessagesCollectionViewCell::Region::None:
        break;
    }
}
