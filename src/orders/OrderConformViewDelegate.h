#pragma once

// The confirmation form's two actions. Both optional; the defaults do nothing. Implemented
// by a QObject, held weakly by the form.
class OrderConformViewDelegate
{
public:
    virtual ~OrderConformViewDelegate() = default;
    virtual void selectPhotoFromPhotoAlbum() {}
    virtual void saveOrderImage() {}
};
