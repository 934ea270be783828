#pragma once

#include "network/OrderDivisionForTakingOverDetail.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class TakeoverHarvestDetialViewDelegate;

// The receiver of a taken-over order, the member to pay: head image, name, phone with a
// dial button, signature, the accounts to pay into with copy buttons, and the receiver's
// referrer with a dial button. Taps go to the delegate with the stored values.
class TakeoverHarvestDetialView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TakeoverHarvestDetialView)
public:
    static constexpr int kHeight = 222;

    explicit TakeoverHarvestDetialView(QWidget *parent = nullptr);

    // Fills every text and the head image anew from the order.
    void showHarvestDetailValue(const OrderDivisionForTakingOverDetail &model);
    const std::optional<OrderDivisionForTakingOverDetail> &detailModel() const { return m_detailModel; }

    // Held weakly; the delegate must be a QObject.
    void setDelegate(TakeoverHarvestDetialViewDelegate *delegate);
    TakeoverHarvestDetialViewDelegate *delegate() const;

    QLabel *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *userPhoneLabel() const { return m_userPhoneLabel; }
    QLabel *signatureLabel() const { return m_signatureLabel; }
    QLabel *alipayAccount() const { return m_alipayAccount; }
    QLabel *bankAddress() const { return m_bankAddress; }
    QLabel *theBankNameLabel() const { return m_theBankNameLabel; }
    QLabel *bankNumber() const { return m_bankNumber; }
    QLabel *parentName() const { return m_parentName; }
    QLabel *parentPhone() const { return m_parentPhone; }
    QPushButton *phoneDialButton() const { return m_phoneDialButton; }
    QPushButton *parentDialButton() const { return m_parentDialButton; }
    QPushButton *alipayCopyButton() const { return m_alipayCopyButton; }
    QPushButton *bankCopyButton() const { return m_bankCopyButton; }

    QLabel *createLabel(const QString &text, int fontSize, QWidget *parent);

    void dialTelephoneClick();
    void dialParentTelephoneClick();
    void copyAlipayNumberClick();
    void copyBankNumberClick();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One caption line of the accounts section.
    struct AccountLine
    {
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
        int left = 9;
        int gapAbove = 7;
        std::optional<int> rightInset; // the value stops this far from the section's right edge
        int valueHeight = 12;
        QPushButton *button = nullptr;
        bool dialButton = false;
    };
    QLabel *addAccountLine(const QString &caption, int left, int gapAbove, std::optional<int> rightInset);
    QPushButton *makeCopyButton();
    QPushButton *makeDialButton(QWidget *parent);
    QString storedValue(QString OrderDivisionForTakingOverDetail::*field) const;
    void layoutBlock();

    std::optional<OrderDivisionForTakingOverDetail> m_detailModel;
    QPointer<QObject> m_delegateObject;
    TakeoverHarvestDetialViewDelegate *m_delegate = nullptr;

    QLabel *m_titleLabel = nullptr;
    QWidget *m_boxView = nullptr;
    QWidget *m_memberRow = nullptr;
    QLabel *m_headerImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_userPhoneLabel = nullptr;
    QPushButton *m_phoneDialButton = nullptr;
    QLabel *m_honorImageView = nullptr;
    QLabel *m_signatureLabel = nullptr;
    QLabel *m_splitLineImageView = nullptr;
    QWidget *m_accountsView = nullptr;
    QList<AccountLine> m_lines;
    QLabel *m_alipayAccount = nullptr;
    QLabel *m_bankAddress = nullptr;
    QLabel *m_theBankNameLabel = nullptr;
    QLabel *m_bankNumber = nullptr;
    QLabel *m_parentName = nullptr;
    QLabel *m_parentPhone = nullptr;
    QPushButton *m_alipayCopyButton = nullptr;
    QPushButton *m_bankCopyButton = nullptr;
    QPushButton *m_parentDialButton = nullptr;
};
