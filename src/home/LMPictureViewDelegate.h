#pragma once

#include <QStringList>

// Told which photo of a record was tapped.
class LMPictureViewDelegate
{
public:
    virtual ~LMPictureViewDelegate() = default;
    virtual void previewImagesWith(const QStringList &imagePaths, int selectIndex) = 0;
};
