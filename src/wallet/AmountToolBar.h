#pragma once

#include "platform/TextField.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

// The 50-point bar of the share and harvest sheets: the amount field and the confirm
// button, enabled exactly while the field holds text. The field takes digits only, typed
// or pasted. It carries an input accessory view, a 42-point strip that the sheet shows
// directly above the keyboard while the field is being edited; the bar owns it.
class AmountToolBar : public QWidget, public TextFieldDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AmountToolBar)
public:
    ~AmountToolBar() override;

    TextField *theInputTextField() const { return m_theInputTextField; }
    QPushButton *theConfirmButton() const { return m_theConfirmButton; }
    QWidget *inputAccessoryView() const { return m_inputAccessoryView; }

    // Every editing event of the field.
    void theInputTextFieldValueChanged(TextField *sender);

    // TextFieldDelegate
    bool shouldChangeCharactersInRange(TextField *textField, qint64 location, qint64 length,
                                       const QString &replacementString) override;

protected:
    AmountToolBar(const QRect &frame, const QString &confirmTitle, const QString &placeholder, QWidget *parent);
    // Set once by the subclass; a parentless widget that the sheet places.
    void setInputAccessoryView(QWidget *view);
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews(const QString &confirmTitle, const QString &placeholder);
    void layoutSubviews();

    TextField *m_theInputTextField = nullptr;
    QPushButton *m_theConfirmButton = nullptr;
    QPointer<QWidget> m_inputAccessoryView;
};
