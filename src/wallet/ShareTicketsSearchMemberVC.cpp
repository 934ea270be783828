/*
 * The first step of a share-ticket transfer: a login-code field in a white strip and a confirm
 * button that is enabled only while the field holds text. Pressing the button sends the code to
 * WalletFlowTAddForInputLoginCodeApi under a progress HUD. A reply naming a member with an id
 * pushes ShareTicketsOperationVC carrying that ToMember; any other reply or a failure shows an
 * error in the HUD. The replies hold only a QPointer to this controller, so they do nothing once
 * it is gone.
 */
#include "ShareTicketsSearchMemberVC.h"

#include "LedgerStyle.h"
#include "ShareTicketsOperationVC.h"
#include "TransferStyle.h"
#include "WalletFlowTAddForInputLoginCodeApi.h"
#include "WalletFlowTAddForInputLoginCodeModel.h"
#include "WalletLogging.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QLineEdit>
#include <QPushButton>

ShareTicketsSearchMemberVC::ShareTicketsSearchMemberVC(QObject *parent)
    : ViewController(parent)
{
}

void ShareTicketsSearchMemberVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The field and the button are built lazily by their getters, so this is where they get
    // parents and geometry.
    initialViews();
    // The keyboard is up as soon as the screen shows.
    theTextField()->setFocus();
}

void ShareTicketsSearchMemberVC::initialViews()
{
    view()->setObjectName(QStringLiteral("shareTicketsSearchMemberView"));
    LedgerStyle::setBackgroundColor(view(), LedgerStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("分享券转让"));
    const int width = Screen::mainScreen()->width();
    QWidget *strip = LedgerStyle::createColorView(Qt::white, view());
    strip->setObjectName(QStringLiteral("theInputView"));
    strip->setGeometry(0, 10, width, 45);
    // The field is created without a parent and is reparented into the strip here.
    theTextField()->setParent(strip);
    theTextField()->setGeometry(10, 0, width - 20, 45);
    theConfirmButton()->setParent(view());
    // QRect::bottom() is y + height - 1, so the strip's bottom is 10 + 45 - 1 = 54, and the
    // button's top is 54 + 1 + 18 = 73, leaving an 18-pixel gap under the strip.
    theConfirmButton()->setGeometry(10, strip->geometry().bottom() + 1 + 18, width - 20, 36);
}

QLineEdit *ShareTicketsSearchMemberVC::theTextField()
{
    if (!m_theTextField) {
        auto *field = new QLineEdit;
        field->setObjectName(QStringLiteral("theTextField"));
        field->setPlaceholderText(QStringLiteral("请输入对方登录编号"));
        field->setFrame(false);
        field->setFont(KXString::systemFontOfSize(15));
        connect(field, &QLineEdit::textChanged, this, &ShareTicketsSearchMemberVC::theTextFieldValueDidChanged);
        m_theTextField = field;
    }
    return m_theTextField;
}

QPushButton *ShareTicketsSearchMemberVC::theConfirmButton()
{
    if (!m_theConfirmButton) {
        // TransferStyle returns the button disabled, so it stays disabled until the first text
        // change.
        m_theConfirmButton = TransferStyle::createConfirmButton(nullptr);
        connect(m_theConfirmButton, &QPushButton::clicked, this, &ShareTicketsSearchMemberVC::theConfirmButtonDidOnclick);
    }
    return m_theConfirmButton;
}

void ShareTicketsSearchMemberVC::theTextFieldValueDidChanged()
{
    // Any character enables the button, even a space, because the text is not trimmed.
    theConfirmButton()->setEnabled(!theTextField()->text().isEmpty());
}

void ShareTicketsSearchMemberVC::theConfirmButtonDidOnclick()
{
    theTextField()->clearFocus();
    HUD::showProgress(this);
    QPointer<ShareTicketsSearchMemberVC> self(this);
    // The login code is sent exactly as typed.
    auto *api = new WalletFlowTAddForInputLoginCodeApi(theTextField()->text());
    api->startRequestWithCompletionBlockWithSuccess(
        [self](KXBaseRequest *, const QJsonObject &responseObject) {
            // The controller may be gone by the time the reply arrives; the guard then drops the
            // reply.
            if (!self)
                return;
            const WalletFlowTAddForInputLoginCodeModel model(responseObject);
            // Without a receiver to send to there is nothing to open.
            if (!model.isValid() || !model.toMember || model.toMember->memberId.isEmpty()) {
                qCWarning(lcWallet) << "member look-up reply without a member";
                HUD::showErrorMessage(self.data(), QStringLiteral("数据错误"));
                return;
            }
            // The HUD is hidden only on this path; the error paths replace it with a message
            // instead.
            HUD::hideHud(self.data());
            auto *operation = new ShareTicketsOperationVC;
            operation->setTheToMemberInfo(*model.toMember);
            // The new screen has no parent, so it is deleted when there is no navigation
            // controller to take it.
            if (NavigationController *navigation = self->navigationController())
                navigation->pushViewController(operation, true);
            else
                delete operation;
        },
        [self](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message);
        },
        this);
}
