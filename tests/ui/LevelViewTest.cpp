/*
 * Checks which badge picture LevelView and CreditgradeView pick for a number. A level is limited
 * to 1..6 both when given to the constructor and when passed to updateLevel. A plain LevelView
 * shows a level-less badge, centred on a fixed orange background. A CreditgradeView takes its
 * constructor grade as given but limits an updated grade to 1..5 and keeps the stored grade
 * unchanged.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "ui/CreditgradeView.h"
#include "ui/LevelView.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

class LevelViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelsAreLimitedToOneToSix_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("image");
        // Any level below 1, here -3, picks the level-1 picture; any level above 6 picks the
        // level-6 picture.
        QTest::newRow("below") << -3 << QStringLiteral("ico_home_level1");
        QTest::newRow("zero") << 0 << QStringLiteral("ico_home_level1");
        QTest::newRow("one") << 1 << QStringLiteral("ico_home_level1");
        QTest::newRow("four") << 4 << QStringLiteral("ico_home_level4");
        QTest::newRow("six") << 6 << QStringLiteral("ico_home_level6");
        QTest::newRow("nine") << 9 << QStringLiteral("ico_home_level6");
    }

    void levelsAreLimitedToOneToSix()
    {
        QFETCH(int, level);
        QFETCH(QString, image);
        TestEnvironment env;
        // Both paths are checked: a view made with 1 and then updated, and a view made with the
        // level directly. Both must limit the level the same way.
        LevelView view(1);
        view.updateLevel(level);
        QCOMPARE(view.imageName(), image);
        QVERIFY(!view.theLevelImageView()->pixmap().isNull());

        LevelView made(level);
        QCOMPARE(made.imageName(), image);
    }

    void aPlainLevelViewShowsTheBadgeWithoutLevel()
    {
        TestEnvironment env;
        LevelView view;
        view.resize(60, 30);
        view.show();
        QCOMPARE(view.imageName(), QStringLiteral("ico_home_level"));
        QVERIFY(!view.theLevelImageView()->pixmap().isNull());
        QCOMPARE(view.theLevelImageView()->objectName(), QStringLiteral("theLevelImageView"));
        // The 25x13 badge is centred in the 60x30 view over a background of (229, 83, 39).
        QCOMPARE(view.theLevelImageView()->size(), QSize(25, 13));
        QCOMPARE(view.theLevelImageView()->geometry().center(), view.rect().center());
        QCOMPARE(view.palette().color(QPalette::Window), QColor(229, 83, 39));
    }

    void gradesAreLimitedOnlyWhenUpdated_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("updated");
        QTest::newRow("zero") << 0 << QStringLiteral("ico_star_lv1.png");
        QTest::newRow("three") << 3 << QStringLiteral("ico_star_lv3.png");
        QTest::newRow("five") << 5 << QStringLiteral("ico_star_lv5.png");
        QTest::newRow("seven") << 7 << QStringLiteral("ico_star_lv5.png");
    }

    void gradesAreLimitedOnlyWhenUpdated()
    {
        QFETCH(int, grade);
        QFETCH(QString, updated);
        TestEnvironment env;
        // A grade outside 1..5 names a picture that does not exist, and constructing the view logs
        // a warning for it. ignoreMessage must come before the constructor, because the warning is
        // emitted during construction.
        if (grade < 1 || grade > 5) // no picture for such a grade
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ico_star_lv%1").arg(grade)));
        CreditgradeView made(grade);
        // Made with a grade: its picture as given, unlimited.
        QCOMPARE(made.imageName(), QStringLiteral("ico_star_lv%1.png").arg(grade));
        QCOMPARE(made.grade(), grade);

        // Made with grade 1 and then updated: 0 picks lv1 and 7 picks lv5, but grade() still
        // returns 1 and the image view fills the whole view.
        CreditgradeView view(1);
        view.resize(80, 16);
        view.show();
        view.updateImageWithGrade(grade);
        QCOMPARE(view.imageName(), updated);
        QVERIFY(!view.imageView()->pixmap().isNull());
        QCOMPARE(view.grade(), 1); // the stored grade stays
        QCOMPARE(view.imageView()->geometry(), view.rect());
    }
};

REGISTER_TEST(LevelViewTest);
#include "LevelViewTest.moc"
