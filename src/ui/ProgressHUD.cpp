/*
 * Covers a host widget with a transparent layer and paints a dark rounded panel centred in it,
 * stacking a spinner or custom view, a one-line title and a wrapping detail inside. Every setter
 * re-runs layoutPanel, which sizes the panel from its content and places the children. show and
 * hide fade through Animation; a generation counter lets a newer show or hide void an older fade's
 * completion, and finishHide runs at most once after each show. While blocking, an
 * application-wide event filter swallows user input aimed at the host or its descendants, except
 * widgets inside a shown CustomAlertView.
 */
#include "ProgressHUD.h"

#include "CustomAlertView.h"
#include "platform/Animation.h"
#include "platform/KeyWindowInput.h"
#include "platform/Label.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int kPanelMargin = 20;   // inside the panel
constexpr int kOuterMargin = 20;   // between the panel and the covered area
constexpr int kSpacing = 4;
constexpr int kCornerRadius = 5;
constexpr int kSpinnerSize = 37;
// Smallest panel side, and also the smallest content width used when measuring text.
constexpr int kMinPanelSide = 50;

// The busy indicator: twelve spokes, the brightest one turning.
class Spinner final : public QWidget
{
public:
    // Twelve 80 ms steps make one turn about every 0.96 s; the timer runs only while the spinner
    // is shown.
    explicit Spinner(QWidget *parent) : QWidget(parent)
    {
        // Lets presses fall through to the HUD, which swallows them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(kSpinnerSize, kSpinnerSize);
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const double outer = qMin(width(), height()) / 2.0 - 2;
        for (int i = 0; i < 12; ++i) {
            QColor color(Qt::white);
            // The offset (i − step + 12) % 12 runs 0 to 11, giving alpha 0.25 to 1.0: at step 3,
            // spoke 2 is fully bright and spoke 3 is dimmest.
            color.setAlphaF(0.25 + 0.75 * (((i - m_step + 12) % 12) / 11.0));
            p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
            // Each spoke runs from 45% of the radius to the edge; twelve 30° turns close the
            // circle.
            p.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer));
            p.rotate(30);
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

QLabel *makeLabel(QWidget *parent, bool wraps)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wraps);
    // Labels pass presses through to the HUD so they are swallowed with the rest.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The events let through to the host when key blocking is off; input-method events count, so
// composed typing reaches the form too.
bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride
           || type == QEvent::InputMethod;
}

// The shown alert holding this widget, if any: an alert can always be answered.
const CustomAlertView *shownAlertHolding(const QWidget *widget)
{
    // The nearest enclosing CustomAlertView decides alone: if it is not showing, null is returned
    // without looking further up.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *alert = qobject_cast<const CustomAlertView *>(w))
            return alert->isShowing() ? alert : nullptr;
    }
    return nullptr;
}

} // namespace

ProgressHUD::ProgressHUD(QWidget *host) : QWidget(host), m_host(host)
{
    setObjectName(QStringLiteral("progressHUD"));
    // Mouse events reaching the HUD do not propagate on to the host beneath.
    setAttribute(Qt::WA_NoMousePropagation);
    // The host's own style sheet must not paint over the panel's texts.
    setStyleSheet(QStringLiteral("QLabel { background: transparent; color: white; }"));
    m_spinner = new Spinner(this);
    m_titleLabel = makeLabel(this, false);
    m_detailLabel = makeLabel(this, true);
    m_titleLabel->setObjectName(QStringLiteral("hudTitleLabel"));
    m_detailLabel->setObjectName(QStringLiteral("hudDetailLabel"));
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    QFont detailFont = QApplication::font();
    detailFont.setPixelSize(12);
    detailFont.setBold(true);
    m_detailLabel->setFont(detailFont);
    // With no host the HUD gets no geometry or filter, and isHostInput is always false, so nothing
    // is swallowed through the filter.
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
    // Calls the base hide directly, so construction emits no hudWasHidden and sets no finished
    // state.
    QWidget::hide();
    layoutPanel();
}

ProgressHUD::~ProgressHUD()
{
    // Takes back the application-wide filter if no hide has already done so.
    setBlockingInput(false);
}

void ProgressHUD::setMode(Mode mode)
{
    m_mode = mode;
    layoutPanel();
}

QString ProgressHUD::titleText() const
{
    // Returns the full text; the label itself may hold an elided copy.
    return m_titleText;
}

void ProgressHUD::setTitleText(const QString &text)
{
    m_titleText = text;
    layoutPanel();
}

QFont ProgressHUD::titleFont() const
{
    return m_titleLabel->font();
}

void ProgressHUD::setTitleFont(const QFont &font)
{
    m_titleLabel->setFont(font);
    layoutPanel();
}

QString ProgressHUD::detailText() const
{
    return m_detailLabel->text();
}

void ProgressHUD::setDetailText(const QString &text)
{
    m_detailLabel->setText(text);
    layoutPanel();
}

QFont ProgressHUD::detailFont() const
{
    return m_detailLabel->font();
}

void ProgressHUD::setDetailFont(const QFont &font)
{
    m_detailLabel->setFont(font);
    layoutPanel();
}

void ProgressHUD::setCustomView(QWidget *view)
{
    if (m_customView == view)
        return;
    // The replaced view is deleted later, so a caller must not keep using it.
    if (m_customView)
        m_customView->deleteLater();
    m_customView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    layoutPanel();
}

void ProgressHUD::setPanelOpacity(double opacity)
{
    // Clamped to 0..1, so 1.5 becomes 1.0.
    m_panelOpacity = qBound(0.0, opacity, 1.0);
    update();
}

void ProgressHUD::show(bool animated)
{
    cancelPendingHide();
    ++m_generation; // a fade-out still running no longer finishes the HUD
    m_shown = true;
    // Cleared so the next hide can run finishHide again.
    m_finished = false;
    if (m_host)
        setGeometry(m_host->rect());
    layoutPanel();
    // A HUD already on screen, for example mid fade-out, gets no fresh zero-opacity effect, so its
    // opacity is not reset before fading in.
    const bool wasVisible = isVisible();
    QWidget::show();
    raise();
    // raise puts the HUD above its siblings; shown alerts are then raised back above it.
    keepAlertsAbove();
    setBlockingInput(true);
    if (animated && !Animation::isInstant()) {
        if (!wasVisible) {
            auto *effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.0);
            setGraphicsEffect(effect);
        }
        Animation::animate(kFadeSeconds, Animation::Curve::EaseInOut)->setOpacity(this, 1.0)->start();
    } else {
        // Replacing the effect with none drops any opacity left from an earlier fade, so an
        // instant show is fully opaque.
        setGraphicsEffect(nullptr);
    }
}

void ProgressHUD::hide(bool animated)
{
    cancelPendingHide();
    const quint64 generation = ++m_generation;
    m_shown = false;
    // Not animated, or already invisible: finish at once without a fade.
    if (!animated || !isVisible()) {
        finishHide();
        return;
    }
    // The QPointer covers deletion during the fade, the generation a later show or hide: hide
    // takes 5, a show makes 6, and the completion seeing 6 leaves the HUD shown.
    QPointer<ProgressHUD> self(this);
    Animation::animate(kFadeSeconds, Animation::Curve::EaseInOut)
        ->setOpacity(this, 0.0)
        ->setCompletion([self, generation](bool) {
            if (self && self->m_generation == generation)
                self->finishHide();
        })
        ->start();
}

void ProgressHUD::hide(bool animated, double delaySeconds)
{
    cancelPendingHide();
    QPointer<ProgressHUD> self(this);
    // Delay is rounded to milliseconds and clamped at zero: 1.25 s gives 1250 ms, −1 gives 0.
    // Until it fires, m_shown and the generation are untouched.
    m_hideTimer = Timer::scheduledTimer(
        qMax(0, qRound(delaySeconds * 1000)), this,
        [self, animated] {
            if (!self)
                return;
            // The timer is dropped before hide runs, since hide calls cancelPendingHide and would
            // otherwise invalidate it from inside its own callback.
            self->m_hideTimer->deleteLater();
            self->m_hideTimer = nullptr;
            self->hide(animated);
        },
        false);
}

void ProgressHUD::cancelPendingHide()
{
    if (!m_hideTimer)
        return;
    m_hideTimer->invalidate();
    m_hideTimer->deleteLater();
    m_hideTimer = nullptr;
}

void ProgressHUD::finishHide()
{
    // Guards against a second finish from both an instant hide and a late fade completion.
    if (m_finished)
        return;
    m_finished = true;
    m_shown = false;
    setBlockingInput(false);
    QWidget::hide();
    // Emitted before deletion is scheduled, so receivers still get a live pointer.
    emit hudWasHidden(this);
    if (m_removeOnHide) {
        if (m_host)
            m_host->removeEventFilter(this);
        // Detaching removes it from the host's view at once; deletion waits for the event loop.
        setParent(nullptr);
        deleteLater();
    }
}

void ProgressHUD::setBlockingInput(bool blocking)
{
    // Keeps installation and removal on qApp paired one to one.
    if (blocking == m_blocking)
        return;
    m_blocking = blocking;
    if (blocking)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void ProgressHUD::keepAlertsAbove()
{
    // At each ancestor level only direct children are searched, and only shown alerts are raised.
    for (QWidget *level = parentWidget(); level; level = level->parentWidget()) {
        for (CustomAlertView *alert : level->findChildren<CustomAlertView *>(Qt::FindDirectChildrenOnly)) {
            if (alert->isShowing())
                alert->raise();
        }
    }
}

bool ProgressHUD::isHostInput(QObject *receiver) const
{
    if (!m_host || !receiver->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    // Input to the HUD, its children, or a shown alert is never treated as host input.
    if (widget == this || isAncestorOf(widget) || shownAlertHolding(widget))
        return false;
    return widget == m_host || m_host->isAncestorOf(widget);
}

bool ProgressHUD::eventFilter(QObject *watched, QEvent *event)
{
    // Follows the host's resizes to keep covering it; false lets the host handle the resize too.
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        return false;
    }
    if (m_blocking && KeyWindowInput::isUserInput(event->type()) && isHostInput(watched))
        return m_blocksKeys || !isKeyEvent(event->type());
    return false;
}

bool ProgressHUD::event(QEvent *event)
{
    // User input aimed at the HUD itself is accepted and stopped here, except key press, release
    // and shortcut override, which take the normal path.
    if (KeyWindowInput::isUserInput(event->type()) && event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
        && event->type() != QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ProgressHUD::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void ProgressHUD::layoutPanel()
{
    // At width 375 this is 375 − 40 − 40 = 295, never below 50.
    const int maxContentWidth = qMax(kMinPanelSide, width() - 2 * kOuterMargin - 2 * kPanelMargin);

    QWidget *indicator = nullptr;
    if (m_mode == Mode::Indeterminate)
        indicator = m_spinner;
    else if (m_mode == Mode::CustomView)
        indicator = m_customView;
    // In Text mode the indicator is null and both candidates are hidden.
    m_spinner->setVisible(indicator == m_spinner);
    if (m_customView)
        m_customView->setVisible(indicator == m_customView);

    QSize indicatorSize;
    if (indicator) {
        // A custom view without a valid size hint falls back to its current size; either way it is
        // capped to a square of the content width.
        indicatorSize = indicator == m_spinner ? QSize(kSpinnerSize, kSpinnerSize) : indicator->sizeHint();
        if (!indicatorSize.isValid())
            indicatorSize = indicator->size();
        indicatorSize = indicatorSize.boundedTo(QSize(maxContentWidth, maxContentWidth));
    }

    const bool hasTitle = !m_titleText.isEmpty();
    const bool hasDetail = !m_detailLabel->text().isEmpty();
    m_titleLabel->setVisible(hasTitle);
    m_detailLabel->setVisible(hasDetail);

    QSize titleSize;
    if (hasTitle) {
        // One line: a text too long for the panel is cut with an ellipsis.
        const QFontMetrics metrics(m_titleLabel->font());
        m_titleLabel->setText(metrics.elidedText(m_titleText, Qt::ElideRight, maxContentWidth));
        // The label holds the elided text, but its width is measured from the full text plus 2,
        // capped at the content width.
        titleSize = QSize(qMin(maxContentWidth, metrics.horizontalAdvance(m_titleText) + 2), metrics.height());
    }
    QSize detailSize;
    if (hasDetail) {
        const QFontMetrics metrics(m_detailLabel->font());
        // The huge height leaves wrapping as the only limit while measuring.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, maxContentWidth, 100000),
                                                  Qt::AlignCenter | Qt::TextWordWrap, m_detailLabel->text());
        detailSize = QSize(qMin(maxContentWidth, bounds.width() + 2), bounds.height());
    }

    // Widest part sets the width; heights of non-empty parts add up with 4 between each: spinner
    // 37 and title 20 give 61, panel 101.
    int contentWidth = qMax(indicatorSize.width(), qMax(titleSize.width(), detailSize.width()));
    int contentHeight = 0;
    int parts = 0;
    for (const QSize &size : {indicatorSize, titleSize, detailSize}) {
        if (size.isValid() && !size.isEmpty()) {
            contentHeight += size.height();
            ++parts;
        }
    }
    contentHeight += qMax(0, parts - 1) * kSpacing;

    const int panelWidth = qMax(kMinPanelSide, contentWidth + 2 * kPanelMargin);
    const int panelHeight = qMax(kMinPanelSide, contentHeight + 2 * kPanelMargin);
    m_panelRect = QRect((width() - panelWidth) / 2, (height() - panelHeight) / 2, panelWidth, panelHeight);

    int y = m_panelRect.top() + (panelHeight - contentHeight) / 2;
    // Parts are centred on a column one pixel right of the panel's centre point.
    const int centerX = m_panelRect.center().x() + 1;
    auto place = [&](QWidget *widget, const QSize &size) {
        if (!widget || !size.isValid() || size.isEmpty())
            return;
        widget->setGeometry(centerX - size.width() / 2, y, size.width(), size.height());
        y += size.height() + kSpacing;
    };
    place(indicator, indicatorSize);
    if (hasTitle)
        place(m_titleLabel, QSize(contentWidth, titleSize.height()));
    if (hasDetail)
        place(m_detailLabel, QSize(contentWidth, detailSize.height()));
    update();
}

void ProgressHUD::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(m_panelRect), kCornerRadius, kCornerRadius);
    QColor panel(Qt::black);
    // Only the panel is painted; the rest of the cover stays transparent yet still takes input.
    panel.setAlphaF(m_panelOpacity);
    painter.fillPath(path, panel);
}
