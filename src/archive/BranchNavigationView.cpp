/*
 * Draws the bar of three page tabs under the header. It holds three checkable buttons in an
 * exclusive group, tagged kButtonTagBase plus 0 to 2, two hairline separators at the thirds of the
 * screen, an accent underline, and a red evaluation dot. A click goes to transitionViewController.
 * That method ignores the tab already shown, sets the check states, slides the underline under the
 * new button, stores the index and passes it to the delegate, which maps it to a child page.
 */
#include "BranchNavigationView.h"

#include "ArchiveStyle.h"

#include "extensions/KXString.h"
#include "platform/Animation.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

BranchNavigationView::BranchNavigationView(QWidget *parent)
    : LayerView(parent)
{
    setObjectName(QStringLiteral("branchView"));
    setBackgroundColor(Qt::white);
    const int screenWidth = Screen::mainScreen()->width();
    // It is two wider than the screen, matching the controller's placement at x = -1.
    resize(screenWidth + 2, ArchiveStyle::kBranchBarHeight);
    initialViews();
}

QPushButton *BranchNavigationView::createButtonWith(const QString &title, int tag)
{
    auto *button = new QPushButton(title, this);
    button->setCheckable(true);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kButtonSize);
    button->setFont(KXString::systemFontOfSize(15));
    // Checked buttons take the accent colour, so the text colour shows which tab is selected.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: black; }"
                                         "QPushButton:checked { color: %1; }")
                              .arg(ArchiveStyle::kAccent.name()));
    // The tag is how a click is turned back into an index in transitionViewController.
    ViewTag::setTag(button, tag);
    m_group->addButton(button);
    connect(button, &QPushButton::clicked, this, [this, button] { transitionViewController(button); });
    return button;
}

void BranchNavigationView::initialViews()
{
    const int screenWidth = Screen::mainScreen()->width();
    const int barWidth = width();
    const int barHeight = height();
    const int buttonTop = (barHeight - kButtonSize.height()) / 2;
    // The outer buttons are inset symmetrically; for a 375-wide screen, 375 / 6 = 62 minus 35
    // gives 27.
    const int sideInset = screenWidth / 6 - 35;

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_personalInfoButton = createButtonWith(QStringLiteral("个人信息"), kButtonTagBase);
    m_personalInfoButton->setObjectName(QStringLiteral("personalInfoButton"));
    m_personalInfoButton->move(sideInset, buttonTop);
    m_securityCenterButton = createButtonWith(QStringLiteral("安全中心"), kButtonTagBase + 1);
    m_securityCenterButton->setObjectName(QStringLiteral("securityCenterButton"));
    // The middle button is centred on the bar, and the third mirrors the first from the bar's
    // right edge.
    m_securityCenterButton->move((barWidth - kButtonSize.width()) / 2, buttonTop);
    m_historicalEvaluationButton = createButtonWith(QStringLiteral("历史评价"), kButtonTagBase + 2);
    m_historicalEvaluationButton->setObjectName(QStringLiteral("historicalEvaluationButton"));
    m_historicalEvaluationButton->move(barWidth - sideInset - kButtonSize.width(), buttonTop);

    m_theEvaluationTagLabel = new Label(this);
    m_theEvaluationTagLabel->setObjectName(QStringLiteral("theEvaluationTagLabel"));
    // The dot sits 15 from the bar's right edge and 10 from its top, over the history tab's side.
    m_theEvaluationTagLabel->setGeometry(barWidth - 15 - kDotSize, 10, kDotSize, kDotSize);
    m_theEvaluationTagLabel->setStyleSheet(
        QStringLiteral("QLabel { background: #ff3b30; border-radius: %1px; }").arg(kDotSize / 2));
    // Clicks on the dot pass through to the button underneath.
    m_theEvaluationTagLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int third = 1; third <= 2; ++third) {
        auto *separator = new LayerView(this);
        separator->setObjectName(QStringLiteral("branchSeparator"));
        // Half a point wide: one pixel at half strength.
        QColor hairline = ArchiveStyle::kHairline;
        hairline.setAlphaF(0.5);
        separator->setBackgroundColor(hairline);
        // Separators sit at one and two thirds of the screen width (125 and 250 at 375), are 22
        // high and centred vertically.
        separator->setGeometry(screenWidth * third / 3, (barHeight - 22) / 2, 1, 22);
    }

    m_redLineView = new LayerView(this);
    m_redLineView->setObjectName(QStringLiteral("redLineView"));
    m_redLineView->setBackgroundColor(ArchiveStyle::kAccent);
    m_redLineView->resize(kUnderlineSize);
    // The underline starts under the first button, which is checked just below.
    m_redLineView->move(underlinePositionUnder(m_personalInfoButton));

    m_personalInfoButton->setChecked(true);
}

QPoint BranchNavigationView::underlinePositionUnder(const QPushButton *button) const
{
    const int centerX = button->x() + button->width() / 2;
    // The underline is centred on the button's middle and rests on the bar's bottom edge.
    return QPoint(centerX - kUnderlineSize.width() / 2, height() - kUnderlineSize.height());
}

void BranchNavigationView::showEvaluationBadge(bool show)
{
    m_theEvaluationTagLabel->setVisible(show);
}

bool BranchNavigationView::isEvaluationBadgeShown() const
{
    // isHidden reports the dot's own flag even while the bar is not on screen.
    return !m_theEvaluationTagLabel->isHidden();
}

void BranchNavigationView::setDelegate(BranchNavigationViewDelegate *delegate)
{
    m_delegate = delegate;
}

void BranchNavigationView::transitionViewController(QPushButton *button)
{
    const int tag = ViewTag::tag(button);
    // A tap on the tab already shown neither moves the underline nor tells the delegate.
    if (tag == m_selectIndex + kButtonTagBase) {
        // The group may not leave a checked button unchecked, but say it plainly.
        button->setChecked(true);
        return;
    }
    for (QPushButton *other : {m_personalInfoButton, m_securityCenterButton, m_historicalEvaluationButton})
        other->setChecked(other == button);

    // The underline slides over 0.3 s with ease-in-out.
    Animation::animate(ArchiveStyle::kUnderlineDuration, Animation::Curve::EaseInOut)
        ->moveTo(m_redLineView, underlinePositionUnder(button))
        ->start();

    // The stored index (0 to 2) is what the next tap is compared against.
    m_selectIndex = tag - kButtonTagBase;
    // Without a delegate the tab still changes on the bar, but no page switches.
    if (auto *delegate = m_delegate.get())
        delegate->transitionViewControllerWithSelectIndex(m_selectIndex);
}
