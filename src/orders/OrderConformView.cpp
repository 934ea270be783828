/*
 * Builds the proof-photo confirmation form and keeps the confirm button's enabled state in step
 * with the photo grid. The grid calls back through the SelectPhotoViewDelegate overrides:
 * openPhotoAlbum forwards to this form's own delegate, and deleteAllPhoto turns the button off
 * once the grid is empty. addNewImages is called from outside and turns the button on. Any grid
 * height change or resize re-runs layoutForm, which stacks the notice, the framed grid, the hint
 * and the button from the current width.
 */
#include "OrderConformView.h"

#include "AccountStyle.h"
#include "OrderConformViewDelegate.h"
#include "OrderDetailStyle.h"

#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

OrderConformView::OrderConformView(QWidget *parent)
    : QWidget(parent)
{
    AccountStyle::setBackgroundColor(this, Qt::white);
    initialViews();
}

OrderConformView::~OrderConformView()
{
    // Empties the grid's images while the grid still exists; the child widgets themselves are
    // deleted afterwards by the QWidget base destructor.
    m_photoView->setAllImageArray({});
}

void OrderConformView::initialViews()
{
    const int W = Screen::mainScreen()->size().width();
    m_noticeLabel = OrderDetailStyle::createLabel(
        this, QStringLiteral("请先上传相关凭证便于系统核查，如上传假凭证，一旦核实将予以封号处理"), 14);
    m_noticeLabel->setWordWrap(true);
    m_frameView = new QWidget(this);
    AccountStyle::setBackgroundColor(m_frameView, OrderDetailStyle::kFormFrame);
    m_photoView = new SelectPhotoView(W - 26, m_frameView);
    m_photoView->setObjectName(QStringLiteral("photoView"));
    m_photoView->setMaxAlowCount(kMaxPhotos);
    m_photoView->setDelegate(this);
    connect(m_photoView, &SelectPhotoView::heightConstraintChanged, this, [this] { layoutForm(); });
    m_hintLabel = OrderDetailStyle::createLabel(this, QStringLiteral("最多上传5张图片"), 13);
    m_conformButton = new QPushButton(QStringLiteral("确认"), this);
    m_conformButton->setObjectName(QStringLiteral("conformButton"));
    m_conformButton->setFocusPolicy(Qt::NoFocus);
    m_conformButton->setFont(KXString::systemFontOfSize(18));
    connect(m_conformButton, &QPushButton::clicked, this, &OrderConformView::saveOrderImageClick);
    // Starts disabled because the grid holds no photo yet.
    setConformEnabled(false);
    layoutForm();
}

void OrderConformView::setConformEnabled(bool enabled)
{
    // The background stays the accent colour in both states and only the title fades; the colour
    // is kept so conformTitleColor can report it.
    m_titleColor = enabled ? QColor(Qt::white) : OrderDetailStyle::kDisabledAccentTitle;
    m_conformButton->setEnabled(enabled);
    m_conformButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px; }")
            .arg(OrderDetailStyle::kAccent.name(), m_titleColor.name()));
}

void OrderConformView::setDelegate(OrderConformViewDelegate *delegate)
{
    m_delegate = delegate;
    // The QPointer lets delegate() detect a destroyed delegate. A delegate that is not a QObject
    // casts to null here, so delegate() then always returns null.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

OrderConformViewDelegate *OrderConformView::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void OrderConformView::addNewImages(const QList<QImage> &images)
{
    m_photoView->addNewImages(images);
    setConformEnabled(true);
    layoutForm();
}

void OrderConformView::openPhotoAlbum()
{
    if (OrderConformViewDelegate *target = delegate())
        target->selectPhotoFromPhotoAlbum();
}

void OrderConformView::deleteAllPhoto(bool noPhotoLeft)
{
    setConformEnabled(!noPhotoLeft);
    layoutForm();
}

void OrderConformView::saveOrderImageClick()
{
    if (OrderConformViewDelegate *target = delegate())
        target->saveOrderImage();
}

void OrderConformView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutForm();
}

void OrderConformView::layoutForm()
{
    // Before the first resize width() is 0, so the main screen width is used. With W = 375 the
    // notice is 359 wide at y 13. If it wraps to 40 high, its bottom is 52 and the frame starts at
    // 69. The hint sits 10 below the frame, and the button sits 27 below the 15-high hint, 351
    // wide.
    const int W = width() > 0 ? width() : Screen::mainScreen()->size().width();
    const int noticeWidth = qMax(0, W - 16);
    m_noticeLabel->setGeometry(8, 13, noticeWidth, m_noticeLabel->heightForWidth(noticeWidth));
    const int gridHeight = qRound(m_photoView->heightConstraint());
    const int frameTop = m_noticeLabel->geometry().bottom() + 1 + 16;
    m_frameView->setGeometry(8, frameTop, qMax(0, W - 16), 5 + gridHeight + 17);
    m_photoView->setGeometry(10, 5, qMax(0, W - 26), gridHeight);
    const int hintTop = m_frameView->geometry().bottom() + 1 + 10;
    m_hintLabel->setGeometry(8, hintTop, qMax(0, W - 16), 15);
    m_conformButton->setGeometry(12, hintTop + 15 + 27, qMax(0, W - 24), 37);
}
