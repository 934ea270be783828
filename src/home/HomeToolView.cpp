/*
 * Turns the kTools table into a three-by-two grid of buttons, each tagged with its table index,
 * with separator lines laid over them. Badges come from the HomeMessageManager singleton through
 * each entry's member-function pointer. A tap goes to the delegate first, then zeroes the badge
 * and, for the five message types, deletes that type's stored messages. Table order, button order
 * and tags must stay aligned.
 */
#include "HomeToolView.h"

#include "HomeStyle.h"
#include "HomeToolButton.h"

#include "platform/ViewTag.h"
#include "store/HomeMessageManager.h"

namespace {
struct Tool
{
    const char *field;
    const char *image;
    const char16_t *title;
    int (HomeMessageManager::*badge)() const; // null: the tool never shows a badge
};

// In tag order: the tag is the index, and for 0..4 also the HomeMessageType.
const Tool kTools[] = {
    {"theHonorButton", "ico_ranklist", u"荣誉榜", &HomeMessageManager::theHonorBadge},
    {"theNewsButton", "ico_news", u"新闻公告", &HomeMessageManager::theNewsBadge},
    {"theLuckButton", "ico_luckydraw", u"抽奖专区", &HomeMessageManager::theLuckBadge},
    {"theMarketButton", "ico_freemarket", u"自由市场", &HomeMessageManager::theMarketBadge},
    {"theServiceButton", "ico_service", u"联系客服", &HomeMessageManager::theServiceBadge},
    {"theSignButton", "ico_signin", u"签到", nullptr},
};

constexpr int kColumns = 3;
constexpr int kRows = 2;
// The outer vertical lines sit this far outside the grid's edges.
constexpr double kLineOverhang = 1;
} // namespace

HomeToolView::HomeToolView(QWidget *parent)
    : QWidget(parent)
{
    HomeStyle::setBackgroundColor(this, Qt::white);
    // Building in table order keeps m_buttons.at(tag) and kTools[tag] on the same tool, as the
    // badge loop and the accessors assume.
    for (int tag = 0; tag < int(std::size(kTools)); ++tag) {
        const Tool &tool = kTools[tag];
        auto *button = new HomeToolButton(QLatin1String(tool.image), QString::fromUtf16(tool.title), this);
        button->setObjectName(QLatin1String(tool.field));
        ViewTag::setTag(button, tag);
        connect(button, &QAbstractButton::clicked, this, [this, button] { theButtonDidOnclick(button); });
        m_buttons.append(button);
    }
    // Three horizontal and four vertical lines: one per grid edge, outer edges included.
    for (int i = 0; i < kRows + 1; ++i)
        m_horizontalLines.append(HomeStyle::colorView(this, HomeStyle::kSeparator));
    for (int i = 0; i < kColumns + 1; ++i)
        m_verticalLines.append(HomeStyle::colorView(this, HomeStyle::kSeparator));
}

void HomeToolView::updateHomeToolViewBadgeValue()
{
    HomeMessageManager *manager = HomeMessageManager::shareInstance();
    for (int tag = 0; tag < m_buttons.size(); ++tag) {
        // Null only for sign-in, whose badge is never set here.
        if (kTools[tag].badge)
            m_buttons[tag]->updateBadgeValue((manager->*kTools[tag].badge)());
    }
}

void HomeToolView::theButtonDidOnclick(HomeToolButton *button)
{
    HomeToolViewDelegate *delegate = m_delegate.get();
    // Without a delegate the tap is dropped, and the badge and stored messages stay.
    if (!delegate)
        return;
    delegate->theHomeToolViewDidOnclickWithType(ViewTag::tag(button));
    clearBadgeValue(button);
}

void HomeToolView::clearBadgeValue(HomeToolButton *button)
{
    button->updateBadgeValue(0);
    const int tag = ViewTag::tag(button);
    // Only the five kinds: any other value would delete rows of push type 0.
    if (tag >= HomeMessageTypeHonor && tag <= HomeMessageTypeService)
        HomeMessageManager::shareInstance()->deleteMessageWithHomeMessageType(tag);
}

void HomeToolView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Cell edges are rounded rather than cell widths, so cells tile without gaps: at width 320 the
    // edges fall at 0, 107, 213 and 320, giving widths 107, 106 and 107.
    const double columnWidth = width() / double(kColumns);
    const double rowHeight = height() / double(kRows);
    for (int tag = 0; tag < m_buttons.size(); ++tag) {
        const int row = tag / kColumns;
        const int column = tag % kColumns;
        const int left = qRound(column * columnWidth);
        const int top = qRound(row * rowHeight);
        m_buttons[tag]->setGeometry(left, top, qRound((column + 1) * columnWidth) - left,
                                    qRound((row + 1) * rowHeight) - top);
    }
    // With a one-pixel hairline and height 200 the lines sit at 0, 100 and 199, the last kept
    // inside the view.
    const double rowStep = double(height() - HomeStyle::kHairline) / kRows;
    for (int i = 0; i < m_horizontalLines.size(); ++i) {
        m_horizontalLines[i]->setGeometry(0, qRound(i * rowStep), width(), HomeStyle::kHairline);
        m_horizontalLines[i]->raise();
    }
    // At width 320 the lines sit at -1, 106, 214 and 321: the outer two are kLineOverhang past the
    // edges.
    const double columnStep = (width() + 2 * kLineOverhang) / kColumns;
    for (int i = 0; i < m_verticalLines.size(); ++i) {
        m_verticalLines[i]->setGeometry(qRound(-kLineOverhang + i * columnStep), 0, HomeStyle::kHairline, height());
        m_verticalLines[i]->raise();
    }
}
