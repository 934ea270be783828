/*
 * Builds one labelled form row: the constructor creates the title, the field and the optional
 * arrow, cover and hairline, and layoutViews places them from the current size. The constructor
 * calls layoutViews once, and resizeEvent calls it again on every resize. A chooser row makes its
 * field read-only and lays a flat cover button over it, whose clicks go through selectClick to the
 * delegate as the row's tag minus 100.
 */
#include "MPTextFieldView.h"

#include "MPTextFieldViewDelegate.h"
#include "SecurityStyle.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "platform/ViewTag.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
// Height of the title's text line; the field is set 10 taller.
constexpr int kFieldHeight = 15;
constexpr int kMPTextFieldViewFieldRightGap = 5;
// Width 6, height 11, drawn scaled into that box.
constexpr QSize kMPTextFieldViewArrowSize{6, 11};
constexpr int kMPTextFieldViewArrowRight = 15;
} // namespace

MPTextFieldView::MPTextFieldView(const QString &leftTitle, const QString &placeText, bool haveArrow,
                                 bool hiddenLine, bool shortLine, QWidget *parent)
    : QWidget(parent), m_leftTitle(leftTitle), m_placeText(placeText), m_haveArrow(haveArrow),
      m_hiddenLine(hiddenLine), m_shortLine(shortLine)
{
    setObjectName(QStringLiteral("MPTextFieldView"));
    SecurityStyle::setBackgroundColor(this, Qt::white);

    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(KXString::systemFontOfSize(SecurityStyle::kFormFontSize));
    SecurityStyle::setTextColor(m_titleLabel, Qt::black);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setText(leftTitle);

    m_contentTextField = new TextField(this);
    m_contentTextField->setObjectName(QStringLiteral("contentTextField"));
    m_contentTextField->setFont(KXString::systemFontOfSize(SecurityStyle::kFormFontSize));
    m_contentTextField->setPlaceholderText(placeText);
    m_contentTextField->setFrame(false);
    m_contentTextField->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    m_contentTextField->setStyleSheet(QStringLiteral("background: transparent; color: black;"));

    // Chooser rows take no keyboard focus, so typing cannot reach the field.
    if (haveArrow) {
        // Only the owner writes a chooser row's field.
        m_contentTextField->setFocusPolicy(Qt::NoFocus);
        m_contentTextField->setReadOnly(true);

        m_arrowView = new Label(this);
        m_arrowView->setObjectName(QStringLiteral("arrowView"));
        m_arrowView->setScaledContents(true);
        m_arrowView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow.png"))));

        // Transparent and borderless, so the field and arrow show through while the cover takes
        // the clicks.
        m_coverButton = new QPushButton(this);
        m_coverButton->setObjectName(QStringLiteral("coverButton"));
        m_coverButton->setFlat(true);
        m_coverButton->setFocusPolicy(Qt::NoFocus);
        m_coverButton->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; }"));
        connect(m_coverButton, &QPushButton::clicked, this, [this] { selectClick(); });
    }

    // With hiddenLine set, m_lineView stays null and layoutViews skips it.
    if (!hiddenLine) {
        m_lineView = new QWidget(this);
        m_lineView->setObjectName(QStringLiteral("lineView"));
        QColor hairline = SecurityStyle::kHairline;
        hairline.setAlphaF(0.5); // half a point: one pixel at half strength
        SecurityStyle::setBackgroundColor(m_lineView, hairline);
    }

    // Keeps the current width and fixes the height to the form's row height, then places the
    // children, because resize on a hidden widget may not deliver a resize event yet.
    resize(width(), SecurityStyle::kFormRowHeight);
    layoutViews();
}

void MPTextFieldView::setDelegate(MPTextFieldViewDelegate *delegate)
{
    m_delegate = delegate;
}

void MPTextFieldView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void MPTextFieldView::layoutViews()
{
    const int w = width();
    const int h = height();
    // The field starts where the title column ends, so every row's field lines up at the same x.
    const int titleRight = SecurityStyle::kFormLabelLeft + SecurityStyle::kFormLabelWidth;
    m_titleLabel->setGeometry(SecurityStyle::kFormLabelLeft, (h - kFieldHeight) / 2,
                              SecurityStyle::kFormLabelWidth, kFieldHeight);
    // Example: at w 375 with no arrow the field ends at 370; with an arrow, the arrow sits at x
    // 375-15-6 = 354, so the field ends at 349.
    int fieldRight = w - kMPTextFieldViewFieldRightGap;
    if (m_arrowView) {
        m_arrowView->setGeometry(w - kMPTextFieldViewArrowRight - kMPTextFieldViewArrowSize.width(), (h - kMPTextFieldViewArrowSize.height()) / 2,
                                 kMPTextFieldViewArrowSize.width(), kMPTextFieldViewArrowSize.height());
        fieldRight = m_arrowView->x() - kMPTextFieldViewFieldRightGap;
    }
    // The field is set a little taller than its text line so the clear button fits.
    const int fieldHeight = kFieldHeight + 10;
    // qMax keeps the width from going negative when the row is narrower than the title column.
    m_contentTextField->setGeometry(titleRight, (h - fieldHeight) / 2, qMax(0, fieldRight - titleRight),
                                    fieldHeight);
    if (m_coverButton) {
        // Spans from the field's left edge to the row's right edge at full height, covering the
        // arrow too; raise keeps it above the field and arrow, which were created later.
        m_coverButton->setGeometry(titleRight, 0, qMax(0, w - titleRight), h);
        m_coverButton->raise();
    }
    if (m_lineView) {
        // Example: a short line at w 375 is inset 12 on each side, so it starts at x 12 and is 351
        // wide, on the bottom pixel row.
        const int inset = m_shortLine ? kShortLineInset : 0;
        m_lineView->setGeometry(inset, h - 1, qMax(0, w - 2 * inset), 1);
    }
}

void MPTextFieldView::selectClick()
{
    // Does nothing without a delegate; a row tagged 101 reports index 1.
    if (MPTextFieldViewDelegate *delegate = m_delegate.get())
        delegate->selectQuestionWithIndex(ViewTag::tag(this) - 100);
}
