#pragma once

#include <QLabel>

// The numeric badge of list cells, header buttons and tool buttons: hidden below 1,
// the count up to 99, "99+" above. Its width follows its text; origin and height
// stay where the owner put them.
class BadgeLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BadgeLabel)
public:
    explicit BadgeLabel(QWidget *parent = nullptr);

    void updateTheBadgeValue(int badgeValue);

    // Sets the width to the text's measured width, never below the minimum.
    void layoutSubviews();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int fittingWidth() const;
    void applyVisibility();

    bool m_counting = false; // the last count was 1 or more
};
