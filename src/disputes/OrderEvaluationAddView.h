#pragma once

#include "ui/CMTextView.h"
#include "platform/ScrollView.h"

#include <QPointer>

class FormBoxView;
class Marlo;
class OrderEvaluationAddViewDelegate;
class QLabel;
class QPushButton;

// The evaluation form: who is evaluated (head image, name with login code, phone), a text
// of at most 30 characters and "发布评价", enabled only while the text holds the member's words.
class OrderEvaluationAddView final : public ScrollView, public CMTextViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderEvaluationAddView)
public:
    static constexpr int kMaxWords = 30;

    // Fills the form from a payout or harvest order of the list; any other model fills nothing.
    OrderEvaluationAddView(const Marlo *orderModel, const QString &orderType, QWidget *parent = nullptr);
    ~OrderEvaluationAddView() override;

    CMTextView *messageTextView() const { return m_messageTextView; }
    QPushButton *sendButton() const { return m_sendButton; }
    QLabel *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *phoneLabel() const { return m_phoneLabel; }
    QString orderId() const { return m_orderId; }
    QString memberId() const { return m_memberId; }
    QString orderType() const { return m_orderType; }

    // Held weakly; the delegate must be a QObject.
    void setMDelegate(OrderEvaluationAddViewDelegate *delegate);

    void textViewHappenChanged(bool haveText) override;
    void sendEvaluationClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void fillFromModel(const Marlo *orderModel);
    void layoutForm();
    OrderEvaluationAddViewDelegate *mDelegate() const;

    QWidget *m_container = nullptr;
    FormBoxView *m_card = nullptr;
    QLabel *m_headerImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QWidget *m_separator = nullptr;
    CMTextView *m_messageTextView = nullptr;
    QPushButton *m_sendButton = nullptr;
    QString m_orderId;
    QString m_memberId;
    QString m_orderType;
    QPointer<QObject> m_delegateObject;
    OrderEvaluationAddViewDelegate *m_delegate = nullptr;
};
