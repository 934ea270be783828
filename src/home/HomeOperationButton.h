#pragma once

#include "HomeControl.h"

class QLabel;

// The big share or harvest button: icon and white bold title, centred together.
class HomeOperationButton final : public HomeControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeOperationButton)
public:
    explicit HomeOperationButton(QWidget *parent = nullptr);
    HomeOperationButton(const QString &imageName, const QString &title, QWidget *parent = nullptr);

    QLabel *theImageView() const { return m_theImageView; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_container = nullptr;
    QLabel *m_theImageView = nullptr;
    QLabel *m_theTitleLabel = nullptr;
};
