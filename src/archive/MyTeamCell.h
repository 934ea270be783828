#pragma once

#include "MemberTeamForMeModel.h"

#include "platform/TableViewCell.h"

#include <QList>

class AttributedTextLabel;
class LayerView;

// One row of the team: the first-level member on the left and, on the right, one
// 35-point line per member under it (or "无"), each tinted or clear so that the lines
// of the whole list alternate.
struct MyTeamEntry
{
    UnderLevelMember first;          // empty texts when the reply named none
    QList<UnderLevelMember> second;  // in the server's order
};

class MyTeamCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyTeamCell)
public:
    static constexpr int kLineHeight = 35;

    MyTeamCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // `lastClearColor`: whether the line just above this row (the previous row's last) was clear.
    void showContentValueWithModel(const MyTeamEntry &entry, bool lastClearColor);

    AttributedTextLabel *nextGenerationLabel() const { return m_nextGenerationLabel; }
    QWidget *nextTwoGenerationView() const { return m_nextTwoGenerationView; }
    // The lines of the right column, top to bottom.
    QList<LayerView *> lines() const { return m_lines; }

    // "name（code）": 13 pt, the part from the name's end in 11 pt.
    static void setMemberText(AttributedTextLabel *label, const UnderLevelMember &member);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addLine(bool clear, const UnderLevelMember *member);
    void layoutViews();

    LayerView *m_leftBox = nullptr;
    AttributedTextLabel *m_nextGenerationLabel = nullptr;
    QWidget *m_nextTwoGenerationView = nullptr;
    QList<LayerView *> m_lines;
};
