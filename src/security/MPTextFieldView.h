#pragma once

#include "platform/InterfacePointer.h"

#include <QWidget>

class MPTextFieldViewDelegate;
class QLabel;
class QPushButton;
class TextField;

// A labelled input row of the change forms: a title and a field on white. With an arrow
// it is a chooser row: a transparent cover over the field reports taps to the delegate,
// and only the owner writes the field.
class MPTextFieldView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MPTextFieldView)
public:
    MPTextFieldView(const QString &leftTitle, const QString &placeText, bool haveArrow, bool hiddenLine,
                    bool shortLine, QWidget *parent = nullptr);

    QString leftTitle() const { return m_leftTitle; }
    QString placeText() const { return m_placeText; }
    bool haveArrow() const { return m_haveArrow; }
    bool hiddenLine() const { return m_hiddenLine; }
    bool shortLine() const { return m_shortLine; }

    void setDelegate(MPTextFieldViewDelegate *delegate);

    TextField *contentTextField() const { return m_contentTextField; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *arrowView() const { return m_arrowView; }
    QPushButton *coverButton() const { return m_coverButton; }
    QWidget *lineView() const { return m_lineView; }

    static constexpr int kShortLineInset = 12;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    void selectClick();

    QString m_leftTitle;
    QString m_placeText;
    bool m_haveArrow = false;
    bool m_hiddenLine = false;
    bool m_shortLine = false;

    QLabel *m_titleLabel = nullptr;
    TextField *m_contentTextField = nullptr;
    QLabel *m_arrowView = nullptr;
    QPushButton *m_coverButton = nullptr;
    QWidget *m_lineView = nullptr;
    InterfacePointer<MPTextFieldViewDelegate> m_delegate;
};
