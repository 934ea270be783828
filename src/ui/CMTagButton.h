#pragma once

#include <QAbstractButton>
#include <QString>

class QLabel;

// One tag of the tag cloud: a bordered text with a tick in its lower right corner
// while chosen.
class CMTagButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMTagButton)
public:
    explicit CMTagButton(const QString &title, QWidget *parent = nullptr);
    ~CMTagButton() override;

    QString title() const { return m_title; }
    QLabel *newLabel() const { return m_newLabel; }
    QLabel *arrowImageView() const { return m_arrowImageView; }

    bool selectState() const { return m_selectState; }
    void setSelectState(bool selectState);

    QColor borderColor() const { return m_borderColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QLabel *m_newLabel = nullptr;
    QLabel *m_arrowImageView = nullptr;
    bool m_selectState = false;
    QColor m_borderColor;
};
