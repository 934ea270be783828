#pragma once

#include "platform/TableViewCell.h"

class Marlo;
class QLabel;

// One honoured member: round head, name, and the signature behind a small tag.
class HonorListCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HonorListCell)
public:
    HonorListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Fills the row from a HonorRollList; any other model leaves it as it is.
    void updateCellInfoWithModel(const Marlo *model);

    QLabel *theHeaderImageView() const { return m_theHeaderImageView; }
    QLabel *theNameLabel() const { return m_theNameLabel; }
    QLabel *theSignLabel() const { return m_theSignLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialize();

    QLabel *m_theHeaderImageView = nullptr;
    QLabel *m_theNameLabel = nullptr;
    QLabel *m_theSignTagImageView = nullptr;
    QLabel *m_theSignLabel = nullptr;
    QWidget *m_line = nullptr;
};
