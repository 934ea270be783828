#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class CustomAlertView;
class QLabel;
class QPushButton;

// Told which button of an alert was tapped. Implemented by a QObject subclass that is
// handed to CustomAlertView::setDelegate.
class CustomAlertViewDelegate
{
public:
    virtual ~CustomAlertViewDelegate() = default;
    virtual void customAlertView(CustomAlertView *alertView, qint64 buttonIndex)
    {
        Q_UNUSED(alertView);
        Q_UNUSED(buttonIndex);
    }
};

// The client's own modal alert: a dimmed full-screen cover and a white panel with an
// optional bold title, the detail text, an optional custom view and the buttons.
// Button indices: 0 for the cancel button, 1..n for the other titles in their order,
// whatever their place on the panel. Every button closes the alert.
//
//     (new CustomAlertView(u"提示"_s, u"确定要退出登录吗？"_s, nullptr, u"取消"_s, {u"确定"_s}))
//         ->showWithBlock([](qint64 index) { if (index == 1) ...; });
//
// The alert is made invisible inside the screen's first window, which owns it; it
// deletes itself after hiding.
class CustomAlertView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomAlertView)
public:
    using CompleteBlock = std::function<void(qint64 index)>;

    static constexpr int kPanelWidth = 270;
    static constexpr int kButtonHeight = 40;
    static constexpr int kButtonTagBase = 18888;

    enum RectCorner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

    // A null cancel title means no cancel button; a null title no title.
    CustomAlertView(const QString &title, const QString &detailText, QWidget *customView,
                    const QString &cancelButtonTitle, const QStringList &otherButtonTitles);
    ~CustomAlertView() override;

    void showWithBlock(CompleteBlock block);
    void show();
    void hide();

    QString titleText() const { return m_titleText; }
    QString detailText() const { return m_detailText; }
    QWidget *customView() const { return m_customView; }
    QString cancelButtonTitle() const { return m_cancelButtonTitle; }
    QStringList otherButtonTitles() const { return m_otherButtonTitles; }

    CompleteBlock completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(CompleteBlock block) { m_completeBlock = std::move(block); }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool removeFromSuperViewOnHide() const { return m_removeFromSuperViewOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeFromSuperViewOnHide = remove; }
    // 0 fade only; 1 from/to above, 2 below, 3 left, 4 right.
    qint64 enterMode() const { return m_enterMode; }
    void setEnterMode(qint64 mode) { m_enterMode = mode; }
    qint64 leaveMode() const { return m_leaveMode; }
    void setLeaveMode(qint64 mode) { m_leaveMode = mode; }

    QWidget *maskView() const { return m_maskView; }
    QWidget *mainAlertView() const { return m_mainAlertView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QList<QPushButton *> otherButtons() const { return m_otherButtons; }
    // The button that reports the index (null when there is none).
    QPushButton *buttonAtIndex(qint64 index) const;

    void setButtonTitleColor(const QColor &color);
    void setButtonBackgroundColor(const QColor &color);
    void setCancelButtonTitleColor(const QColor &color);
    void setOtherButtonsTitleColor(const QList<QColor> &colors);

    static QImage createImageWithColor(const QColor &color);
    // Clips the view to its bounds with 8 x 8 rounded corners at the given RectCorners.
    static void drawCornerForView(QWidget *view, int corners);

    bool isShowing() const { return m_showing; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buttonTouch(QPushButton *button);
    QPushButton *makeButton(const QString &title, qint64 index);
    void layoutSubviews();
    void restyleButton(QPushButton *button);
    QRect movedByMode(const QRect &frame, qint64 mode) const;
    static double durationOfMode(qint64 mode);

    QString m_titleText;
    QString m_detailText;
    QPointer<QWidget> m_customView;
    QString m_cancelButtonTitle;
    QStringList m_otherButtonTitles;
    CompleteBlock m_completeBlock;
    QPointer<QObject> m_delegate;
    double m_radius = 5;
    bool m_removeFromSuperViewOnHide = true;
    qint64 m_enterMode = 0;
    qint64 m_leaveMode = 0;

    QWidget *m_maskView = nullptr;
    QWidget *m_mainAlertView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QList<QPushButton *> m_otherButtons;
    QList<QWidget *> m_separators;

    QHash<QPushButton *, QColor> m_titleColors;
    QColor m_buttonBackgroundColor = Qt::white;
    bool m_showing = false;
    bool m_hiding = false;
};
