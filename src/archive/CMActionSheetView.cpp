/*
 * Builds the photo source sheet in a full-screen window of its own, with two icon buttons, a
 * hairline and a cancel button, and slides it in and out while the window's dim changes. The
 * constructor creates the window, parks the sheet just below the screen's bottom edge and shows
 * it. showAnimation then raises the sheet by m_moveHeight while the window's black background goes
 * from clear to kSheetDimAlpha. Every button goes through buttonClicked, which starts the close
 * (animated if open, immediate otherwise) before telling the delegate. closeFinished queues the
 * children, the window and finally the sheet itself for deletion, so nothing may use the sheet
 * once the event loop runs on.
 */
#include "CMActionSheetView.h"

#include "ArchiveStyle.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"
#include "platform/Animation.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

using namespace ProfileEditStyle;

namespace {

// Makes a flat, focusless white button that shows the named image at the sheet's icon size, sized
// to the icon alone.
QPushButton *imageButton(const QString &imageName, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setIcon(QIcon(QPixmap::fromImage(Images::named(imageName))));
    button->setIconSize(QSize(kSheetIconWidth, kSheetIconHeight));
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"));
    button->resize(kSheetIconWidth, kSheetIconHeight);
    return button;
}

} // namespace

// m_moveHeight starts at kSheetHeight and is the distance showAnimation raises the sheet from the
// bottom edge.
CMActionSheetView::CMActionSheetView(CMActionSheetViewDelegate *delegate)
    : QWidget(nullptr)
    , m_moveHeight(kSheetHeight)
{
    setObjectName(QStringLiteral("CMActionSheetView"));
    m_delegate = delegate;
    const QRect screen = Screen::mainScreen()->bounds();

    // The window spans the whole main screen at status-bar level and starts with a transparent
    // background, so the dim can be animated up from zero.
    m_containerWindow = new Window(screen);
    m_containerWindow->setObjectName(QStringLiteral("containerWindow"));
    m_containerWindow->setWindowLevel(Window::LevelStatusBar);
    // setDimAlpha acts only once m_containerWindow is set, so this call must follow the window's
    // creation.
    setDimAlpha(0);

    initialViews();
    // After the sheet is reparented to the window, its top is placed at the screen height, just
    // off the bottom edge, at full screen width. For example, on a screen 667 high the sheet sits
    // at y 667 and is out of sight until showAnimation moves it.
    setParent(m_containerWindow);
    setGeometry(0, screen.height(), screen.width(), int(m_moveHeight));
    show();
    m_containerWindow->makeKeyAndVisible();
}

CMActionSheetView::~CMActionSheetView() = default;

// Creates the panels and buttons only; their geometry comes from layoutViews, which the resize
// from the constructor's setGeometry triggers. Each button's click is routed to a slot that
// reports 0, 1 or 2.
void CMActionSheetView::initialViews()
{
    // The sheet's own background stays clear; its panels are white.
    m_iconPanel = new QWidget(this);
    m_iconPanel->setObjectName(QStringLiteral("iconPanel"));
    ArchiveStyle::setBackgroundColor(m_iconPanel, Qt::white);
    m_cameraButton = imageButton(QStringLiteral("profile_ico_takepic.png"), QStringLiteral("cameraButton"), m_iconPanel);
    m_albumButton = imageButton(QStringLiteral("profile_ico_album.png"), QStringLiteral("albumButton"), m_iconPanel);
    connect(m_cameraButton, &QPushButton::clicked, this, [this] { openCameraClick(); });
    connect(m_albumButton, &QPushButton::clicked, this, [this] { openPhoneLibraryClick(); });

    m_lineView = new QWidget(this);
    m_lineView->setObjectName(QStringLiteral("lineView"));
    ArchiveStyle::setBackgroundColor(m_lineView, kSheetHairline);

    m_cancelPanel = new QWidget(this);
    m_cancelPanel->setObjectName(QStringLiteral("cancelPanel"));
    ArchiveStyle::setBackgroundColor(m_cancelPanel, Qt::white);
    // The title colour is written into the style sheet from kSheetCancelTitle's red, green and
    // blue parts, so its alpha is not carried over.
    m_cancelButton = new QPushButton(QStringLiteral("取消"), m_cancelPanel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->setFont(KXString::systemFontOfSize(kSheetCancelFontSize));
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; border-radius: %1px;"
                                                 " color: rgb(%2, %3, %4); }")
                                      .arg(kSheetCancelRadius)
                                      .arg(kSheetCancelTitle.red())
                                      .arg(kSheetCancelTitle.green())
                                      .arg(kSheetCancelTitle.blue()));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelClick(); });
}

// Every resize lays the parts out again, which is also how the first geometry reaches the panels.
void CMActionSheetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

// The icon panel spans the full width at the top. Each button is centred on a point
// kSheetIconOffset left or right of the sheet's centre and is centred vertically in the panel. For
// example, a width of 375 puts the centre at 187.5, and the camera button's left edge at
// round(187.5 − kSheetIconOffset − kSheetIconWidth / 2).
void CMActionSheetView::layoutViews()
{
    const int w = width();
    m_iconPanel->setGeometry(0, 0, w, kSheetIconPanelHeight);
    const double centerX = w / 2.0;
    const int buttonY = (kSheetIconPanelHeight - kSheetIconHeight) / 2;
    m_cameraButton->move(qRound(centerX - kSheetIconOffset - kSheetIconWidth / 2.0), buttonY);
    m_albumButton->move(qRound(centerX + kSheetIconOffset - kSheetIconWidth / 2.0), buttonY);
    // A hairline of half a point takes one pixel here.
    m_lineView->setGeometry(0, kSheetIconPanelHeight, w, 1);
    // The panel sits under the line and, like the half point it lies lower, reaches past the sheet's bottom.
    m_cancelPanel->setGeometry(0, kSheetIconPanelHeight + 1, w, kSheetCancelHeight);
    // The cancel button fills its white panel.
    m_cancelButton->setGeometry(m_cancelPanel->rect());
}

// Maps an alpha of 0 to 1 onto 0 to 255 for the window's black background; for example, 0.4 gives
// 102. Once the window is gone the call does nothing.
void CMActionSheetView::setDimAlpha(double alpha)
{
    if (m_containerWindow)
        ArchiveStyle::setBackgroundColor(m_containerWindow, QColor(0, 0, 0, qRound(alpha * 255)));
}

// Returns without a window, which is the case once the sheet has closed. m_isOpen is set before
// the animation starts, so a tap during the slide-in takes the animated close path instead of an
// immediate teardown. The spring moves the sheet's top to the screen height minus m_moveHeight
// while the dim rises from 0 to kSheetDimAlpha. The QPointer stops the value callback from
// touching a sheet that was deleted mid-animation.
void CMActionSheetView::showAnimation()
{
    if (!m_containerWindow)
        return;
    m_isOpen = true;
    const QRect screen = Screen::mainScreen()->bounds();
    QPointer<CMActionSheetView> self(this);
    Animation::animate(kSheetShowDuration, Animation::Curve::Spring)
        ->setSpring(1.0, 0)
        ->animateValue(this, 0.0, kSheetDimAlpha,
                       [self](const QVariant &value) {
                           if (self)
                               self->setDimAlpha(value.toDouble());
                       })
        ->moveTo(this, QPoint(0, screen.height() - int(m_moveHeight)))
        ->start();
}

// Only an open sheet animates out: it slides back to the screen height while the dim falls
// linearly to zero. The completion runs closeFinished only if the sheet still exists.
void CMActionSheetView::closeAnimation()
{
    if (!m_isOpen)
        return;
    const QRect screen = Screen::mainScreen()->bounds();
    QPointer<CMActionSheetView> self(this);
    Animation::animate(kSheetCloseDuration, Animation::Curve::Linear)
        ->animateValue(this, kSheetDimAlpha, 0.0,
                       [self](const QVariant &value) {
                           if (self)
                               self->setDimAlpha(value.toDouble());
                       })
        ->moveTo(this, QPoint(0, screen.height()))
        ->setCompletion([self](bool) {
            if (self)
                self->closeFinished();
        })
        ->start();
}

void CMActionSheetView::closeFinished()
{
    m_isOpen = false;
    // The tapped button may still be on the stack: its removal waits for the event loop.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    // The member pointers are cleared because their widgets are already queued for deletion; the
    // button getters return null from here on.
    m_iconPanel = m_lineView = m_cancelPanel = nullptr;
    m_cameraButton = m_albumButton = m_cancelButton = nullptr;
    // The window pointer is taken and cleared, and the sheet is detached from the window, before
    // the window is queued for deletion, so the sheet does not go down with its parent. The window
    // then gives up key status and hides.
    Window *window = m_containerWindow;
    m_containerWindow = nullptr;
    setParent(nullptr);
    if (window) {
        window->resignKeyWindow();
        window->setVisible(false);
        window->deleteLater();
    }
    // Nothing is left to show; whoever kept the sheet sees it go.
    deleteLater();
}

void CMActionSheetView::openCameraClick()
{
    buttonClicked(0);
}

void CMActionSheetView::openPhoneLibraryClick()
{
    buttonClicked(1);
}

void CMActionSheetView::cancelClick()
{
    buttonClicked(2);
}

// When the sheet was never shown, closeFinished runs at once. Since it only queues deletions, this
// object is still alive for the delegate call below.
void CMActionSheetView::buttonClicked(qint64 index)
{
    // One answer per sheet: taps while it slides out are not reported again.
    if (m_closing)
        return;
    m_closing = true;
    if (m_isOpen)
        closeAnimation();
    else
        closeFinished();
    // With no delegate set, a tap only closes the sheet.
    if (CMActionSheetViewDelegate *receiver = m_delegate.get())
        receiver->clickedButtonAtIndex(index);
}
