/*
 * Builds one input row: a title label, a text field and, for arrow rows, an arrow image with a
 * transparent cover button. layoutViews places these parts from the current size and runs again on
 * every resize. Arrow rows take focus away from the field and forward cover taps to the
 * IFTextfieldDelegate. Formatting rows switch to a number pad and make the row the field's own
 * TextFieldDelegate, so every edit passes through shouldChangeCharactersInRange. That method
 * writes the grouped text itself and refuses the raw change. paintEvent draws a half-strength
 * hairline along the bottom edge.
 */
#include "IFTextfield.h"

#include "IFTextfieldDelegate.h"
#include "InviteStyle.h"
#include "PhoneNumberGrouping.h"
#include "SecurityStyle.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {
constexpr QSize kIFTextfieldArrowSize{6, 11};
constexpr int kArrowRightInset = 2;
constexpr int kIFTextfieldFieldRightGap = 5;
constexpr int kArrowFieldHeight = 30;
// The smallest height a field without an arrow gets, even if its font asks for less.
constexpr int kPlainFieldHeight = 15;
} // namespace

IFTextfield::IFTextfield(const QString &title, const QString &placeText, bool haveArrow, bool isSecurity,
                         bool isFormat, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_placeText(placeText)
    , m_haveArrow(haveArrow)
    , m_isSecurity(isSecurity)
    , m_isFormat(isFormat)
{
    setObjectName(QStringLiteral("IFTextfield"));
    // Set explicitly: inside lists and scroll views the inherited role may be clear.
    SecurityStyle::setBackgroundColor(this, Qt::white);
    initalViews();
}

void IFTextfield::initalViews()
{
    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(KXString::systemFontOfSize(InviteStyle::kRowFontSize));
    SecurityStyle::setTextColor(m_titleLabel, Qt::black);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setText(m_title);

    // The field must exist before the arrow and format branches change its focus policy and
    // delegate.
    createTextFieldWithPlaceText(m_placeText, InviteStyle::kRowFontSize);

    if (m_haveArrow) {
        m_arrowView = new Label(this);
        m_arrowView->setObjectName(QStringLiteral("arrowView"));
        m_arrowView->setScaledContents(true);
        m_arrowView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow.png"))));

        // Covers the field, so a touch right of the title never starts typing.
        m_coverButton = new QPushButton(this);
        m_coverButton->setObjectName(QStringLiteral("coverButton"));
        m_coverButton->setFlat(true);
        m_coverButton->setFocusPolicy(Qt::NoFocus);
        m_coverButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        connect(m_coverButton, &QPushButton::clicked, this, [this] { theCoverButtonDidOnclick(); });
        // With no focus policy, neither a click nor Tab can put a caret in an arrow row's field.
        m_contentTextField->setFocusPolicy(Qt::NoFocus);
    }
    if (m_isFormat) {
        m_contentTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
        m_contentTextField->setDelegate(this);
    }
    // The height is set to the row height while the current width is kept; layoutViews then places
    // the parts inside.
    resize(width(), InviteStyle::kRowHeight);
    layoutViews();
}

void IFTextfield::createTextFieldWithPlaceText(const QString &placeText, double fontSize)
{
    m_contentTextField = new TextField(this);
    m_contentTextField->setObjectName(QStringLiteral("contentTextField"));
    m_contentTextField->setFont(KXString::systemFontOfSize(fontSize));
    m_contentTextField->setPlaceholderText(placeText);
    m_contentTextField->setFrame(false);
    m_contentTextField->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    m_contentTextField->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
    m_contentTextField->setSecureTextEntry(m_isSecurity);
}

void IFTextfield::layoutViews()
{
    const int h = height();
    const int titleRight = InviteStyle::kRowTitleWidth;
    m_titleLabel->setGeometry(0, (h - InviteStyle::kRowTitleHeight) / 2, InviteStyle::kRowTitleWidth,
                              InviteStyle::kRowTitleHeight);
    if (m_haveArrow) {
        const int arrowX = width() - kArrowRightInset - kIFTextfieldArrowSize.width();
        m_arrowView->setGeometry(arrowX, (h - kIFTextfieldArrowSize.height()) / 2, kIFTextfieldArrowSize.width(), kIFTextfieldArrowSize.height());
        // In a row 300 wide the arrow starts at 300 - 2 - 6 = 292, and the field ends 5 px before
        // it at 287. The field is 30 tall and centred vertically.
        m_contentTextField->setGeometry(titleRight, (h - kArrowFieldHeight) / 2,
                                        qMax(0, arrowX - kIFTextfieldFieldRightGap - titleRight), kArrowFieldHeight);
        // The cover spans from the title's right edge to the row's end at full height. raise()
        // keeps it above the field and the arrow so it receives the clicks.
        m_coverButton->setGeometry(titleRight, 0, qMax(0, width() - titleRight), h);
        m_coverButton->raise();
    } else {
        // Tall enough for the font; the row is laid out as a 15 pt line.
        const int fieldHeight = qMax(kPlainFieldHeight, m_contentTextField->sizeHint().height());
        m_contentTextField->setGeometry(titleRight, (h - fieldHeight) / 2,
                                        qMax(0, width() - kIFTextfieldFieldRightGap - titleRight), fieldHeight);
    }
}

void IFTextfield::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void IFTextfield::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QColor line = InviteStyle::kHairline;
    line.setAlphaF(0.5); // half a point: one pixel at half strength
    // The line lies in the last pixel row, inside the widget's own area.
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

QString IFTextfield::textValue() const
{
    return m_contentTextField->text();
}

void IFTextfield::setTextValue(const QString &text)
{
    m_contentTextField->setText(text);
}

void IFTextfield::theCoverButtonDidOnclick()
{
    // Without a delegate, a tap on the cover does nothing.
    if (IFTextfieldDelegate *delegate = m_delegate.get())
        delegate->theTextFieldWithArrowDidOnclick(this);
}

bool IFTextfield::shouldChangeCharactersInRange(TextField *textField, qint64 location, qint64 length,
                                                const QString &replacementString)
{
    // Rows that do not format accept every edit as the field proposes it.
    if (!m_isFormat)
        return true;
    const std::optional<QString> grouped =
        PhoneNumberGrouping::groupedText(textField->text(), location, length, replacementString);
    // When grouping yields nothing, the text is left as it was. After a rewrite the caret moves to
    // the end, even if the edit was made in the middle.
    if (grouped) {
        textField->setText(*grouped);
        textField->setCursorPosition(int(grouped->size()));
    }
    // A formatting row always refuses the raw change, because any new text has already been
    // written above.
    return false;
}
