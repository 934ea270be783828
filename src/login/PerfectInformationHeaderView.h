#pragma once

#include <QWidget>

class HighlightedImageView;
class QLabel;

// The three-step header of the activation wizard: "银行卡信息", "基本资料", "安全密码验证",
// each with a mark under it. setProgress lights the steps up to the given one (0, 1 or
// 2) and never darkens a step again. No background of its own; the host gives it its
// place (full width, 74 high).
class PerfectInformationHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PerfectInformationHeaderView)
public:
    explicit PerfectInformationHeaderView(QWidget *parent = nullptr);

    void setProgress(quint64 progress);

    QLabel *bankcardLabel() const { return _bankcardLabel; }
    QLabel *baseLabel() const { return _baseLabel; }
    QLabel *securityLabel() const { return _securityLabel; }
    HighlightedImageView *bankcardTagImageView() const { return _bankcardTagImageView; }
    HighlightedImageView *baseTagImageView() const { return _baseTagImageView; }
    HighlightedImageView *securityTagImageView() const { return _securityTagImageView; }

    // A label with that text, colour and alignment (0 left, 1 centre, 2 right).
    static QLabel *createLabelWith(const QString &text, int fontsize, const QColor &color, int alignment);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutViews();

    QLabel *_bankcardLabel = nullptr;
    QLabel *_baseLabel = nullptr;
    QLabel *_securityLabel = nullptr;
    HighlightedImageView *_bankcardTagImageView = nullptr;
    HighlightedImageView *_baseTagImageView = nullptr;
    HighlightedImageView *_securityTagImageView = nullptr;
    QWidget *_firstLine = nullptr;
    QWidget *_secondLine = nullptr;
};
