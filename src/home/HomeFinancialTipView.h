#pragma once

#include <QWidget>

class QLabel;

// The one-line red notice of the home tab. Its text comes from the server; the last
// non-empty one is kept on the device (user default "HomeFinancialTipString").
class HomeFinancialTipView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeFinancialTipView)
public:
    static constexpr const char *kTipKey = "HomeFinancialTipString";

    explicit HomeFinancialTipView(QWidget *parent = nullptr);

    // Shows the text as it is (null or "" blanks the line); only a non-empty text is kept.
    void updateTipString(const QString &tip);
    // The kept tip, else the built-in notice.
    static QString getDefaultTipString();

    QLabel *theImageView() const { return m_theImageView; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_theImageView = nullptr;
    QLabel *m_theTitleLabel = nullptr;
    QWidget *m_verticalLine = nullptr;
    QWidget *m_topLine = nullptr;
    QWidget *m_bottomLine = nullptr;
};
