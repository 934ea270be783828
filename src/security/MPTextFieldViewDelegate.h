#pragma once

#include <QtGlobal>

// Told of a tap on a chooser row.
class MPTextFieldViewDelegate
{
public:
    virtual ~MPTextFieldViewDelegate() = default;
    // The row's tag minus 100.
    virtual void selectQuestionWithIndex(qint64 index) { (void)index; }
};
