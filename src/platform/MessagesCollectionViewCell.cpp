/*
 * Shows one chat row whose layout the message screen computes, fills in and reuses. Text goes into
 * a text view inside a bubble container, which paints the bubble shape from the cell's bubble
 * image. A media view borrowed from its item covers that container instead. releaseMediaView
 * detaches such a view before a text message, a different media view, reuse or destruction, so the
 * cell never deletes it. Presses on the cell and on the bubble record the last touch in cell
 * coordinates. A context menu on the bubble offers one action that emits deleteRequested.
 */
#include "MessagesCollectionViewCell.h"

#include "Label.h"
#include "MessagesBubbleImageFactory.h"
#include "MessagesCellTextView.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Paints the bubble image under the text.
class BubbleContainer final : public QWidget
{
public:
    // The container is parented to the content view, so Qt deletes it with the cell; it keeps the
    // cell pointer to read the bubble image and media view at each paint.
    explicit BubbleContainer(MessagesCollectionViewCell *cell)
        : QWidget(cell->contentView())
        , m_cell(cell)
    {
        setObjectName(QStringLiteral("messageBubbleContainerView"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const MessagesBubbleImage bubble = m_cell->bubbleImage();
        // With a media view in the container, or no bubble image set, nothing is painted, so the
        // media view alone fills the bubble area.
        if (m_cell->mediaView() || bubble.isNull())
            return;
        // Made once per size and side: uniting tail and body costs more than the whole fill.
        if (m_shapeSize != size() || m_shapeOutgoing != bubble.isOutgoing()) {
            // The path fills the whole container rect, shaped for the side the bubble belongs to.
            m_shape = MessagesBubbleImageFactory::bubblePath(QRectF(rect()), bubble.isOutgoing());
            m_shapeSize = size();
            m_shapeOutgoing = bubble.isOutgoing();
        }
        QPainter painter(this);
        bubble.paint(&painter, m_shape);
    }

private:
    MessagesCollectionViewCell *m_cell;
    QPainterPath m_shape;
    // Starts as an invalid QSize (-1 x -1), which never equals a widget size, so the first paint
    // always builds the path.
    QSize m_shapeSize;
    bool m_shapeOutgoing = false;
};
} // namespace

MessagesCollectionViewCell::MessagesCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    // Rows show no selection highlight.
    setSelectionStyle(SelectionStyle::None);
    // Cells of a list take the list's clear background: the bubble screen paints its own.
    setBackgroundColor(Qt::transparent);

    m_cellTopLabel = new Label(contentView());
    m_cellTopLabel->setObjectName(QStringLiteral("cellTopLabel"));
    // Plain text, so message-like text is never read as rich text.
    m_cellTopLabel->setTextFormat(Qt::PlainText);
    m_cellTopLabel->setAlignment(Qt::AlignCenter);
    m_cellTopLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:rgb(142,142,147)}"));
    QFont font = m_cellTopLabel->font();
    font.setPixelSize(12);
    m_cellTopLabel->setFont(font);

    // The bubble container is made after the top label, so it stacks above it; the filter lets the
    // cell see presses on the bubble.
    m_bubbleContainer = new BubbleContainer(this);
    m_bubbleContainer->installEventFilter(this);
    // The text view is a child of the container, so it moves with the bubble and its frame is
    // given in bubble coordinates.
    m_textView = new MessagesCellTextView(m_bubbleContainer);

    m_avatarImageView = new Label(contentView());
    m_avatarImageView->setObjectName(QStringLiteral("avatarImageView"));
    m_avatarImageView->setScaledContents(true);
    // Hidden until setAvatar gets a non-empty frame.
    m_avatarImageView->hide();
}

MessagesCollectionViewCell::~MessagesCollectionViewCell()
{
    // Unparenting the borrowed media view first keeps Qt from deleting it together with the
    // container.
    releaseMediaView();
}

void MessagesCollectionViewCell::setCellTopLabel(const QString &text, const QRect &frame)
{
    m_cellTopLabel->setText(text);
    m_cellTopLabel->setGeometry(frame);
    // A zero-height frame hides the label.
    m_cellTopLabel->setVisible(frame.height() > 0);
}

void MessagesCollectionViewCell::setTextMessage(const QString &text, const QFont &font, const QRect &bubbleFrame,
                                                const QRect &textFrame, bool outgoing)
{
    // Detaches any media view left from earlier use so it cannot cover the text.
    releaseMediaView();
    m_isMedia = false;
    m_bubbleContainer->setGeometry(bubbleFrame);
    m_textView->setFont(font);
    const QColor colour = defaultTextColor(outgoing);
    m_textView->setMessageText(text, colour, colour, true);
    // textFrame is relative to the bubble container, not to the cell.
    m_textView->setGeometry(textFrame);
    m_textView->show();
    m_bubbleContainer->update();
}

void MessagesCollectionViewCell::setMediaMessage(QWidget *mediaView, const QRect &bubbleFrame)
{
    // Passing the view already shown keeps it in place; any other value, null included, detaches
    // the old one first.
    if (m_mediaView != mediaView)
        releaseMediaView();
    m_isMedia = true;
    m_textView->hide();
    // Cleared so a reused cell keeps no old text behind the media.
    m_textView->setMessageText(QString());
    m_bubbleContainer->setGeometry(bubbleFrame);
    // With null the container is left empty, so paintEvent draws the plain bubble.
    if (mediaView) {
        m_mediaView = mediaView;
        mediaView->setParent(m_bubbleContainer);
        mediaView->setGeometry(QRect(QPoint(0, 0), bubbleFrame.size()));
        // Presses pass through to the container, so its filter and the cell still record the
        // touch.
        mediaView->setAttribute(Qt::WA_TransparentForMouseEvents);
        mediaView->show();
    }
    m_bubbleContainer->update();
}

void MessagesCollectionViewCell::setBubble(const MessagesBubbleImage &bubble, bool outgoing)
{
    m_bubbleImage = bubble;
    m_outgoing = outgoing;
    // The new image and side take effect at the container's next paint.
    m_bubbleContainer->update();
}

void MessagesCollectionViewCell::setAvatar(const QImage &image, const QRect &frame)
{
    // An empty frame such as QRect(0,0,0,0) hides and clears the avatar; a null image with a real
    // frame leaves an empty but visible label.
    const bool shown = !frame.isEmpty();
    m_avatarImageView->setVisible(shown);
    if (!shown) {
        m_avatarImageView->clear();
        return;
    }
    m_avatarImageView->setGeometry(frame);
    if (image.isNull())
        m_avatarImageView->clear();
    else
        m_avatarImageView->setPixmap(QPixmap::fromImage(image));
}

void MessagesCollectionViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    releaseMediaView();
    m_cellTopLabel->clear();
    m_textView->setMessageText(QString());
    m_avatarImageView->clear();
    // (-1, -1) is the same no-touch value the cell starts with.
    m_lastTouch = QPoint(-1, -1);
    m_lastTouchEndsDoubleTap = false;
    if (m_menu)
        m_menu->close();
}

MessagesCollectionViewCell::Region MessagesCollectionViewCell::regionAt(const QPoint &point) const
{
    // Children sit in content-view coordinates, hence the translation; e.g. content view at (0,4)
    // and bubble (60,10,200,40) give (60,14,200,40) in the cell, so (70,20) is Bubble. The avatar
    // is tested first and wins where the two overlap.
    if (!rect().contains(point))
        return Region::None;
    if (m_avatarImageView->isVisible() && m_avatarImageView->geometry().translated(contentView()->pos()).contains(point))
        return Region::Avatar;
    if (m_bubbleContainer->geometry().translated(contentView()->pos()).contains(point))
        return Region::Bubble;
    return Region::Cell;
}

void MessagesCollectionViewCell::mousePressEvent(QMouseEvent *event)
{
    m_lastTouch = event->position().toPoint();
    // A double tap's second press comes again as a double click (QWidget passes it here).
    m_lastTouchEndsDoubleTap = event->type() == QEvent::MouseButtonDblClick;
    // The list decides between a tap and a drag.
    event->ignore();
}

bool MessagesCollectionViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bubbleContainer && event->type() == QEvent::MouseButtonPress) {
        // A press on the bubble reaches the cell too, but this records it in cell coordinates first.
        auto *mouse = static_cast<QMouseEvent *>(event);
        // E.g. container at (60,14) in the cell: a press at (5,5) in the container is stored as
        // (65,19).
        m_lastTouch = m_bubbleContainer->mapTo(this, mouse->position().toPoint());
    }
    // The base result is returned, so this filter never swallows the press.
    return TableViewCell::eventFilter(watched, event);
}

void MessagesCollectionViewCell::contextMenuEvent(QContextMenuEvent *event)
{
    // Only the bubble gets a menu; elsewhere the event is left to the parent.
    if (regionAt(event->pos()) != Region::Bubble) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *remove = menu->addAction(deleteActionTitle());
    // The cell is the connection's context, so the connection ends with the cell; it passes itself
    // so the receiver knows which row.
    connect(remove, &QAction::triggered, this, [this] { emit deleteRequested(this); });
    m_menu = menu;
    // popup() returns at once; menu() reports the menu while it stays open.
    menu->popup(event->globalPos());
}

void MessagesCollectionViewCell::releaseMediaView()
{
    // Detaches only while the view still sits in this container; one the item has moved or deleted
    // (null QPointer) is left alone.
    if (m_mediaView && m_mediaView->parentWidget() == m_bubbleContainer) {
        m_mediaView->hide();
        // Without a parent the view no longer dies with the cell; its item still holds it.
        m_mediaView->setParent(nullptr);
    }
    m_mediaView = nullptr;
}
