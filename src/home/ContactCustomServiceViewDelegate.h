#pragma once

#include <QString>

// What the feedback form asks of its screen.
class ContactCustomServiceViewDelegate
{
public:
    virtual ~ContactCustomServiceViewDelegate() = default;
    // The photo grid's add button was tapped.
    virtual void selectPhotoFromPhotoAlbum() {}
    // The member submits the topic and the text.
    virtual void submitThemeTag(const QString &themeTag, const QString &questionText)
    {
        Q_UNUSED(themeTag);
        Q_UNUSED(questionText);
    }
};
