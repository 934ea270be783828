#pragma once

#include "FormScrollView.h"

#include <QPointer>

class ImageButton;
class PillButton;
class QLabel;
class SpacedTextLabel;

// What the risk statement tells its host. Both are optional.
class RiskWaringViewDelegate
{
public:
    virtual ~RiskWaringViewDelegate() = default;
    virtual void agressClause() {}
    virtual void disagreeClause() {}
};

// The risk statement: a greeting, the risks the platform does not bear and the member's
// declaration, an agree box in front of the declaration, "放弃" and "同意" (enabled only
// while the box is ticked). It reports the two buttons and decides nothing else.
class RiskWaringView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RiskWaringView)
public:
    explicit RiskWaringView(QWidget *parent = nullptr);

    // A QObject implementing RiskWaringViewDelegate, held weakly.
    void setMdelegate(QObject *delegate) { m_mdelegate = delegate; }
    RiskWaringViewDelegate *mdelegate() const;

    ImageButton *agreeIconButton() const { return _agreeIconButton; }
    PillButton *agreeButton() const { return _agreeButton; }
    PillButton *disagreeButton() const { return _disagreeButton; }
    SpacedTextLabel *declarationLabel() const { return _declarationLabel; }
    QWidget *hairlineView() const { return _hairline; }

    // The height the text needs wrapped to the width, plus 1.
    static double getHeightWithAttributes(const QFont &font, double limitWidth, const QString &title);

    // Targets of the controls.
    void agreeRemakClick(ImageButton *sender);
    void disagreeClick();
    void agreeClick();

private:
    void initialViews();

    ImageButton *_agreeIconButton = nullptr;
    PillButton *_agreeButton = nullptr;
    PillButton *_disagreeButton = nullptr;
    SpacedTextLabel *_declarationLabel = nullptr;
    QWidget *_hairline = nullptr;
    QPointer<QObject> m_mdelegate;
};
