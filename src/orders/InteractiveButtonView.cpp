/*
 * Builds one side's action row of five buttons and keeps it matched to an order's display state.
 * setState hides every slot, gives a caption and full width to the slots the state calls for, and
 * sets each slot's gap. layoutSlots places the slots right to left from those widths and gaps, so
 * a hidden slot takes no room. Taps go through weak delegate pointers to whichever delegate is
 * set, carrying the row index from setIndex.
 */
#include "InteractiveButtonView.h"

#include "AccountStyle.h"
#include "CMButton.h"
#include "DetailHarvestProtocol.h"
#include "DetailPayoutProtocol.h"

namespace {

// Captions of a report or appeal already made; reportClick and appealClick compare titles with
// these to ignore taps.
const QString kReported = QStringLiteral("已举报");
const QString kAppealed = QStringLiteral("已申诉");

bool oneOf(quint64 state, std::initializer_list<quint64> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace

InteractiveButtonView::InteractiveButtonView(bool payParty, QWidget *parent)
    : QWidget(parent)
    , m_payParty(payParty)
{
    AccountStyle::setBackgroundColor(this, Qt::white);
    // Each button is appended to m_slots as it is made, so the order of these calls must match the
    // Slot enum; the primary button comes first.
    auto make = [this](const QString &title, const char *name, void (InteractiveButtonView::*handler)()) {
        auto *button = new CMButton(title, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &CMButton::clicked, this, [this, handler] { (this->*handler)(); });
        m_slots.append(button);
        return button;
    };
    // Only the side's own primary button is made; the other one's pointer stays null.
    if (payParty)
        m_conformButton = make(QStringLiteral("确定"), "conformButton", &InteractiveButtonView::conformClick);
    else
        m_approvalButton = make(QStringLiteral("批准"), "approvalButton", &InteractiveButtonView::approvalClick);
    m_slots.first()->setIsOrangeColor(true);
    m_reportButton = make(QStringLiteral("举报"), "reportButton", &InteractiveButtonView::reportClick);
    m_appealButton = make(QStringLiteral("申诉"), "appealButton", &InteractiveButtonView::appealClick);
    m_evaluateButton = make(QStringLiteral("评价"), "evaluateButton", &InteractiveButtonView::evaluateClick);
    m_conversationButton = make(QStringLiteral("会话"), "conversationButton", &InteractiveButtonView::conversationClick);
    // Before any state is set, every slot is shown at full width with the standard gaps.
    for (int slot = 0; slot < SlotCount; ++slot) {
        m_widths[slot] = kButtonWidth;
        m_gaps[slot] = slot == Primary ? kRightInset : kGap;
    }
    layoutSlots();
}

void InteractiveButtonView::setPayoutdelegate(DetailPayoutProtocol *delegate)
{
    m_payoutdelegate = delegate;
    m_payoutdelegateObject = dynamic_cast<QObject *>(delegate);
}

void InteractiveButtonView::setHarvestdelegate(DetailHarvestProtocol *delegate)
{
    m_harvestdelegate = delegate;
    m_harvestdelegateObject = dynamic_cast<QObject *>(delegate);
}

DetailPayoutProtocol *InteractiveButtonView::payoutDelegate() const
{
    return m_payoutdelegateObject ? m_payoutdelegate : nullptr;
}

DetailHarvestProtocol *InteractiveButtonView::harvestDelegate() const
{
    return m_harvestdelegateObject ? m_harvestdelegate : nullptr;
}

void InteractiveButtonView::setState(quint64 state)
{
    if (m_payParty)
        updatePaypartyButtonView(state);
    else
        updateHarvestpartyButtonView(state);
    // The state is recorded after the buttons are updated; the update functions read only their
    // argument.
    m_state = state;
    layoutSlots();
}

QString InteractiveButtonView::evaluateCaption() const
{
    return m_evaluateTitle.isEmpty() ? QStringLiteral("评价") : m_evaluateTitle;
}

void InteractiveButtonView::showSlot(Slot slot, const QString &title)
{
    m_slots.at(slot)->setTitle(title);
    m_widths[slot] = kButtonWidth;
}

void InteractiveButtonView::hideSlot(Slot slot)
{
    // A hidden button keeps its place in the line with no width and no caption.
    m_slots.at(slot)->setTitle(QString());
    m_widths[slot] = 0;
}

void InteractiveButtonView::updatePaypartyButtonView(quint64 state)
{
    // Example, state 7: the gaps are 9, 0, 0, 6 and 6, and only Appeal (orange), Evaluate and
    // Conversation are shown. In a row W wide they span W-76 to W-9, W-149 to W-82 and W-222 to
    // W-155.
    const bool known = state >= 1 && state <= 9;
    for (int slot = 0; slot < SlotCount; ++slot)
        hideSlot(Slot(slot));
    // Cleared each time, so only state 7 leaves the appeal orange.
    m_appealButton->setIsOrangeColor(false);
    m_gaps[Primary] = kRightInset;
    m_gaps[Report] = 0;
    m_gaps[Appeal] = 0;
    m_gaps[Evaluate] = oneOf(state, {2, 6, 7, 8}) ? kGap : 0;
    m_gaps[Conversation] = oneOf(state, {4, 5}) ? 0 : kGap;
    // An unknown state leaves every slot hidden; its gaps are still set.
    if (!known)
        return;
    if (state == 1)
        showSlot(Primary, QStringLiteral("确定"));
    if (state == 2)
        showSlot(Report, QStringLiteral("举报"));
    if (state == 6)
        showSlot(Report, kReported);
    if (state == 7) {
        showSlot(Appeal, QStringLiteral("申诉"));
        m_appealButton->setIsOrangeColor(true);
    }
    if (state == 8)
        showSlot(Appeal, kAppealed);
    if (oneOf(state, {2, 3, 6, 7, 8, 9}))
        showSlot(Evaluate, evaluateCaption());
    if (state != 4)
        showSlot(Conversation, QStringLiteral("会话"));
    else
        setTheConversationBadgeNumber(0);
}

void InteractiveButtonView::updateHarvestpartyButtonView(quint64 state)
{
    const bool known = state >= 1 && state <= 9;
    for (int slot = 0; slot < SlotCount; ++slot)
        hideSlot(Slot(slot));
    m_appealButton->setIsOrangeColor(false);
    m_gaps[Primary] = kRightInset;
    // The harvester's report and appeal captions sit on the opposite states to the payer's: here 6
    // offers an appeal and 7 shows reported. The approval shows for 2 and for 6 to 9.
    m_gaps[Report] = oneOf(state, {2, 6, 7, 8, 9}) ? kGap : 0;
    m_gaps[Appeal] = 0;
    m_gaps[Evaluate] = oneOf(state, {2, 6, 7, 9}) ? kGap : 0;
    m_gaps[Conversation] = oneOf(state, {1, 4, 5}) ? 0 : kGap;
    if (!known)
        return;
    if (oneOf(state, {2, 6, 7, 8, 9}))
        showSlot(Primary, QStringLiteral("批准"));
    if (state == 2)
        showSlot(Report, QStringLiteral("举报"));
    if (state == 7)
        showSlot(Report, kReported);
    if (state == 6) {
        showSlot(Appeal, QStringLiteral("申诉"));
        m_appealButton->setIsOrangeColor(true);
    }
    if (state == 9)
        showSlot(Appeal, kAppealed);
    if (oneOf(state, {2, 3, 6, 7, 8, 9}))
        showSlot(Evaluate, evaluateCaption());
    if (state != 4)
        showSlot(Conversation, QStringLiteral("会话"));
    else
        setTheConversationBadgeNumber(0);
}

void InteractiveButtonView::setEvaluateTitle(const QString &title)
{
    m_evaluateTitle = title;
    // The title reaches the button now; later states take it through evaluateCaption, and an empty
    // title falls back to the default caption.
    m_evaluateButton->setTitle(title);
}

void InteractiveButtonView::hiddenEvaluateButton()
{
    // Lasts until the next setState, which shows the button again for the states that offer it.
    hideSlot(Evaluate);
    m_gaps[Evaluate] = 0;
    layoutSlots();
}

void InteractiveButtonView::setTheConversationBadgeNumber(int number)
{
    m_conversationButton->setBadgeNumber(number);
}

void InteractiveButtonView::setTheEvaluateBadgeNumber(int number)
{
    m_evaluateButton->setBadgeNumber(number);
}

void InteractiveButtonView::layoutSlots()
{
    // Each slot's right edge is its gap left of its right-hand neighbour (the row for the first).
    int right = width();
    // Buttons are centred vertically in the row.
    const int top = (height() - kButtonHeight) / 2;
    for (int slot = 0; slot < SlotCount; ++slot) {
        right -= m_gaps[slot];
        CMButton *button = m_slots.at(slot);
        button->setGeometry(right - m_widths[slot], top, m_widths[slot], kButtonHeight);
        button->setVisible(m_widths[slot] > 0);
        right -= m_widths[slot];
    }
}

void InteractiveButtonView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Slot positions depend on the row's width, so each resize places them again.
    layoutSlots();
}

void InteractiveButtonView::conformClick()
{
    // Does nothing unless a live payout delegate is set.
    if (DetailPayoutProtocol *delegate = payoutDelegate())
        delegate->payTheConfirmButtonDidonclick(m_index);
}

void InteractiveButtonView::approvalClick()
{
    if (DetailHarvestProtocol *delegate = harvestDelegate())
        delegate->harvestTheApprovalButtonDidonclick(m_index);
}

void InteractiveButtonView::reportClick()
{
    // A report already made is not sent again.
    if (m_reportButton->title() == kReported)
        return;
    // Each delegate that is set is told, so a view with both set reports to both.
    if (DetailPayoutProtocol *delegate = payoutDelegate())
        delegate->payTheReportButtonDidonclick(m_index);
    if (DetailHarvestProtocol *delegate = harvestDelegate())
        delegate->harvestTheReportButtonDidonclick(m_index);
}

void InteractiveButtonView::appealClick()
{
    // An appeal already made ignores the tap.
    if (m_appealButton->title() == kAppealed)
        return;
    if (DetailPayoutProtocol *delegate = payoutDelegate())
        delegate->payTheAppealButtonDidonclick(m_index);
    if (DetailHarvestProtocol *delegate = harvestDelegate())
        delegate->harvestTheAppealButtonDidonclick(m_index);
}

void InteractiveButtonView::evaluateClick()
{
    if (DetailPayoutProtocol *delegate = payoutDelegate())
        delegate->payTheEvaluateButtonDidonclick(m_index);
    if (DetailHarvestProtocol *delegate = harvestDelegate())
        delegate->harvestTheEvaluateButtonDidonclick(m_index);
}

void InteractiveButtonView::conversationClick()
{
    if (DetailPayoutProtocol *delegate = payoutDelegate())
        delegate->payTheConversationButtonDidonclick(m_index);
    if (DetailHarvestProtocol *delegate = harvestDelegate())
        delegate->harvestTheConversationButtonDidonclick(m_index);
}
