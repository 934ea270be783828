#pragma once

#include "platform/InterfacePointer.h"

#include <QPointer>
#include <QWidget>

class AccountInfoHeaderView;
class Label;
class LevelView;
class QLabel;
class QPushButton;

class AccountInfoHeaderViewDelegate
{
public:
    virtual ~AccountInfoHeaderViewDelegate() = default;
    // The member tapped the header: the profile editor.
    virtual void accountInfoHeaderViewEditButtonDidOnclick(AccountInfoHeaderView *view) { Q_UNUSED(view); }
};

// The archive tab's header, 71 high: the round head image, the nickname with the level
// icon beside it, the signature and the edit icon; a tap anywhere asks for the editor.
class AccountInfoHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountInfoHeaderView)
public:
    static constexpr int kHeadSize = 53;

    explicit AccountInfoHeaderView(QWidget *parent = nullptr);

    // Refills the header from the logged-in member (or blanks it when there is none).
    void updateAccountInformation();

    void setDelegate(AccountInfoHeaderViewDelegate *delegate);

    QLabel *headerImageView() const { return m_headerImageView; }
    Label *nickNameLabel() const { return m_nickNameLabel; }
    LevelView *levelView() const { return m_levelView; }
    QLabel *autographLabel() const { return m_autographLabel; }
    QPushButton *editButton() const { return m_editButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutViews();
    void theEditButtonDidOnclick();

    QLabel *m_headerImageView = nullptr;
    Label *m_nickNameLabel = nullptr;
    LevelView *m_levelView = nullptr;
    QLabel *m_autographLabel = nullptr;
    QLabel *m_editImageView = nullptr;
    QPushButton *m_editButton = nullptr;
    InterfacePointer<AccountInfoHeaderViewDelegate> m_delegate;
};
