#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class CMTagButton;

// Told which tag was tapped and whether it is now chosen. Implemented by a QObject
// subclass handed to TagListView::setDelegate.
class TagListViewDelegate
{
public:
    virtual ~TagListViewDelegate() = default;
    virtual void selectTagClick(const QString &text, bool selected)
    {
        Q_UNUSED(text);
        Q_UNUSED(selected);
    }
};

// Short texts as bordered tags that fill rows from the left and wrap; the view sizes
// its own height to the rows. At most one tag is chosen; tapping it again leaves none.
//
//     auto *tags = new TagListView(QRect(0, y, width, 0), form);
//     tags->setDelegate(form);
//     tags->viewWithListArray(reasons);
class TagListView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TagListView)
public:
    explicit TagListView(const QRect &frame, QWidget *parent = nullptr);
    ~TagListView() override;

    double tagPadding() const { return m_tagPadding; }
    void setTagPadding(double value) { m_tagPadding = value; }
    double tagMargin() const { return m_tagMargin; }
    void setTagMargin(double value) { m_tagMargin = value; }
    double lineSpace() const { return m_lineSpace; }
    void setLineSpace(double value) { m_lineSpace = value; }
    double tagSpace() const { return m_tagSpace; }
    void setTagSpace(double value) { m_tagSpace = value; }
    double tagHeight() const { return m_tagHeight; }
    void setTagHeight(double value) { m_tagHeight = value; }
    double leftPadding() const { return m_leftPadding; }
    void setLeftPadding(double value) { m_leftPadding = value; }
    QFont tagFont() const { return m_tagFont; }
    void setTagFont(const QFont &font) { m_tagFont = font; }

    QStringList tagListArray() const { return m_tagListArray; }

    // Makes the tags once (an earlier call's tags stay).
    void viewWithListArray(const QStringList &list);
    // The height the list needs at the current width; 0 for an empty list.
    double tagListViewHeight(const QStringList &list);
    void clearSelectedState();

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    QList<CMTagButton *> tagButtons() const;

    // A hairline round the view's own bounds; invalid (the default) for none.
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Placement
    {
        int index;
        double x;
        double top;
        double width;
    };
    // The row filling: where each text that gets a tag goes, and the last row's top.
    QList<Placement> fillRows(const QStringList &list, double *lastRowTop);
    void tagClick(CMTagButton *tag);

    double m_tagPadding = 10;
    double m_tagMargin = 13;
    double m_lineSpace = 10;
    double m_tagSpace = 10;
    double m_tagHeight = 29;
    double m_leftPadding = 5;
    QFont m_tagFont;
    QStringList m_tagListArray;
    double previousTagRight = 0;
    double previousLineBottom = 0;
    QPointer<QObject> m_delegate;
    QColor m_borderColor;
};
