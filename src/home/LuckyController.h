#pragma once

#include "platform/ViewController.h"

#include <QPointer>
#include <QSizeF>

class LuckyDrawCountForMeModel;
class QLabel;
class QPushButton;

// The lucky draw: the rule and the member's remaining draws from the server, one draw
// per tap of the big button, the result in a card over the window and the member's new
// ticket total in the session. The gift button opens the draw records.
class LuckyController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckyController)
public:
    explicit LuckyController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void rightbarButtonItemOnclick(QObject *sender) override;

    void initilizeValue();
    void startLuckyDrawCountRequest();
    // No model: the waiting state.
    void updateInfoWithModel(const LuckyDrawCountForMeModel *model);
    void updateOpportunity(int count);
    void theLuckyButtonDidOnclick();
    void startLuckyDrawAddRequest();

    QString theBgImageName() const { return m_theBgImageName; }
    QString theLuckyButtonNormalImageName() const { return m_theLuckyButtonNormalImageName; }
    QString theLuckyButtonDisableImageName() const { return m_theLuckyButtonDisableImageName; }
    QSizeF theLuckyButtonSize() const { return m_theLuckyButtonSize; }
    float theLuckyButtonBottom() const { return m_theLuckyButtonBottom; }
    // Point sizes of the title fonts, which scale with the screen width.
    double theTitleFontSize() const;
    double theSubTitleFontSize() const;

    QLabel *theBgImageView();
    QLabel *theTitleLabel();
    QLabel *theSubTitleLabel();
    QLabel *theOpportunityLabel();
    QPushButton *theLuckyButton();
    QLabel *theRuleLabel();

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialize();
    void layoutViews();

    QString m_theBgImageName;
    QString m_theLuckyButtonNormalImageName;
    QString m_theLuckyButtonDisableImageName;
    QSizeF m_theLuckyButtonSize;
    float m_theLuckyButtonBottom = 0;
    QPointer<QLabel> m_theBgImageView;
    QPointer<QLabel> m_theTitleLabel;
    QPointer<QLabel> m_theSubTitleLabel;
    QPointer<QLabel> m_theOpportunityLabel;
    QPointer<QPushButton> m_theLuckyButton;
    QPointer<QLabel> m_theRuleLabel;
};
