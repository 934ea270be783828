/*
 * A collection cell that holds one full-size CMCalendarButton and sets it up from a shared
 * CMDateModel. showContentValue maps the model to a button state and colour. signInDateOnClick
 * toggles a day between states 1 and 2, writes the selection back into the model and notifies the
 * delegate. Because showContentValue makes the button and the cell ignore touches, presses don't
 * reach that click path once content is shown.
 */
#include "CMCalendarCollectionCell.h"

#include "CMCalendarButton.h"
#include "CMDateModel.h"

namespace {
const QColor kOrange(255, 77, 33);
} // namespace

CMCalendarCollectionCell::CMCalendarCollectionCell(const QString &reuseIdentifier, QWidget *parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    m_calendarButton = new CMCalendarButton(this);
    m_calendarButton->setObjectName(QStringLiteral("calendarButton"));
    connect(m_calendarButton, &CMCalendarButton::clicked, this, &CMCalendarCollectionCell::signInDateOnClick);
}

CMCalendarCollectionCell::~CMCalendarCollectionCell() = default;

void CMCalendarCollectionCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_calendarButton->setGeometry(rect());
}

void CMCalendarCollectionCell::showContentValue(const std::shared_ptr<CMDateModel> &dateModel, bool isTitle)
{
    m_dateModel = dateModel;
    CMCalendarButton *button = m_calendarButton;
    // A null model shows an empty title and is treated like a weekday title below.
    button->setTitle(dateModel ? dateModel->theDay : QString());
    if (isTitle || !dateModel) {
        button->setTitleColor(kOrange);
        button->setTheState(0);
    } else {
        // State 1 resets the text to grey, so the orange "今天" colour has to be applied after it.
        button->setTheState(1);
        if (dateModel->isCurrentDay) {
            button->setTitleColor(kOrange);
            button->setTitle(QStringLiteral("今天"));
        }
        // A day of another month keeps state 1's grey text but drops the white box, even if
        // checked in. In the shown month, a checked-in or selected day moves to state 2, which
        // turns even the "今天" text white.
        if (dateModel->monthBF != 1)
            button->setBackgroundColor(Qt::transparent);
        else if (dateModel->isSign || dateModel->selected)
            button->setTheState(2);
    }
    // A display only: no entry reacts to touches.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setUserInteractionEnabled(false);
}

void CMCalendarCollectionCell::signInDateOnClick()
{
    if (!m_dateModel)
        return;
    // Any state other than 1 or 2 leaves the model unchanged, but the delegate is still told.
    if (m_calendarButton->theState() == 1) {
        m_calendarButton->setTheState(2);
        m_dateModel->selected = true;
    } else if (m_calendarButton->theState() == 2) {
        m_calendarButton->setTheState(1);
        m_dateModel->selected = false;
    }
    if (CMCalendarCollectionCellDelegate *d = delegate())
        d->selectSignInDate(m_dateModel.get());
}
