#pragma once

#include <QString>
#include <QWidget>

class HighlightedImageView;
class QLineEdit;

// One row of the login form: an icon (highlighted while its field is edited), a text
// field and an underline. The form gives the row its size.
class LoginInputView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginInputView)
public:
    LoginInputView(const QString &placeText, const QString &normalImageName, const QString &hightlightImageName,
                   QWidget *parent = nullptr);

    HighlightedImageView *tagImageView();
    QLineEdit *inputTextFiled();
    void setHiddenLine(bool hidden);
    bool isLineHidden() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QWidget *_lineVew = nullptr;
    QString _placeText;
    QString _normalImageName;
    QString _hightlightImageName;
    HighlightedImageView *_tagImageView = nullptr;
    QLineEdit *_inputTextFiled = nullptr;
};
