#pragma once

#include <QWidget>

// What a second launch shows where the client already running could not be brought to the
// front: a small window of its own, in the look of the phone's alert, that says the client runs
// already. It closes by itself after its time, or at once on a tap anywhere in it.
class AlreadyRunningNotice final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlreadyRunningNotice)
public:
    static constexpr int kSeconds = 4;
    static constexpr const char *kTitle = "客户端已在运行";
    static constexpr const char *kMessage = "请切换到已打开的客户端窗口。";
    static constexpr const char *kDismissTitle = "知道了";

    explicit AlreadyRunningNotice(int showMs = kSeconds * 1000);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
