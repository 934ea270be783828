/*
 * Builds the finance record grid as two Row widgets, each a title strip over three
 * FinanceToolCustomButtons, taken in order from the kButtons table. Each button gets its table tag
 * through ViewTag, and its clicked signal ends in theButtonDidOnclick, which passes that tag to
 * the delegate. On resize the view splits its height in half between the rows, and each row splits
 * its width in thirds below its 25-high title.
 */
#include "FinanceToolView.h"

#include "FinanceStyle.h"
#include "FinanceToolCustomButton.h"

#include "extensions/KXString.h"
#include "platform/ViewTag.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kTitleHeight = 25;

struct ButtonSpec
{
    int tag;
    const char *image;
    const char16_t *title;
    const char *objectName;
};

// Row r takes entries r*3 to r*3+2, and each entry's tag equals its index, which lets
// buttonWithTag index m_buttons directly.
const ButtonSpec kButtons[6] = {
    {0, "finance_record_p", u"P钱包", "theWalletPButton"},
    {1, "finance_record_g", u"G钱包", "theWalletGButton"},
    {2, "finance_record_m", u"M钱包", "theWalletMButton"},
    {3, "finance_record_payout", u"分享", "thePayButton"},
    {4, "finance_record_getin", u"收获", "theGainButton"},
    {5, "finance_record_tackover", u"接管", "theTakeOverButton"},
};
} // namespace

// One white row: a section title, three buttons, a hairline under the title and one
// along the bottom.
class FinanceToolView::Row final : public QWidget
{
public:
    using QWidget::QWidget;
    QLabel *title = nullptr;
    FinanceToolCustomButton *buttons[3] = {};

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        // The line is 0.4 high, so with antialiasing on it is drawn as a partly covered pixel row
        // rather than a full one.
        painter.fillRect(QRectF(0, kTitleHeight, width(), FinanceStyle::kHairlineWidth), FinanceStyle::kHairline);
        painter.fillRect(QRectF(0, height() - FinanceStyle::kHairlineWidth, width(), FinanceStyle::kHairlineWidth),
                         FinanceStyle::kHairline);
    }
    void resizeEvent(QResizeEvent *) override
    {
        title->setGeometry(0, 0, width(), kTitleHeight);
        for (int i = 0; i < 3; ++i) {
            // Edges are rounded from the exact thirds, so the three widths fill the row with no
            // gap: a 320-wide row gives edges 0, 107, 213 and 320, and widths 107, 106 and 107.
            const int left = qRound(width() * i / 3.0);
            const int right = qRound(width() * (i + 1) / 3.0);
            buttons[i]->setGeometry(left, kTitleHeight, right - left, height() - kTitleHeight);
        }
    }
};

FinanceToolView::FinanceToolView(QWidget *parent)
    : QWidget(parent)
{
    initializeViews();
}

void FinanceToolView::initializeViews()
{
    setObjectName(QStringLiteral("theToolView"));
    const QString titles[2] = {QStringLiteral("  钱包记录"), QStringLiteral("  付出与收获记录")};
    const QString titleNames[2] = {QStringLiteral("theWalletTitleLabel"), QStringLiteral("theOperationTitleLabel")};
    QFont titleFont = KXString::systemFontOfSize(11);
    titleFont.setBold(true);
    for (int r = 0; r < 2; ++r) {
        auto *row = new Row(this);
        row->title = FinanceStyle::makeLabel(titleNames[r], row);
        row->title->setText(titles[r]);
        row->title->setFont(titleFont);
        FinanceStyle::setTextColor(row->title, FinanceStyle::kSectionTitle, FinanceStyle::kPageBackground);
        for (int i = 0; i < 3; ++i) {
            const ButtonSpec &spec = kButtons[r * 3 + i];
            auto *button = new FinanceToolCustomButton(QLatin1String(spec.image), QString::fromUtf16(spec.title), row);
            button->setObjectName(QLatin1String(spec.objectName));
            ViewTag::setTag(button, spec.tag);
            connect(button, &QAbstractButton::clicked, this, [this, button] { theButtonDidOnclick(button); });
            row->buttons[i] = button;
            m_buttons[r * 3 + i] = button;
        }
        m_rows[r] = row;
    }
    m_theWalletTitleLabel = m_rows[0]->title;
    m_theOperationTitleLabel = m_rows[1]->title;
}

FinanceToolCustomButton *FinanceToolView::buttonWithTag(int tag) const
{
    // Tags outside 0 to 5 give null instead of reading past the array.
    return tag >= 0 && tag < 6 ? m_buttons[tag] : nullptr;
}

void FinanceToolView::theButtonDidOnclick(FinanceToolCustomButton *button)
{
    // With no delegate set, a tap does nothing.
    if (FinanceToolViewDelegate *target = m_delegate.get())
        target->theFinanceChartViewDidOnTap(ViewTag::tag(button));
}

void FinanceToolView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_rows[0]->setGeometry(0, 0, width(), half);
    // The lower row takes the remainder, so an odd height such as 201 gives rows of 100 and 101.
    m_rows[1]->setGeometry(0, half, width(), height() - half);
}
