/*
 * Builds one form row: a HighlightedImageView icon, a frameless QLineEdit and a one-pixel
 * underline, all positioned by hand in layoutRow. The constructor creates the icon and the field
 * through their lazy getters before layoutRow runs, because layoutRow dereferences both. Every
 * resize lays them out again.
 */
#include "LoginInputView.h"

#include "HighlightedImageView.h"
#include "LoginStyle.h"

#include "platform/Images.h"

#include <QApplication>
#include <QLineEdit>

namespace {
constexpr int kIconLeft = 9;
constexpr int kIconWidth = 14;
constexpr int kIconHeight = 16;
constexpr int kFieldGap = 12;
constexpr int kLoginInputViewFieldHeight = 30;
constexpr int kFontSize = 15;
} // namespace

LoginInputView::LoginInputView(const QString &placeText, const QString &normalImageName,
                               const QString &hightlightImageName, QWidget *parent)
    : QWidget(parent)
    , _placeText(placeText)
    , _normalImageName(normalImageName)
    , _hightlightImageName(hightlightImageName)
{
    tagImageView();
    inputTextFiled();
    _lineVew = new QWidget(this);
    _lineVew->setObjectName(QStringLiteral("_lineVew"));
    QPalette linePalette = _lineVew->palette();
    linePalette.setColor(QPalette::Window, LoginStyle::kHairline);
    _lineVew->setPalette(linePalette);
    _lineVew->setAutoFillBackground(true);
    layoutRow();
}

// Creates the icon once, showing the normal image and holding the highlighted one for
// setHighlighted; later calls return the same view.
HighlightedImageView *LoginInputView::tagImageView()
{
    if (!_tagImageView) {
        _tagImageView = new HighlightedImageView(this);
        _tagImageView->setObjectName(QStringLiteral("tagImageView"));
        _tagImageView->setImage(Images::named(_normalImageName));
        _tagImageView->setHighlightedImage(Images::named(_hightlightImageName));
        _tagImageView->setHighlighted(false);
    }
    return _tagImageView;
}

QLineEdit *LoginInputView::inputTextFiled()
{
    if (!_inputTextFiled) {
        _inputTextFiled = new QLineEdit(this);
        _inputTextFiled->setObjectName(QStringLiteral("inputTextFiled"));
        _inputTextFiled->setPlaceholderText(_placeText);
        _inputTextFiled->setFrame(false);
        QFont font = QApplication::font();
        font.setPixelSize(kFontSize);
        _inputTextFiled->setFont(font);
        QPalette palette = _inputTextFiled->palette();
        palette.setColor(QPalette::Text, Qt::black);
        // A transparent base lets the row's background show through the field.
        palette.setColor(QPalette::Base, Qt::transparent);
        _inputTextFiled->setPalette(palette);
    }
    return _inputTextFiled;
}

void LoginInputView::setHiddenLine(bool hidden)
{
    _lineVew->setHidden(hidden);
}

bool LoginInputView::isLineHidden() const
{
    return _lineVew->isHidden();
}

void LoginInputView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void LoginInputView::layoutRow()
{
    const int h = height();
    _tagImageView->setGeometry(kIconLeft, (h - kIconHeight) / 2, kIconWidth, kIconHeight);
    // With a height of 45, the icon sits at y 14, the field starts at x 35 (9 + 14 + 12) and y 7,
    // and the underline sits at y 44.
    const int fieldLeft = kIconLeft + kIconWidth + kFieldGap;
    // qMax keeps the width at zero when the row is narrower than the 35 pixels before the field.
    _inputTextFiled->setGeometry(fieldLeft, (h - kLoginInputViewFieldHeight) / 2, qMax(0, width() - fieldLeft), kLoginInputViewFieldHeight);
    // The half-point line half a point above the bottom edge: one pixel row, the last.
    _lineVew->setGeometry(0, qMax(0, h - 1), width(), 1);
}
