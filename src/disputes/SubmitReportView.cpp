/*
 * Builds the report form on DisputeFormView, with a caption and a TagListView of reasons above the
 * base's text box and evidence part. The view is the tag list's delegate, so a chosen or cleared
 * tag comes back through selectTagClick. formReady passes the chosen flag to the base's button
 * state, and sendText hands the kept tag and the text to the delegate.
 */
#include "SubmitReportView.h"

#include "DisputesStyle.h"

#include <QLabel>

SubmitReportView::SubmitReportView(QWidget *parent)
    : DisputeFormView({.columnName = QStringLiteral("reportColumn"),
                       .caption = QStringLiteral("补充说明"),
                       .placeholder = QStringLiteral("请描述您的详细举报原因"),
                       .boxName = QStringLiteral("reportWhiteBox"),
                       .textViewName = QStringLiteral("detailReasonTextView"),
                       .buttonTitle = QStringLiteral("举报"),
                       .buttonName = QStringLiteral("reportButton"),
                       .captionLeft = 13,
                       .textLeft = 12,
                       .captionToBox = 7,
                       .boxToButton = 15,
                       .bottomMargin = 20},
                      parent)
{
    const int W = screenWidth();
    m_reasonCaption = DisputesStyle::createLabel(column(), QStringLiteral("请选择举报原因"), 12,
                                                 DisputesStyle::kCaption, true);
    // Starts at x -1 with width W + 2, one point past each screen edge; layoutForm reads this
    // geometry.
    m_tagListView = new TagListView(QRect(-1, 27, W + 2, 130), column());
    m_tagListView->setBorderColor(DisputesStyle::kHairline);
    m_tagListView->setObjectName(QStringLiteral("tagListView"));
    m_tagListView->setDelegate(this);
    addEvidencePart();
    layoutForm();
}

SubmitReportView::~SubmitReportView() = default;

QStringList SubmitReportView::defaultReasons()
{
    return {QStringLiteral("延迟批准"), QStringLiteral("对方未批准"), QStringLiteral("银行卡信息错误"),
            QStringLiteral("支付宝信息错误"), QStringLiteral("联系电话错误"), QStringLiteral("其他")};
}

void SubmitReportView::showReportsWith(const QStringList &reports)
{
    // An empty list falls back to defaultReasons(). The form is relaid because the evidence
    // follows the list's geometry.
    m_tagListView->viewWithListArray(reports.isEmpty() ? defaultReasons() : reports);
    layoutForm();
}

void SubmitReportView::selectTagClick(const QString &text, bool selected)
{
    // Deselecting clears both the tag and the flag, then updateButtonState re-evaluates the button
    // through formReady.
    m_reportTag = selected ? text : QStringLiteral("");
    m_haveSelectReason = selected;
    updateButtonState();
}

void SubmitReportView::sendText(const QString &text)
{
    if (auto *target = static_cast<SubmitReportViewDelegate *>(formDelegate()))
        target->submitReportTag(m_reportTag, text);
}

void SubmitReportView::layoutForm()
{
    const int W = screenWidth();
    m_reasonCaption->setGeometry(13, 7, W - 26, 13);
    const QRect tags = m_tagListView->geometry();
    // With the list at y 27 and 130 high, the evidence part starts at 164.
    layoutEvidence(tags.y() + tags.height() + 7);
}
