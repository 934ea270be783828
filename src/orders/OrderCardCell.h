#pragma once

#include "platform/TableViewCell.h"

#include <QList>
#include <optional>

class InteractiveButtonView;
class OrderCardLine;
class PHStateImageView;
class QLabel;
class QPushButton;

// What the payout and the harvest order cards share: the card with its party block (the
// counterpart's head image, name, phone with a dial button, signature and amount), an order
// block of caption rows, the action row of the card's side and the state badge. Built once;
// the side's cell fills it for each row.
class OrderCardCell : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderCardCell)
public:
    QLabel *headerImageView() const { return m_headerImageView; }
    PHStateImageView *stateImageView() const { return m_stateImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *submitImageView() const { return m_submitImageView; }
    QLabel *userPhoneLabel() const { return m_userPhoneLabel; }
    QLabel *signatureLabel() const { return m_signatureLabel; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    OrderCardLine *splitLine1ImageView() const { return m_splitLine1ImageView; }
    QLabel *orderNumber() const { return m_orderNumber; }
    QLabel *parentName() const { return m_parentName; }
    QLabel *parentPhone() const { return m_parentPhone; }
    OrderCardLine *splitLine2ImageView() const { return m_splitLine2ImageView; }
    InteractiveButtonView *buttonView() const { return m_buttonView; }
    QPushButton *phoneDialButton() const { return m_phoneDialButton; }
    QPushButton *parentDialButton() const { return m_parentDialButton; }
    QWidget *cardView() const { return m_cardView; }
    qint64 indexRow() const { return m_indexRow; }

    void updateConversationBadgeValue(int value);

    // Widths and heights the last fill chose (the constraints that come and go with the data).
    int submitImageWidth() const { return m_submitImageWidth; }
    int actionRowHeight() const { return m_actionRowHeight; }

protected:
    OrderCardCell(bool payParty, const QString &reuseIdentifier);

    // One caption row of the order block: the caption at (left, top), its value after it up to
    // `rightLimit` from the card's right edge (no limit when `rightLimit` is null).
    struct OrderRow
    {
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
        std::optional<int> rightLimit;
        int left = 8;
        int top = 0;
        QWidget *extra = nullptr;       // a copy or dial button after the value
        QSize extraSize;
        int extraGap = 0;
    };
    QLabel *addOrderRow(const QString &caption, int left, int top, std::optional<int> rightLimit);
    // A button after the last row's value (gap to the value's right, size).
    void addRowButton(QWidget *button, int gap, const QSize &size);
    void addOrderNumberRow(int top);
    void addReferrerRows(int nameTop, int phoneTop);
    QWidget *orderBlock() const { return m_orderBlock; }
    QWidget *partyBlock() const { return m_partyBlock; }

    // Shared filling steps: delegate-free texts of the party block and the referrer rows.
    void fillCommon(const QString &headImagePath, const QString &realName, const QString &loginCode,
                    const QString &phoneNumber, const QString &amountText, const QString &personalSignature,
                    const QString &flowNumber, const QString &recommemderName,
                    const QString &recommemderLoginCode, const QString &recommemderPhone);
    // The display state, the evaluate caption and the constraints that follow the server's state.
    void fillState(quint64 displayState, int theState, int isEvaluated);
    void setIndexRow(qint64 index) { m_indexRow = index; }
    void setNameLeftGap(int gap) { m_nameLeftGap = gap; }
    void setTakeoverImageView(QLabel *view) { m_takeoverImageView = view; }
    void setTakeoverWidth(int width) { m_takeoverWidth = width; }
    void relayout();

    virtual void dialTelephoneClick() = 0;
    virtual void dialParentPhoneClick() = 0;

    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPartyBlock();
    void layoutCard();

    const bool m_payParty;
    QWidget *m_cardView = nullptr;
    QWidget *m_partyBlock = nullptr;
    QWidget *m_orderBlock = nullptr;
    QLabel *m_headerImageView = nullptr;
    PHStateImageView *m_stateImageView = nullptr;
    QLabel *m_takeoverImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_submitImageView = nullptr;
    QLabel *m_userPhoneLabel = nullptr;
    QPushButton *m_phoneDialButton = nullptr;
    QLabel *m_signatureIcon = nullptr;
    QLabel *m_signatureLabel = nullptr;
    QLabel *m_moneyLabel = nullptr;
    OrderCardLine *m_splitLine1ImageView = nullptr;
    QLabel *m_orderNumber = nullptr;
    QLabel *m_parentName = nullptr;
    QLabel *m_parentPhone = nullptr;
    QPushButton *m_parentDialButton = nullptr;
    OrderCardLine *m_splitLine2ImageView = nullptr;
    InteractiveButtonView *m_buttonView = nullptr;
    QList<OrderRow> m_orderRows;
    qint64 m_indexRow = 0;
    int m_submitImageWidth = 0;
    int m_actionRowHeight = 44;
    int m_takeoverWidth = 0;
    int m_nameLeftGap = 10;
};

// A hairline of the card drawn from its picture: full, or dashed while highlighted.
class OrderCardLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderCardLine)
public:
    OrderCardLine(const QString &imageName, const QString &highlightedImageName, QWidget *parent = nullptr);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imageName;
    QString m_highlightedImageName;
    bool m_highlighted = false;
};
