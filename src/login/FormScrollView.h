#pragma once

#include "platform/ScrollView.h"

// The scrolling base of the login flow's forms: one content view as wide as the screen,
// whose height the form sets once it is built, no scroll indicators, and a touch on the
// background ends editing.
class FormScrollView : public ScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormScrollView)
public:
    explicit FormScrollView(QWidget *parent = nullptr);

    QWidget *contentView() const { return m_contentView; }
    void setContentHeight(int height);
    // Ends editing in the form (the keyboard goes down).
    void endEditing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A touch on the background, after editing has ended.
    virtual void backgroundTouched() {}

private:
    QWidget *m_contentView;
};
