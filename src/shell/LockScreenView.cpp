/*
 * A full-screen lock view. On construction it lays out a round head image, a greeting, a bordered
 * password row and a confirm button over a bottom picture, and it prepares its own white window at
 * the alert level. showAnimation moves the view into that window and marks the session's lock as
 * open. Confirm sends the encrypted password with the client id and vendor identifier. Only a
 * reply carrying the locked member's record lets closeAnimation slide the view down, free the
 * window and clear the flag. The view owns the window until it is shown, and the window owns the
 * view after that.
 */
#include "LockScreenView.h"

#include "ScreenOpenAPI.h"
#include "ScreenOpenModel.h"

#include "extensions/ImageViewCache.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"
#include "ui/HUD.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace {

// The same colour is written out again as rgb(255, 77, 33) in the confirm button's style sheet, so
// the two must be changed together.
const QColor kAccent(255, 77, 33);

constexpr int kHeadTop = 53;
constexpr int kHeadSide = 67;
// This is half of kHeadSide (67), so the clipped head is a full circle.
constexpr double kHeadRadius = 33.5;
constexpr int kTipGap = 19;
constexpr int kTipHeight = 17;
constexpr int kRowGap = 33;
constexpr int kRowMargin = 22;
constexpr int kRowHeight = 41;
constexpr int kButtonGap = 22;
constexpr int kButtonWidth = 103;
constexpr int kButtonHeight = 41;
constexpr int kBottomHeight = 156;
constexpr double kCloseDuration = 0.28;

// A default font with only the pixel size changed.
QFont systemFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// The password row: a thin rounded border in the accent colour.
class PasswordRow final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kAccent, 0.5));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is inset by half the 0.5 pen width, so the antialiased stroke lies inside
        // the widget instead of being half cut off at its edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 3, 3);
    }
};

// The divider between the icon and the field: a line 0.4 wide in the accent colour,
// drawn at the left edge of a one-point view.
class PasswordDivider final : public QWidget
{
public:
    static constexpr double kWidth = 0.4;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, kWidth, height()), kAccent);
    }
};

// An image view that shows its picture as a circle of its own size.
class RoundImageLabel final : public Label
{
public:
    using Label::Label;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QPixmap picture = pixmap();
        // With no picture set, nothing at all is painted, not even a background.
        if (picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        // The radius is fixed rather than taken from the label's size, so the picture is a circle
        // only while the label stays kHeadSide square.
        clip.addRoundedRect(QRectF(rect()), kHeadRadius, kHeadRadius);
        painter.setClipPath(clip);
        painter.drawPixmap(rect(), picture);
    }
};

// The picture scaled to cover the size, cut to it around its centre.
QPixmap aspectFill(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // For example, a 200×100 image fitted to 100×100 keeps its 200×100 scale, and the cut starts
    // at x 50, y 0.
    const QRect cut(QPoint((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2), size);
    return QPixmap::fromImage(scaled.copy(cut));
}

} // namespace

LockScreenView::LockScreenView()
{
    setObjectName(QStringLiteral("LockScreenView"));
    // The geometry has to be set before buildContents, because the layout reads width() and
    // height().
    const QRect frame = Screen::mainScreen()->bounds();
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    buildContents();

    // The window has no parent: it is freed by the destructor if the view is never shown, and by
    // closeAnimation's completion otherwise.
    m_containerWindow = new Window(frame);
    m_containerWindow->setObjectName(QStringLiteral("containerWindow"));
    m_containerWindow->setAutoFillBackground(true);
    QPalette palette = m_containerWindow->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_containerWindow->setPalette(palette);
    m_containerWindow->setWindowLevel(Window::LevelAlert);
}

LockScreenView::~LockScreenView()
{
    // Never shown: the window is still ours to free. Once shown, the window owns this view
    // and may be the one destroying it, so it is not touched then.
    if (!parentWidget() && m_containerWindow)
        delete m_containerWindow.data();
}

QLabel *LockScreenView::theHeaderImageView()
{
    // Each accessor creates its widget as a child of this view on the first call and returns that
    // same widget afterwards.
    if (!m_theHeaderImageView) {
        m_theHeaderImageView = new RoundImageLabel(this);
        m_theHeaderImageView->setObjectName(QStringLiteral("theHeaderImageView"));
        m_theHeaderImageView->setScaledContents(true);
    }
    return m_theHeaderImageView;
}

QLabel *LockScreenView::theTipLabel()
{
    if (!m_theTipLabel) {
        m_theTipLabel = new Label(this);
        m_theTipLabel->setObjectName(QStringLiteral("theTipLabel"));
        m_theTipLabel->setTextFormat(Qt::PlainText);
        m_theTipLabel->setText(QStringLiteral("欢迎回来!"));
        m_theTipLabel->setFont(systemFont(14));
        m_theTipLabel->setAlignment(Qt::AlignCenter);
        QPalette palette = m_theTipLabel->palette();
        palette.setColor(QPalette::WindowText, kAccent);
        m_theTipLabel->setPalette(palette);
    }
    return m_theTipLabel;
}

QLineEdit *LockScreenView::thePasswordTextField()
{
    if (!m_thePasswordTextField) {
        m_thePasswordTextField = new QLineEdit(this);
        m_thePasswordTextField->setObjectName(QStringLiteral("thePasswordTextField"));
        m_thePasswordTextField->setPlaceholderText(QStringLiteral("请输入登录密码"));
        m_thePasswordTextField->setFont(systemFont(14));
        m_thePasswordTextField->setEchoMode(QLineEdit::Password);
        // The clear button shows while the field is edited (see eventFilter).
        m_thePasswordTextField->installEventFilter(this);
        m_thePasswordTextField->setFrame(false);
        // The row draws the border: the field must not paint over it.
        m_thePasswordTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    }
    return m_thePasswordTextField;
}

QPushButton *LockScreenView::theConfirmButton()
{
    if (!m_theConfirmButton) {
        m_theConfirmButton = new QPushButton(this);
        m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
        m_theConfirmButton->setText(QStringLiteral("确定"));
        m_theConfirmButton->setFont(systemFont(15));
        m_theConfirmButton->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: rgb(255, 77, 33); border: none; "
                           "border-radius: 20px; }"));
        // The connection is made only when the button is created, so repeated accessor calls never
        // connect the handler twice.
        connect(m_theConfirmButton, &QPushButton::clicked, this, &LockScreenView::backHomeOnClick);
    }
    return m_theConfirmButton;
}

void LockScreenView::buildContents()
{
    const int width = this->width();
    const int height = this->height();

    QLabel *head = theHeaderImageView();
    head->setGeometry((width - kHeadSide) / 2, kHeadTop, kHeadSide, kHeadSide);
    // The default picture shows at once. When there is a member, the image cache is given the
    // member's head path with the same default as its fallback.
    head->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_login_default.png"))));
    if (const auto member = MemberManager::shareInstance()->member())
        ImageViewCache::imageCache(head, member->headImagePath, QStringLiteral("ico_login_default.png"));

    QLabel *tip = theTipLabel();
    // Example: the head spans y 53 to 119, so the tip starts at 119 + 1 + 19 = 139.
    tip->setGeometry(0, head->geometry().bottom() + 1 + kTipGap, width, kTipHeight);

    auto *row = new PasswordRow(this);
    row->setObjectName(QStringLiteral("passwordRow"));
    // Continuing the example: the tip ends at 155, so the row starts at 155 + 1 + 33 = 189 and is
    // inset 22 on each side.
    row->setGeometry(kRowMargin, tip->geometry().bottom() + 1 + kRowGap, width - 2 * kRowMargin, kRowHeight);

    auto *icon = new Label(row);
    icon->setObjectName(QStringLiteral("passwordIcon"));
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_login_pw_selected"))));
    // The 14×16 icon is centred vertically in the 41-high row: (41 - 16) / 2 = 12.
    icon->setGeometry(10, (kRowHeight - 16) / 2, 14, 16);

    auto *line = new PasswordDivider(row);
    line->setObjectName(QStringLiteral("passwordLine"));
    // The icon's right edge is at 23, so the line starts at 23 + 1 + 10 = 34 and runs 5 short of
    // the row at both top and bottom.
    const int lineLeft = icon->geometry().right() + 1 + 10;
    line->setGeometry(lineLeft, 5, 1, kRowHeight - 10);

    QLineEdit *field = thePasswordTextField();
    // The field is created as a child of the view and then moved into the row, so the geometry
    // below is relative to the row.
    field->setParent(row);
    // Example: 34 + 0.4 + 10 = 44.4, which ceil rounds up to 45. The field then ends 5 short of
    // the row's right edge.
    const int fieldLeft = int(std::ceil(lineLeft + PasswordDivider::kWidth + 10));
    field->setGeometry(fieldLeft, 0, row->width() - fieldLeft - 5, kRowHeight);

    QPushButton *confirm = theConfirmButton();
    // The row spans y 189 to 229, so the button starts at 229 + 1 + 22 = 252 and is centred
    // horizontally.
    confirm->setGeometry((width - kButtonWidth) / 2, row->geometry().bottom() + 1 + kButtonGap, kButtonWidth,
                         kButtonHeight);

    auto *bottom = new Label(this);
    bottom->setObjectName(QStringLiteral("bottomImageView"));
    bottom->setGeometry(0, height - kBottomHeight, width, kBottomHeight);
    bottom->setPixmap(aspectFill(Images::named(QStringLiteral("bg_login_bottom2")), bottom->size()));
    // The picture is lowered so that, on a short screen where it overlaps the controls above it,
    // it stays underneath them.
    bottom->lower();
}

void LockScreenView::showAnimation()
{
    // Once the window has been freed by a close, a later call does nothing.
    if (!m_containerWindow)
        return;
    // The open flag is set before the window becomes key and visible.
    MemberManager::shareInstance()->setOpenLockScreen(true);
    setParent(m_containerWindow);
    move(0, 0);
    show();
    m_containerWindow->makeKeyAndVisible();
}

void LockScreenView::closeAnimation()
{
    // m_closing turns a second call into a no-op. It is never reset, so a view closes at most
    // once.
    if (m_closing || !m_containerWindow)
        return;
    m_closing = true;
    // The view slides straight down by one full screen height over kCloseDuration.
    const int distance = Screen::mainScreen()->height();
    QPointer<LockScreenView> self(this);
    Animation::animate(kCloseDuration, Animation::Curve::Linear)
        ->moveTo(this, QPoint(x(), y() + distance))
        ->setCompletion([self, window = m_containerWindow](bool) {
            if (window) {
                window->resignKeyWindow();
                window->hide();
                window->deleteLater(); // takes the view with it
            }
            // A view still parented to the window goes down with the window's deleteLater. Only a
            // view outside that window is freed separately, so it is never deleted twice.
            if (self && self->parentWidget() != window)
                self->deleteLater();
            // The flag is cleared even when the window has already disappeared.
            MemberManager::shareInstance()->setOpenLockScreen(false);
        })
        ->start();
}

void LockScreenView::backHomeOnClick()
{
    QLineEdit *field = thePasswordTextField();
    // Dropping focus first also turns off the clear button through eventFilter.
    field->clearFocus();
    const QString password = field->text();
    // An empty password only shows a toast, and no request is sent.
    if (password.isEmpty()) {
        HUD::showToastMessage(m_containerWindow.data(), QStringLiteral("请输入登录密码"));
        return;
    }
    HUD::showProgress(m_containerWindow.data(), QStringLiteral("加载中..."));

    MemberManager *session = MemberManager::shareInstance();
    const auto member = session->member();
    // With no member, the empty login code is still encrypted and sent.
    const QString loginCode = member ? member->loginCode : QString();
    // The lock's owner is taken when confirm is pressed and carried into the success handler,
    // which checks the reply's member against it.
    const OutcomeOwner locked = OutcomeOwner::current();
    auto *api = new ScreenOpenAPI(Encrypt::getCiphertextFromNumber(loginCode, password), session->clientId(),
                                  Device::identifierForVendor());
    api->startRequestWithCompletionBlockWithSuccess(
        [this, locked](KXBaseRequest *, const QJsonObject &reply) {
            // Only the locked member's own record opens the lock; a reply without one, or
            // with another member's, is malformed and the lock stays as after a failure.
            if (locked.replaceMember(ScreenOpenModel(reply).member) == OutcomeOwner::Replacement::NotTheMember) {
                HUD::showErrorMessage(m_containerWindow.data(), QStringLiteral("数据错误"), 3);
                return;
            }
            // On success the progress indicator is hidden before the slide starts. Both error
            // paths show their message and leave the view open for another try.
            HUD::hideHud(m_containerWindow.data());
            closeAnimation();
        },
        [this](KXBaseRequest *, const QString &message) {
            HUD::showErrorMessage(m_containerWindow.data(), message, 3);
        },
        this);
}

bool LockScreenView::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus changes on the password field are acted on, and every event still goes on to the
    // base filter, so nothing is swallowed here.
    if (watched == m_thePasswordTextField) {
        if (event->type() == QEvent::FocusIn)
            m_thePasswordTextField->setClearButtonEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            m_thePasswordTextField->setClearButtonEnabled(false);
    }
    return QWidget::eventFilter(watched, event);
}

void LockScreenView::mousePressEvent(QMouseEvent *event)
{
    // A press on the view outside its children drops the field's focus, and with it the clear
    // button, before the normal press handling runs.
    thePasswordTextField()->clearFocus();
    QWidget::mousePressEvent(event);
}
