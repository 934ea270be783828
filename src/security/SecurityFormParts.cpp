/*
 * Builds the security centre's change forms piece by piece. Each helper places its widget at a
 * fixed geometry and returns it, or the edge below it, so the next piece can stack underneath.
 * showFormAsPage fills a controller's page with the form. addStepHeader, addBox and addBoxRow make
 * up one step, and addNewPasswordStep chains them with a hint, a submit button and the form's
 * content height. Boxes, rows and buttons take their width from the content's width at call time,
 * so the content must already be at its final width.
 */
#include "SecurityFormParts.h"

#include "MPTextFieldView.h"
#include "SecurityStyle.h"
#include "SubmitButton.h"

#include "archive/LayerView.h"
#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "login/FormScrollView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtMath>

namespace SecurityFormParts {

namespace {
constexpr int kSecurityFormPartsSecondStepGap = 22;
constexpr int kHintGap = 10;
constexpr int kHintLeft = 15;
constexpr QSize kHintSize{200, 14};
constexpr int kSecurityFormPartsButtonGap = 22;
} // namespace

void showFormAsPage(ViewController *screen, const QString &name, const QString &title, QWidget *form)
{
    QWidget *page = screen->view();
    page->setObjectName(name);
    SecurityStyle::setBackgroundColor(page, SecurityStyle::kPageBackground);
    screen->setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(screen, title, Qt::black);
    // The layout lets the form fill the whole page, with no margin or spacing.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(form);
}

int addStepHeader(QWidget *content, const QString &imageName, const QString &caption, int top,
                  const QString &name)
{
    using namespace SecurityStyle;
    auto *icon = new Label(content);
    icon->setObjectName(name + QStringLiteral("Icon"));
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap::fromImage(Images::named(imageName)));
    icon->setGeometry(kStepIconLeft, top, kStepIconSize, kStepIconSize);

    QLabel *label = createLabel(content, caption, kStepLabelFontSize);
    label->setObjectName(name + QStringLiteral("Label"));
    setTextColor(label, kAccent);
    const int width = qCeil(KXString::widthWithFontSize(caption, kStepLabelFontSize, kStepIconSize));
    // The icon sits at x 14, so the caption starts at 14 + 18 + 5 = 37 and is as wide as its text
    // measured at 12 pt.
    label->setGeometry(icon->geometry().right() + 1 + kStepLabelGap, top, width, kStepIconSize);
    return top + kStepIconSize;
}

LayerView *addBox(QWidget *content, int top, int rowsHeight, const QString &name)
{
    auto *box = new LayerView(content);
    box->setObjectName(name);
    box->setBackgroundColor(Qt::white);
    box->setBorder(SecurityStyle::kBorderWidth, SecurityStyle::kHairline);
    // The box is one point wider on each side and two points taller than its rows, which leaves
    // room for the top and bottom borders.
    box->setGeometry(-SecurityStyle::kBoxOverhang, top, content->width() + 2 * SecurityStyle::kBoxOverhang,
                     rowsHeight + kBoxExtraHeight);
    return box;
}

MPTextFieldView *addBoxRow(LayerView *box, int index, const QString &title, const QString &placeholder,
                           bool arrow, bool hiddenLine)
{
    const int rowHeight = SecurityStyle::kFormRowHeight;
    auto *row = new MPTextFieldView(title, placeholder, arrow, hiddenLine, false, box);
    // Shifting the row right by the overhang puts it at the content's left edge. Row 1 starts at 1
    // + 45 = 46.
    row->setGeometry(SecurityStyle::kBoxOverhang, kBoxRowTop + index * rowHeight,
                     box->width() - 2 * SecurityStyle::kBoxOverhang, rowHeight);
    return row;
}

NewPasswordStep addNewPasswordStep(FormScrollView *form, const QWidget *above, const QString &caption,
                                   const QString &newPlaceholder, const QString &confirmPlaceholder)
{
    QWidget *content = form->contentView();
    // If `above` ends at edge 100, the header sits at 122 and returns 140. The box then starts at
    // 150 and is 92 high (edge 242), the hint spans 252 to 266 and the button spans 288 to 325.
    // The content height becomes 347.
    const int y =
        addStepHeader(content, QStringLiteral("ico_amend_step2.png"), caption,
                      above->geometry().bottom() + 1 + kSecurityFormPartsSecondStepGap, QStringLiteral("secondStep"));
    LayerView *passwordBox =
        addBox(content, y + kStepBoxGap, 2 * SecurityStyle::kFormRowHeight, QStringLiteral("passwordBox"));
    NewPasswordStep step;
    step.newPassword = addBoxRow(passwordBox, 0, QStringLiteral("新密码"), newPlaceholder, false, false);
    step.confirmation =
        addBoxRow(passwordBox, 1, QStringLiteral("确认密码"), confirmPlaceholder, false, true);
    for (MPTextFieldView *row : {step.newPassword, step.confirmation})
        row->contentTextField()->setSecureTextEntry(true);

    QLabel *hint = createLabel(content, QStringLiteral("密码由6-20位英文字母、数组或符号组成"),
                               SecurityStyle::kHintFontSize);
    hint->setObjectName(QStringLiteral("hintLabel"));
    // The hint is indented 15 from the box's x of -1, so it starts at 14, in line with the step
    // icon.
    hint->setGeometry(passwordBox->x() + kHintLeft, passwordBox->geometry().bottom() + 1 + kHintGap,
                      kHintSize.width(), kHintSize.height());

    step.saveButton =
        addSubmitButton(content, QStringLiteral("确认修改"), hint->geometry().bottom() + 1 + kSecurityFormPartsButtonGap);
    form->setContentHeight(step.saveButton->geometry().bottom() + 1 + SecurityStyle::kContentBottomGap);
    return step;
}

QLabel *createLabel(QWidget *parent, const QString &text, double fontSize)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(fontSize));
    SecurityStyle::setTextColor(label, Qt::black);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

QWidget *createLineView(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("lineView"));
    QColor hairline = SecurityStyle::kHairline;
    hairline.setAlphaF(0.5); // half a point: one pixel at half strength
    SecurityStyle::setBackgroundColor(line, hairline);
    return line;
}

SubmitButton *addSubmitButton(QWidget *content, const QString &title, int top)
{
    auto *button = new SubmitButton(title, content);
    button->setObjectName(QStringLiteral("saveButton"));
    // In content 375 wide the button is 351 wide at x 12, which leaves 12 points on each side.
    const int width = content->width() - 2 * SecurityStyle::kSubmitButtonSideInset;
    button->setGeometry(SecurityStyle::kSubmitButtonSideInset, top, width,
                        SecurityStyle::kSubmitButtonHeight);
    return button;
}

} // namespace SecurityFormParts
