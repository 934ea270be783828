#include "SecurityFormParts.h"

#include "SecurityStyle.h"
#include "SubmitButton.h"

#include "archive/LayerView.h"
#include "extensions/KXString.h"
#include "platform/Images.h"

#include <QLabel>
#include <QPixmap>
#include <QtMath>

namespace SecurityFormParts {

int addStepHeader(QWidget *content, const QString &imageName, const QString &caption, int top,
                  const QString &name)
{
    using namespace SecurityStyle;
    auto *icon = new QLabel(content);
    icon->setObjectName(name + QStringLiteral("Icon"));
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap::fromImage(Images::named(imageName)));
    icon->setGeometry(kStepIconLeft, top, kStepIconSize, kStepIconSize);

    QLabel *label = createLabel(content, caption, kStepLabelFontSize);
    label->setObjectName(name + QStringLiteral("Label"));
    setTextColor(label, kAccent);
    const int width = qCeil(KXString::widthWithFontSize(caption, kStepLabelFontSize, kStepIconSize));
    label->setGeometry(icon->geometry().right() + 1 + kStepLabelGap, top, width, kStepIconSize);
    return top + kStepIconSize;
}

LayerView *addBox(QWidget *content, int top, int rowsHeight, const QString &name)
{
    auto *box = new LayerView(content);
    box->setObjectName(name);
    box->setBackgroundColor(Qt::white);
    box->setBorder(SecurityStyle::kBorderWidth, SecurityStyle::kHairline);
    box->setGeometry(-SecurityStyle::kBoxOverhang, top, content->width() + 2 * SecurityStyle::kBoxOverhang,
                     rowsHeight + kBoxExtraHeight);
    return box;
}

QLabel *createLabel(QWidget *parent, const QString &text, double fontSize)
{
    auto *label = new QLabel(parent);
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
    const int width = content->width() - 2 * SecurityStyle::kSubmitButtonSideInset;
    button->setGeometry(SecurityStyle::kSubmitButtonSideInset, top, width,
                        SecurityStyle::kSubmitButtonHeight);
    return button;
}

} // namespace SecurityFormParts
