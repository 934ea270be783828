#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class Window;

// The phone's own alert: a white rounded panel in the middle of the screen over a dimmed
// cover, a bold title, an optional message and its buttons side by side (index 0 on the
// left). Like the phone's, it shows in a window of its own at the alert level, so it
// outlives whatever window was key when it was asked for (a sheet's closing window).
// Every button closes it; taps on the cover do nothing. The alert goes (with its window)
// once it has told its completion which button was tapped.
//
//     auto *alert = new AlertView(number, QString(), {QStringLiteral("取消"), QStringLiteral("呼叫")});
//     alert->show([](qint64 index) { ... });
class AlertView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertView)
public:
    using Completion = std::function<void(qint64 buttonIndex)>;

    AlertView(const QString &title, const QString &message, const QStringList &buttonTitles);
    ~AlertView() override;

    QString title() const;
    QString message() const;
    qint64 numberOfButtons() const { return m_buttons.size(); }
    QPushButton *buttonAtIndex(qint64 index) const;

    // Shows the alert in its own key window above every other window.
    void show(Completion completion = {});
    void dismissWithClickedButtonIndex(qint64 buttonIndex);

    // The alert showing on top, or null.
    static AlertView *visibleAlert();

    static constexpr int kWidth = 270;
    static constexpr int kButtonHeight = 44;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutPanel();

    QWidget *m_panel;
    QLabel *m_title;
    QLabel *m_message;
    QList<QPushButton *> m_buttons;
    Completion m_completion;
    Window *m_window = nullptr;
    bool m_showing = false;
};
