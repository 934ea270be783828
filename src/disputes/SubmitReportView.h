#pragma once

#include "DisputeFormView.h"
#include "SubmitReportViewDelegate.h"

#include "ui/TagListView.h"

#include <QStringList>

class QLabel;

// The report form: a cloud of reasons (one to choose) above the explanation and the
// evidence photos. "举报" is enabled only while a reason is chosen, the explanation holds
// the member's text and a photo is in the grid.
class SubmitReportView final : public DisputeFormView, public TagListViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitReportView)
public:
    explicit SubmitReportView(QWidget *parent = nullptr);
    ~SubmitReportView() override;

    // The reasons as given; none at all gives the six standing ones.
    void showReportsWith(const QStringList &reports);

    TagListView *tagListView() const { return m_tagListView; }
    CMTextView *detailReasonTextView() const { return reasonTextView(); }
    QPushButton *reportButton() const { return submitButton(); }
    QString reportTag() const { return m_reportTag; }
    bool haveSelectReason() const { return m_haveSelectReason; }

    // Held weakly; the delegate must be a QObject.
    void setMdelegate(SubmitReportViewDelegate *delegate) { setFormDelegate(delegate); }

    void selectTagClick(const QString &text, bool selected) override;
    void submitReportClick() { submitClick(); }

    static QStringList defaultReasons();

protected:
    void layoutForm() override;
    bool formReady() const override { return m_haveSelectReason; }
    void sendText(const QString &text) override;

private:
    QLabel *m_reasonCaption = nullptr;
    TagListView *m_tagListView = nullptr;
    QString m_reportTag;
    bool m_haveSelectReason = false;
};
