/*
 * Builds and lays out the wizard's step header: three titles in a row, a mark centred under each,
 * and two one-pixel lines joining the marks. layoutViews computes all geometry by hand from the
 * current width, once on creation and again on every resize. setProgress only recolours titles and
 * highlights marks.
 */
#include "PerfectInformationHeaderView.h"

#include "HighlightedImageView.h"
#include "LoginStyle.h"
#include "LoginWidgets.h"

#include "platform/Images.h"

#include <QLabel>

namespace {
const QColor kNormalTitle(115, 115, 115);
const QColor kLineColor(110, 110, 110);
// Titles sit 25 pixels from the top and are 15 pixels high. Marks are 9 pixels square, with a
// 3-pixel gap below the titles and beside each line.
constexpr int kTitleTop = 25;
constexpr int kTitleHeight = 15;
constexpr int kMarkSize = 9;
constexpr int kMarkGap = 3;
} // namespace

PerfectInformationHeaderView::PerfectInformationHeaderView(QWidget *parent)
    : QWidget(parent)
{
    initialViews();
}

QLabel *PerfectInformationHeaderView::createLabelWith(const QString &text, int fontsize, const QColor &color,
                                                       int alignment)
{
    // Any alignment value other than 1 or 2 falls back to left.
    const Qt::Alignment horizontal = alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
    return LoginWidgets::label(nullptr, text, fontsize, color, horizontal | Qt::AlignVCenter);
}

void PerfectInformationHeaderView::initialViews()
{
    _bankcardLabel = createLabelWith(QStringLiteral("银行卡信息"), 14, kNormalTitle, 0);
    _baseLabel = createLabelWith(QStringLiteral("基本资料"), 14, kNormalTitle, 1);
    _securityLabel = createLabelWith(QStringLiteral("安全密码验证"), 14, kNormalTitle, 2);
    _bankcardLabel->setObjectName(QStringLiteral("_bankcardLabel"));
    _baseLabel->setObjectName(QStringLiteral("_baseLabel"));
    _securityLabel->setObjectName(QStringLiteral("_securityLabel"));
    // Pointers to the members let one loop create all three marks and store each in its own field.
    HighlightedImageView **marks[] = {&_bankcardTagImageView, &_baseTagImageView, &_securityTagImageView};
    const char *names[] = {"_bankcardTagImageView", "_baseTagImageView", "_securityTagImageView"};
    for (int i = 0; i < 3; ++i) {
        auto *mark = new HighlightedImageView(this);
        mark->setObjectName(QLatin1String(names[i]));
        mark->setContentMode(HighlightedImageView::ContentMode::AspectFit);
        mark->setImage(Images::named(QStringLiteral("ico_step.png")));
        mark->setHighlightedImage(Images::named(QStringLiteral("ico_step_selected.png")));
        *marks[i] = mark;
    }
    // The labels are created without a parent and adopted here, after the marks.
    for (QLabel *label : {_bankcardLabel, _baseLabel, _securityLabel})
        label->setParent(this);
    _firstLine = LoginWidgets::plainView(this, kLineColor);
    _secondLine = LoginWidgets::plainView(this, kLineColor);
    // The first layout uses the widget's current width; resizeEvent repeats it whenever the size
    // changes.
    layoutViews();
}

void PerfectInformationHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void PerfectInformationHeaderView::layoutViews()
{
    const int w = width();
    // The outer titles are pinned 16 pixels from the left and 11 from the right, with the middle
    // one centred. At width 375 the middle title starts at (375 - 60) / 2 = 157 and the right one
    // at 375 - 96 = 279.
    _bankcardLabel->setGeometry(16, kTitleTop, 70, kTitleHeight);
    _baseLabel->setGeometry((w - 60) / 2, kTitleTop, 60, kTitleHeight);
    _securityLabel->setGeometry(w - 11 - 85, kTitleTop, 85, kTitleHeight);
    const int markTop = kTitleTop + kTitleHeight + kMarkGap;
    const std::pair<QLabel *, HighlightedImageView *> steps[] = {
        {_bankcardLabel, _bankcardTagImageView}, {_baseLabel, _baseTagImageView}, {_securityLabel, _securityTagImageView}};
    // Each mark is centred under its title. For the left title at x 16 with width 70, the mark
    // starts at 16 + (70 - 9) / 2 = 46, at y 25 + 15 + 3 = 43.
    for (const auto &[label, mark] : steps)
        mark->setGeometry(label->x() + (label->width() - kMarkSize) / 2, markTop, kMarkSize, kMarkSize);
    // With markTop 43 this gives 43 + 4 = 47, the mark's middle row under integer halving.
    const int lineY = markTop + kMarkSize / 2;
    // Each line runs from 3 pixels right of one mark to 3 pixels left of the next. With the left
    // mark spanning 46 to 54 and the middle mark at 157 + 25 = 182, the first line starts at 58
    // and is 182 - 3 - 58 = 121 wide.
    _firstLine->setGeometry(_bankcardTagImageView->geometry().right() + 1 + kMarkGap, lineY,
                            _baseTagImageView->x() - kMarkGap - (_bankcardTagImageView->geometry().right() + 1 + kMarkGap), 1);
    _secondLine->setGeometry(_baseTagImageView->geometry().right() + 1 + kMarkGap, lineY,
                             _securityTagImageView->x() - kMarkGap - (_baseTagImageView->geometry().right() + 1 + kMarkGap), 1);
}

void PerfectInformationHeaderView::setProgress(quint64 progress)
{
    // Values above 2 are ignored and leave the header unchanged.
    if (progress > 2)
        return;
    const std::pair<QLabel *, HighlightedImageView *> steps[] = {
        {_bankcardLabel, _bankcardTagImageView}, {_baseLabel, _baseTagImageView}, {_securityLabel, _securityTagImageView}};
    // Every step up to and including progress is lit, so setProgress(1) lights the bank-card and
    // base steps.
    for (quint64 i = 0; i <= progress; ++i) {
        // The label's palette is copied, its WindowText colour (the colour a QLabel draws text
        // with) is changed, and the palette is set back.
        QPalette palette = steps[i].first->palette();
        palette.setColor(QPalette::WindowText, LoginStyle::kAccent);
        steps[i].first->setPalette(palette);
        steps[i].second->setHighlighted(true);
    }
}
