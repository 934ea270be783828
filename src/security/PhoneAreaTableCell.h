#pragma once

#include "platform/TableViewCell.h"

class CountryList;
class QLabel;

// One country or area: its name on the left, its dialling code on the right.
class PhoneAreaTableCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneAreaTableCell)
public:
    explicit PhoneAreaTableCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void showContentValueWithModel(const CountryList &model);

    QLabel *areaLabel() const { return m_areaLabel; }
    QLabel *codeLabel() const { return m_codeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QLabel *m_areaLabel = nullptr;
    QLabel *m_codeLabel = nullptr;
};
