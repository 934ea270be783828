#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class AmountToolBar;
class QWidget;

// What the share and the harvest sheet have in common: a dimmed cover in the key window,
// a 50-point bar that rides on the keyboard with its field's accessory strip in between,
// and the keyboard helper's tap-outside setting switched off while the sheet shows.
// A tap on the cover ends the editing and fades the sheet out without a word.
//
// The bar and the other views placed in the cover belong to the sheet, not to the
// cover: they are taken out before the cover goes. A sheet released while it shows
// takes its cover down with it.
class BottomAmountManager : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomAmountManager)
public:
    ~BottomAmountManager() override;

    // Closes the sheet; a sheet that is not showing stays as it is.
    void hideContentViewAnnimated(bool animated);
    bool isShowing() const { return m_shown; }

    // The dimmed cover while the sheet shows (or fades out), else null.
    QWidget *theContentControl() const;
    // A tap on the cover.
    void theContentControlDidOnTap();

protected:
    struct KeyboardDurations
    {
        double show;
        double change;
        double hide;
    };
    BottomAmountManager(KeyboardDurations durations, QObject *parent);

    // The bar now in the cover, or null.
    virtual AmountToolBar *currentToolBar() const = 0;
    // Views of the sheet other than the bar that may sit in the cover.
    virtual QList<QWidget *> otherSheetViews() const { return {}; }

    // The cover, made on first use inside the key window (hidden).
    QWidget *contentControl();
    // Puts the bar into the cover below the bottom edge.
    void placeToolBar(AmountToolBar *bar);
    // Shows the cover with its fade and switches the tap-outside setting off.
    void presentContentControl();
    // Starts editing the bar's field: the keyboard comes up and carries the bar.
    void beginEditing(AmountToolBar *bar);
    // Moves a view of the cover to a top edge, animated.
    void slideTo(QWidget *view, int top, double duration);
    static int screenHeight();
    static int screenWidth();
    // Closes the sheet at once and takes the sheet's views out of the cover; every
    // subclass calls it in its destructor, while its views can still be named.
    void tearDown();

private:
    void keyboardWillChange(const QVariantMap &userInfo, double duration);
    void keyboardWillHide(double duration);
    void hideAccessory();
    // Takes the sheet's views out of the cover and drops the cover.
    void dropContentControl();

    KeyboardDurations m_durations;
    QPointer<QWidget> m_theContentControl;
    bool m_shown = false;
};
