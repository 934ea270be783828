#pragma once

#include <QColor>
#include <QPushButton>

// The accent button of the invitation screens: a rounded accent fill whose title is
// white while it can be tapped and pale while it cannot. It starts disabled.
class AccentButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccentButton)
public:
    AccentButton(const QString &title, double cornerRadius, int fontSize, const QColor &disabledTitleColor,
                 QWidget *parent = nullptr);

    // Enables or disables the button and gives the title the matching colour.
    void setActive(bool active);
    QColor titleColor() const;
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const double m_cornerRadius;
    const QColor m_disabledTitleColor;
};
