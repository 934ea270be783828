#pragma once

#include "SCLabelViewDelegate.h"

#include "platform/InterfacePointer.h"
#include "session/Member.h"

#include <QWidget>

#include <memory>

class LayerView;
class SCLabelView;

// The security centre's page: two boxes of rows (bank phone, login password, safe
// password, security questions; account cancellation), built once from the member given.
// Row taps go out to the delegate as one call per flow.
class SecurityCenterView final : public QWidget, public SCLabelViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecurityCenterView)
public:
    static constexpr int kRowHeight = 39;
    static constexpr int kCancelRowHeight = 45;

    SecurityCenterView(std::shared_ptr<Member> member, SCLabelViewDelegate *delegate,
                       QWidget *parent = nullptr);

    // Shows the phone, grouped 3-4-4, as the bank-phone row's value; the member is not touched.
    void setBankPhone(const QString &bankPhone);

    std::shared_ptr<Member> member() const { return m_member; }

    SCLabelView *bankPhoneLabelView() const { return m_bankPhoneLabelView; }
    SCLabelView *loginPwdLabelView() const { return m_loginPwdLabelView; }
    SCLabelView *safePwdLabelView() const { return m_safePwdLabelView; }
    SCLabelView *securityLabelView() const { return m_securityLabelView; }
    SCLabelView *cancelLabelView() const { return m_cancelLabelView; }
    LayerView *firstBox() const { return m_firstBox; }
    LayerView *secondBox() const { return m_secondBox; }

    // SCLabelViewDelegate
    void modifyInformation(int tag) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutViews();

    std::shared_ptr<Member> m_member;
    InterfacePointer<SCLabelViewDelegate> m_mdelegate;
    LayerView *m_firstBox = nullptr;
    LayerView *m_secondBox = nullptr;
    SCLabelView *m_bankPhoneLabelView = nullptr;
    SCLabelView *m_loginPwdLabelView = nullptr;
    SCLabelView *m_safePwdLabelView = nullptr;
    SCLabelView *m_securityLabelView = nullptr;
    SCLabelView *m_cancelLabelView = nullptr;
};
