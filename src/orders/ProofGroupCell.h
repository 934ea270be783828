#pragma once

#include "network/ProofList.h"
#include "platform/TableViewCell.h"

class ProofGroupHeader;
class ProofImageGrid;
class ProofImageGridDelegate;
class QLabel;

// One proof group on an order detail screen: a white card with the uploader line, the
// caption of the kind with the photo count, and the thumbnail grid; 10 points of page
// colour under it.
class ProofGroupCell : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProofGroupCell)
public:
    // Held weakly by the grid; the delegate must be a QObject.
    void setDelegate(ProofImageGridDelegate *delegate);
    void updateContentInfoWithModel(const ProofList &model);

    QWidget *theContentView() const { return m_theContentView; }
    ProofGroupHeader *theHeaderView() const { return m_theHeaderView; }
    QLabel *theVoucherLabel() const { return m_theVoucherLabel; }
    ProofImageGrid *theContentImageListView() const { return m_theContentImageListView; }

    // The caption of a kind with its photo count; a null text outside kinds 1 to 5.
    static QString voucherCaption(int theType, qsizetype count);

protected:
    ProofGroupCell(const QString &reuseIdentifier, ProofGroupHeader *header, ProofImageGrid *grid);
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCard();

    QWidget *m_theContentView;
    ProofGroupHeader *m_theHeaderView;
    QLabel *m_theVoucherLabel;
    ProofImageGrid *m_theContentImageListView;
};
