#pragma once

#include <QString>

class LayerView;
class QLabel;
class QWidget;
class SubmitButton;

// The parts the change forms of the security centre are built from.
namespace SecurityFormParts {

// A step header: the step icon 18 x 18 at (14, top) and its caption 5 pt to its right,
// centred on it. Returns the icon's bottom edge.
int addStepHeader(QWidget *content, const QString &imageName, const QString &caption, int top,
                  const QString &name);

// A white box with the hairline border, one point past both screen edges, whose rows
// (children) lie one point inside its top and bottom borders. Returns the box.
LayerView *addBox(QWidget *content, int top, int rowsHeight, const QString &name);
// Where a box's rows start inside it and how much taller than its rows it is.
inline constexpr int kBoxRowTop = 1;
inline constexpr int kBoxExtraHeight = 2;

// A black label in the system font, left aligned, clear background, plain text.
QLabel *createLabel(QWidget *parent, const QString &text, double fontSize);

// A thin line (half strength, one pixel) in the hairline colour.
QWidget *createLineView(QWidget *parent);

// The submit button, centred, screen width - 24 wide, at that top. Starts disabled.
SubmitButton *addSubmitButton(QWidget *content, const QString &title, int top);

} // namespace SecurityFormParts
