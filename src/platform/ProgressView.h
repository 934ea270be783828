#pragma once

#include <QColor>
#include <QWidget>

// The phone's thin progress bar: a track with a filled part for a fraction of 0 to 1.
// A value outside is clamped (NaN reads as 0), so a refilled view always shows the
// newest value. Border and corner radius are drawn by the view, clipped to its bounds.
class ProgressView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressView)
public:
    explicit ProgressView(QWidget *parent = nullptr);

    float progress() const { return m_progress; }
    void setProgress(float progress);

    QColor progressTintColor() const { return m_progressTint; }
    void setProgressTintColor(const QColor &color);
    QColor trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(const QColor &color);
    void setBorder(double width, const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    QColor borderColor() const { return m_borderColor; }
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_cornerRadius; }

    // The filled part's width in the view's coordinates.
    double filledWidth() const { return width() * double(m_progress); }

    QSize sizeHint() const override { return {100, 2}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_progress = 0;
    QColor m_progressTint = QColor(0, 122, 255);
    QColor m_trackTint = QColor(182, 182, 182);
    double m_borderWidth = 0;
    QColor m_borderColor;
    double m_cornerRadius = 0;
};
