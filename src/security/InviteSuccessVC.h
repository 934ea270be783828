#pragma once

#include "platform/ViewController.h"

#include <QPointer>

#include <QPushButton>

// The page after an accepted invitation: fixed texts, no way back, and one button that
// leaves the whole flow for the root of the stack.
class InviteSuccessVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteSuccessVC)
public:
    explicit InviteSuccessVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    QPushButton *backButton() const { return m_backButton; }

private:
    void initialNavigationItems();
    void initialViews();
    void backLastPageClick();

    QPointer<QPushButton> m_backButton;
};
