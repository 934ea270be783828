#pragma once

#include "LayerView.h"

#include "platform/InterfacePointer.h"

#include <QPointer>

class QButtonGroup;
class QLabel;
class QPushButton;
class QWidget;

class BranchNavigationViewDelegate
{
public:
    virtual ~BranchNavigationViewDelegate() = default;
    // 0, 1 or 2: the page of the button the member chose.
    virtual void transitionViewControllerWithSelectIndex(qint64 index) { Q_UNUSED(index); }
};

// The bar of three buttons under the archive header: "个人信息", "安全中心", "历史评价",
// a red-orange underline under the selected one and a red dot for new evaluations.
// A tap on another button selects it and asks the delegate for that page.
class BranchNavigationView final : public LayerView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BranchNavigationView)
public:
    static constexpr int kButtonTagBase = 100;
    static constexpr QSize kButtonSize{70, 30};
    static constexpr QSize kUnderlineSize{68, 3};
    static constexpr int kDotSize = 8;

    // Sized for the screen width W: W + 2 wide, 45 high.
    explicit BranchNavigationView(QWidget *parent = nullptr);

    // Shows (true) or hides the evaluation dot; visible until the first call.
    void showEvaluationBadge(bool show);
    bool isEvaluationBadgeShown() const;

    void setDelegate(BranchNavigationViewDelegate *delegate);

    qint64 selectIndex() const { return m_selectIndex; }

    // The action of the three buttons.
    void transitionViewController(QPushButton *button);

    QPushButton *personalInfoButton() const { return m_personalInfoButton; }
    QPushButton *securityCenterButton() const { return m_securityCenterButton; }
    QPushButton *historicalEvaluationButton() const { return m_historicalEvaluationButton; }
    LayerView *redLineView() const { return m_redLineView; }
    QLabel *theEvaluationTagLabel() const { return m_theEvaluationTagLabel; }

    // Where the underline rests under a button.
    QPoint underlinePositionUnder(const QPushButton *button) const;

private:
    void initialViews();
    QPushButton *createButtonWith(const QString &title, int tag);

    QPushButton *m_personalInfoButton = nullptr;
    QPushButton *m_securityCenterButton = nullptr;
    QPushButton *m_historicalEvaluationButton = nullptr;
    LayerView *m_redLineView = nullptr;
    QLabel *m_theEvaluationTagLabel = nullptr;
    QButtonGroup *m_group = nullptr;
    qint64 m_selectIndex = 0;
    InterfacePointer<BranchNavigationViewDelegate> m_delegate;
};
