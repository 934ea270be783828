/*
 * Lays out one photo tile: a picture filling a 55 × 55 square with its top at 13 and a 25 × 25
 * delete button at its top-right corner. A tap on the button reaches the delegate with the tile's
 * stored image. The delegate is held as a QObject and only reached if it also inherits
 * CMImageViewDelegate.
 */
#include "CMImageView.h"

#include "ScaledImageView.h"
#include "platform/Images.h"

#include <QPushButton>

CMImageView::CMImageView(const QImage &image, QWidget *parent)
    : QWidget(parent), m_image(image), m_imageView(new ScaledImageView(this)), m_deleteButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("CMImageView"));
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setContentMode(ScaledImageView::ContentMode::AspectFill);
    m_imageView->setImage(image);
    // Mouse events pass through the picture, so it never takes a tap from the tile or the button.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setGeometry(0, 13, 55, 55); // 12.5 below the top

    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setFlat(true);
    m_deleteButton->setFocusPolicy(Qt::NoFocus);
    m_deleteButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
    m_deleteButton->setIcon(QIcon(QPixmap::fromImage(Images::named(QStringLiteral("account_pic_del.png")))));
    m_deleteButton->setIconSize(QSize(25, 25));
    // Covers x 43 to 68 and y 0 to 25, centre (55.5, 12.5), half a point off the picture's corner
    // at (55, 13).
    m_deleteButton->setGeometry(43, 0, 25, 25); // centred on the picture's top-right corner
    connect(m_deleteButton, &QPushButton::clicked, this, &CMImageView::deleteSelectedImageClick);
}

CMImageView::~CMImageView() = default;

void CMImageView::setImage(const QImage &image)
{
    m_image = image;
    m_imageView->setImage(image);
}

void CMImageView::deleteSelectedImageClick()
{
    // A delegate that is null, destroyed or not a CMImageViewDelegate gets nothing; otherwise it
    // gets the image last set, not a copy from the picture view.
    if (auto *d = dynamic_cast<CMImageViewDelegate *>(m_delegate.data()))
        d->deleteImage(m_image);
}
