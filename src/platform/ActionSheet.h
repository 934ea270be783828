#pragma once

#include "InterfacePointer.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ActionSheet;
class QPushButton;

// Told which button of an action sheet was chosen. A delegate that is a QObject is
// forgotten when it is destroyed.
class ActionSheetDelegate
{
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet *actionSheet, qint64 buttonIndex);
    // After the sheet has gone (the index as above).
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet *actionSheet, qint64 buttonIndex);
};

// A sheet of buttons that rises from the bottom of the window over a dimmed cover: an
// optional title, the other buttons in order (indexes 0, 1, ...), then the cancel button,
// which comes last (its index is the number of other buttons). A tap on the cover counts
// as the cancel button. The sheet deletes itself once it is dismissed.
//
//     auto *sheet = new ActionSheet(QString(), this, QStringLiteral("取消"),
//                                   {QStringLiteral("相册"), QStringLiteral("拍照")});
//     sheet->showInView(view());
class ActionSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionSheet)
public:
    ActionSheet(const QString &title, ActionSheetDelegate *delegate, const QString &cancelButtonTitle,
                const QStringList &otherButtonTitles);
    ~ActionSheet() override;

    QString title() const { return m_title; }
    qint64 numberOfButtons() const { return m_buttons.size(); }
    qint64 cancelButtonIndex() const { return m_cancelButtonIndex; }
    QString buttonTitleAtIndex(qint64 index) const;
    QPushButton *buttonAtIndex(qint64 index) const;
    QWidget *coverView() const { return m_cover; }

    // Shows the sheet over the window that holds the view (the key window without one).
    void showInView(QWidget *view);
    // Closes the sheet as if that button had been tapped (the delegate is told).
    void dismissWithClickedButtonIndex(qint64 buttonIndex, bool animated);
    bool isShowing() const { return m_showing; }

    static constexpr int kButtonHeight = 50;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSheet();

    QString m_title;
    InterfacePointer<ActionSheetDelegate> m_delegate;
    QWidget *m_cover;
    QWidget *m_panel;
    QList<QPushButton *> m_buttons;
    qint64 m_cancelButtonIndex = -1;
    bool m_showing = false;
};
