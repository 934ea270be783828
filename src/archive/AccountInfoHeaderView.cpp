/*
 * Builds the archive header: a round head image, the nickname with a level badge after it, a
 * signature line, an edit icon, and a flat transparent button over the whole header. A tap
 * anywhere goes to the delegate. The constructor sizes the header to the screen width and header
 * height, creates the children, then fills them from the logged-in member. layoutViews places
 * every child from the current size. It runs after creation, on each resize and after each refill,
 * because the nickname's width follows its text.
 */
#include "AccountInfoHeaderView.h"

#include "ArchiveStyle.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "ui/LevelView.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>

namespace {
// Shown whenever there is no member or the member's signature is empty.
const QString kNoSignature = QStringLiteral("暂未填写个性签名");
} // namespace

AccountInfoHeaderView::AccountInfoHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("accountHeaderView"));
    ArchiveStyle::setBackgroundColor(this, Qt::white);
    resize(Screen::mainScreen()->width(), ArchiveStyle::kHeaderHeight);
    // The children must exist before updateAccountInformation writes into them.
    initialViews();
    updateAccountInformation();
}

void AccountInfoHeaderView::initialViews()
{
    m_headerImageView = new Label(this);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setScaledContents(true);
    m_headerImageView->resize(kHeadSize, kHeadSize);
    // The elliptical mask over the 53-square label makes the head a circle; a new size needs a new
    // mask.
    m_headerImageView->setMask(QRegion(0, 0, kHeadSize, kHeadSize, QRegion::Ellipse));
    // The default picture stays until the member's image replaces it.
    m_headerImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_login_default.png"))));

    m_nickNameLabel = new Label(this);
    m_nickNameLabel->setObjectName(QStringLiteral("nickNameLabel"));
    m_nickNameLabel->setTextFormat(Qt::PlainText);
    m_nickNameLabel->setFont(KXString::systemFontOfSize(13));
    m_nickNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ArchiveStyle::setTextColor(m_nickNameLabel, Qt::black);

    m_levelView = new LevelView(this);
    m_levelView->setObjectName(QStringLiteral("levelView"));
    m_levelView->setAutoFillBackground(false);
    m_levelView->resize(40, 20);

    m_autographLabel = new Label(this);
    m_autographLabel->setObjectName(QStringLiteral("autographLabel"));
    m_autographLabel->setTextFormat(Qt::PlainText);
    m_autographLabel->setFont(KXString::systemFontOfSize(13));
    ArchiveStyle::setTextColor(m_autographLabel, Qt::black);

    m_editImageView = new Label(this);
    m_editImageView->setObjectName(QStringLiteral("editImageView"));
    m_editImageView->setAlignment(Qt::AlignCenter);
    m_editImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_myinfo_edit.png"))));
    m_editImageView->resize(44, 44);

    m_editButton = new QPushButton(this);
    m_editButton->setObjectName(QStringLiteral("theEditButton"));
    m_editButton->setFlat(true);
    m_editButton->setFocusPolicy(Qt::NoFocus);
    m_editButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // The button covers the whole header (see layoutViews), so this is the header's only tap path.
    connect(m_editButton, &QPushButton::clicked, this, [this] { theEditButtonDidOnclick(); });
    layoutViews();
}

void AccountInfoHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void AccountInfoHeaderView::layoutViews()
{
    const int w = width();
    const double centerY = height() / 2.0;
    // 10 margin + 53 head + 9 gap = 72, the left edge of both text lines.
    const int textLeft = 10 + kHeadSize + 9;

    // The head is centred vertically: at height 71, centerY is 35.5 and the top is qRound(9.0) =
    // 9.
    m_headerImageView->move(10, qRound(centerY - kHeadSize / 2.0));

    // The nickname is as wide as what it shows, up to 90 points short of the right edge: the
    // level follows its last character, also when the name is cut.
    const int nickWidth = m_nickNameLabel->shownWidth(w - 90 - textLeft);
    // The name sits just above the centre line: qRound(35.5) = 36, minus 20 gives a top of 16.
    m_nickNameLabel->setGeometry(textLeft, qRound(centerY) - 20, nickWidth, 20);
    // geometry().right() + 1 is the name's right edge; the level starts 2 past it, on the same
    // row.
    m_levelView->move(m_nickNameLabel->geometry().right() + 1 + 2, m_nickNameLabel->y());

    // The 44-square icon is 5 from the right edge, with its top at qRound(13.5) = 14.
    m_editImageView->move(w - 5 - 44, qRound(centerY - 22));
    const int signatureRight = m_editImageView->x() - 5;
    // The signature fills the space from 72 to 5 short of the icon, clamped at 0 on narrow widths.
    // At width 375 the icon sits at 326, so the width is 321 - 72 = 249, and the top is
    // qRound(38.0) = 38.
    m_autographLabel->setGeometry(textLeft, qRound(centerY + 10 - 7.5), qMax(0, signatureRight - textLeft), 15);

    m_editButton->setGeometry(rect());
    // The button is kept above the labels so that taps on them still reach it.
    m_editButton->raise();
}

void AccountInfoHeaderView::updateAccountInformation()
{
    // The member may be null when nobody is logged in; every use below checks for that.
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    ImageViewCache::imageCache(m_headerImageView, member ? member->headImagePath : QString(),
                               ImageViewCache::shownImage(m_headerImageView));
    // The nickname label is one 20-high row, so the name goes through oneLine first.
    m_nickNameLabel->setText(member ? KXString::oneLine(member->theName) : QString());
    if (member)
        m_levelView->updateLevel(member->theLevel);
    // Without a member the level is hidden and keeps its previous value.
    m_levelView->setVisible(member != nullptr);
    const QString signature = member ? member->personalSignature : QString();
    m_autographLabel->setText(signature.isEmpty() ? kNoSignature : signature);
    // The nickname's width depends on the new text, so the level badge must move with it.
    layoutViews();
}

void AccountInfoHeaderView::setDelegate(AccountInfoHeaderViewDelegate *delegate)
{
    m_delegate = delegate;
}

void AccountInfoHeaderView::theEditButtonDidOnclick()
{
    // With no delegate set, or one that is gone, the tap does nothing.
    if (auto *delegate = m_delegate.get())
        delegate->accountInfoHeaderViewEditButtonDidOnclick(this);
}
