/*
 * Builds the rule sheet: a full-screen, half-transparent black layer with a close button and a
 * white rounded panel. The panel holds a header image with a title, an explanation text, five star
 * lines and a note. The sheet is built at opacity 0, and showAlertView attaches it to the key
 * window and fades it in. Any press on the sheet, or the close button, removes it by hiding it,
 * detaching it and queueing its deletion, so callers must not keep raw pointers to it past that
 * point.
 */
#include "HonestStarRuleView.h"

#include "ArchiveStyle.h"
#include "LayerView.h"
#include "LineSpacedLabel.h"

#include "extensions/KXString.h"
#include "platform/Animation.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QGraphicsOpacityEffect>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

const QString HonestStarRuleView::kExplanation = QStringLiteral(
    "当付款方在各星级对应时间内完成付款、上传汇款成功的截图后 \"确定\" ，收款方 \"批准\" 后的时间，决定付款方的诚信星级及本次收益率");
const QString HonestStarRuleView::kNote = QStringLiteral("备注：连续两次一星将冻结账号7天不能\"收获\"");

namespace {
// The star count picks the icon, and the text is what follows the icon on the same line.
struct StarLine
{
    int stars;
    const char16_t *text;
};
// Four spaces before 收益 in the five-star line, two in the others.
constexpr StarLine kStarLines[] = {
    {5, u"：0-12小时    收益1.2%/日"},
    {4, u"：12-24小时  收益1.1%/日"},
    {3, u"：24-48小时  收益1.0%/日"},
    {2, u"：48-60小时  收益0.8%/日"},
    {1, u"：60-72小时  收益0.5%/日"},
};
constexpr QSize kHeaderImageSize{232, 48};
constexpr QSize kStarIconSize{78, 12};
constexpr int kStarLineHeight = 12;

// Reuses the widget's opacity effect if it has one. Otherwise it installs a new effect owned by
// the widget, which replaces any other kind of effect already set.
void setAlpha(QWidget *view, double alpha)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}
} // namespace

// Sized to the main screen and made fully transparent before its children are built, so nothing
// shows until showAlertView fades it in.
HonestStarRuleView::HonestStarRuleView()
{
    setObjectName(QStringLiteral("honestStarRuleView"));
    setGeometry(Screen::mainScreen()->bounds());
    setAlpha(this, 0);
    initialViews();
}

// Dims everything under the sheet with black at alpha 128; the panel paints its own white.
void HonestStarRuleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

// Returns a label with no parent, so the caller must reparent it or it becomes a separate
// top-level window. The text is left-aligned and vertically centred on a transparent background.
QLabel *HonestStarRuleView::createLabel(const QString &text, const QColor &color, double fontSize)
{
    auto *label = new Label;
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    ArchiveStyle::setTextColor(label, color);
    label->setText(text);
    return label;
}

QWidget *HonestStarRuleView::createStartLevelViewWith(int starCount, const QString &title)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("starLine"));
    auto *icon = new Label(line);
    icon->setObjectName(QStringLiteral("starIcon"));
    icon->setScaledContents(true);
    // The star count forms the image name, so 3 loads the three-star icon.
    icon->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_star_lv%1.png").arg(starCount))));
    icon->setGeometry(QRect(QPoint(0, 0), kStarIconSize));
    QLabel *label = createLabel(title, Qt::black, 10);
    label->setObjectName(QStringLiteral("starText"));
    label->setParent(line);
    const int textWidth = label->sizeHint().width();
    label->setGeometry(kStarIconSize.width() + 2, 0, textWidth, kStarLineHeight);
    line->resize(kStarIconSize.width() + 2 + textWidth, kStarLineHeight);
    return line;
}

void HonestStarRuleView::initialViews()
{
    const QRect sheet = rect();
    auto *panel = new LayerView(this);
    panel->setObjectName(QStringLiteral("theContentView"));
    panel->setBackgroundColor(Qt::white);
    panel->setCornerRadius(5);
    // The panel is inset kPanelSideInset on each side and centred vertically at kPanelHeight.
    panel->setGeometry(kPanelSideInset, (sheet.height() - kPanelHeight) / 2, sheet.width() - 2 * kPanelSideInset,
                       kPanelHeight);
    // The panel and everything on it let touches through to the sheet, which closes.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_theContentView = panel;

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFlat(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    const QImage closeImage = Images::named(QStringLiteral("account_ico_pic_close.png"));
    m_closeButton->setIcon(QIcon(QPixmap::fromImage(closeImage)));
    // The icon keeps the image's own size, capped at 44 by 44.
    m_closeButton->setIconSize(closeImage.deviceIndependentSize().toSize().boundedTo(QSize(44, 44)));
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // The 44 by 44 button starts 10 points inside the panel's right edge and reaches 34 beyond it.
    // Its bottom lies 8 points below the panel's top. It belongs to the sheet rather than the
    // panel, so it still receives touches.
    m_closeButton->setGeometry(panel->geometry().right() + 1 - 10, panel->y() + 8 - 44, 44, 44);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeViewOnClick(); });

    auto *headerImage = new Label(panel);
    headerImage->setObjectName(QStringLiteral("headerImageView"));
    headerImage->setScaledContents(true);
    headerImage->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("profile_level_bg.png"))));
    headerImage->setGeometry((panel->width() - kHeaderImageSize.width()) / 2, 26, kHeaderImageSize.width(),
                             kHeaderImageSize.height());

    QLabel *title = createLabel(QStringLiteral("诚信星级规则"), Qt::white, 18);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setParent(panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    // The title lies on the header image, 9 points down, centred across the image's width.
    title->setGeometry(headerImage->x(), headerImage->y() + 9, headerImage->width(), 21);

    auto *explanation = new LineSpacedLabel(kExplanation, KXString::systemFontOfSize(10), 2, panel);
    explanation->setObjectName(QStringLiteral("explanationLabel"));
    // The text column starts 11 points inside the header image's left edge and stops 9 points
    // before its right edge, so the 232-wide image gives 212.
    const int textLeft = headerImage->x() + 11;
    const int textWidth = headerImage->width() - 11 - 9;
    // The height comes from heightForWidth so the wrapped lines fit, and the text starts 15 points
    // below the image.
    explanation->setGeometry(textLeft, headerImage->geometry().bottom() + 1 + 15, textWidth,
                             explanation->heightForWidth(textWidth));

    // The star lines start 10 points below the explanation and step by 18 (12 high, 6 apart), so
    // the five lines take 5 × 18 − 6 = 84.
    int top = explanation->geometry().bottom() + 1 + 10;
    for (const StarLine &line : kStarLines) {
        QWidget *view = createStartLevelViewWith(line.stars, QString::fromUtf16(line.text));
        view->setParent(panel);
        view->move(textLeft, top);
        top += kStarLineHeight + 6;
    }

    QLabel *note = createLabel(kNote, ArchiveStyle::kAccent, 10);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setParent(panel);
    // The note sits at a fixed distance from the panel's bottom: its top is at the panel height
    // minus 33, it is 12 high, and it runs from textLeft to the panel's right edge.
    note->setGeometry(textLeft, panel->height() - 21 - 12, panel->width() - textLeft, 12);
}

void HonestStarRuleView::showAlertView()
{
    // With no key window the sheet deletes itself and shows nothing. Otherwise it takes the
    // window's full rect, rises above its siblings and fades from 0 to 1.
    Window *window = Screen::mainScreen()->keyWindow();
    if (!window) {
        deleteLater();
        return;
    }
    setParent(window);
    setGeometry(window->rect());
    raise();
    show();
    // The panel and the close button are the sheet's children and fade in with it (an
    // opacity effect inside another one is not drawn here).
    Animation::animate(ArchiveStyle::kRuleSheetFadeDuration, Animation::Curve::EaseInOut)
        ->setOpacity(this, 1)
        ->setCompletion([sheet = QPointer<HonestStarRuleView>(this)](bool) {
            // At full strength the sheet is drawn directly.
            if (sheet && Animation::opacity(sheet) >= 1.0)
                sheet->setGraphicsEffect(nullptr);
        })
        ->start();
}

void HonestStarRuleView::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere closes the sheet, including on the panel, which lets touches through.
    // Accepting the press keeps it from reaching widgets below.
    event->accept();
    removeSheet();
}

void HonestStarRuleView::closeViewOnClick()
{
    removeSheet();
}

void HonestStarRuleView::removeSheet()
{
    // Hiding and detaching make the sheet vanish at once. Deletion is deferred because this runs
    // inside the sheet's own event handler or click slot.
    hide();
    setParent(nullptr);
    deleteLater();
}
