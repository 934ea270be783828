/*
 * Declares the finance tab's grid button, an icon label above a title label, with accessors to
 * both labels and to the image name it was built from.
 */
#pragma once

#include <QAbstractButton>

class QLabel;

// A grid button of the finance tab: a 40-point icon over its title, centred.
class FinanceToolCustomButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceToolCustomButton)
public:
    explicit FinanceToolCustomButton(QWidget *parent = nullptr);
    FinanceToolCustomButton(const QString &imageName, const QString &title, QWidget *parent = nullptr);

    QLabel *theImageView() const { return m_theImageView; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QString imageName() const { return m_imageName; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();

    QWidget *m_contentView = nullptr;
    QLabel *m_theImageView = nullptr;
    QLabel *m_theTitleLabel = nullptr;
    // Empty when the button is built with the parent-only constructor, which sets no image.
    QString m_imageName;
};
