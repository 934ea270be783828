/*
 * Lays out and fills one feedback row: a grey band and rule on top, the member's head image, name
 * and date, a topic badge sitting in the first-line indent of the text, the photo grid, an
 * optional reply block and a bottom rule. layoutFor is the single source of positions.
 * heightForRecord uses it to size the row before the cell exists, and layoutViews uses it again at
 * the cell's real width. Both paths must therefore agree on widths. setRecordModel stores the
 * record and relays out, and resizeEvent relays out whenever the width changes the text heights.
 */
#include "CustomServiceRecordCell.h"

#include "ChatRecordView.h"
#include "FilledView.h"
#include "HomeStyle.h"
#include "LMPictureView.h"
#include "WrappedTextView.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXDate.h"
#include "extensions/KXString.h"
#include "platform/Clock.h"
#include "session/MemberManager.h"

#include <QLabel>

#include <cmath>

namespace {
const QColor kBand(244, 244, 244);
const QColor kLine(191, 192, 191);
const QColor kBlue(59, 173, 252);
const QColor kGrey(162, 162, 162);
// Grey band 10 points tall above each record; the rule under it counts as 0.5 in the layout maths
// but is drawn 1 pixel tall.
constexpr double kBandHeight = 10;
constexpr double kLineHeight = 0.5;
// Text column start: 8 margin, 40 for the head image, then a 4 gap, giving 52.
constexpr int kCustomServiceRecordCellTextLeft = 8 + 40 + 4;

// Pads the topic with a space on each side, so the blue rounded badge has room around the text.
QString badgeText(const QString &type)
{
    return QStringLiteral(" %1 ").arg(type);
}

// One measured width shared by the badge label and the content's first-line indent, so the text
// starts exactly where the badge ends.
double badgeWidth(const QString &type)
{
    return KXString::widthWithFontSize(badgeText(type), 12, 15);
}

// The two leading spaces leave a small gap between the badge and the first word.
QString contentText(const QString &content)
{
    return QStringLiteral("  ") + content;
}
} // namespace

// Where everything of a record goes, in points from the cell's top.
struct CustomServiceRecordCell::Layout
{
    // For example, nameTop is 10 + 0.5 + 12 = 22.5 and contentTop is 22.5 + 16 + 6 = 44.5.
    double nameTop = 0;
    double contentTop = 0;
    int contentHeight = 0;
    double pictureTop = 0;
    int pictureHeight = 0;
    // Without a reply, replyTop equals the photos' bottom and replyHeight stays 0, so the hidden
    // reply view gets a zero-height frame.
    bool hasReply = false;
    double replyTop = 0;
    int replyHeight = 0;
    double bottomLineTop = 0;
    double height = 0;
};

CustomServiceRecordCell::CustomServiceRecordCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    m_bandView = new FilledView(kBand, this);
    m_bandView->setObjectName(QStringLiteral("bandView"));
    m_topLineView = new FilledView(kLine, this);
    m_topLineView->setObjectName(QStringLiteral("topLineView"));
    m_headerImageView = HomeStyle::imageView(this, QStringLiteral("ico_login_default"),
                                             QStringLiteral("headerImageView"));
    m_nameLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(15), Qt::black, Qt::AlignLeft | Qt::AlignVCenter,
                                        QStringLiteral("nameLabel"));
    m_dateTimeLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(12), kGrey,
                                            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("dateTimeLabel"));
    m_contentLabel = new WrappedTextView(this);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setFont(HomeStyle::systemFont(12));
    m_contentLabel->setTextColor(kBlue);
    m_themeLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(12), Qt::white, Qt::AlignCenter,
                                         QStringLiteral("themeLabel"));
    m_themeLabel->setStyleSheet(QStringLiteral("QLabel{color:white;background:rgb(59,173,252);border-radius:7px}"));
    m_pictureView = new LMPictureView(this);
    m_chatRecordView = new ChatRecordView(this);
    m_bottomLineView = new FilledView(kLine, this);
    m_bottomLineView->setObjectName(QStringLiteral("bottomLineView"));
    // Every view except the content text and the photo grid lets clicks through to the cell; the
    // grid's taps go to the delegate given in setDelegate.
    for (QWidget *view : {m_bandView, m_topLineView, static_cast<QWidget *>(m_headerImageView),
                          static_cast<QWidget *>(m_nameLabel), static_cast<QWidget *>(m_dateTimeLabel),
                          static_cast<QWidget *>(m_themeLabel), static_cast<QWidget *>(m_chatRecordView),
                          m_bottomLineView})
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
}

CustomServiceRecordCell::~CustomServiceRecordCell() = default;

// Truncation goes toward zero, so 2500 ms gives 2 s and -2500 ms gives -2 s.
QString CustomServiceRecordCell::dateText(double milliseconds)
{
    // Whole seconds; a time beyond what a date can hold counts as 0.
    double seconds = std::isfinite(milliseconds) ? std::trunc(milliseconds / 1000.0) : 0;
    if (std::fabs(seconds) > 1e14)
        seconds = 0;
    const QDateTime date = QDateTime::fromSecsSinceEpoch(qint64(seconds), Clock::timeZone());
    return KXDate::formateDateWithType(date, 7);
}

CustomServiceRecordCell::Layout CustomServiceRecordCell::layoutFor(const FeedbackList &record, int width)
{
    // The width passed to heightForText is the text column, width - 63, which must match the
    // content view's width in layoutViews (w - 11 - 52). The reply width, width - 22, likewise
    // matches the reply view's frame. Worked case: contentHeight 30, no photos and pictureHeight 0
    // give a picture bottom of 74.5, a bottom line at 88.5 and a height of 89.
    Layout l;
    const double lineBottom = kBandHeight + kLineHeight;
    l.nameTop = lineBottom + 12;
    l.contentTop = l.nameTop + 16 + 6;
    l.contentHeight = WrappedTextView::heightForText(contentText(record.theContent), HomeStyle::systemFont(12),
                                                     width - 63, badgeWidth(record.theType));
    const double contentBottom = l.contentTop + l.contentHeight;
    const bool hasImages = !record.imageList.isEmpty();
    // The 11-point gap above the photo grid is added only when there are photos.
    l.pictureTop = contentBottom + (hasImages ? 11 : 0);
    l.pictureHeight = LMPictureView::heightForCount(record.imageList.size());
    const double pictureBottom = l.pictureTop + l.pictureHeight;
    l.hasReply = !record.replyContent.isEmpty();
    if (l.hasReply) {
        l.replyTop = pictureBottom + 14;
        l.replyHeight = ChatRecordView::heightForContent(record.replyContent, width - 22);
        l.bottomLineTop = l.replyTop + l.replyHeight + 14;
    } else {
        l.replyTop = pictureBottom;
        l.bottomLineTop = pictureBottom + 14;
    }
    l.height = l.bottomLineTop + kLineHeight;
    return l;
}

int CustomServiceRecordCell::heightForRecord(const FeedbackList &record, int width)
{
    // Rounds the fractional layout height up, so the row is never shorter than its content; 88.7
    // becomes 89.
    return int(std::ceil(layoutFor(record, width).height));
}

void CustomServiceRecordCell::setRecordModel(const FeedbackList &record)
{
    m_recordModel = record;
    // The name, login code and head image come from the signed-in member rather than the record,
    // so every row shows the same person. Without a member, only the name is cleared.
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    if (member) {
        updateHeadImage(member->headImagePath);
        m_nameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(member->theName), KXString::isolated(member->loginCode)));
    } else {
        m_nameLabel->clear();
    }
    m_dateTimeLabel->setText(dateText(record.feedDatetime));
    m_themeLabel->setText(badgeText(record.theType));
    m_contentLabel->setText(contentText(record.theContent));
    m_contentLabel->setFirstLineIndent(badgeWidth(record.theType));
    m_pictureView->setImagePathsArray(record.imageList);
    // The reply block is shown only for a non-empty reply text, with the reply's own time
    // formatted the same way as the feed time.
    if (!record.replyContent.isEmpty()) {
        m_chatRecordView->updateInfoWithContent(record.replyContent, dateText(record.replyDatetime));
        m_chatRecordView->show();
    } else {
        m_chatRecordView->hide();
    }
    // The layout depends on the new text, photos and reply, so the views are repositioned at once
    // rather than waiting for a resize.
    layoutViews();
}

void CustomServiceRecordCell::setDelegate(LMPictureViewDelegate *delegate)
{
    m_delegate = delegate;
    m_pictureView->setDelegate(delegate);
}

void CustomServiceRecordCell::updateHeadImage(const QString &path)
{
    ImageViewCache::imageCache(m_headerImageView, path, ImageViewCache::shownImage(m_headerImageView));
}

void CustomServiceRecordCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    // A width change changes how the text wraps, so every frame is recomputed from the stored
    // record.
    layoutViews();
}

void CustomServiceRecordCell::layoutViews()
{
    const int w = width();
    const Layout l = layoutFor(m_recordModel, w);
    // Rounds half away from zero: a nameTop of 22.5 lands at 23 and a header top of 19.5 at 20.
    const auto y = [](double v) { return int(std::lround(v)); };
    m_bandView->setGeometry(0, 0, w, int(kBandHeight));
    m_topLineView->setGeometry(0, int(kBandHeight), w, 1);
    m_headerImageView->setGeometry(8, y(kBandHeight + kLineHeight + 9), 40, 40);
    m_nameLabel->setGeometry(kCustomServiceRecordCellTextLeft, y(l.nameTop), 138, 16);
    const int dateLeft = kCustomServiceRecordCellTextLeft + 138 + 5;
    // The date takes whatever lies between x = 195 (52 + 138 + 5) and 15 points from the right
    // edge, never a negative width.
    m_dateTimeLabel->setGeometry(dateLeft, y(l.nameTop + 1), qMax(0, w - 15 - dateLeft), 14);
    m_contentLabel->setGeometry(kCustomServiceRecordCellTextLeft, y(l.contentTop), qMax(0, w - 11 - kCustomServiceRecordCellTextLeft), l.contentHeight);
    // The badge sits at y 43.5 → 44, just above the content's 44.5 → 45, overlaying the indented
    // start of the first line; its width is the shared badge width rounded up.
    m_themeLabel->setGeometry(kCustomServiceRecordCellTextLeft, y(l.nameTop + 16 + 5), int(std::ceil(badgeWidth(m_recordModel.theType))),
                              15);
    m_pictureView->setGeometry(LMPictureView::kLeftMargin, y(l.pictureTop),
                               qMax(0, w - LMPictureView::kLeftMargin - LMPictureView::kRightMargin),
                               l.pictureHeight);
    m_chatRecordView->setGeometry(11, y(l.replyTop), qMax(0, w - 22), l.replyHeight);
    m_bottomLineView->setGeometry(0, y(l.bottomLineTop), w, 1);
}
