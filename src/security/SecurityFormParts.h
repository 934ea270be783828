#pragma once

#include <QString>

class FormScrollView;
class LayerView;
class MPTextFieldView;
class QLabel;
class QWidget;
class SubmitButton;
class ViewController;

// The parts the change forms of the security centre are built from.
namespace SecurityFormParts {

// The screen's page: named, in the page colour, titled in black, the form filling it.
void showFormAsPage(ViewController *screen, const QString &name, const QString &title, QWidget *form);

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

// Row `index` of a box: an input row as wide as the content, one row height high.
MPTextFieldView *addBoxRow(LayerView *box, int index, const QString &title, const QString &placeholder,
                           bool arrow, bool hiddenLine);
// The gap between a step header and its box.
inline constexpr int kStepBoxGap = 10;

// The second step of a password change, under the box `above`: its header, the new password
// and its confirmation (both secure) in one box, the password rule and the save button; the
// form's content ends under the button.
struct NewPasswordStep
{
    MPTextFieldView *newPassword = nullptr;
    MPTextFieldView *confirmation = nullptr;
    SubmitButton *saveButton = nullptr;
};
NewPasswordStep addNewPasswordStep(FormScrollView *form, const QWidget *above, const QString &caption,
                                   const QString &newPlaceholder, const QString &confirmPlaceholder);

// A black label in the system font, left aligned, clear background, plain text.
QLabel *createLabel(QWidget *parent, const QString &text, double fontSize);

// A thin line (half strength, one pixel) in the hairline colour.
QWidget *createLineView(QWidget *parent);

// The submit button, centred, screen width - 24 wide, at that top. Starts disabled.
SubmitButton *addSubmitButton(QWidget *content, const QString &title, int top);

} // namespace SecurityFormParts
