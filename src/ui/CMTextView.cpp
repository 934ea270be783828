/*
 * Wraps a TextView that shows its placeholder as real text in a placeholder colour. The
 * placeholder is cleared on begin editing and put back on end editing when the text is empty. The
 * view grows with its text from the default height, never shrinking below it, and stops input at
 * m_maxWordsNumber characters. After each change the delegate is told whether real text is
 * present.
 */
#include "CMTextView.h"

#include "ComponentsStyle.h"
#include "HUD.h"
#include "extensions/KXString.h"

#include <cmath>

namespace {
constexpr double kFontSize = 14;
}

CMTextView::CMTextView(const QString &placeText, const QSizeF &defaultSize, int maxWordsNumber, QWidget *parent)
    : QWidget(parent), m_placeText(placeText), m_defalutSize(defaultSize), m_maxWordsNumber(maxWordsNumber)
{
    setObjectName(QStringLiteral("CMTextView"));
    resize(defaultSize.toSize());
    setHeightConstraint(defaultSize.height());
    // Built eagerly so handleDelegate and resizeEvent can rely on m_contentTextView.
    contentTextView();
}

CMTextView::~CMTextView() = default;

TextView *CMTextView::contentTextView()
{
    if (!m_contentTextView) {
        m_contentTextView = new TextView(this);
        m_contentTextView->setObjectName(QStringLiteral("contentTextView"));
        m_contentTextView->setDelegate(this);
        m_contentTextView->setFont(KXString::systemFontOfSize(kFontSize));
        m_contentTextView->setText(m_placeText);
        m_contentTextView->setTextColor(ComponentsStyle::placeholderInitial());
        m_contentTextView->setGeometry(rect());
    }
    return m_contentTextView;
}

double CMTextView::textViewHeightForString(const QString &text, float fontSize, float width)
{
    return TextView::heightThatFits(text, KXString::systemFontOfSize(fontSize), width);
}

void CMTextView::textViewDidBeginEditing(TextView *textView)
{
    // Text equal to the placeholder counts as no text, even when it was typed.
    if (textView->text() == m_placeText) {
        textView->setText(QString());
        textView->setTextColor(Qt::black);
        m_haveText = false;
    } else if (!textView->text().isEmpty()) {
        m_haveText = true;
    }
    // The value sent here may be stale when the field holds other text left empty; handleDelegate
    // then recomputes it from the text and tells the delegate again.
    tellDelegate(m_haveText);
    handleDelegate();
}

bool CMTextView::shouldChangeTextInRange(TextView *textView, qint64, qint64 length, const QString &replacementText)
{
    // Return ends editing and is never inserted.
    if (replacementText == QLatin1String("\n")) {
        textView->resignFirstResponder();
        return false;
    }
    if (textView->text().size() < m_maxWordsNumber)
        return true;
    // At or over the limit, only edits that do not lengthen the text pass: with a limit of 200 and
    // 200 characters, typing "a" (1 > 0) is refused, while deleting one ("" over length 1) is
    // allowed.
    if (replacementText.size() > length) {
        textView->resignFirstResponder();
        showLimitToast();
        return false;
    }
    return true;
}

void CMTextView::textViewDidChange(TextView *textView)
{
    const double needed = textViewHeightForString(textView->text(), float(kFontSize), float(m_defalutSize.width()));
    // Height is whatever fits the text at the default width, but never less than the default
    // height.
    setHeightConstraint(needed > m_defalutSize.height() ? needed : m_defalutSize.height());
    // No check while an input method is still composing, so a partly entered character does not
    // end editing.
    if (!textView->hasMarkedText() && textView->text().size() >= m_maxWordsNumber) {
        textView->resignFirstResponder();
        showLimitToast();
    }
    handleDelegate();
}

void CMTextView::textViewDidEndEditing(TextView *textView)
{
    if (textView->text().isEmpty()) {
        textView->setText(m_placeText);
        textView->setTextColor(ComponentsStyle::placeholderAfterEditing());
    }
    handleDelegate();
}

void CMTextView::handleDelegate()
{
    const QString text = m_contentTextView->text();
    // Recomputed from the text itself, so any earlier m_haveText value is overridden.
    m_haveText = !text.isEmpty() && text != m_placeText;
    tellDelegate(m_haveText);
}

void CMTextView::tellDelegate(bool haveText)
{
    if (auto *d = dynamic_cast<CMTextViewDelegate *>(m_delegate.data()))
        d->textViewHappenChanged(haveText);
}

void CMTextView::showLimitToast()
{
    // No toast while the remark text is empty.
    if (!m_remarkText.isEmpty())
        HUD::showToastMessage(static_cast<QWidget *>(this), m_remarkText);
}

void CMTextView::setHeightConstraint(double height)
{
    // Skipped when both the value and the widget's height already match, so repeated edits do not
    // emit the signal again.
    if (height == m_heightConstraint && this->height() == int(std::ceil(height)))
        return;
    m_heightConstraint = height;
    // Rounded up, so 40.2 becomes 41 and the text is never cut off; min and max are both set to
    // fix the height.
    const int h = int(std::ceil(height));
    setMinimumHeight(h);
    setMaximumHeight(h);
    resize(width(), h);
    updateGeometry();
    emit heightConstraintChanged(height);
}

QSize CMTextView::sizeHint() const
{
    // Width stays the default; only the height follows the text.
    return QSize(int(m_defalutSize.width()), int(std::ceil(m_heightConstraint)));
}

void CMTextView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_contentTextView)
        m_contentTextView->setGeometry(rect());
}
