/*
 * Builds one row of the personal information page and lays it out on each resize. The value
 * constructor measures the value first, then picks a kind from that height, the right title and
 * the image name; the link constructor always makes a Link row. Each kind creates only its own
 * child views, so layoutViews switches on the kind and touches only those. Taps on Grade and Link
 * rows reach the delegate through a transparent button.
 */
#include "PILabelView.h"

#include "ArchiveStyle.h"
#include "LayerView.h"
#include "PILabelViewDelegate.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "ui/CreditgradeView.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QtMath>

namespace {
constexpr int kSubTitleLeft = 2;
constexpr QSize kSubTitleSize{80, 15};
constexpr int kValueRightInset = 5;
constexpr QSize kArrowSize{6, 11};
constexpr QSize kRightTitleSize{30, 15};
constexpr QSize kGradeSize{78, 12};
constexpr int kImageSlot = 20;
constexpr double kWrapThreshold = 20;
constexpr int kWrapPadding = 24;
} // namespace

PILabelView::PILabelView(const QString &subTitle, const QString &title, const QString &rightTitle,
                         const QString &imageName, bool hiddenLine, QWidget *parent)
    : QWidget(parent)
    , m_subTitle(subTitle)
    , m_title(title)
    , m_rightTitle(rightTitle)
    , m_imageName(imageName)
    , m_hiddenLine(hiddenLine)
{
    // Measured before anything is built, since the height decides between a wrapped row and a
    // fixed 39-point one.
    m_valueHeight = valueHeight(title);
    buildSubTitleLabel();

    // Only a row with neither a right title nor an image can wrap. Say a line measures 17 and the
    // value takes two lines: the height is 2 * 17 + 1 = 35, above 20, so the row is ceil(35) + 24
    // = 59 high. One line gives 18 and stays a 39-point row.
    if (m_valueHeight > kWrapThreshold && rightTitle.isEmpty() && imageName.isEmpty()) {
        m_kind = Kind::Wrapped;
        setFixedHeight(qCeil(m_valueHeight) + kWrapPadding);
        m_infoLabel = makeValueLabel(true);
        setContentTitle(title);
        addLine();
        return;
    }

    setFixedHeight(kRowHeight);
    // A right title wins over an image name: with both given, the row is a Grade row and shows no
    // value text.
    if (!rightTitle.isEmpty()) {
        m_kind = Kind::Grade;
        m_gradeView = new CreditgradeView(1, this);
        m_gradeView->setObjectName(QStringLiteral("gradeView"));
        m_gradeView->resize(kGradeSize);
        m_rightTitleLabel = new Label(this);
        m_rightTitleLabel->setObjectName(QStringLiteral("rightTitleLabel"));
        m_rightTitleLabel->setTextFormat(Qt::PlainText);
        m_rightTitleLabel->setFont(KXString::systemFontOfSize(kFontSize));
        ArchiveStyle::setTextColor(m_rightTitleLabel, ArchiveStyle::kLinkBlue);
        m_rightTitleLabel->setText(rightTitle);
        m_rightTitleLabel->resize(kRightTitleSize);
        addArrowAndTapButton(&PILabelView::checkCreditgradeRuleClick);
    } else if (!imageName.isEmpty()) {
        m_kind = Kind::Image;
        m_infoLabel = makeValueLabel(false);
        setContentTitle(title);
        m_qrcodeImageView = new Label(this);
        m_qrcodeImageView->setObjectName(QStringLiteral("qrcodeImageView"));
        m_qrcodeImageView->setScaledContents(true);
        m_qrcodeImageView->resize(kImageSlot, kImageSlot);
        m_qrcodeImageView->hide();
    } else {
        m_kind = Kind::Plain;
        m_infoLabel = makeValueLabel(false);
        setContentTitle(title);
    }
    addLine();
}

PILabelView::PILabelView(const QString &subTitle, const QString &imageName, bool hiddenLine, QWidget *parent)
    : QWidget(parent)
    , m_kind(Kind::Link)
    , m_subTitle(subTitle)
    , m_imageName(imageName)
    , m_hiddenLine(hiddenLine)
{
    setFixedHeight(kRowHeight);
    buildSubTitleLabel();
    addArrowAndTapButton(&PILabelView::checkMyteamOnClick);
    addLine();
}

double PILabelView::valueHeight(const QString &text)
{
    // As many lines as the value's label shows (a long value is cut there), each as high
    // as one measured line.
    const double width = Screen::mainScreen()->width() - 101;
    // One measured line minus a point is the step per line, and the trailing + 1 adds the point
    // back once. On a 375-point screen the width is 274.
    const double lineHeight = KXString::heightWithFontSize(QStringLiteral("x"), kFontSize, width) - 1;
    const auto lines = Label::layoutLines(text, KXString::systemFontOfSize(kFontSize), width, true).size();
    // An empty value still counts as one line.
    return qMax<qsizetype>(1, lines) * lineHeight + 1;
}

void PILabelView::buildSubTitleLabel()
{
    setObjectName(QStringLiteral("PILabelView"));
    m_subTitleLabel = new Label(this);
    m_subTitleLabel->setObjectName(QStringLiteral("subTitleLabel"));
    m_subTitleLabel->setTextFormat(Qt::PlainText);
    m_subTitleLabel->setFont(KXString::systemFontOfSize(kFontSize));
    ArchiveStyle::setTextColor(m_subTitleLabel, ArchiveStyle::kRowLabel);
    m_subTitleLabel->setText(m_subTitle);
    m_subTitleLabel->resize(kSubTitleSize);
}

QLabel *PILabelView::makeValueLabel(bool wraps)
{
    auto *label = new Label(this);
    label->setObjectName(QStringLiteral("infoLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(kFontSize));
    ArchiveStyle::setTextColor(label, Qt::black);
    label->setWordWrap(wraps);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Shared by Grade and Link rows; the member pointer picks which delegate call a tap makes.
void PILabelView::addArrowAndTapButton(void (PILabelView::*action)())
{
    m_arrowView = new Label(this);
    m_arrowView->setObjectName(QStringLiteral("arrowView"));
    m_arrowView->setScaledContents(true);
    m_arrowView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow.png"))));
    m_arrowView->resize(kArrowSize);

    m_tapButton = new QPushButton(this);
    m_tapButton->setObjectName(QStringLiteral("tapButton"));
    m_tapButton->setFlat(true);
    m_tapButton->setFocusPolicy(Qt::NoFocus);
    // Flat, transparent and unfocusable, so the row shows through and a tap does not take focus.
    m_tapButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(m_tapButton, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
}

void PILabelView::addLine()
{
    m_lineView = new LayerView(this);
    m_lineView->setObjectName(QStringLiteral("lineView"));
    QColor hairline = ArchiveStyle::kHairline;
    hairline.setAlphaF(0.5); // half a point: one pixel at half strength
    m_lineView->setBackgroundColor(hairline);
    // Every row builds the line and only hides it, so layoutViews can always place it.
    m_lineView->setVisible(!m_hiddenLine);
}

void PILabelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void PILabelView::layoutViews()
{
    const int w = width();
    const int h = height();
    // Values start at 2 + 80 = 82, right of the subtitle. One-line values are 15 high and centred,
    // (39 - 15) / 2 = 12 points down.
    const int valueLeft = kSubTitleLeft + kSubTitleSize.width();
    m_subTitleLabel->move(kSubTitleLeft, (h - kSubTitleSize.height()) / 2);

    switch (m_kind) {
    case Kind::Wrapped:
        m_infoLabel->setGeometry(valueLeft, (h - qCeil(m_valueHeight)) / 2, w - kValueRightInset - valueLeft,
                                 qCeil(m_valueHeight));
        break;
    case Kind::Plain:
        m_infoLabel->setGeometry(valueLeft, (h - 15) / 2, w - kValueRightInset - valueLeft, 15);
        break;
    case Kind::Image: {
        // The image slot sits 5 from the right edge and the value stops 5 before it. At width 375
        // the slot starts at 350 and the value spans 82 to 345.
        m_qrcodeImageView->move(w - kValueRightInset - kImageSlot, (h - kImageSlot) / 2);
        const int valueRight = m_qrcodeImageView->x() - kValueRightInset;
        m_infoLabel->setGeometry(valueLeft, (h - 15) / 2, valueRight - valueLeft, 15);
        break;
    }
    case Kind::Grade:
    case Kind::Link:
        // The arrow sits 2 from the right edge, and on a Grade row the right title ends 2 before
        // the arrow. A Link row has no grade view and shows only the arrow.
        m_arrowView->move(w - 2 - kArrowSize.width(), (h - kArrowSize.height()) / 2);
        if (m_gradeView) {
            m_gradeView->move(valueLeft, (h - kGradeSize.height()) / 2);
            m_rightTitleLabel->move(m_arrowView->x() - 2 - kRightTitleSize.width(), (h - kRightTitleSize.height()) / 2);
        }
        // Anywhere right of the label.
        m_tapButton->setGeometry(valueLeft, 0, w - valueLeft, h);
        // Raised so it lies over the grade view and labels and receives the taps.
        m_tapButton->raise();
        break;
    }
    // The hairline takes the row's bottom pixel row.
    m_lineView->setGeometry(0, h - 1, w, 1);
}

void PILabelView::setLevel(int level)
{
    if (m_gradeView)
        m_gradeView->updateImageWithGrade(level);
    // Stored even without a grade view, so the level can be read back from any row.
    m_level = level;
}

void PILabelView::setContentTitle(const QString &contentTitle)
{
    if (m_infoLabel)
        m_infoLabel->setText(contentTitle);
    // Rows without a value label (Grade, Link) only keep the text.
    m_contentTitle = contentTitle;
}

void PILabelView::setDelegate(PILabelViewDelegate *delegate)
{
    m_delegate = delegate;
}

void PILabelView::checkCreditgradeRuleClick()
{
    // Without a delegate a tap does nothing.
    if (PILabelViewDelegate *delegate = m_delegate.get())
        delegate->checkCreditgradeRule();
}

void PILabelView::checkMyteamOnClick()
{
    if (PILabelViewDelegate *delegate = m_delegate.get())
        delegate->checkMyteam();
}

void PILabelView::enlargedDisplayTap()
{
    if (PILabelViewDelegate *delegate = m_delegate.get())
        delegate->enlargedDisplayQRCodeImage();
}
