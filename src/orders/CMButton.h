#pragma once

#include <QAbstractButton>
#include <QColor>

class QLabel;

// The bordered caption button of the order action row: plain (grey border, black caption)
// or orange, with an optional red count after its caption. A tap is clicked().
class CMButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMButton)
public:
    explicit CMButton(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    int badgeNumber() const { return m_badgeNumber; }
    // 0 or less removes the count; 1 to 99 shows " n "; more shows "99+".
    void setBadgeNumber(int number);

    bool isOrangeColor() const { return m_isOrangeColor; }
    void setIsOrangeColor(bool orange);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *badgeLabel() const { return m_badgeLabel; }
    QWidget *containerView() const { return m_containerView; }
    // True while the count shows beside the caption.
    bool isBadgeShown() const;
    QColor borderColor() const { return m_borderColor; }
    QColor backgroundColor() const { return m_backgroundColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContainer();

    QString m_title;
    int m_badgeNumber = 0;
    bool m_isOrangeColor = false;
    QColor m_borderColor;
    QColor m_backgroundColor = Qt::transparent;
    QWidget *m_containerView;
    QLabel *m_titleLabel;
    QLabel *m_badgeLabel;
};
