#pragma once

#include "SecurityStyle.h"

#include <QPushButton>

// The submit button of the change screens: an accent pill whose title is white while it
// can be tapped and pale while it cannot. It starts disabled.
class SubmitButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitButton)
public:
    explicit SubmitButton(const QString &title, QWidget *parent = nullptr);

    // Enables or disables the button and gives the title the matching colour.
    void setActive(bool active);
    QColor titleColor() const;
    // The corner radius; half the height at most (18.5 unless set).
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius = SecurityStyle::kSubmitButtonRadius;
};
