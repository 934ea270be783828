#pragma once

#include "FeedbackList.h"
#include "LMPictureViewDelegate.h"

#include "platform/InterfacePointer.h"
#include "platform/TableViewCell.h"

class ChatRecordView;
class LMPictureView;
class QLabel;
class WrappedTextView;

// One feedback record: the member's head image, name and login code, the date, the topic
// badge leading the text, the photos and, once answered, the service's reply.
class CustomServiceRecordCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomServiceRecordCell)
public:
    CustomServiceRecordCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~CustomServiceRecordCell() override;

    // The row's height for a record at a width.
    static int heightForRecord(const FeedbackList &record, int width);
    // A time in milliseconds since 1970 as "yyyy-M-d HH:mm" in the device time zone.
    static QString dateText(double milliseconds);

    const FeedbackList &recordModel() const { return m_recordModel; }
    void setRecordModel(const FeedbackList &record);
    void setDelegate(LMPictureViewDelegate *delegate);
    void updateHeadImage(const QString &path);

    QLabel *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *dateTimeLabel() const { return m_dateTimeLabel; }
    QLabel *themeLabel() const { return m_themeLabel; }
    WrappedTextView *contentLabel() const { return m_contentLabel; }
    LMPictureView *pictureView() const { return m_pictureView; }
    ChatRecordView *chatRecordView() const { return m_chatRecordView; }
    QWidget *bottomLineView() const { return m_bottomLineView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout;
    static Layout layoutFor(const FeedbackList &record, int width);
    void layoutViews();

    FeedbackList m_recordModel;
    InterfacePointer<LMPictureViewDelegate> m_delegate;
    QWidget *m_bandView = nullptr;
    QWidget *m_topLineView = nullptr;
    QLabel *m_headerImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_dateTimeLabel = nullptr;
    QLabel *m_themeLabel = nullptr;
    WrappedTextView *m_contentLabel = nullptr;
    LMPictureView *m_pictureView = nullptr;
    ChatRecordView *m_chatRecordView = nullptr;
    QWidget *m_bottomLineView = nullptr;
};
