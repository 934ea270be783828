#pragma once

#include <QWidget>

class QLabel;

// The member level (1 to 6) as a small badge picture on the accent background.
class LevelView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LevelView)
public:
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 6;
    static constexpr QSize kImageSize{25, 13};

    // Shows "ico_home_level" until a level is set.
    explicit LevelView(QWidget *parent = nullptr);
    LevelView(int level, QWidget *parent = nullptr);

    // Levels outside 1..6 show the nearest one.
    void updateLevel(int level);

    QLabel *theLevelImageView();
    // The image name shown now.
    QString imageName() const { return m_imageName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage(const QString &name);

    QLabel *m_theLevelImageView = nullptr;
    QString m_imageName;
};
