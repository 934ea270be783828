#include "PhoneLook.h"

#include "PhoneFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace {

// Draws as the platform style does, but never in the mouse-over state.
class NoHoverStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        widget->setAttribute(Qt::WA_Hover, false);
        // A view inside a button keeps its own colours, as on the phone: Qt would hand it
        // the button's Button role, and so draw a label's text in ButtonText.
        if (!widget->isWindow() && !qobject_cast<QAbstractButton *>(widget)
            && qobject_cast<QAbstractButton *>(widget->parentWidget()) && widget->backgroundRole() == QPalette::Button)
            widget->setBackgroundRole(QPalette::Window);
    }
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const Unhovered plain(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const Unhovered plain(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const Unhovered plain(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // Takes the mouse-over state off an option for one drawing call.
    class Unhovered
    {
    public:
        explicit Unhovered(const QStyleOption *option)
            : m_option(const_cast<QStyleOption *>(option)), m_state(option ? option->state : QStyle::State_None)
        {
            if (m_option)
                m_option->state &= ~QStyle::State_MouseOver;
        }
        ~Unhovered()
        {
            if (m_option)
                m_option->state = m_state;
        }
        Q_DISABLE_COPY_MOVE(Unhovered)

    private:
        QStyleOption *m_option;
        QStyle::State m_state;
    };
};

} // namespace

namespace PhoneLook {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    QApplication::setStyle(new NoHoverStyle);
    PhoneFont::install();
}

} // namespace PhoneLook
