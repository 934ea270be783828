#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;

// One tappable row of the profile editor: a title on the left, an optional arrow on the
// right and a content area between them that each subclass fills, right-aligned. The
// content takes no touch, so a tap anywhere on the row reaches the row; a completed tap
// (press and release inside) is reported as touchUpInside.
class CustomColumnView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomColumnView)
public:
    explicit CustomColumnView(const QString &title, QWidget *parent = nullptr);
    ~CustomColumnView() override;

    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QLabel *theRightImageView() const { return m_theRightImageView; }
    QWidget *theRightContentView() const { return m_theRightContentView; }

    bool rightArrowShown() const { return m_rightArrowShown; }
    void setRightArrowShown(bool shown);

    // Shows the value; the base shows nothing.
    virtual void updateContentValue(const QVariant &value);

signals:
    void touchUpInside();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Places the subclass's content inside theRightContentView.
    virtual void layoutContentView() {}

private:
    void layoutParts();

    QLabel *m_theTitleLabel = nullptr;
    QLabel *m_theRightImageView = nullptr;
    QWidget *m_theRightContentView = nullptr;
    bool m_rightArrowShown = true;
    bool m_pressed = false;
};
