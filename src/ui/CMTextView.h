#pragma once

#include "platform/TextView.h"

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

// Told whether the text view now holds text of the member's own. Implemented by a
// QObject subclass handed to CMTextView::setDelegate.
class CMTextViewDelegate
{
public:
    virtual ~CMTextViewDelegate() = default;
    virtual void textViewHappenChanged(bool haveText) { Q_UNUSED(haveText); }
};

// The multi-line input of the free-text forms: the placeholder stands in the text
// itself, the view grows with its text from the default size and never shrinks below
// it, the length is limited (UTF-16 units) with a toast, and the return key ends
// editing. The forms read the text from contentTextView().
class CMTextView final : public QWidget, private TextViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMTextView)
public:
    CMTextView(const QString &placeText, const QSizeF &defaultSize, int maxWordsNumber, QWidget *parent = nullptr);
    ~CMTextView() override;

    TextView *contentTextView();

    QString placeText() const { return m_placeText; }
    QSizeF defalutSize() const { return m_defalutSize; }
    int maxWordsNumber() const { return m_maxWordsNumber; }
    QString remarkText() const { return m_remarkText; }
    void setRemarkText(const QString &remarkText) { m_remarkText = remarkText; }
    bool haveText() const { return m_haveText; }

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    // The view's height: the default height, or more while the text needs it.
    double heightConstraint() const { return m_heightConstraint; }

    static double textViewHeightForString(const QString &text, float fontSize, float width);

    QSize sizeHint() const override;

signals:
    void heightConstraintChanged(double height);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void textViewDidBeginEditing(TextView *textView) override;
    bool shouldChangeTextInRange(TextView *textView, qint64 location, qint64 length,
                                 const QString &replacementText) override;
    void textViewDidChange(TextView *textView) override;
    void textViewDidEndEditing(TextView *textView) override;

    void handleDelegate();
    void tellDelegate(bool haveText);
    void setHeightConstraint(double height);
    void showLimitToast();

    QString m_placeText;
    QSizeF m_defalutSize;
    int m_maxWordsNumber = 0;
    QString m_remarkText;
    bool m_haveText = false;
    TextView *m_contentTextView = nullptr;
    QPointer<QObject> m_delegate;
    double m_heightConstraint = 0;
};
