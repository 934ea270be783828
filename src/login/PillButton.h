#pragma once

#include <QColor>
#include <QPushButton>

// The main button of the login and activation forms: a pill of the accent colour (or
// white with an accent border) with its title centred. The title colour is set by the
// form, which uses it to show whether the button can be tapped.
class PillButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PillButton)
public:
    explicit PillButton(const QString &title, QWidget *parent = nullptr);

    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    // No border when invalid.
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_titleColor = Qt::white;
    QColor m_fillColor;
    QColor m_borderColor;
};
