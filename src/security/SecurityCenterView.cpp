/*
 * Builds the security centre's two white boxes of rows once from the given member, and lays them
 * out again on each resize. Each row gets a tag from 101 to 105 and this view as its delegate.
 * modifyInformation maps the tag back to one call on the outer delegate, so the tags in
 * initialViews and the cases of its switch must stay in step. Only the bank-phone row's value
 * comes from the member; the other rows show fixed texts.
 */
#include "SecurityCenterView.h"

#include "SCLabelView.h"
#include "SecurityStyle.h"

#include "archive/LayerView.h"
#include "extensions/KXString.h"
#include "platform/ViewTag.h"

namespace {
constexpr int kFirstBoxTop = 11;
constexpr int kSecurityCenterViewBoxGap = 14;
constexpr int kRowInset = 9;
const QString kHiddenValue = QStringLiteral("●●●●●●");
} // namespace

SecurityCenterView::SecurityCenterView(std::shared_ptr<Member> member, SCLabelViewDelegate *delegate,
                                       QWidget *parent)
    : QWidget(parent), m_member(std::move(member))
{
    m_mdelegate = delegate;
    setObjectName(QStringLiteral("securityCenterView"));
    SecurityStyle::setBackgroundColor(this, SecurityStyle::kPageBackground);
    initialViews();
}

void SecurityCenterView::initialViews()
{
    auto box = [this](const QString &name) {
        auto *view = new LayerView(this);
        view->setObjectName(name);
        view->setBackgroundColor(Qt::white);
        view->setBorder(SecurityStyle::kBorderWidth, SecurityStyle::kHairline);
        return view;
    };
    auto row = [this](LayerView *box, int tag, const QString &name, const QString &value,
                      const QString &action, bool hiddenLine) {
        // Each row is a child of its box, so the geometry set in layoutViews is relative to that
        // box.
        auto *view = new SCLabelView(name, value, action, hiddenLine, box);
        ViewTag::setTag(view, tag);
        view->setDelegate(this);
        return view;
    };

    m_firstBox = box(QStringLiteral("firstBox"));
    // A null member and a member without a bank card both lead to formatting an empty phone.
    const std::optional<BankCard> card = m_member ? m_member->bankCard : std::nullopt;
    const QString bankPhone = KXString::formatToPhone(card ? card->bankPhone : QString());
    const QString modify = QStringLiteral("修改");
    m_bankPhoneLabelView = row(m_firstBox, 101, QStringLiteral("银行预留手机"), bankPhone, modify, false);
    // A member without a card or a phone still gets the value label, so a new number can show.
    if (!m_bankPhoneLabelView->titleLabel())
        m_bankPhoneLabelView->setTitle(QStringLiteral(""));
    m_loginPwdLabelView = row(m_firstBox, 102, QStringLiteral("登录密码"), kHiddenValue, modify, false);
    m_safePwdLabelView = row(m_firstBox, 103, QStringLiteral("安全密码"), kHiddenValue, modify, false);
    m_securityLabelView =
        row(m_firstBox, 104, QStringLiteral("密保问题"), QStringLiteral("已设置密保"), modify, true);

    m_secondBox = box(QStringLiteral("secondBox"));
    m_cancelLabelView =
        row(m_secondBox, 105, QStringLiteral("注销账号"), QString(), QStringLiteral("请谨慎操作"), true);
    m_cancelLabelView->setChangeStyle(true);

    layoutViews();
}

void SecurityCenterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void SecurityCenterView::layoutViews()
{
    // Boxes reach one point past each side, and rows sit 9 points inside them. At width 375, the
    // boxes are 377 wide at x = -1 and the rows are 359 wide. The rows stack at 0, 39, 78 and 117,
    // so the first box is 156 high from y = 11, and the second box starts at 11 + 156 + 14 = 181.
    const int boxWidth = width() + 2 * SecurityStyle::kBoxOverhang;
    const int rowWidth = boxWidth - 2 * kRowInset;
    int y = 0;
    for (SCLabelView *view :
         {m_bankPhoneLabelView, m_loginPwdLabelView, m_safePwdLabelView, m_securityLabelView}) {
        view->setGeometry(kRowInset, y, rowWidth, kRowHeight);
        y += kRowHeight;
    }
    m_firstBox->setGeometry(-SecurityStyle::kBoxOverhang, kFirstBoxTop, boxWidth, y);
    m_cancelLabelView->setGeometry(kRowInset, 0, rowWidth, kCancelRowHeight);
    // geometry().bottom() is the last pixel row, hence the + 1 to reach the box's lower edge.
    m_secondBox->setGeometry(-SecurityStyle::kBoxOverhang, m_firstBox->geometry().bottom() + 1 + kSecurityCenterViewBoxGap,
                             boxWidth, kCancelRowHeight);
}

void SecurityCenterView::setBankPhone(const QString &bankPhone)
{
    m_bankPhoneLabelView->setTitle(KXString::formatToPhone(bankPhone));
}

void SecurityCenterView::modifyInformation(int tag)
{
    SCLabelViewDelegate *delegate = m_mdelegate.get();
    if (!delegate)
        return;
    // An unknown tag falls through to the default case and nothing is called.
    switch (tag) {
    case 101:
        delegate->modifyBankPhone();
        break;
    case 102:
        delegate->modifyLoginPassword();
        break;
    case 103:
        delegate->modifySafePassword();
        break;
    case 104:
        delegate->modifySecurity();
        break;
    case 105:
        delegate->logoutCurrrentAccount();
        break;
    default:
        break;
    }
}
