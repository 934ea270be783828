#pragma once

#include "BankInformationForm.h"
#include "QuestionList.h"

#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>

// Told which question was picked.
class SelectQuestionControllerDelegate
{
public:
    virtual ~SelectQuestionControllerDelegate() = default;
    virtual void selectQuestionWith(const QuestionList &question) { Q_UNUSED(question); }
};

// The security-question picker ("选择密保问题"). The questions whose ids the given form
// already holds are grey and refuse a tap; any other tap reports the question once and
// goes back. It never writes to the form.
class SelectQuestionController final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectQuestionController)
public:
    static inline const QColor kUsedColor = QColor(115, 115, 115);

    explicit SelectQuestionController(QObject *parent = nullptr);

    // A QObject implementing SelectQuestionControllerDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    void setBankInfoForm(const BankInformationFormPtr &form) { m_bankInfoForm = form; }
    BankInformationFormPtr bankInfoForm() const { return m_bankInfoForm; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    void startRequestQuestionList();
    // The question's id is one of the form's three (compared as text).
    bool isQuestionInUse(const QuestionList &question) const;

    TableView *questionListTableVIew() const { return m_questionListTableVIew; }
    QList<QuestionList> questionArray() const { return m_questionArray; }

    // TableViewDataSource / TableViewDelegate
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    QPointer<QObject> m_delegate;
    BankInformationFormPtr m_bankInfoForm;
    QList<QuestionList> m_questionArray;
    QPointer<TableView> m_questionListTableVIew;
    bool m_reported = false;
};
