/*
 * Builds and runs the action sheet. The constructor makes a hidden cover and panel with one button
 * per title, and showInView moves the sheet into the host window and slides the panel up. Every
 * way out goes through dismissWithClickedButtonIndex: a button, a left-click on the cover, or a
 * direct call. That method tells the delegate before and after hiding, then schedules the sheet's
 * deletion if it still exists, and m_showing lets it run only once.
 */
#include "ActionSheet.h"

#include "Animation.h"
#include "Label.h"
#include "Screen.h"
#include "Window.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kGap = 6;
constexpr int kTitleHeight = 44;
const QColor kCover(0, 0, 0, 100);
const QColor kPanel(235, 235, 240);

// Returns the nearest Window among the view and its ancestors. Without a view or such an ancestor
// it returns the main screen's key window, and failing that the main screen itself.
QWidget *hostFor(QWidget *view)
{
    if (view) {
        for (QWidget *w = view; w; w = w->parentWidget()) {
            if (auto *window = qobject_cast<Window *>(w))
                return window;
        }
    }
    if (Window *key = Screen::mainScreen()->keyWindow())
        return key;
    return Screen::mainScreen();
}
} // namespace

// Empty defaults, so a delegate overrides only the calls it needs.
void ActionSheetDelegate::actionSheetClickedButtonAtIndex(ActionSheet *, qint64) {}
void ActionSheetDelegate::actionSheetDidDismissWithButtonIndex(ActionSheet *, qint64) {}

ActionSheet::ActionSheet(const QString &title, ActionSheetDelegate *delegate, const QString &cancelButtonTitle,
                         const QStringList &otherButtonTitles)
    : QWidget(nullptr)
    , m_title(title)
{
    setObjectName(QStringLiteral("actionSheet"));
    m_delegate = delegate;
    m_cover = new QWidget(this);
    m_cover->setObjectName(QStringLiteral("actionSheetCover"));
    m_cover->setAutoFillBackground(true);
    QPalette coverPalette = m_cover->palette();
    coverPalette.setColor(QPalette::Window, kCover);
    m_cover->setPalette(coverPalette);
    m_cover->installEventFilter(this);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("actionSheetPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette panelPalette = m_panel->palette();
    panelPalette.setColor(QPalette::Window, kPanel);
    m_panel->setPalette(panelPalette);

    if (!title.isEmpty()) {
        auto *label = new Label(title, m_panel);
        label->setObjectName(QStringLiteral("actionSheetTitle"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel{background:white;color:rgb(142,142,147);font-size:13px}"));
    }
    QStringList titles = otherButtonTitles;
    // The test is isNull, not isEmpty, so an empty but non-null title still adds a cancel button.
    // Only QString() leaves none, and then the index stays -1.
    if (!cancelButtonTitle.isNull()) {
        titles << cancelButtonTitle;
        m_cancelButtonIndex = titles.size() - 1;
    }
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), m_panel);
        button->setObjectName(QStringLiteral("actionSheetButton%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:white;color:black;font-size:18px}"
                                             "QPushButton:pressed{background:rgb(217,217,217)}"));
        // Each button reports its own position in titles, which is the index the delegate
        // receives.
        connect(button, &QPushButton::clicked, this, [this, i] { dismissWithClickedButtonIndex(i, true); });
        m_buttons << button;
    }
    QWidget::hide();
}

ActionSheet::~ActionSheet() = default;

QString ActionSheet::buttonTitleAtIndex(qint64 index) const
{
    QPushButton *button = buttonAtIndex(index);
    return button ? button->text() : QString();
}

QPushButton *ActionSheet::buttonAtIndex(qint64 index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void ActionSheet::showInView(QWidget *view)
{
    QWidget *host = hostFor(view);
    setParent(host);
    // Layout runs before the panel's position is read, so target is its resting place. The panel
    // then starts just below the sheet's bottom edge and moves up in 0.25 s.
    setGeometry(host->rect());
    layoutSheet();
    m_showing = true;
    QWidget::show();
    raise();
    const QPoint target = m_panel->pos();
    m_panel->move(target.x(), height());
    Animation::animate(0.25)->moveTo(m_panel, target)->start();
}

void ActionSheet::dismissWithClickedButtonIndex(qint64 buttonIndex, bool)
{
    if (!m_showing)
        return;
    m_showing = false;
    // The delegate may delete the sheet in its first call; the guard stops the rest from touching
    // a destroyed object.
    QPointer<ActionSheet> self(this);
    if (ActionSheetDelegate *delegate = m_delegate.get())
        delegate->actionSheetClickedButtonAtIndex(this, buttonIndex);
    if (!self)
        return;
    QWidget::hide();
    if (ActionSheetDelegate *delegate = m_delegate.get())
        delegate->actionSheetDidDismissWithButtonIndex(this, buttonIndex);
    if (self)
        deleteLater();
}

bool ActionSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cover && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // With no cancel button this passes -1.
            dismissWithClickedButtonIndex(m_cancelButtonIndex, true);
            return true;
        }
    }
    // Presses on the cover are swallowed too, so the press does not go on to the sheet or its
    // host.
    if (watched == m_cover && event->type() == QEvent::MouseButtonPress)
        return true;
    return QWidget::eventFilter(watched, event);
}

void ActionSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSheet();
}

// Worked example with a title, two other buttons and a cancel button: the title spans 0 to 44 and
// the rows start at 45 and 96. The cancel row starts at 152, after the wider gap. y ends at 203,
// and dropping the last separator gives a 202-pixel panel at height() - 202. The 1-pixel gaps let
// the panel's grey show as hairlines.
void ActionSheet::layoutSheet()
{
    m_cover->setGeometry(rect());
    const int width = this->width();
    int y = 0;
    if (auto *title = m_panel->findChild<QLabel *>(QStringLiteral("actionSheetTitle"))) {
        title->setGeometry(0, y, width, kTitleHeight);
        y += kTitleHeight + 1;
    }
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (i == m_cancelButtonIndex)
            y += kGap - 1;
        m_buttons.at(i)->setGeometry(0, y, width, kButtonHeight);
        y += kButtonHeight + 1;
    }
    y -= 1;
    m_panel->setGeometry(0, height() - y, width, y);
}
