/*
 * Shows a grade as the picture ico_star_lv<grade>.png in a scaled label that resizeEvent keeps
 * covering the whole widget.
 */
#include "CreditgradeView.h"

#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPixmap>

CreditgradeView::CreditgradeView(int grade, QWidget *parent) : QWidget(parent), m_grade(grade)
{
    m_imageView = new Label(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setScaledContents(true);
    // rect() is only the construction-time size here; resizeEvent matches the label to the widget
    // afterwards.
    m_imageView->setGeometry(rect());
    showImage(grade);
}

void CreditgradeView::updateImageWithGrade(int grade)
{
    // A grade of 7 shows the lv5 picture and -2 shows lv1.
    showImage(qBound(kMinGrade, grade, kMaxGrade));
}

void CreditgradeView::showImage(int grade)
{
    m_imageName = QStringLiteral("ico_star_lv%1.png").arg(grade);
    m_imageView->setPixmap(QPixmap::fromImage(Images::named(m_imageName)));
}

void CreditgradeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_imageView->setGeometry(rect());
}
