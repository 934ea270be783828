#pragma once

#include "CMActionSheetViewDelegate.h"

#include "platform/InterfacePointer.h"
#include "platform/Window.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

// The photo source sheet: camera, photo album or cancel. It lives in a full-screen window
// of its own at status-bar level, so nothing beneath can be touched while it exists;
// showAnimation raises it from the bottom edge over a dimmed screen. Every button closes
// the sheet and then reports its index to the delegate, if there is one. After the close
// the window is gone and the sheet deletes itself, so keep it in a QPointer.
//
//     auto *sheet = new CMActionSheetView(this);   // this: a CMActionSheetViewDelegate
//     sheet->showAnimation();
class CMActionSheetView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMActionSheetView)
public:
    explicit CMActionSheetView(CMActionSheetViewDelegate *delegate);
    ~CMActionSheetView() override;

    CMActionSheetViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CMActionSheetViewDelegate *delegate) { m_delegate = delegate; }
    bool isOpen() const { return m_isOpen; }
    double moveHeight() const { return m_moveHeight; }
    Window *containerWindow() const { return m_containerWindow; }

    void showAnimation();
    void closeAnimation();

    QPushButton *cameraButton() const { return m_cameraButton; }
    QPushButton *albumButton() const { return m_albumButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutViews();
    void openCameraClick();
    void openPhoneLibraryClick();
    void cancelClick();
    void buttonClicked(qint64 index);
    void setDimAlpha(double alpha);
    void closeFinished();

    InterfacePointer<CMActionSheetViewDelegate> m_delegate;
    bool m_isOpen = false;
    bool m_closing = false;
    double m_moveHeight = 0;
    QPointer<Window> m_containerWindow;
    QWidget *m_iconPanel = nullptr;
    QWidget *m_lineView = nullptr;
    QWidget *m_cancelPanel = nullptr;
    QPushButton *m_cameraButton = nullptr;
    QPushButton *m_albumButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
