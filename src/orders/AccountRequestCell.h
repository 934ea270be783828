#pragma once

#include "AccountRequestSide.h"

#include "platform/TableViewCell.h"

#include <QList>

class BadgeLabel;
class QLabel;
class WalletListRecord;

// The card every request row draws: a left element (a strip or the countdown block) and a
// white card of equal text lines over a 5-point band of the page colour. Subclasses make
// their elements once and fill them from a record.
class AccountRequestCell : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountRequestCell)
public:
    // Fills the cell from the record; a null record leaves it as it is.
    void updateContentValueWithModel(const WalletListRecord *record);

    AccountRequestSide side() const { return m_side; }
    QWidget *theContentView() const { return m_theContentView; }

protected:
    AccountRequestCell(const AccountRequestSide &side, const QString &reuseIdentifier, int lineCount,
                       int titleInset);

    virtual void fill(const WalletListRecord &record) = 0;
    // Places the elements; the card and the line frames are set before.
    virtual void layoutCard() = 0;
    virtual QWidget *leftElement() const = 0;

    // A label in the system font 14, black, plain text, in the card.
    QLabel *labelFactory();
    QLabel *titleLabel(const QString &title);
    // A 4-wide strip of that colour.
    QWidget *stripView(const QColor &color);

    // The frame of line `index` in the card (0 first).
    QRect lineFrame(int index) const;
    // Title of `width` at the inset and its value after it up to `right`.
    void placeLine(int index, QLabel *title, int width, QWidget *value, int right);
    int titleInset() const { return m_titleInset; }

    // The arrow at the card's right and the badge hanging 10 left of it, as wide as it makes itself.
    QLabel *makeArrow();
    BadgeLabel *makeBadge(double radius);
    void placeArrowAndBadge(QLabel *arrow, BadgeLabel *badge);
    // The request's stored notification count into the badge (none without an id).
    void updateBadge(BadgeLabel *badge, const WalletListRecord &record);

    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutAll();

    AccountRequestSide m_side;
    QWidget *m_theContentView;
    int m_lineCount;
    int m_titleInset;
};
