#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The bar of the safe-password sheet, 120 points high and white: a title strip with
// "输入安全密码" and the cancel button, then the secure field and the confirm button,
// which is enabled exactly while the field holds text.
class PassToolBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PassToolBar)
public:
    explicit PassToolBar(QWidget *parent = nullptr);
    PassToolBar(const QRect &frame, QWidget *parent = nullptr);
    ~PassToolBar() override;

    QWidget *theTitleView() const { return m_theTitleView; }
    QPushButton *theCancelButton() const { return m_theCancelButton; }
    QLineEdit *theInputTextField() const { return m_theInputTextField; }
    QPushButton *theConfirmButton() const { return m_theConfirmButton; }

    // Every editing event of the field: the confirm button follows whether it is empty.
    void theInputTextFieldValueChanged(QLineEdit *sender);
    // The bar's own button action does nothing: the manager adds its own.
    void backButtonDidOnclick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutSubviews();

    QWidget *m_theTitleView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_separator = nullptr;
    QPushButton *m_theCancelButton = nullptr;
    QLineEdit *m_theInputTextField = nullptr;
    QPushButton *m_theConfirmButton = nullptr;
};
