#pragma once

#include "CustomColumnView.h"

#include <QImage>

// The head-image row "头像": a round 53-point picture at the right of the content area.
class ColumnHeaderView final : public CustomColumnView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnHeaderView)
public:
    explicit ColumnHeaderView(QWidget *parent = nullptr);

    QLabel *theHeaderImageView() const { return m_theHeaderImageView; }

    // Loads the server image at the path (a text); the picture now on show stays as the
    // placeholder until it has loaded.
    void updateContentValue(const QVariant &value) override;
    // Shows a local picture at once.
    void updateHeaderWithImage(const QImage &image);

protected:
    void layoutContentView() override;

private:
    void initContentView();

    QLabel *m_theHeaderImageView = nullptr;
};
