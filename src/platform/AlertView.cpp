/*
 * Builds and runs the centred alert. The constructor makes the hidden cover, panel, labels and
 * buttons, and show parents the alert to a new alert-level Window and makes that window key. Every
 * button ends in dismissWithClickedButtonIndex, which hides the alert, hands the window back and
 * calls the completion last. A static list, filled by show and emptied by dismissal and the
 * destructor, lets visibleAlert find the newest alert still visible.
 */
#include "AlertView.h"

#include "AlertStyle.h"
#include "Label.h"
#include "Window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {
const QColor kAlertViewCover(0, 0, 0, 100);

// Holds alerts in the order they were shown. QPointer lets the entries of destroyed alerts turn
// null instead of dangling.
QList<QPointer<AlertView>> &shownAlerts()
{
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

QLabel *makeLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new Label(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    // An empty text hides its label, and layoutPanel skips that label so it takes no room.
    label->setVisible(!text.isEmpty());
    return label;
}
} // namespace

AlertView::AlertView(const QString &title, const QString &message, const QStringList &buttonTitles)
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("alertView"));
    // Together with the press and release handlers accepting every event, this stops taps on the
    // cover here instead of passing them on to the window's other widgets.
    setAttribute(Qt::WA_NoMousePropagation);
    setAutoFillBackground(true);
    QPalette coverPalette = palette();
    coverPalette.setColor(QPalette::Window, kAlertViewCover);
    setPalette(coverPalette);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("alertPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#alertPanel{background:white;border-radius:12px}"));
    m_title = makeLabel(title, QLatin1String(AlertStyle::kTitle), m_panel);
    m_title->setObjectName(QStringLiteral("alertTitle"));
    m_message = makeLabel(message, QLatin1String(AlertStyle::kMessage), m_panel);
    m_message->setObjectName(QStringLiteral("alertMessage"));
    for (qsizetype i = 0; i < buttonTitles.size(); ++i) {
        auto *button = new QPushButton(buttonTitles.at(i), m_panel);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QLatin1String(AlertStyle::kButton));
        // Every button after the first, whether side by side or stacked, gets a left hairline
        // added to the shared style.
        if (i > 0)
            button->setStyleSheet(button->styleSheet().replace(QLatin1String("border:none;"),
                                                               QLatin1String("border:none;border-left:1px solid "
                                                                             "rgb(219,219,224);")));
        connect(button, &QPushButton::clicked, this, [this, i] { dismissWithClickedButtonIndex(i); });
        m_buttons << button;
    }
    QWidget::hide();
}

AlertView::~AlertView()
{
    shownAlerts().removeAll(QPointer<AlertView>(this));
}

QString AlertView::title() const
{
    return m_title->text();
}

QString AlertView::message() const
{
    return m_message->text();
}

QPushButton *AlertView::buttonAtIndex(qint64 index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void AlertView::show(Completion completion)
{
    // A second call while showing keeps the first completion and window.
    if (m_showing)
        return;
    m_completion = std::move(completion);
    m_window = new Window;
    m_window->setObjectName(QStringLiteral("alertWindow"));
    m_window->setWindowLevel(Window::LevelAlert);
    setParent(m_window);
    setGeometry(m_window->rect());
    layoutPanel();
    m_showing = true;
    shownAlerts() << QPointer<AlertView>(this);
    QWidget::show();
    m_window->makeKeyAndVisible();
}

void AlertView::dismissWithClickedButtonIndex(qint64 buttonIndex)
{
    if (!m_showing)
        return;
    m_showing = false;
    shownAlerts().removeAll(QPointer<AlertView>(this));
    QWidget::hide();
    // The completion is moved into a local, so the member is already empty when it runs.
    const Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (Window *window = m_window) {
        // The key status goes back to the window that had it; the alert goes with its window.
        m_window = nullptr;
        window->resignKeyWindow();
        window->setVisible(false);
        window->deleteLater();
    } else {
        // Without a window of its own, the alert schedules only its own deletion.
        deleteLater();
    }
    // The completion is called last, while deletion is only scheduled, so the alert and its window
    // still exist while it runs.
    if (completion)
        completion(buttonIndex);
}

AlertView *AlertView::visibleAlert()
{
    QList<QPointer<AlertView>> &alerts = shownAlerts();
    // Entries whose alerts were destroyed are dropped first, so every pointer read below is
    // non-null.
    alerts.removeAll(QPointer<AlertView>());
    for (qsizetype i = alerts.size() - 1; i >= 0; --i) {
        if (alerts.at(i)->isVisible())
            return alerts.at(i);
    }
    return nullptr;
}

void AlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void AlertView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void AlertView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void AlertView::layoutPanel()
{
    // Worked example: textWidth is 270 - 32 = 238. With a title 21 px high and no message, y goes
    // 20, then 45 after the title and gap, then 61 once the last 4 px gap is widened to 20. Two
    // buttons sit at y 61, x 0 to 135 and 135 to 270, and the panel is 270 × 105, centred.
    const int textWidth = kWidth - 2 * AlertStyle::kMargin;
    int y = AlertStyle::kTopMargin;
    for (QLabel *label : {m_title, m_message}) {
        if (label->text().isEmpty())
            continue;
        const int height = label->heightForWidth(textWidth);
        label->setGeometry(AlertStyle::kMargin, y, textWidth, height);
        y += height + AlertStyle::kGap;
    }
    y += AlertStyle::kTopMargin - AlertStyle::kGap;
    const qsizetype count = m_buttons.size();
    if (count > 0) {
        // Two buttons sit side by side; more stack, as the phone lays them out.
        const bool sideBySide = count <= 2;
        for (qsizetype i = 0; i < count; ++i) {
            if (sideBySide) {
                const int left = int(kWidth * i / count);
                const int right = int(kWidth * (i + 1) / count);
                m_buttons.at(i)->setGeometry(left, y, right - left, kButtonHeight);
            } else {
                m_buttons.at(i)->setGeometry(0, y + int(i) * kButtonHeight, kWidth, kButtonHeight);
            }
        }
        y += sideBySide ? kButtonHeight : int(count) * kButtonHeight;
    }
    m_panel->setGeometry((width() - kWidth) / 2, (height() - y) / 2, kWidth, y);
}
