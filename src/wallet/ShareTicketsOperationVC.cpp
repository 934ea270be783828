/*
 * Runs the share-ticket transfer screen. Lazily built views show the receiving member, a count
 * field and a confirm button. Confirming checks the count, asks for the password on a bottom sheet
 * and sends the transfer. It then shows the server's info in an alert and pops back to the
 * share-ticket list. Every asynchronous callback holds a QPointer to the screen and does nothing
 * once the screen is gone.
 */
#include "ShareTicketsOperationVC.h"

#include "LedgerStyle.h"
#include "RoundedLabel.h"
#include "ShareTicketsVC.h"
#include "TransferStyle.h"
#include "WalletFlowTAddApi.h"
#include "WalletFlowTAddModel.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "ui/BottomPassManager.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kShareTicketsOperationVCHeadSize = 75;
} // namespace

ShareTicketsOperationVC::ShareTicketsOperationVC(QObject *parent)
    : ViewController(parent)
{
}

void ShareTicketsOperationVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    updateContentValue();
}

void ShareTicketsOperationVC::initialViews()
{
    view()->setObjectName(QStringLiteral("shareTicketsOperationView"));
    LedgerStyle::setBackgroundColor(view(), LedgerStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("分享券转让"));
    const int width = Screen::mainScreen()->width();
    // Vertical offsets scale with the screen height against a 568-point base: on a 667-point
    // screen the image top is qRound(1.174 × 35) = 41.
    const double scale = Screen::mainScreen()->height() / 568.0;

    QLabel *head = theHeaderImageView();
    head->setParent(view());
    // Centred horizontally: on a 320-point width the image starts at (320 - 75) / 2 = 122.
    head->setGeometry((width - kShareTicketsOperationVCHeadSize) / 2, qRound(scale * 35), kShareTicketsOperationVCHeadSize, kShareTicketsOperationVCHeadSize);
    QLabel *name = theNameLabel();
    name->setParent(view());
    name->setGeometry(0, head->geometry().bottom() + 1 + 10, width, 20);

    QWidget *strip = theInputView();
    strip->setParent(view());
    strip->setGeometry(0, name->geometry().bottom() + 1 + 30, width, 45);
    QLabel *countLabel = LedgerStyle::createLabel(QStringLiteral("数量"), Qt::black, 15, strip);
    countLabel->setGeometry(10, (45 - 20) / 2, 40, 20);
    QLabel *unitLabel = LedgerStyle::createLabel(QStringLiteral("张"), Qt::black, 15, strip);
    unitLabel->setAlignment(Qt::AlignCenter);
    unitLabel->setGeometry(width - 10 - 40, (45 - 20) / 2, 40, 20);
    QLineEdit *field = theInputTextField();
    field->setParent(strip);
    const int fieldLeft = countLabel->geometry().right() + 1;
    // The field fills the space between the labels: on a 320-point width the count label ends at
    // 49, so the field starts at 50. The unit label starts at 270, so the field is 220 wide.
    field->setGeometry(fieldLeft, (45 - 20) / 2, unitLabel->x() - fieldLeft, 20);

    QPushButton *button = theConfirmButton();
    button->setParent(view());
    button->setGeometry(10, strip->geometry().bottom() + 1 + 18, width - 20, 36);
}

QLabel *ShareTicketsOperationVC::theHeaderImageView()
{
    // Each getter builds its view without a parent; initialViews reparents the views into the
    // screen.
    if (!m_theHeaderImageView) {
        m_theHeaderImageView = new RoundedLabel;
        m_theHeaderImageView->setObjectName(QStringLiteral("theHeaderImageView"));
        m_theHeaderImageView->setCornerRadius(kShareTicketsOperationVCHeadSize / 2.0);
        m_theHeaderImageView->setPixmap(
            QPixmap::fromImage(Images::named(QLatin1String(LedgerStyle::kDefaultHeadImage))));
    }
    return m_theHeaderImageView;
}

QLabel *ShareTicketsOperationVC::theNameLabel()
{
    if (!m_theNameLabel) {
        m_theNameLabel = LedgerStyle::createLabel(QString(), Qt::black, 15);
        m_theNameLabel->setObjectName(QStringLiteral("theNameLabel"));
        m_theNameLabel->setAlignment(Qt::AlignCenter);
    }
    return m_theNameLabel;
}

QWidget *ShareTicketsOperationVC::theInputView()
{
    if (!m_theInputView) {
        m_theInputView = LedgerStyle::createColorView(Qt::white);
        m_theInputView->setObjectName(QStringLiteral("theInputView"));
    }
    return m_theInputView;
}

QLineEdit *ShareTicketsOperationVC::theInputTextField()
{
    if (!m_theInputTextField) {
        auto *field = new QLineEdit;
        field->setObjectName(QStringLiteral("theInputTextField"));
        field->setPlaceholderText(QStringLiteral("输入转出数量"));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFrame(false);
        field->setFont(KXString::systemFontOfSize(15));
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        // Every edit re-checks whether the confirm button can be pressed.
        connect(field, &QLineEdit::textChanged, this, &ShareTicketsOperationVC::theTextFieldValueDidChanged);
        m_theInputTextField = field;
    }
    return m_theInputTextField;
}

QPushButton *ShareTicketsOperationVC::theConfirmButton()
{
    if (!m_theConfirmButton) {
        m_theConfirmButton = TransferStyle::createConfirmButton(nullptr);
        connect(m_theConfirmButton, &QPushButton::clicked, this, &ShareTicketsOperationVC::theConfirmButtonDidOnclick);
    }
    return m_theConfirmButton;
}

void ShareTicketsOperationVC::updateContentValue()
{
    ImageViewCache::imageCache(theHeaderImageView(), m_theToMemberInfo.headImagePath,
                               ImageViewCache::shownImage(theHeaderImageView()));
    const QString &name = m_theToMemberInfo.theName;
    const QString &code = m_theToMemberInfo.loginCode;
    // With no loginCode, the label shows the name on one line, or nothing when the name is null.
    // Otherwise it reads "A(B)" for name A and code B, with each part isolated.
    theNameLabel()->setText(code.isEmpty() ? (name.isNull() ? QStringLiteral("") : KXString::oneLine(name))
                                           : QStringLiteral("%1(%2)").arg(KXString::isolated(name), KXString::isolated(code)));
}

void ShareTicketsOperationVC::theTextFieldValueDidChanged()
{
    // Any text enables the button; whether it is a valid number is checked only when the button is
    // clicked.
    theConfirmButton()->setEnabled(!theInputTextField()->text().isEmpty());
}

void ShareTicketsOperationVC::theConfirmButtonDidOnclick()
{
    const QString count = theInputTextField()->text();
    // A whole number above 0; whether the member holds that many is the server's to say.
    if (!KXString::numberFormatCheck(count) || kx_intValue(count) <= 0) {
        HUD::showErrorMessage(this, QStringLiteral("请输入正确的分享券数量"));
        return;
    }
    theInputTextField()->clearFocus();
    // Deletes any earlier password sheet first, so a second tap does not keep the first one alive.
    delete m_thePassManager;
    m_thePassManager = new BottomPassManager(this);
    QPointer<ShareTicketsOperationVC> self(this);
    // The password may arrive after the screen has closed, so the callback goes through the
    // QPointer.
    m_thePassManager->showPassToolView([self](const QString &text) {
        if (self)
            self->startRequest(text);
    });
}

void ShareTicketsOperationVC::startRequest(const QString &password)
{
    HUD::showProgress(this);
    QPointer<ShareTicketsOperationVC> self(this);
    // The count is read from the field again when the request is sent.
    auto *api = new WalletFlowTAddApi(m_theToMemberInfo.memberId, theInputTextField()->text(), password);
    // The transfer is not tied to the screen: only what it shows is.
    api->startRequestWithCompletionBlockWithSuccess(
        [self](KXBaseRequest *, const QJsonObject &responseObject) {
            if (!self)
                return;
            // The alert shows the reply's info text whatever the reply's result says.
            const WalletFlowTAddModel model(responseObject);
            HUD::hideHud(self.data());
            auto *alert = new CustomAlertView(QStringLiteral("提示"), model.info, nullptr, QStringLiteral("知道了"), {});
            // Whichever button is pressed, the screen then tries to pop.
            alert->showWithBlock([self](qint64) {
                if (self)
                    self->popViewController();
            });
        },
        [self](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message);
        });
}

void ShareTicketsOperationVC::popViewController()
{
    NavigationController *navigation = navigationController();
    // Pops only while this screen is on top, so an alert that is closed later does not pop another
    // screen.
    if (!navigation || navigation->topViewController() != this)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    // Searches from the top for the nearest ShareTicketsVC; if there is none, the stack stays as
    // it is.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (qobject_cast<ShareTicketsVC *>(*it)) {
            navigation->popToViewController(*it, true);
            return;
        }
    }
}
