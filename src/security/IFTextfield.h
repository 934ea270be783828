#pragma once

#include "IFTextfieldDelegate.h"

#include "platform/InterfacePointer.h"
#include "platform/TextField.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One labelled input row of the invitation form. A row with an arrow cannot be typed
// into: a clear cover right of the title reports a tap instead. A row that formats keeps
// its text as a 3-4-4 grouped phone number while the member types.
class IFTextfield final : public QWidget, public TextFieldDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IFTextfield)
public:
    IFTextfield(const QString &title, const QString &placeText, bool haveArrow, bool isSecurity, bool isFormat,
                QWidget *parent = nullptr);

    void setDelegate(IFTextfieldDelegate *delegate) { m_delegate = delegate; }
    IFTextfieldDelegate *delegate() const { return m_delegate.get(); }

    QString textValue() const;
    void setTextValue(const QString &text);

    QString title() const { return m_title; }
    QString placeText() const { return m_placeText; }
    bool haveArrow() const { return m_haveArrow; }
    bool isSecurity() const { return m_isSecurity; }
    bool isFormat() const { return m_isFormat; }

    TextField *contentTextField() const { return m_contentTextField; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *arrowView() const { return m_arrowView; }
    QPushButton *coverButton() const { return m_coverButton; }

    // TextFieldDelegate: the live grouping of a formatting row; the row writes the text itself.
    bool shouldChangeCharactersInRange(TextField *textField, qint64 location, qint64 length,
                                       const QString &replacementString) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initalViews();
    void createTextFieldWithPlaceText(const QString &placeText, double fontSize);
    void layoutViews();
    void theCoverButtonDidOnclick();

    const QString m_title;
    const QString m_placeText;
    const bool m_haveArrow;
    const bool m_isSecurity;
    const bool m_isFormat;
    InterfacePointer<IFTextfieldDelegate> m_delegate;
    TextField *m_contentTextField = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_arrowView = nullptr;
    QPushButton *m_coverButton = nullptr;
};
