/*
 * Builds the safe-password bar: a white title strip holding a centred title, a cancel button and a
 * one-pixel separator at its foot, and below it a masked line edit beside a confirm button. Text
 * changes, editing finishing and focus changes on the field all run theInputTextFieldValueChanged,
 * which enables confirm only while the field holds text. Child geometry comes from layoutSubviews,
 * run once at the end of construction and again on every resize.
 */
#include "PassToolBar.h"

#include "ComponentsStyle.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Auto-fill is needed for the palette's Window colour to be painted behind the widget at all.
void fill(QWidget *view, const QColor &color)
{
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
}

// Formats the colour as a style-sheet rgb() value; any alpha is dropped.
QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}
} // namespace

// The default frame sits at the origin, spanning the main screen's width at the bar's standard
// height.
PassToolBar::PassToolBar(QWidget *parent)
    : PassToolBar(QRect(0, 0, Screen::mainScreen()->width(), ComponentsStyle::kPassBarHeight), parent)
{
}

PassToolBar::PassToolBar(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("theToolBar"));
    fill(this, Qt::white);

    m_theTitleView = new QWidget(this);
    m_theTitleView->setObjectName(QStringLiteral("theTitleView"));
    fill(m_theTitleView, Qt::white);

    m_titleLabel = new Label(QStringLiteral("输入安全密码"), m_theTitleView);
    m_titleLabel->setAlignment(Qt::AlignCenter);

    m_theCancelButton = new QPushButton(QStringLiteral("取消"), m_theTitleView);
    m_theCancelButton->setObjectName(QStringLiteral("theCancelButton"));
    m_theCancelButton->setFlat(true);
    // NoFocus keeps a tap on the button from taking focus away from the password field.
    m_theCancelButton->setFocusPolicy(Qt::NoFocus);
    m_theCancelButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:%1}").arg(rgb(ComponentsStyle::accent())));
    connect(m_theCancelButton, &QPushButton::clicked, this, &PassToolBar::backButtonDidOnclick);

    m_separator = new QWidget(m_theTitleView);
    fill(m_separator, ComponentsStyle::passSeparator());

    m_theInputTextField = new QLineEdit(this);
    m_theInputTextField->setObjectName(QStringLiteral("theInputTextField"));
    m_theInputTextField->setEchoMode(QLineEdit::Password);
    m_theInputTextField->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhSensitiveData
                                             | Qt::ImhNoPredictiveText | Qt::ImhHiddenText);
    m_theInputTextField->setPlaceholderText(QStringLiteral("请输入安全密码"));
    m_theInputTextField->setTextMargins(10, 0, 0, 0);
    m_theInputTextField->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:1px solid %1;border-radius:5px}")
                                           .arg(rgb(ComponentsStyle::passFieldBorder())));
    connect(m_theInputTextField, &QLineEdit::textChanged, this,
            [this] { theInputTextFieldValueChanged(m_theInputTextField); });
    connect(m_theInputTextField, &QLineEdit::editingFinished, this,
            [this] { theInputTextFieldValueChanged(m_theInputTextField); });
    // Focus-in and focus-out are not reported by the field's signals, so the filter catches them
    // to re-check the field.
    m_theInputTextField->installEventFilter(this);

    m_theConfirmButton = new QPushButton(QStringLiteral("确定"), this);
    m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
    m_theConfirmButton->setFocusPolicy(Qt::NoFocus);
    m_theConfirmButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-radius:5px;background:%1;color:white}"
                       "QPushButton:disabled{color:%2}")
            .arg(rgb(ComponentsStyle::accent()), rgb(ComponentsStyle::accentDisabledTitle())));
    // Starts disabled because the field starts empty and no handler has run yet.
    m_theConfirmButton->setEnabled(false);

    setGeometry(frame);
    layoutSubviews();
}

PassToolBar::~PassToolBar() = default;

void PassToolBar::theInputTextFieldValueChanged(QLineEdit *sender)
{
    // A null sender also disables the button.
    m_theConfirmButton->setEnabled(sender && !sender->text().isEmpty());
}

// Connected to the cancel button's clicked signal but empty, so the bar itself takes no action on
// cancel.
void PassToolBar::backButtonDidOnclick() {}

bool PassToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_theInputTextField && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        theInputTextFieldValueChanged(m_theInputTextField);
    // Never consumes the event, so the field still receives its focus changes.
    return QWidget::eventFilter(watched, event);
}

void PassToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void PassToolBar::layoutSubviews()
{
    const int w = width();
    const int strip = ComponentsStyle::kPassTitleHeight;
    m_theTitleView->setGeometry(0, 0, w, strip);
    // The title is 200×20 centred in the strip; cancel is a 44×44 square 10 from the right edge,
    // centred vertically.
    m_titleLabel->setGeometry((w - 200) / 2, (strip - 20) / 2, 200, 20);
    m_theCancelButton->setGeometry(w - 10 - 44, (strip - 44) / 2, 44, 44);
    m_separator->setGeometry(0, strip - 1, w, 1);

    // Field and button 35 high, centred 20 below the bar's centre.
    const int fieldHeight = 35;
    // For a bar 120 high: 60 + 20 − 17.5 = 62.5, truncated to a top of 62.
    const int top = int(height() / 2.0 + 20 - fieldHeight / 2.0);
    const int buttonLeft = w - 10 - 60;
    m_theConfirmButton->setGeometry(buttonLeft, top, 60, fieldHeight);
    // The field fills from a 10 margin to 10 short of the button: at width 375 the button starts
    // at 305 and the field runs from 10 with width 285.
    m_theInputTextField->setGeometry(10, top, buttonLeft - 10 - 10, fieldHeight);
}
