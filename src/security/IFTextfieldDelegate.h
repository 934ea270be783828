#pragma once

class IFTextfield;

// Told when the member taps a row that shows an arrow.
class IFTextfieldDelegate
{
public:
    virtual ~IFTextfieldDelegate() = default;
    virtual void theTextFieldWithArrowDidOnclick(IFTextfield *textfield) { (void)textfield; }
};
