#pragma once

#include "platform/Label.h"

#include <QLabel>

// The selection mark over one thumbnail of the picker's grid, stretched to the tile.
class PyxoOverlayImageView final : public Label
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PyxoOverlayImageView)
public:
    explicit PyxoOverlayImageView(QWidget *parent = nullptr);
    ~PyxoOverlayImageView() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_imageView;
};
