/*
 * Builds a bar holding a numeric text field and a confirm button, and lays both out again on every
 * resize. All four of the field's editing signals re-check whether the button is enabled. The bar
 * is also the field's own delegate, and it refuses any change that is not digits. Subclasses
 * supply the input accessory strip, which the bar hides, detaches and deletes when it is
 * destroyed.
 */
#include "AmountToolBar.h"

#include "ApplicationSheetStyle.h"

#include "extensions/KXString.h"

#include <QPushButton>

using namespace ApplicationSheetStyle;

AmountToolBar::AmountToolBar(const QRect &frame, const QString &confirmTitle, const QString &placeholder,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("theToolBar"));
    // Taps on the bar stay on the bar: they never reach the dimmed cover behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // Must run before setGeometry, because the resize it may trigger calls layoutSubviews, which
    // uses both children.
    initializeViews(confirmTitle, placeholder);
    setGeometry(frame);
    // Lays out once directly so the children have frames even before any resize event arrives.
    layoutSubviews();
}

AmountToolBar::~AmountToolBar()
{
    // The strip may be shown elsewhere (over the keyboard); it goes with its bar.
    if (m_inputAccessoryView) {
        m_inputAccessoryView->hide();
        m_inputAccessoryView->setParent(nullptr);
        // The strip has no parent to delete it, so the bar detaches it and schedules the deletion
        // itself.
        m_inputAccessoryView->deleteLater();
    }
}

void AmountToolBar::initializeViews(const QString &confirmTitle, const QString &placeholder)
{
    m_theInputTextField = new TextField(this);
    m_theInputTextField->setObjectName(QStringLiteral("theInputTextField"));
    m_theInputTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_theInputTextField->setPlaceholderText(placeholder);
    m_theInputTextField->setTextMargins(10, 0, 0, 0);
    m_theInputTextField->setFont(KXString::systemFontOfSize(15));
    m_theInputTextField->setStyleSheet(
        QStringLiteral("QLineEdit{background:white;border:1px solid %1;border-radius:5px}").arg(css(kFieldBorder)));
    m_theInputTextField->setDelegate(this);
    // Begin, change, end and end-on-exit all re-evaluate the button, so it tracks the text through
    // every editing step.
    const auto changed = [this] { theInputTextFieldValueChanged(m_theInputTextField); };
    connect(m_theInputTextField, &TextField::editingDidBegin, this, changed);
    connect(m_theInputTextField, &TextField::editingChanged, this, changed);
    connect(m_theInputTextField, &TextField::editingDidEnd, this, changed);
    connect(m_theInputTextField, &TextField::editingDidEndOnExit, this, changed);

    m_theConfirmButton = new QPushButton(confirmTitle, this);
    m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
    // Tapping it keeps the field editing.
    m_theConfirmButton->setFocusPolicy(Qt::NoFocus);
    m_theConfirmButton->setFont(KXString::systemFontOfSize(15));
    m_theConfirmButton->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:5px;background:%1;color:white}"
                                                     "QPushButton:disabled{color:%2}")
                                          .arg(css(kConfirmBackground), css(kConfirmDisabledTitle)));
    // Starts disabled to match the empty field.
    m_theConfirmButton->setEnabled(false);
}

void AmountToolBar::setInputAccessoryView(QWidget *view)
{
    m_inputAccessoryView = view;
    // view must not be null. Not taking focus means tapping the strip leaves the field editing.
    view->setAttribute(Qt::WA_NoMousePropagation);
    view->setFocusPolicy(Qt::NoFocus);
    // Hidden until the sheet shows it above the keyboard.
    view->hide();
}

void AmountToolBar::theInputTextFieldValueChanged(TextField *sender)
{
    // A null sender or empty text disables the button.
    m_theConfirmButton->setEnabled(sender && !sender->text().isEmpty());
}

bool AmountToolBar::shouldChangeCharactersInRange(TextField *, qint64, qint64, const QString &replacementString)
{
    // The number pad has digits only; a paste of anything else is refused whole.
    for (const QChar c : replacementString) {
        // Only ASCII 0 to 9 pass. An empty replacement, such as a deletion, skips the loop and is
        // allowed.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

void AmountToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void AmountToolBar::layoutSubviews()
{
    // At width 375, the button spans x 305–365 and the field x 10–295, leaving 10-point gaps; both
    // are 35 tall at y 10.
    const int buttonLeft = width() - 10 - 60;
    m_theConfirmButton->setGeometry(buttonLeft, 10, 60, 35);
    m_theInputTextField->setGeometry(10, 10, buttonLeft - 10 - 10, 35);
}
