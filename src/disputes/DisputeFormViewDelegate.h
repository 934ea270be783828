#pragma once

// What the report and appeal forms both ask of their screen. Optional; implemented by a
// QObject, held weakly.
class DisputeFormViewDelegate
{
public:
    virtual ~DisputeFormViewDelegate() = default;
    virtual void selectPhotoFromPhotoAlbum() {}
};
