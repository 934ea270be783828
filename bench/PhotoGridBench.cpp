// Opening an album in the multi-photo picker and scrolling its grid one screen, for an
// album of 100 and one of 5,000 photos of 4000 x 3000. Only the rows on screen make
// thumbnails, so both should cost about the same (goal: the large album within 1.5x).
// Every photo is a hard link to one JPEG, so the albums cost no disk space.
#include "BenchGoal.h"
#include "TestEnvironment.h"

#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "ui/PyxoAlbumPickerController.h"
#include "ui/PyxoAssetTablePicker.h"
#include "ui/PyxoImagePickerController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kGoal = 1.5; // the album of 5,000 against the one of 100
constexpr int kRatioRuns = 5;

bool makeAlbum(const QString &source, const QString &folder, int photos)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < photos; ++i) {
        const QString name = QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(name).constData()) != 0
            && !QFile::copy(source, name))
            return false;
    }
    return true;
}

PhotoLibrary::Group groupNamed(const QString &name)
{
    for (const PhotoLibrary::Group &group : PhotoLibrary::groups()) {
        if (group.name == name)
            return group;
    }
    return {};
}

// Opens the album's grid, scrolls it one screen and closes it; false when it never loaded.
bool openAndScrollOnce(Window &window, const PhotoLibrary::Group &group)
{
    PhotoLibrary::clearCache();
    auto *picker = new PyxoImagePickerController;
    window.setRootViewController(picker);
    auto *grid = new PyxoAssetTablePicker(picker->albumPicker(), group, PhotoLibrary::Filter::AllPhotos);
    picker->pushViewController(grid, false);
    if (!QTest::qWaitFor([grid] { return !grid->isLoading(); }, 30000))
        return false;
    QApplication::processEvents(); // the first frame of the grid
    // The grid opens at its last row: one screen up.
    TableView *table = grid->tableView();
    table->setContentOffset(QPointF(0, qMax(0.0, table->contentOffset().y() - 667)));
    QApplication::processEvents();
    window.setRootViewController(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace

class PhotoGridBench : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QImage picture(QSize(4000, 3000), QImage::Format_RGB32);
        picture.fill(QColor(70, 130, 180));
        {
            QPainter painter(&picture);
            for (int i = 0; i < 40; ++i)
                painter.fillRect(QRect(i * 100, (i * 73) % 2800, 100, 200), QColor::fromHsv((i * 37) % 360, 160, 220));
        }
        const QString source = m_root.filePath(QStringLiteral("source.jpg"));
        QVERIFY(picture.save(source, "JPG", 85));
        const QString albums = m_root.filePath(QStringLiteral("albums"));
        QVERIFY(makeAlbum(source, albums + QStringLiteral("/Small"), 100));
        QVERIFY(makeAlbum(source, albums + QStringLiteral("/Large"), 5000));
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), albums);
    }

    void openAndScroll_data()
    {
        QTest::addColumn<QString>("album");
        QTest::newRow("100 photos") << QStringLiteral("Small");
        QTest::newRow("5000 photos") << QStringLiteral("Large");
    }

    void openAndScroll()
    {
        QFETCH(QString, album);
        TestEnvironment env;
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), m_root.filePath(QStringLiteral("albums")));
        const PhotoLibrary::Group group = groupNamed(album);
        QVERIFY(!group.assetPaths.isEmpty());
        Window window;
        window.makeKeyAndVisible();
        Screen::mainScreen()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Screen::mainScreen()));

        QBENCHMARK {
            QVERIFY(openAndScrollOnce(window, group));
        }
    }

    // The goal's line: medians of the same work timed here, the large album against the small.
    void ratio()
    {
        TestEnvironment env;
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey),
                              m_root.filePath(QStringLiteral("albums")));
        Window window;
        window.makeKeyAndVisible();
        Screen::mainScreen()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Screen::mainScreen()));
        const auto medianMs = [&window](const PhotoLibrary::Group &group) {
            std::vector<double> times;
            for (int run = 0; run < kRatioRuns; ++run) {
                QElapsedTimer timer;
                timer.start();
                if (!openAndScrollOnce(window, group))
                    return -1.0;
                times.push_back(timer.nsecsElapsed() / 1e6);
            }
            std::sort(times.begin(), times.end());
            return times.at(times.size() / 2);
        };
        const double small = medianMs(groupNamed(QStringLiteral("Small")));
        const double large = medianMs(groupNamed(QStringLiteral("Large")));
        QVERIFY(small > 0 && large > 0);
        qInfo("open and scroll, median of %d: 100 photos %.1f ms, 5000 photos %.1f ms, %.2fx (goal %.1fx): %s",
              kRatioRuns, small, large, large / small, kGoal, BenchGoal::verdict(large / small <= kGoal));
    }
};

QTEST_MAIN(PhotoGridBench)
#include "PhotoGridBench.moc"
