/*
 * Declares a reusable list cell showing one code's text with a selection mark on the right.
 * showContentWithCode sets both and records the mark for isMarked, and the cell lays itself out
 * again on every resize.
 */
#pragma once

#include "platform/TableViewCell.h"

class QLabel;

// One proposed login code with its mark.
class LoginNumberCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginNumberCell)
public:
    explicit LoginNumberCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void showContentWithCode(const QString &code, bool selected);

    QLabel *loginNumberLabel() const { return m_loginNumberLabel; }
    QLabel *selectedImageView() const { return m_selectedImageView; }
    bool isMarked() const { return m_marked; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutViews();

    QLabel *m_loginNumberLabel = nullptr;
    QLabel *m_selectedImageView = nullptr;
    bool m_marked = false;
};
