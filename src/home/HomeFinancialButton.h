/*
 * Declares the financial block's title-and-icon button, built on HomeControl, with accessors to
 * its two labels for callers that restyle them.
 */
#pragma once

#include "HomeControl.h"

#include <QColor>

class QLabel;

// A decorative button of the financial block: coloured bold title, then its icon.
class HomeFinancialButton final : public HomeControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeFinancialButton)
public:
    explicit HomeFinancialButton(QWidget *parent = nullptr);
    HomeFinancialButton(const QString &imageName, const QString &title, const QColor &titleColor,
                        QWidget *parent = nullptr);

    QLabel *theImageView() const { return m_theImageView; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Parent of both labels, re-centred on every resize and owned through the Qt parent chain.
    QWidget *m_container = nullptr;
    QLabel *m_theImageView = nullptr;
    QLabel *m_theTitleLabel = nullptr;
};
