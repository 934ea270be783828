#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The sheet that explains the honest-star grade: a white panel of rules over the dimmed
// key window. It fades in; any touch on it (or its close button) removes it at once.
class HonestStarRuleView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HonestStarRuleView)
public:
    static constexpr int kPanelHeight = 285;
    static constexpr int kPanelSideInset = 40;

    HonestStarRuleView();

    // Adds the sheet to the key window and fades it in over 0.4 s.
    void showAlertView();

    QWidget *theContentView() const { return m_theContentView; }
    QPushButton *closeButton() const { return m_closeButton; }

    static const QString kExplanation;
    static const QString kNote;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initialViews();
    QWidget *createStartLevelViewWith(int starCount, const QString &title);
    QLabel *createLabel(const QString &text, const QColor &color, double fontSize);
    void closeViewOnClick();
    void removeSheet();

    QWidget *m_theContentView = nullptr;
    QPushButton *m_closeButton = nullptr;
};
