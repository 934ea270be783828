#pragma once

#include "BankRecommendPhoneVCDelegate.h"
#include "BankRecommendPhoneView.h"

#include "platform/InterfacePointer.h"
#include "platform/ViewController.h"

#include <QPointer>

// The change of the bank's reserved phone, authorised with the safe password. A success
// reaches the delegate also when the member has gone back meanwhile.
class BankRecommendPhoneVC final : public ViewController, public BankRecommendPhoneViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankRecommendPhoneVC)
public:
    explicit BankRecommendPhoneVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    BankRecommendPhoneVCDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(BankRecommendPhoneVCDelegate *delegate) { m_delegate = delegate; }

    BankRecommendPhoneView *bankRecommendPhoneView() const { return m_bankRecommendPhoneView; }

    // BankRecommendPhoneViewDelegate
    void saveNewPhone(const QString &phone, const QString &safePassword) override;

private:
    void initialViews();

    InterfacePointer<BankRecommendPhoneVCDelegate> m_delegate;
    QPointer<BankRecommendPhoneView> m_bankRecommendPhoneView;
};
