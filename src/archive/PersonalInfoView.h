/*
 * Declares the scrolling personal information body, built once from a shared Member record and a
 * delegate for its rows and invite banner. The accessors hand out the child widgets the view
 * creates during construction, so callers can reach single rows, the invite button and the row
 * container. m_rows keeps the row order the layout stacks them in, and every widget is parented
 * inside the view.
 */
#pragma once

#include "platform/InterfacePointer.h"
#include "session/Member.h"

#include "platform/ScrollView.h"

#include <memory>

// Only pointers are held, so forward declarations are enough here.
class LayerView;
class PILabelView;
class PILabelViewDelegate;
class QLabel;
class QPushButton;

// The scrolling body of the personal information page: the invitation banner and the
// rows of the member record it was built with, which it keeps for its whole life.
class PersonalInfoView final : public ScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersonalInfoView)
public:
    // The member may be null, and every row then shows empty text or star level 0.
    PersonalInfoView(std::shared_ptr<Member> member, PILabelViewDelegate *delegate, QWidget *parent = nullptr);

    // Reads the star grade and the contact phone again from the held record.
    void updateUserInfomation();

    // Returns the held pointer, so callers share the same Member object the rows were read from.
    std::shared_ptr<Member> member() const { return m_member; }

    // Each of these is set during construction and is not null afterwards.
    PILabelView *gradeLabelView() const { return m_gradeLabelView; }
    PILabelView *loginCodeLabelView() const { return m_loginCodeLabelView; }
    PILabelView *phoneLabelView() const { return m_phoneLabelView; }
    PILabelView *emailLabelView() const { return m_emailLabelView; }
    PILabelView *bankTypeLabelView() const { return m_bankTypeLabelView; }
    PILabelView *bankNameLabelView() const { return m_bankNameLabelView; }
    PILabelView *bankNumberLabelView() const { return m_bankNumberLabelView; }
    PILabelView *alipayNumberLabelView() const { return m_alipayNumberLabelView; }
    PILabelView *myTeamLabelView() const { return m_myTeamLabelView; }
    QPushButton *inviteButton() const { return m_inviteButton; }
    LayerView *rowContainer() const { return m_rowContainer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutContent();
    void inviteFriendClick();

    std::shared_ptr<Member> m_member;
    InterfacePointer<PILabelViewDelegate> m_mdelegate;
    // Owned by the scroll area once setWidget has run.
    QWidget *m_content = nullptr;
    QLabel *m_bannerView = nullptr;
    QLabel *m_inviteImageView = nullptr;
    QPushButton *m_inviteButton = nullptr;
    LayerView *m_rowContainer = nullptr;
    // Top-to-bottom order; the named row pointers below point into this list.
    QList<PILabelView *> m_rows;
    PILabelView *m_gradeLabelView = nullptr;
    PILabelView *m_loginCodeLabelView = nullptr;
    PILabelView *m_phoneLabelView = nullptr;
    PILabelView *m_emailLabelView = nullptr;
    PILabelView *m_bankTypeLabelView = nullptr;
    PILabelView *m_bankNameLabelView = nullptr;
    PILabelView *m_bankNumberLabelView = nullptr;
    PILabelView *m_alipayNumberLabelView = nullptr;
    PILabelView *m_myTeamLabelView = nullptr;
};
