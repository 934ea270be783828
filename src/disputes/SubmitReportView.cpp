#include "SubmitReportView.h"

#include "DisputeFormStyle.h"
#include "FormBoxView.h"
#include "SubmitReportViewDelegate.h"

#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kLimitMessage = QStringLiteral("您最多只能输入120个字");

int screenWidth()
{
    return Screen::mainScreen()->size().width();
}
} // namespace

SubmitReportView::SubmitReportView(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DisputeFormStyle::setBackgroundColor(this, DisputeFormStyle::kPageBackground);
    DisputeFormStyle::setBackgroundColor(viewport(), DisputeFormStyle::kPageBackground);
    initialViews();
}

SubmitReportView::~SubmitReportView() = default;

QStringList SubmitReportView::defaultReasons()
{
    return {QStringLiteral("延迟批准"), QStringLiteral("对方未批准"), QStringLiteral("银行卡信息错误"),
            QStringLiteral("支付宝信息错误"), QStringLiteral("联系电话错误"), QStringLiteral("其他")};
}

void SubmitReportView::initialViews()
{
    const int W = screenWidth();
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("reportColumn"));
    DisputeFormStyle::setBackgroundColor(m_column, DisputeFormStyle::kPageBackground);

    m_reasonCaption = DisputeFormStyle::createLabel(m_column, QStringLiteral("请选择举报原因"), 12,
                                                    DisputeFormStyle::kCaption, true);
    // The cloud's border, drawn behind it.
    m_tagBorder = new FormBoxView(Qt::white, m_column);
    m_tagBorder->setBorderColor(DisputeFormStyle::kHairline);
    m_tagListView = new TagListView(QRect(-1, 27, W + 2, 130), m_column);
    m_tagListView->setObjectName(QStringLiteral("tagListView"));
    m_tagListView->setDelegate(this);

    m_explainCaption = DisputeFormStyle::createLabel(m_column, QStringLiteral("补充说明"), 12,
                                                     DisputeFormStyle::kCaption, true);
    m_whiteBox = new FormBoxView(Qt::white, m_column);
    m_whiteBox->setObjectName(QStringLiteral("reportWhiteBox"));
    m_whiteBox->setBorderColor(DisputeFormStyle::kHairline);

    m_detailReasonTextView = new CMTextView(QStringLiteral("请描述您的详细举报原因"), QSizeF(W - 24, 80), kMaxWords,
                                            m_whiteBox);
    m_detailReasonTextView->setObjectName(QStringLiteral("detailReasonTextView"));
    m_detailReasonTextView->setRemarkText(kLimitMessage);
    m_detailReasonTextView->setDelegate(this);
    connect(m_detailReasonTextView, &CMTextView::heightConstraintChanged, this, [this] { layoutForm(); });

    m_photoView = new SelectPhotoView(W - 21, m_whiteBox);
    m_photoView->setObjectName(QStringLiteral("photoView"));
    m_photoView->setMaxAlowCount(kMaxPhotos);
    m_photoView->setDelegate(this);
    connect(m_photoView, &SelectPhotoView::heightConstraintChanged, this, [this] { layoutForm(); });

    m_reportButton = DisputeFormStyle::createSubmitButton(m_column, QStringLiteral("举报"));
    m_reportButton->setObjectName(QStringLiteral("reportButton"));
    connect(m_reportButton, &QPushButton::clicked, this, &SubmitReportView::submitReportClick);

    setWidget(m_column);
    layoutForm();
}

void SubmitReportView::setMdelegate(SubmitReportViewDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

SubmitReportViewDelegate *SubmitReportView::mdelegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void SubmitReportView::showReportsWith(const QStringList &reports)
{
    m_tagListView->viewWithListArray(reports.isEmpty() ? defaultReasons() : reports);
    layoutForm();
}

void SubmitReportView::addNewImages(const QList<QImage> &images)
{
    m_photoView->addNewImages(images);
    m_haveImage = true;
    changeButtonState(m_haveSelectReason && m_haveText);
    layoutForm();
}

void SubmitReportView::selectTagClick(const QString &text, bool selected)
{
    if (selected) {
        m_reportTag = text;
        m_haveSelectReason = true;
        changeButtonState(m_haveText && m_haveImage);
    } else {
        m_reportTag = QStringLiteral("");
        m_haveSelectReason = false;
        changeButtonState(false);
    }
}

void SubmitReportView::textViewHappenChanged(bool haveText)
{
    m_haveText = haveText;
    changeButtonState(m_haveSelectReason && haveText && m_haveImage);
}

void SubmitReportView::openPhotoAlbum()
{
    if (SubmitReportViewDelegate *target = mdelegate())
        target->selectPhotoFromPhotoAlbum();
}

void SubmitReportView::deleteAllPhoto(bool noPhotoLeft)
{
    m_haveImage = !noPhotoLeft;
    changeButtonState(m_haveSelectReason && m_haveText && !noPhotoLeft);
    layoutForm();
}

void SubmitReportView::submitReportClick()
{
    TextView *textView = m_detailReasonTextView->contentTextView();
    textView->resignFirstResponder();
    const QString text = textView->text();
    if (text.size() > kMaxWords) {
        HUD::showToastMessage(static_cast<QWidget *>(this), kLimitMessage);
        return;
    }
    if (SubmitReportViewDelegate *target = mdelegate())
        target->submitReportTag(m_reportTag, text);
}

void SubmitReportView::changeButtonState(bool enabled)
{
    DisputeFormStyle::setSubmitButtonEnabled(m_reportButton, enabled);
}

void SubmitReportView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutForm();
}

void SubmitReportView::layoutForm()
{
    const int W = screenWidth();
    m_reasonCaption->setGeometry(13, 7, W - 26, 13);
    const QRect tags = m_tagListView->geometry();
    m_tagBorder->setGeometry(-1, tags.y(), W + 2, tags.height());
    const int explainTop = tags.y() + tags.height() + 7;
    m_explainCaption->setGeometry(13, explainTop, W - 26, 13);
    const int textHeight = qRound(qMax(80.0, m_detailReasonTextView->heightConstraint()));
    m_detailReasonTextView->setGeometry(12, 7, W - 24, textHeight);
    const int gridTop = 7 + textHeight + 14;
    const int gridHeight = qRound(m_photoView->heightConstraint());
    m_photoView->setGeometry(17, gridTop, W - 21, gridHeight);
    const int boxTop = explainTop + 13 + 7;
    m_whiteBox->setGeometry(-1, boxTop, W + 2, gridTop + gridHeight + 14);
    const int buttonTop = boxTop + m_whiteBox->height() + 15;
    m_reportButton->setGeometry(12, buttonTop, W - 24, 37);
    m_column->resize(W, buttonTop + 37 + 20);
}
