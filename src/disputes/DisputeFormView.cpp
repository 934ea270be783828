/*
 * Base of the report and appeal forms. The constructor only sets up the grey scroll view and an
 * unparented column. A subclass adds its own widgets to column(), calls addEvidencePart to append
 * the caption, the white box holding the text and photo grid, and the submit button, and
 * implements layoutForm so that it ends with layoutEvidence. The text and photo views report back
 * through the delegate methods, which update m_haveText and m_haveImage and re-run
 * updateButtonState. A tap on the album slot is passed to the screen through formDelegate.
 */
#include "DisputeFormView.h"

#include "DisputeFormViewDelegate.h"
#include "DisputesStyle.h"
#include "FormBoxView.h"

#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Used both as the text view's remark and as the toast when the text runs over kMaxWords.
const QString kLimitMessage = QStringLiteral("您最多只能输入120个字");
} // namespace

DisputeFormView::DisputeFormView(const EvidencePart &part, QWidget *parent)
    : ScrollView(parent)
    , m_part(part)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DisputesStyle::setBackgroundColor(this, DisputesStyle::kPageBackground);
    DisputesStyle::setBackgroundColor(viewport(), DisputesStyle::kPageBackground);
    // The column has no parent until addEvidencePart makes it the scroll view's widget.
    m_column = new QWidget;
    m_column->setObjectName(m_part.columnName);
    DisputesStyle::setBackgroundColor(m_column, DisputesStyle::kPageBackground);
}

DisputeFormView::~DisputeFormView() = default;

int DisputeFormView::screenWidth()
{
    return Screen::mainScreen()->size().width();
}

void DisputeFormView::addEvidencePart()
{
    const int W = screenWidth();
    m_caption = DisputesStyle::createLabel(m_column, m_part.caption, 12, DisputesStyle::kCaption, true);
    m_whiteBox = new FormBoxView(Qt::white, m_column);
    m_whiteBox->setObjectName(m_part.boxName);
    m_whiteBox->setBorderColor(DisputesStyle::kHairline);

    // The text view is inset 12 on each side (W - 24 wide) and starts 80 high. Its height signal
    // re-runs the layout as the text grows.
    m_reasonTextView = new CMTextView(m_part.placeholder, QSizeF(W - 24, 80), kMaxWords, m_whiteBox);
    m_reasonTextView->setObjectName(m_part.textViewName);
    m_reasonTextView->setRemarkText(kLimitMessage);
    m_reasonTextView->setDelegate(this);
    connect(m_reasonTextView, &CMTextView::heightConstraintChanged, this, [this] { layoutForm(); });

    // When the photo grid grows a row, its height signal moves the box and the button down.
    m_photoView = new SelectPhotoView(W - 21, m_whiteBox);
    m_photoView->setObjectName(QStringLiteral("photoView"));
    m_photoView->setMaxAlowCount(kMaxPhotos);
    m_photoView->setDelegate(this);
    connect(m_photoView, &SelectPhotoView::heightConstraintChanged, this, [this] { layoutForm(); });

    m_submitButton = DisputesStyle::createSubmitButton(m_column, m_part.buttonTitle);
    m_submitButton->setObjectName(m_part.buttonName);
    connect(m_submitButton, &QPushButton::clicked, this, [this] { submitClick(); });

    setWidget(m_column);
}

void DisputeFormView::setFormDelegate(DisputeFormViewDelegate *delegate)
{
    m_delegate = delegate;
    // The QObject side is held in a QPointer, so formDelegate returns null once the delegate is
    // destroyed. A delegate that is not a QObject is never returned.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

DisputeFormViewDelegate *DisputeFormView::formDelegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void DisputeFormView::addNewImages(const QList<QImage> &images)
{
    m_photoView->addNewImages(images);
    // Adding images always counts as having a photo; removals come in separately through
    // deleteAllPhoto.
    m_haveImage = true;
    updateButtonState();
    layoutForm();
}

void DisputeFormView::textViewHappenChanged(bool haveText)
{
    m_haveText = haveText;
    updateButtonState();
}

void DisputeFormView::openPhotoAlbum()
{
    if (DisputeFormViewDelegate *target = formDelegate())
        target->selectPhotoFromPhotoAlbum();
}

void DisputeFormView::deleteAllPhoto(bool noPhotoLeft)
{
    // noPhotoLeft true, meaning the grid is now empty, disables the button until a photo is added
    // again.
    m_haveImage = !noPhotoLeft;
    updateButtonState();
    layoutForm();
}

void DisputeFormView::updateButtonState()
{
    // All three must hold: the subclass's formReady, some text and at least one photo.
    changeButtonState(formReady() && m_haveText && m_haveImage);
}

void DisputeFormView::submitClick()
{
    TextView *textView = m_reasonTextView->contentTextView();
    textView->resignFirstResponder();
    const QString text = textView->text();
    // Length is checked here as well. At 121 characters the toast shows and nothing is sent; 120
    // goes on to sendText.
    if (text.size() > kMaxWords) {
        HUD::showToastMessage(static_cast<QWidget *>(this), kLimitMessage);
        return;
    }
    sendText(text);
}

void DisputeFormView::changeButtonState(bool enabled)
{
    DisputesStyle::setSubmitButtonEnabled(m_submitButton, enabled);
}

void DisputeFormView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // Re-laid out on every resize so that the column follows the screen width.
    layoutForm();
}

void DisputeFormView::layoutEvidence(int captionTop)
{
    const int W = screenWidth();
    // Worked example for a 375-wide screen, an 80-high text view and a 100-high grid. gridTop is 7
    // + 80 + 14 = 101, and the box is 101 + 100 + 14 = 215 high.
    m_caption->setGeometry(m_part.captionLeft, captionTop, W - 2 * m_part.captionLeft, 13);
    // Never below 80, even when the text view reports a smaller height.
    const int textHeight = qRound(qMax(80.0, m_reasonTextView->heightConstraint()));
    m_reasonTextView->setGeometry(m_part.textLeft, 7, W - 24, textHeight);
    const int gridTop = 7 + textHeight + 14;
    const int gridHeight = qRound(m_photoView->heightConstraint());
    m_photoView->setGeometry(17, gridTop, W - 21, gridHeight);
    const int boxTop = captionTop + 13 + m_part.captionToBox;
    // The box starts at -1 and is W + 2 wide, so its side borders fall outside the screen and only
    // the top and bottom hairlines show.
    m_whiteBox->setGeometry(-1, boxTop, W + 2, gridTop + gridHeight + 14);
    const int buttonTop = boxTop + m_whiteBox->height() + m_part.boxToButton;
    m_submitButton->setGeometry(12, buttonTop, W - 24, 37);
    // The column ends 37 below the button top plus bottomMargin, and this sets the scroll range.
    m_column->resize(W, buttonTop + 37 + m_part.bottomMargin);
}
