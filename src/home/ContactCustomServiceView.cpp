/*
 * Builds the scrollable feedback form. All controls sit on one panel widget set into the scroll
 * view. layoutForm places them top to bottom from the screen width and the current heights of the
 * tag cloud, text view and photo grid, then sizes the panel to fit. It runs again on resize, when
 * topics arrive, when the text view or grid reports a new height, and after images are added or
 * the form is cleared. The tag and text callbacks track m_haveSelectReason and m_haveText and
 * enable "留言" only while both are true. Pressing "留言" checks the length and hands the topic and
 * text to the delegate.
 */
#include "ContactCustomServiceView.h"

#include "HomeStyle.h"

#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
const QColor kCaption(90, 90, 90);
const QColor kBorder(191, 192, 191);
const QColor kBackground(240, 239, 245);

// A bold 12 pt grey caption, left-aligned and vertically centred.
QLabel *caption(QWidget *parent, const QString &text, const QString &name)
{
    QLabel *label = HomeStyle::plainLabel(parent, HomeStyle::systemFont(12, true), kCaption,
                                          Qt::AlignLeft | Qt::AlignVCenter, name);
    label->setText(text);
    return label;
}

// A white box with a hairline border.
class BorderedBox final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(kBorder);
        // Shrunk by one pixel so the 1 px pen's right and bottom lines fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

ContactCustomServiceView::ContactCustomServiceView(QWidget *parent)
    : ScrollView(parent)
{
    setObjectName(QStringLiteral("contactView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel keeps the size layoutForm gives it, so a form taller than the view scrolls.
    setWidgetResizable(false);
    HomeStyle::setBackgroundColor(viewport(), kBackground);

    // Widths come from the screen, not from this widget.
    const int W = Screen::mainScreen()->width();
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("contactPanel"));
    m_themeCaption = caption(m_panel, QStringLiteral("请选择主题内容"), QStringLiteral("themeCaption"));

    m_tagBorder = new BorderedBox(m_panel);
    m_tagBorder->setObjectName(QStringLiteral("tagBorder"));
    // Starts 1 px outside each side, so the border drawn behind it shows only its top and bottom
    // lines.
    m_tagListView = new TagListView(QRect(-1, 27, W + 2, 130), m_panel);
    m_tagListView->setObjectName(QStringLiteral("tagListView"));
    m_tagListView->setDelegate(this);

    m_contentCaption = caption(m_panel, QStringLiteral("信息内容"), QStringLiteral("contentCaption"));

    m_box = new BorderedBox(m_panel);
    m_box->setObjectName(QStringLiteral("contentBox"));
    // The text view sits in the white box, inset 12 px on each side.
    m_questionTextView = new CMTextView(QStringLiteral("请描述您的问题"), QSizeF(W - 24, 80), kMaxWords, m_box);
    m_questionTextView->setObjectName(QStringLiteral("questionTextView"));
    m_questionTextView->setRemarkText(QStringLiteral("您最多只能输入120个字"));
    m_questionTextView->setDelegate(this);
    // A growing text view pushes the grid, box and button down.
    connect(m_questionTextView, &CMTextView::heightConstraintChanged, this, [this] { layoutForm(); });

    m_photoView = new SelectPhotoView(W - 21, m_box);
    m_photoView->setObjectName(QStringLiteral("photoView"));
    m_photoView->setMaxAlowCount(kMaxPhotos);
    m_photoView->setDelegate(this);
    connect(m_photoView, &SelectPhotoView::heightConstraintChanged, this, [this] { layoutForm(); });

    m_messageButton = new QPushButton(QStringLiteral("留言"), m_panel);
    m_messageButton->setObjectName(QStringLiteral("messageButton"));
    m_messageButton->setFocusPolicy(Qt::NoFocus);
    m_messageButton->setFont(HomeStyle::systemFont(18));
    m_messageButton->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:18px;"
                                                  "background:rgb(255,77,33);color:white}"
                                                  "QPushButton:disabled{color:rgb(255,181,169)}"));
    connect(m_messageButton, &QPushButton::clicked, this, &ContactCustomServiceView::submitReportClick);
    // The button starts disabled until both a topic and text exist.
    changeButtonState(false);

    HomeStyle::setBackgroundColor(m_panel, kBackground);
    setWidget(m_panel);
    // This first layout uses a 130 px tag area, because no topics are set yet.
    layoutForm();
}

ContactCustomServiceView::~ContactCustomServiceView() = default;

void ContactCustomServiceView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    layoutForm();
}

void ContactCustomServiceView::layoutForm()
{
    // Calls that arrive before the constructor has created the button, such as a resize during
    // setup, return here.
    if (!m_messageButton)
        return;
    const int W = Screen::mainScreen()->width();
    m_themeCaption->setGeometry(13, 7, W - 26, 13 + 2);
    // Until showReportsWith runs, the tag area is assumed to be 130 px. After that it uses the
    // height the cloud took for its topics.
    const int tagHeight = m_topicsSet ? m_tagListView->height() : 130;
    m_tagListView->setGeometry(-1, 27, W + 2, tagHeight);
    // The border around the tags: the cloud draws none of its own.
    m_tagBorder->setGeometry(m_tagListView->geometry());
    // With a 130 px tag area, the content caption sits at 164 and the white box at 184.
    int top = 27 + tagHeight + 7;
    m_contentCaption->setGeometry(13, top, W - 26, 13 + 2);
    top += 13 + 7;
    const int textHeight = qRound(m_questionTextView->heightConstraint());
    // These coordinates are relative to m_box, not the panel.
    m_questionTextView->setGeometry(12, 7, W - 24, textHeight);
    const int gridTop = 7 + textHeight + 14;
    const int gridHeight = qRound(m_photoView->heightConstraint());
    m_photoView->setGeometry(17, gridTop, W - 21, gridHeight);
    // Example: a text height of 80 and a grid height of 100 give gridTop = 101 and a box height of
    // 215.
    const int boxHeight = gridTop + gridHeight + 14;
    m_box->setGeometry(-1, top, W + 2, boxHeight);
    top += boxHeight + 15;
    // Centred with a 12 px margin on each side. The expression reduces to x = 12.
    m_messageButton->setGeometry((W - (W - 24)) / 2, top, W - 24, 37);
    top += 37 + 20;
    // The panel ends 20 px below the button, which sets the scroll range.
    m_panel->resize(W, top);
}

void ContactCustomServiceView::showReportsWith(const QStringList &reports)
{
    // An empty list falls back to the five fixed topics.
    const QStringList topics = reports.isEmpty()
        ? QStringList{QStringLiteral("账号申诉"), QStringLiteral("找回密保"), QStringLiteral("修改资料"),
                      QStringLiteral("意见反馈"), QStringLiteral("其他")}
        : reports;
    m_tagListView->viewWithListArray(topics);
    m_topicsSet = true;
    layoutForm();
}

void ContactCustomServiceView::selectTagClick(const QString &text, bool selected)
{
    // Deselecting clears the stored topic to empty.
    m_themeTag = selected ? text : QString(QLatin1String(""));
    m_haveSelectReason = selected;
    // The button needs text as well as a topic.
    changeButtonState(selected && m_haveText);
}

void ContactCustomServiceView::textViewHappenChanged(bool haveText)
{
    m_haveText = haveText;
    changeButtonState(m_haveSelectReason && haveText);
}

void ContactCustomServiceView::openPhotoAlbum()
{
    if (ContactCustomServiceViewDelegate *d = mdelegate())
        d->selectPhotoFromPhotoAlbum();
}

void ContactCustomServiceView::deleteAllPhoto(bool)
{
}

void ContactCustomServiceView::addNewImages(const QList<QImage> &images)
{
    m_photoView->addNewImages(images);
    // The grid may have grown, so the form below it moves.
    layoutForm();
}

void ContactCustomServiceView::changeButtonState(bool enabled)
{
    m_messageButton->setEnabled(enabled);
}

void ContactCustomServiceView::submitReportClick()
{
    TextView *textView = m_questionTextView->contentTextView();
    textView->clearFocus();
    const QString text = textView->text();
    // Typing stops at 120 on its own; a paste or a composition can go past it.
    if (text.size() > kMaxWords) {
        if (Window *key = Screen::mainScreen()->keyWindow())
            HUD::showToastMessage(key, QStringLiteral("您最多只能输入120个字"));
        return;
    }
    if (ContactCustomServiceViewDelegate *d = mdelegate())
        d->submitThemeTag(m_themeTag, text);
}

void ContactCustomServiceView::clearAllFillInInformation()
{
    m_tagListView->clearSelectedState();
    m_questionTextView->contentTextView()->setText(QLatin1String(""));
    // Copies the list first, because deleteImage changes the grid's own list during the loop.
    const QList<QImage> images = m_photoView->allImageArray();
    for (const QImage &image : images)
        m_photoView->deleteImage(image);
    // Resets the topic and both flags, so the button stays disabled until a new topic and text are
    // entered.
    m_themeTag = QLatin1String("");
    m_haveSelectReason = false;
    m_haveText = false;
    changeButtonState(false);
    layoutForm();
}
