#pragma once

#include "network/ProofList.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The uploader line of a proof group: head image, name and login code, phone with a dial
// button, and a label naming the kind of group (kinds 1 to 5; another kind clears it).
class ProofGroupHeader : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProofGroupHeader)
public:
    static constexpr int kHeight = 62;

    void updateContentInfoWithModel(const ProofList &model);
    const ProofList &theModel() const { return m_theModel; }
    void thePhoneButtonDidOnclick();

    QLabel *theHeaderImageView() const { return m_theHeaderImageView; }
    QLabel *theNameLabel() const { return m_theNameLabel; }
    QLabel *thePhoneLabel() const { return m_thePhoneLabel; }
    QPushButton *thePhoneButton() const { return m_thePhoneButton; }
    QLabel *theStateImageView() const { return m_theStateImageView; }
    QLabel *theStateLabel() const { return m_theStateLabel; }

protected:
    ProofGroupHeader(QWidget *parent = nullptr);
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutLine();

    ProofList m_theModel;
    QLabel *m_theHeaderImageView;
    QLabel *m_theNameLabel;
    QLabel *m_thePhoneLabel;
    QPushButton *m_thePhoneButton;
    QLabel *m_theStateImageView;
    QLabel *m_theStateLabel;
};
