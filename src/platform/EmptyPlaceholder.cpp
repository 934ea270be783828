/*
 * Shows an image above a word-wrapped title, laying both labels out by hand on each resize and on
 * each change of image, title or title font. heightForWidth and relayout follow the same rules.
 * The image spans the full width at its own height. An 11-point gap appears only when both image
 * and title are present. The title is inset 20 points on each side.
 */
#include "EmptyPlaceholder.h"

#include "Label.h"

#include <QLabel>
#include <QPixmap>

namespace {
constexpr int kSideMargin = 20;
constexpr int kImageTitleGap = 11;
} // namespace

EmptyPlaceholder::EmptyPlaceholder(QWidget *parent)
    : QWidget(parent), m_imageLabel(new Label(this)), m_titleLabel(new Label(this))
{
    setObjectName(QStringLiteral("emptyPlaceholder"));
    // Mouse events pass to whatever lies beneath, so a drag that starts on the placeholder still
    // reaches the view behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setWordWrap(true);
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    m_titleLabel->setFont(font);
    // Only the title's WindowText colour is set; the image label keeps its own palette.
    setTitleColor(Qt::black);
}

void EmptyPlaceholder::setImage(const QImage &image)
{
    m_image = image;
    m_imageLabel->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    relayout();
}

void EmptyPlaceholder::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    relayout();
}

QString EmptyPlaceholder::title() const
{
    return m_titleLabel->text();
}

void EmptyPlaceholder::setTitleFont(const QFont &font)
{
    m_titleLabel->setFont(font);
    relayout();
}

void EmptyPlaceholder::setTitleColor(const QColor &color)
{
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(palette);
}

// For example, at width 320 with a 100-point-high image and a title, the title is measured at 280
// points and the result is 100 + 11 + that height; with no image the gap drops too.
int EmptyPlaceholder::heightForWidth(int width) const
{
    const int imageHeight = m_image.isNull() ? 0 : m_image.height();
    const bool hasTitle = !m_titleLabel->text().isEmpty();
    const int titleHeight = hasTitle ? m_titleLabel->heightForWidth(qMax(1, width - 2 * kSideMargin)) : 0;
    const int gap = imageHeight > 0 && hasTitle ? kImageTitleGap : 0;
    return imageHeight + gap + qMax(0, titleHeight);
}

void EmptyPlaceholder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void EmptyPlaceholder::relayout()
{
    const int imageHeight = m_image.isNull() ? 0 : m_image.height();
    m_imageLabel->setGeometry(0, 0, width(), imageHeight);
    m_imageLabel->setVisible(imageHeight > 0);
    const bool hasTitle = !m_titleLabel->text().isEmpty();
    const int top = imageHeight + (imageHeight > 0 && hasTitle ? kImageTitleGap : 0);
    // qMax keeps the title's width positive when the widget is narrower than both margins
    // together.
    const int titleWidth = qMax(1, width() - 2 * kSideMargin);
    // The title sits just below the image and gap, as tall as its wrapped text needs at that
    // width, and is hidden rather than sized away when empty.
    m_titleLabel->setGeometry(kSideMargin, top, titleWidth, qMax(0, m_titleLabel->heightForWidth(titleWidth)));
    m_titleLabel->setVisible(hasTitle);
}
