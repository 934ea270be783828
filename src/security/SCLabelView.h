#pragma once

#include "platform/InterfacePointer.h"

#include <QWidget>

class QLabel;
class QPushButton;
class SCLabelViewDelegate;

// One row of the security centre: a name, the current value, an action text and an
// arrow. A tap anywhere right of the name reports the row's tag to the delegate.
class SCLabelView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SCLabelView)
public:
    static constexpr int kFontSize = 14;
    static constexpr int kWarningFontSize = 16;

    // The value label is made only for a value of at least one character.
    SCLabelView(const QString &subTitle, const QString &title, const QString &rightTitle, bool hiddenLine,
                QWidget *parent = nullptr);

    QString subTitle() const { return m_subTitle; }
    QString title() const { return m_title; }
    QString rightTitle() const { return m_rightTitle; }
    bool hiddenLine() const { return m_hiddenLine; }

    bool changeStyle() const { return m_changeStyle; }
    // The warning look: name and action text in red, the name at 16 pt.
    void setChangeStyle(bool changeStyle);

    // Shows a value, making the value label first if the row has none.
    void setTitle(const QString &title);

    void setDelegate(SCLabelViewDelegate *delegate);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QLabel *rightLabel() const { return m_rightLabel; }
    QLabel *arrowView() const { return m_arrowView; }
    QPushButton *tapButton() const { return m_tapButton; }
    QWidget *lineView() const { return m_lineView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeTitleLabel();
    void layoutViews();
    void modifyInformationClick();

    QString m_subTitle;
    QString m_title;
    QString m_rightTitle;
    bool m_hiddenLine = false;
    bool m_changeStyle = false;

    QLabel *m_subTitleLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    QLabel *m_arrowView = nullptr;
    QPushButton *m_tapButton = nullptr;
    QWidget *m_lineView = nullptr;
    InterfacePointer<SCLabelViewDelegate> m_delegate;
};
