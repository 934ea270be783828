#pragma once

#include "platform/Label.h"

#include <QLabel>

// The numeric badge of list cells, header buttons and tool buttons: hidden below 1,
// the count up to 99, "99+" above. Its width follows its text unless the owner fixes
// it; origin and height stay where the owner put them.
class BadgeLabel final : public Label
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BadgeLabel)
public:
    explicit BadgeLabel(QWidget *parent = nullptr);

    void updateTheBadgeValue(int badgeValue);

    // Sets the width to the text's measured width, never below the minimum; nothing
    // while the owner fixes the width.
    void layoutSubviews();

    // False: the owner's frame is kept as given (an owner that sizes the badge by its own rule).
    void setWidthFollowsText(bool follows);
    bool widthFollowsText() const { return m_widthFollowsText; }

    // A pill look: the background drawn with this corner radius, clipped to it (0: square).
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_cornerRadius; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int fittingWidth() const;
    void applyVisibility();

    bool m_counting = false; // the last count was 1 or more
    bool m_widthFollowsText = true;
    double m_cornerRadius = 0;
};
