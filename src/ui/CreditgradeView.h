#pragma once

#include <QWidget>

class QLabel;

// The honest-star grade (1 to 5) as a row of stars filling the view.
class CreditgradeView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreditgradeView)
public:
    static constexpr int kMinGrade = 1;
    static constexpr int kMaxGrade = 5;

    // Shows the grade's picture as given (a grade without a picture shows none).
    explicit CreditgradeView(int grade, QWidget *parent = nullptr);

    // Grades outside 1..5 show the nearest one; the stored grade stays.
    void updateImageWithGrade(int grade);

    int grade() const { return m_grade; }
    QLabel *imageView() const { return m_imageView; }
    QString imageName() const { return m_imageName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage(int grade);

    int m_grade;
    QLabel *m_imageView = nullptr;
    QString m_imageName;
};
