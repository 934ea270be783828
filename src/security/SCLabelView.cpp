/*
 * Lays out one settings row by hand: a fixed-width name, an optional value label, an action text
 * sized to its string, an arrow and a bottom line. A flat, transparent button covers everything
 * right of the name and turns clicks into modifyInformation with the row's view tag. Each resize
 * and each setTitle call re-runs layoutViews, while setChangeStyle only changes fonts and colours.
 */
#include "SCLabelView.h"

#include "SCLabelViewDelegate.h"
#include "SecurityStyle.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/ViewTag.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QtMath>

namespace {
constexpr int kSubTitleLeft = 2;
constexpr QSize kSubTitleSize{90, 15};
constexpr int kSCLabelViewLabelHeight = 15;
constexpr int kGap = 5;
constexpr QSize kSCLabelViewArrowSize{6, 11};
constexpr int kSCLabelViewArrowRight = 2;

QLabel *makeRowLabel(QWidget *parent, const QString &name, const QColor &color, int fontSize)
{
    auto *label = new Label(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontSize));
    SecurityStyle::setTextColor(label, color);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}
} // namespace

SCLabelView::SCLabelView(const QString &subTitle, const QString &title, const QString &rightTitle,
                         bool hiddenLine, QWidget *parent)
    : QWidget(parent), m_subTitle(subTitle), m_title(title), m_rightTitle(rightTitle),
      m_hiddenLine(hiddenLine)
{
    setObjectName(QStringLiteral("SCLabelView"));

    m_subTitleLabel = makeRowLabel(this, QStringLiteral("subTitleLabel"), SecurityStyle::kRowLabel, kFontSize);
    m_subTitleLabel->setText(subTitle);

    // An empty title gets no value label, so layoutViews and setTitle both check for one.
    if (!title.isEmpty()) {
        makeTitleLabel();
        m_titleLabel->setText(title);
    }

    m_rightLabel = makeRowLabel(this, QStringLiteral("rightLabel"), SecurityStyle::kLinkBlue, kFontSize);
    m_rightLabel->setText(rightTitle);

    m_arrowView = new Label(this);
    m_arrowView->setObjectName(QStringLiteral("arrowView"));
    m_arrowView->setScaledContents(true);
    m_arrowView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow.png"))));

    m_tapButton = new QPushButton(this);
    m_tapButton->setObjectName(QStringLiteral("tapButton"));
    m_tapButton->setFlat(true);
    m_tapButton->setFocusPolicy(Qt::NoFocus);
    m_tapButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(m_tapButton, &QPushButton::clicked, this, [this] { modifyInformationClick(); });

    m_lineView = new QWidget(this);
    m_lineView->setObjectName(QStringLiteral("lineView"));
    QColor hairline = SecurityStyle::kHairline;
    hairline.setAlphaF(0.5); // half a point: one pixel at half strength
    SecurityStyle::setBackgroundColor(m_lineView, hairline);
    // The line is always created and only hidden, so layoutViews can place it in every case.
    m_lineView->setVisible(!hiddenLine);

    layoutViews();
}

void SCLabelView::makeTitleLabel()
{
    m_titleLabel = makeRowLabel(this, QStringLiteral("titleLabel"), Qt::black, kFontSize);
    // Siblings stack in creation order, so a value label made after construction would cover the
    // button; raising it keeps taps on the button. During construction the button does not exist
    // yet, and since it is made afterwards it already lies on top.
    if (m_tapButton)
        m_tapButton->raise();
}

void SCLabelView::setTitle(const QString &title)
{
    if (!m_titleLabel) {
        makeTitleLabel();
        // A child added to an already visible widget stays hidden until shown.
        m_titleLabel->show();
    }
    m_title = title;
    m_titleLabel->setText(title);
    layoutViews();
}

void SCLabelView::setChangeStyle(bool changeStyle)
{
    m_changeStyle = changeStyle;
    // Passing false only records the flag; the fonts and colours set earlier stay.
    if (!changeStyle)
        return;
    m_subTitleLabel->setFont(KXString::systemFontOfSize(kWarningFontSize));
    SecurityStyle::setTextColor(m_subTitleLabel, SecurityStyle::kWarning);
    SecurityStyle::setTextColor(m_rightLabel, SecurityStyle::kWarning);
}

void SCLabelView::setDelegate(SCLabelViewDelegate *delegate)
{
    m_delegate = delegate;
}

void SCLabelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void SCLabelView::layoutViews()
{
    const int w = width();
    const int h = height();
    const int nameRight = kSubTitleLeft + kSubTitleSize.width();
    m_subTitleLabel->setGeometry(kSubTitleLeft, (h - kSubTitleSize.height()) / 2, kSubTitleSize.width(),
                                 kSubTitleSize.height());

    m_arrowView->setGeometry(w - kSCLabelViewArrowRight - kSCLabelViewArrowSize.width(), (h - kSCLabelViewArrowSize.height()) / 2,
                             kSCLabelViewArrowSize.width(), kSCLabelViewArrowSize.height());
    // The action label is exactly as wide as its text measured at 14 pt, and it ends 5 points left
    // of the arrow. In a 357-wide row the arrow starts at 357 - 2 - 6 = 349, so a 28-point text
    // starts at 316.
    const int rightWidth = qCeil(KXString::widthWithFontSize(m_rightTitle, kFontSize, kSCLabelViewLabelHeight));
    const int rightLeft = m_arrowView->x() - kGap - rightWidth;
    m_rightLabel->setGeometry(rightLeft, (h - kSCLabelViewLabelHeight) / 2, rightWidth, kSCLabelViewLabelHeight);

    // The value label runs from the name's right edge (2 + 90 = 92) to 5 points before the action
    // text.
    if (m_titleLabel)
        m_titleLabel->setGeometry(nameRight, (h - kSCLabelViewLabelHeight) / 2, qMax(0, rightLeft - kGap - nameRight),
                                  kSCLabelViewLabelHeight);

    // Anywhere right of the name.
    m_tapButton->setGeometry(nameRight, 0, qMax(0, w - nameRight), h);
    // Raised on every layout so the button stays above any label made since.
    m_tapButton->raise();
    m_lineView->setGeometry(0, h - 1, w, 1);
}

void SCLabelView::modifyInformationClick()
{
    // With no delegate set, the tap is dropped.
    if (SCLabelViewDelegate *delegate = m_delegate.get())
        delegate->modifyInformation(ViewTag::tag(this));
}
