#pragma once

#include "platform/InterfacePointer.h"

#include <QWidget>

class CreditgradeView;
class LayerView;
class PILabelViewDelegate;
class QLabel;
class QPushButton;

// One labelled row of the personal information page. Its kind is fixed when it is
// built: a plain value, a wrapped value (a value too high for one line), the honest-star
// grade with a link, a value with an image slot, or a link to another screen.
class PILabelView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PILabelView)
public:
    enum class Kind { Plain, Wrapped, Grade, Image, Link };
    Q_ENUM(Kind)

    static constexpr int kRowHeight = 39;
    static constexpr double kFontSize = 14;

    // A value row; the kind follows from the right title, the image name and the value's height.
    PILabelView(const QString &subTitle, const QString &title, const QString &rightTitle, const QString &imageName,
                bool hiddenLine, QWidget *parent = nullptr);
    // A link row (the image name has no effect).
    PILabelView(const QString &subTitle, const QString &imageName, bool hiddenLine, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString subTitle() const { return m_subTitle; }
    QString title() const { return m_title; }
    QString rightTitle() const { return m_rightTitle; }
    QString imageName() const { return m_imageName; }
    bool hiddenLine() const { return m_hiddenLine; }

    int level() const { return m_level; }
    void setLevel(int level);
    QString contentTitle() const { return m_contentTitle; }
    void setContentTitle(const QString &contentTitle);

    void setDelegate(PILabelViewDelegate *delegate);

    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QLabel *infoLabel() const { return m_infoLabel; }
    QLabel *qrcodeImageView() const { return m_qrcodeImageView; }
    CreditgradeView *gradeView() const { return m_gradeView; }
    QPushButton *tapButton() const { return m_tapButton; }
    LayerView *lineView() const { return m_lineView; }

    // The height of a value in the row's font within the screen width minus 101, at most
    // the label's line limit.
    static double valueHeight(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildSubTitleLabel();
    QLabel *makeValueLabel(bool wraps);
    void addArrowAndTapButton(void (PILabelView::*action)());
    void addLine();
    void layoutViews();
    void checkCreditgradeRuleClick();
    void checkMyteamOnClick();
    void enlargedDisplayTap();

    Kind m_kind = Kind::Plain;
    QString m_subTitle;
    QString m_title;
    QString m_rightTitle;
    QString m_imageName;
    bool m_hiddenLine = false;
    int m_level = 0;
    QString m_contentTitle;
    double m_valueHeight = 0;

    QLabel *m_subTitleLabel = nullptr;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_qrcodeImageView = nullptr;
    CreditgradeView *m_gradeView = nullptr;
    QLabel *m_rightTitleLabel = nullptr;
    QLabel *m_arrowView = nullptr;
    QPushButton *m_tapButton = nullptr;
    LayerView *m_lineView = nullptr;
    InterfacePointer<PILabelViewDelegate> m_delegate;
};
