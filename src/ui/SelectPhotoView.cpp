/*
 * Keeps the chosen images in m_allImageArray and rebuilds every thumbnail from that list in
 * updateUIFrame after each add or delete. The constructor derives the column count and gaps from
 * the given width. Each layout places the thumbnails row by row, then the add button in the next
 * free slot, then pins the widget's height to the result and emits heightConstraintChanged. Each
 * thumbnail reports deletion back through deleteImage, while the add button and deletions are
 * passed on to the delegate.
 */
#include "SelectPhotoView.h"

#include "ComponentsLogging.h"
#include "platform/Images.h"

#include <QPushButton>
#include <cmath>

SelectPhotoView::SelectPhotoView(double allWidth, QWidget *parent) : QWidget(parent), m_allWidth(allWidth)
{
    setObjectName(QStringLiteral("SelectPhotoView"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(int(std::ceil(allWidth)), 0);

    // Counts how many slots fit using the default 3-point gap. For a width of 300 this gives
    // floor(303 / 70.4) = 4 columns, and the gap is widened to (300 − 269.6) / 3 ≈ 10.13.
    const int fit = int(std::floor((m_allWidth + m_spaceX) / (m_spaceX + kSlot)));
    if (fit >= 2) {
        m_maxRowCount = fit;
        // Stretches the gaps so the last column ends exactly at the full width; rows use the same
        // spacing.
        m_spaceX = (m_allWidth - fit * kSlot) / (fit - 1);
        m_spaceY = m_spaceX;
    } else {
        // Narrower than two slots: the gap has no sound value; keep one slot a row.
        m_maxRowCount = 1;
        m_spaceX = 3;
        m_spaceY = 3;
    }
    setHeightConstraint(kSlot);
    // Before any photo is added, the grid is one slot tall with the add button 12.5 points down in
    // the first slot.
    placeAddButton(QRectF(0, 12.5, 55, 55));
}

SelectPhotoView::~SelectPhotoView() = default;

QPushButton *SelectPhotoView::addButton()
{
    // Created on first use. When the QPointer has lost the button, a new one is made.
    if (!m_addButton) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("addButton"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
        button->setIcon(QIcon(QPixmap::fromImage(Images::named(QStringLiteral("account_ico_report_pic.png")))));
        button->setIconSize(QSize(55, 55));
        connect(button, &QPushButton::clicked, this, &SelectPhotoView::openPhotoAlbumClick);
        m_addButton = button;
    }
    return m_addButton;
}

void SelectPhotoView::setAddButton(QPushButton *button)
{
    // The previous button is deleted later, unless it is the same one being set again.
    if (m_addButton && m_addButton != button)
        m_addButton->deleteLater();
    m_addButton = button;
    if (button) {
        button->setParent(this);
        // UniqueConnection stops a repeated set of the same button from connecting twice. Its
        // geometry is set only at the next placeAddButton.
        connect(button, &QPushButton::clicked, this, &SelectPhotoView::openPhotoAlbumClick, Qt::UniqueConnection);
    }
}

void SelectPhotoView::openPhotoAlbumClick()
{
    // The click is ignored unless the delegate also implements SelectPhotoViewDelegate.
    if (auto *d = dynamic_cast<SelectPhotoViewDelegate *>(m_delegate.data()))
        d->openPhotoAlbum();
}

void SelectPhotoView::placeAddButton(const QRectF &frame)
{
    m_addButtonFrame = frame;
    QPushButton *button = addButton();
    button->setGeometry(frame.toRect());
    button->show();
    button->raise();
}

QList<CMImageView *> SelectPhotoView::imageViews() const
{
    // Direct children only, so thumbnails nested deeper are not counted.
    return findChildren<CMImageView *>(QString(), Qt::FindDirectChildrenOnly);
}

void SelectPhotoView::addNewImages(const QList<QImage> &images)
{
    m_allImageArray.append(images);
    // Adding an empty list to an empty grid skips the relayout.
    if (!m_allImageArray.isEmpty())
        updateUIFrame();
}

void SelectPhotoView::deleteImage(const QImage &image)
{
    qCInfo(lcComponents) << "---删除图片" << image;
    // Equal pictures are different photos: remove the very image handed out first.
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_allImageArray.size(); ++i) {
        if (m_allImageArray.at(i).cacheKey() == image.cacheKey()) {
            index = i;
            break;
        }
    }
    // Falls back to value equality when no entry shares the image's cache key.
    if (index < 0)
        index = m_allImageArray.indexOf(image);
    // When nothing matches, nothing is removed, but the grid is still rebuilt and the delegate
    // still told.
    if (index >= 0)
        m_allImageArray.removeAt(index);
    updateUIFrame();
    if (auto *d = dynamic_cast<SelectPhotoViewDelegate *>(m_delegate.data()))
        d->deleteAllPhoto(m_allImageArray.isEmpty());
}

void SelectPhotoView::updateUIFrame()
{
    // The thumbnail that was tapped may be delivering its click: let it finish first.
    for (CMImageView *view : imageViews()) {
        view->hide();
        // Cutting the delegate stops a dying view from calling deleteImage again.
        view->setDelegate(nullptr);
        view->deleteLater();
        // Detaching at once keeps imageViews() from finding this view before the deferred delete
        // runs.
        view->setParent(nullptr);
    }
    m_imageFrames.clear();

    const int n = m_maxRowCount;
    const double pitch = m_spaceX + kSlot;
    m_allHeight = 0;
    // c counts images on the current row. When the row is full, y moves down one pitch and c
    // restarts at 1.
    int c = 0;
    for (qsizetype i = 0; i < m_allImageArray.size(); ++i) {
        double x = 0;
        double y = 0;
        if (c < n) {
            // With 4 columns and a pitch of 77.53, images 0–3 sit at x 0, 77.5, 155.1 and 232.6.
            // Image 4 opens the next row at y 77.53, and image 5 is back at x 77.5.
            x = pitch * double(i % n);
            y = m_allHeight;
            ++c;
        } else {
            m_allHeight += m_spaceY + kSlot;
            x = 0;
            y = m_allHeight;
            c = 1;
        }
        const QRectF frame(x, y, kSlot, kSlot);
        auto *view = new CMImageView(m_allImageArray.at(i), this);
        view->setGeometry(frame.toRect());
        view->setDelegate(this);
        view->show();
        m_imageFrames.append(frame);
    }

    const qsizetype count = m_allImageArray.size();
    // When the count exactly equals the maximum, the button is hidden and the height closes off
    // the last thumbnail row.
    if (count == m_maxAlowCount) {
        addButton()->hide();
        m_allHeight += kSlot;
    } else {
        double x = 0;
        double y = 0;
        if (c < n) {
            // The button steps by the whole-number part of the pitch. With a pitch of 77.53 and 2
            // photos, it sits at x 154.
            x = double(count % n) * std::trunc(pitch);
            y = m_allHeight;
        } else {
            // The last row is full, so the button opens a new row.
            m_allHeight += m_spaceY + kSlot;
            x = 0;
            y = m_allHeight;
        }
        placeAddButton(QRectF(x, y + 12.5, 55, 55));
        // 67.5 is the button's 12.5-point top offset plus its 55-point side. For example, 5 photos
        // in 4 columns give a height of 77.53 + 67.5 = 145.03.
        m_allHeight += 67.5;
    }
    setHeightConstraint(m_allHeight);
}

void SelectPhotoView::setHeightConstraint(double height)
{
    m_heightConstraint = height;
    const int h = int(std::ceil(height));
    // Equal minimum and maximum pin the height so a parent layout cannot stretch or squeeze the
    // grid; the signal carries the unrounded value.
    setMinimumHeight(h);
    setMaximumHeight(h);
    resize(width(), h);
    updateGeometry();
    emit heightConstraintChanged(height);
}

QSize SelectPhotoView::sizeHint() const
{
    return QSize(int(std::ceil(m_allWidth)), int(std::ceil(m_heightConstraint)));
}
