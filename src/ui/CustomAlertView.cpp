/*
 * Builds and runs a modal alert: a full-screen widget under the screen's first window holds a
 * translucent black mask and a white panel with title, detail, optional custom view and buttons.
 * The constructor creates everything hidden at zero opacity, and layoutSubviews stacks the parts
 * top to bottom and places the buttons by how many there are. show lays out, parks the panel
 * off-screen by the enter mode and animates it back while fading in. A tap reports the button's
 * index to the block, then the delegate, then calls hide, which animates out and by default
 * deletes the alert.
 */
#include "CustomAlertView.h"

#include "platform/Animation.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

namespace {

const QColor kButtonTitleColor = QColor::fromRgbF(0.172f, 0.5f, 1.0f, 1.0f);
// Background of any button while pressed, written into the :pressed rule of each button's style
// sheet.
const QColor kHighlightedColor = QColor::fromRgbF(0.92f, 0.92f, 0.92f, 1.0f);
const QColor kSeparatorColor = QColor::fromRgbF(0.876f, 0.876f, 0.892f, 1.0f);
constexpr int kCornerSize = 8;
constexpr int kButtonTitleSize = 15; // a plain button's default title font on the phone

// A hairline filled with its colour, fully opaque whatever style the panel has.
class SeparatorLine final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kSeparatorColor);
    }
};

QFont systemFont(int pixelSize, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The screen's first window holds the alert (not necessarily the key window).
QWidget *firstWindow()
{
    const QList<Window *> windows = Screen::mainScreen()->windows();
    if (!windows.isEmpty())
        return windows.first();
    return Screen::mainScreen();
}

// An empty text measures 0 x 0, so an absent title or detail takes no space, though the gaps
// around it in layoutSubviews remain. With maxWidth 0 or less the text is one unwrapped line;
// otherwise it wraps within maxWidth.
QSize fittingSize(const QLabel *label, int maxWidth)
{
    if (label->text().isEmpty())
        return {0, 0};
    const QFontMetrics metrics(label->font());
    if (maxWidth <= 0) {
        return {metrics.horizontalAdvance(label->text()) + 1, metrics.height()};
    }
    // The 1000000 height leaves only the width to limit the wrapped text, so the returned height
    // is that of all its lines.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, maxWidth, 1000000),
                                              Qt::AlignHCenter | Qt::TextWordWrap, label->text());
    return {qMin(maxWidth, bounds.width() + 1), bounds.height()};
}

} // namespace

CustomAlertView::CustomAlertView(const QString &title, const QString &detailText, QWidget *customView,
                                 const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : QWidget(firstWindow()),
      m_titleText(title),
      m_detailText(detailText),
      m_customView(customView),
      m_cancelButtonTitle(cancelButtonTitle),
      m_otherButtonTitles(otherButtonTitles)
{
    setObjectName(QStringLiteral("customAlertView"));
    setGeometry(Screen::mainScreen()->bounds());
    // Invisible and not touchable until shown.
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    // QWidget::hide is called directly because this class's hide() runs the leave animation and by
    // default deletes the alert.
    QWidget::hide();

    m_maskView = new QWidget(this);
    m_maskView->setObjectName(QStringLiteral("maskView"));
    m_maskView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_maskView->setAutoFillBackground(true);
    QPalette maskPalette = m_maskView->palette();
    // Black at 30 percent: qRound(76.5) gives alpha 77.
    maskPalette.setColor(QPalette::Window, QColor(0, 0, 0, qRound(0.3 * 255)));
    m_maskView->setPalette(maskPalette);
    m_maskView->setGeometry(rect());

    m_mainAlertView = new QWidget(this);
    m_mainAlertView->setObjectName(QStringLiteral("mainAlertView"));
    m_mainAlertView->setAttribute(Qt::WA_StyledBackground);
    m_mainAlertView->setGeometry((width() - kPanelWidth) / 2, (height() - 200) / 2, kPanelWidth, 200);

    m_titleLabel = new Label(m_mainAlertView);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(systemFont(15, true));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(title);

    m_detailLabel = new Label(m_mainAlertView);
    m_detailLabel->setObjectName(QStringLiteral("detailLabel"));
    m_detailLabel->setTextFormat(Qt::PlainText);
    m_detailLabel->setFont(systemFont(13));
    m_detailLabel->setWordWrap(true);
    m_detailLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette detailPalette = m_detailLabel->palette();
    detailPalette.setColor(QPalette::WindowText, Qt::black);
    m_detailLabel->setPalette(detailPalette);
    m_detailLabel->setText(detailText);

    if (m_customView) {
        // Shown like any view added to the panel, unless its maker hid it.
        const bool hidden = m_customView->isHidden() && m_customView->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // setParent hides a widget, so its visibility is set again below; a view never explicitly
        // shown or hidden counts as visible.
        m_customView->setParent(m_mainAlertView);
        m_customView->setVisible(!hidden);
    }

    // isNull rather than isEmpty: an empty but non-null title still makes a cancel button, only
    // with no text.
    if (!cancelButtonTitle.isNull()) {
        m_cancelButton = makeButton(cancelButtonTitle, 0);
        m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    }
    // Other buttons get indices 1..n in the given order; makeButton stores each as the tag
    // buttonTouch reads back.
    for (int i = 0; i < otherButtonTitles.size(); ++i)
        m_otherButtons << makeButton(otherButtonTitles.at(i), i + 1);

    setRadius(m_radius);
    layoutSubviews();
}

CustomAlertView::~CustomAlertView() = default;

// Every button is created here, so each lands in m_titleColors and setButtonBackgroundColor
// reaches it.
QPushButton *CustomAlertView::makeButton(const QString &title, qint64 index)
{
    auto *button = new QPushButton(title, m_mainAlertView);
    button->setObjectName(QStringLiteral("alertButton%1").arg(index));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(systemFont(kButtonTitleSize));
    // The tag is kButtonTagBase plus the index, e.g. 18889 for the first other title.
    ViewTag::setTag(button, int(kButtonTagBase + index));
    m_titleColors.insert(button, kButtonTitleColor);
    restyleButton(button);
    connect(button, &QPushButton::clicked, this, [this, button] { buttonTouch(button); });
    return button;
}

void CustomAlertView::restyleButton(QPushButton *button)
{
    // Rebuilds the whole sheet from the button's stored title colour and the shared background, so
    // setting one keeps the other.
    const QColor title = m_titleColors.value(button, kButtonTitleColor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: %2; border: none; }"
                                         "QPushButton:pressed { background-color: %3; }")
                              .arg(title.name(QColor::HexArgb), m_buttonBackgroundColor.name(QColor::HexArgb),
                                   kHighlightedColor.name(QColor::HexArgb)));
}

QPushButton *CustomAlertView::buttonAtIndex(qint64 index) const
{
    if (index == 0)
        return m_cancelButton;
    // With two other titles, indices 1 and 2 give m_otherButtons[0] and [1]; 3 or a negative index
    // gives null.
    if (index >= 1 && index <= m_otherButtons.size())
        return m_otherButtons.at(int(index - 1));
    return nullptr;
}

void CustomAlertView::setRadius(double radius)
{
    m_radius = radius;
    // setStyleSheet replaces the panel's earlier sheet; the id selector paints only the panel
    // white with rounded corners, and the QLabel rule keeps labels transparent with black text.
    m_mainAlertView->setStyleSheet(
        QStringLiteral("QWidget#mainAlertView { background-color: white; border-radius: %1px; }"
                       "QLabel { background: transparent; color: black; }")
            .arg(radius));
}

void CustomAlertView::setButtonTitleColor(const QColor &color)
{
    QList<QPushButton *> all = m_otherButtons;
    if (m_cancelButton)
        all.prepend(m_cancelButton);
    for (QPushButton *button : all) {
        m_titleColors.insert(button, color);
        restyleButton(button);
    }
}

void CustomAlertView::setButtonBackgroundColor(const QColor &color)
{
    m_buttonBackgroundColor = color;
    for (QPushButton *button : m_titleColors.keys())
        restyleButton(button);
}

void CustomAlertView::setCancelButtonTitleColor(const QColor &color)
{
    if (!m_cancelButton)
        return;
    m_titleColors.insert(m_cancelButton, color);
    restyleButton(m_cancelButton);
}

void CustomAlertView::setOtherButtonsTitleColor(const QList<QColor> &colors)
{
    // One colour per other button; extra colours are ignored, missing ones leave a button as it is.
    for (int i = 0; i < m_otherButtons.size() && i < colors.size(); ++i) {
        m_titleColors.insert(m_otherButtons.at(i), colors.at(i));
        restyleButton(m_otherButtons.at(i));
    }
}

QImage CustomAlertView::createImageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

void CustomAlertView::drawCornerForView(QWidget *view, int corners)
{
    if (!view)
        return;
    // Traces the outline clockwise from the top edge; each chosen corner is cut back by
    // kCornerSize and joined by a quadratic curve whose control point is the square corner.
    // right()+1 and bottom()+1 are the outer edges, since QRect's right and bottom are the last
    // pixels inside. For a 135 x 40 button with BottomLeft: (0,0) to (135,0), down to (135,40),
    // left to (8,40), curve to (0,32), up to the start.
    const QRectF bounds = view->rect();
    QPainterPath path;
    const double r = kCornerSize;
    path.moveTo(bounds.left() + ((corners & TopLeft) ? r : 0), bounds.top());
    path.lineTo(bounds.right() + 1 - ((corners & TopRight) ? r : 0), bounds.top());
    if (corners & TopRight)
        path.quadTo(bounds.right() + 1, bounds.top(), bounds.right() + 1, bounds.top() + r);
    path.lineTo(bounds.right() + 1, bounds.bottom() + 1 - ((corners & BottomRight) ? r : 0));
    if (corners & BottomRight)
        path.quadTo(bounds.right() + 1, bounds.bottom() + 1, bounds.right() + 1 - r, bounds.bottom() + 1);
    path.lineTo(bounds.left() + ((corners & BottomLeft) ? r : 0), bounds.bottom() + 1);
    if (corners & BottomLeft)
        path.quadTo(bounds.left(), bounds.bottom() + 1, bounds.left(), bounds.bottom() + 1 - r);
    path.lineTo(bounds.left(), bounds.top() + ((corners & TopLeft) ? r : 0));
    if (corners & TopLeft)
        path.quadTo(bounds.left(), bounds.top(), bounds.left() + r, bounds.top());
    path.closeSubpath();
    // The mask is the path flattened to a polygon; pixels outside it are neither drawn nor
    // clickable.
    view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CustomAlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// The whole alert takes every touch while it is shown; only its buttons react.
void CustomAlertView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void CustomAlertView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void CustomAlertView::layoutSubviews()
{
    m_maskView->setGeometry(rect());

    // Vertical stack: title 20 below the panel's top, detail 10 below it, custom view 10 lower,
    // buttons 20 lower. E.g. a title 18 high and detail 32 high with no custom view give detail at
    // 48, bottom 80 and y 100.
    const QSize titleSize = fittingSize(m_titleLabel, 0);
    // The title is measured as one unwrapped line and centred across kPanelWidth.
    m_titleLabel->setGeometry((kPanelWidth - titleSize.width()) / 2, 20, titleSize.width(), titleSize.height());
    const int titleBottom = 20 + titleSize.height();

    const QSize detailSize = fittingSize(m_detailLabel, kPanelWidth - 20);
    const int detailTop = titleBottom + 10;
    m_detailLabel->setGeometry((kPanelWidth - detailSize.width()) / 2, detailTop, detailSize.width(),
                               detailSize.height());
    int bottom = detailTop + detailSize.height();

    if (m_customView) {
        // A view narrower than the panel keeps its width; one 270 or wider is set to 266, leaving
        // 2 on each side; height is capped at 350.
        const int w = m_customView->width() < kPanelWidth ? m_customView->width() : kPanelWidth - 4;
        const int h = qMin(m_customView->height(), 350);
        m_customView->setGeometry((kPanelWidth - w) / 2, bottom + 10, w, h);
        bottom = bottom + 10 + h;
    }

    int y = bottom + 20;

    // Lines are deleted and recreated on every layout, so repeated layouts never pile them up.
    qDeleteAll(m_separators);
    m_separators.clear();
    auto separator = [this](const QRect &frame) {
        auto *line = new SeparatorLine(m_mainAlertView);
        line->setObjectName(QStringLiteral("separator"));
        // Half-point lines are drawn one pixel high here.
        line->setGeometry(frame.adjusted(0, 0, 0, frame.height() == 0 ? 1 : 0));
        line->show();
        line->raise();
        m_separators << line;
    };

    const bool hasCancel = m_cancelButton != nullptr;
    const int others = int(m_otherButtons.size());
    // Arrangements: cancel alone full width; cancel and one other side by side, cancel on the
    // left, with a vertical hairline between; one other alone; two or more others stacked above
    // the cancel button.
    if (hasCancel && others == 0) {
        // The row starts 1 below y with the hairline over its top pixel; from y 100 the button
        // covers 101 to 140 and y becomes 140.
        m_cancelButton->setGeometry(0, y + 1, kPanelWidth, kButtonHeight);
        separator(QRect(0, y + 1, kPanelWidth, 0));
        drawCornerForView(m_cancelButton, BottomLeft | BottomRight);
        y += kButtonHeight;
    } else if (hasCancel && others == 1) {
        QPushButton *other = m_otherButtons.first();
        m_cancelButton->setGeometry(0, y + 1, kPanelWidth / 2, kButtonHeight);
        other->setGeometry(kPanelWidth / 2, y + 1, kPanelWidth / 2, kButtonHeight);
        separator(QRect(0, y + 1, kPanelWidth, 0));
        separator(QRect(kPanelWidth / 2, y + 1, 1, kButtonHeight));
        drawCornerForView(m_cancelButton, BottomLeft);
        drawCornerForView(other, BottomRight);
        y += kButtonHeight;
    } else if (!hasCancel && others == 1) {
        QPushButton *other = m_otherButtons.first();
        other->setGeometry(0, y, kPanelWidth, kButtonHeight);
        separator(QRect(0, y, kPanelWidth, 1));
        drawCornerForView(other, BottomLeft | BottomRight);
        y += kButtonHeight;
    } else if (hasCancel && others >= 2) {
        // The last other title on top, down to the first, then the cancel button.
        for (int i = others - 1; i >= 0; --i) {
            m_otherButtons.at(i)->setGeometry(0, y, kPanelWidth, kButtonHeight);
            // Stacked other buttons are not at the panel's bottom, so they keep square corners.
            m_otherButtons.at(i)->clearMask();
            separator(QRect(0, y, kPanelWidth, 1));
            y += kButtonHeight;
        }
        m_cancelButton->setGeometry(0, y, kPanelWidth, kButtonHeight);
        separator(QRect(0, y, kPanelWidth, 1));
        drawCornerForView(m_cancelButton, BottomLeft | BottomRight);
        y += kButtonHeight;
    } else {
        // No screen builds an alert without buttons, or with several and no cancel
        // button: those buttons get no place (nothing to tap).
        const auto all = m_otherButtons;
        for (QPushButton *button : all)
            button->setGeometry(0, 0, 0, 0);
    }

    // The panel ends 2 below the last row; in the example above, 142 high.
    const int panelHeight = y + 2;
    QWidget *holder = parentWidget();
    // Centres the panel on the parent's centre mapped into this widget, or on this widget's own
    // centre when it has no parent.
    const QPoint centre = holder ? mapFromParent(holder->rect().center()) : rect().center();
    QRect panel(0, 0, kPanelWidth, panelHeight);
    panel.moveCenter(centre);
    // While hiding, the leave animation owns the panel's frame, so a resize meanwhile does not
    // pull it back.
    if (!m_hiding)
        m_mainAlertView->setGeometry(panel);
}

QRect CustomAlertView::movedByMode(const QRect &frame, qint64 mode) const
{
    // Shifts by a whole screen height or width so the panel starts or ends off-screen: mode 1 on
    // an 800-high screen moves a panel at y 300 to y -500. Any other mode leaves the frame, giving
    // a fade only.
    const QSize screen = Screen::mainScreen()->bounds().size();
    switch (mode) {
    case 1:
        return frame.translated(0, -screen.height());
    case 2:
        return frame.translated(0, screen.height());
    case 3:
        return frame.translated(-screen.width(), 0);
    case 4:
        return frame.translated(screen.width(), 0);
    default:
        return frame;
    }
}

double CustomAlertView::durationOfMode(qint64 mode)
{
    return (mode >= 1 && mode <= 4) ? 0.5 : 0.3;
}

void CustomAlertView::showWithBlock(CompleteBlock block)
{
    m_completeBlock = std::move(block);
    show();
}

void CustomAlertView::show()
{
    // Layout first fixes the centred final frame; the panel is then parked off-screen by the enter
    // mode and animated back while the alert fades in.
    layoutSubviews();
    const QRect laidOut = m_mainAlertView->geometry();
    m_mainAlertView->setGeometry(movedByMode(laidOut, m_enterMode));
    m_showing = true;
    // Cleared so taps are accepted and layout may move the panel again.
    m_hiding = false;
    QWidget::show();
    raise();
    QRect target = laidOut;
    // Recentred on the screen's centre, mapped from the parent, or taken as is when there is no
    // parent.
    target.moveCenter(mapFromParent(Screen::mainScreen()->bounds().center()));
    if (parentWidget() == nullptr)
        target.moveCenter(Screen::mainScreen()->bounds().center());
    Animation::animate(durationOfMode(m_enterMode), Animation::Curve::EaseInOut)
        ->setOpacity(this, 1.0)
        ->moveTo(m_mainAlertView, target.topLeft())
        ->start();
}

void CustomAlertView::hide()
{
    if (m_hiding)
        return;
    m_hiding = true;
    const QRect target = movedByMode(m_mainAlertView->geometry(), m_leaveMode);
    // The completion runs after the animation; the guard skips it if the alert was destroyed
    // meanwhile.
    QPointer<CustomAlertView> self(this);
    Animation::animate(durationOfMode(m_leaveMode), Animation::Curve::EaseInOut)
        ->setOpacity(this, 0.0)
        ->setGeometry(m_mainAlertView, target)
        ->setCompletion([self](bool) {
            if (!self)
                return;
            self->m_showing = false;
            self->QWidget::hide();
            // By default the alert detaches and is deleted later; otherwise it stays hidden in its
            // parent.
            if (self->m_removeFromSuperViewOnHide) {
                self->setParent(nullptr);
                self->deleteLater();
            }
        })
        ->start();
}

void CustomAlertView::buttonTouch(QPushButton *button)
{
    // Taps during the closing animation are not taken.
    if (m_hiding || !m_showing)
        return;
    // Tag minus base gives the index: 18888 is 0, the cancel button; 18890 is 2, the second other
    // title.
    const qint64 index = ViewTag::tag(button) - kButtonTagBase;
    // The block may delete the alert, so the guard is checked before members are used again.
    QPointer<CustomAlertView> self(this);
    if (m_completeBlock)
        m_completeBlock(index);
    if (!self)
        return;
    // The delegate is told only if the stored QObject also implements CustomAlertViewDelegate;
    // hide follows either way unless the alert is gone.
    if (auto *delegate = dynamic_cast<CustomAlertViewDelegate *>(m_delegate.data()))
        delegate->customAlertView(this, index);
    if (self)
        hide();
}
