#pragma once

#include <QImage>
#include <QList>

class PyxoImagePickerController;

// The calling screen: receives the chosen images or the cancel, and dismisses the picker.
class PyxoImagePickerControllerDelegate
{
public:
    virtual ~PyxoImagePickerControllerDelegate() = default;
    virtual void pyxoImagePickerController(PyxoImagePickerController *picker, const QList<QImage> &selectImages)
    {
        (void)picker;
        (void)selectImages;
    }
    virtual void pyxoImagePickerControllerDidCancel(PyxoImagePickerController *picker) { (void)picker; }
};
