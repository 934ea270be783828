/*
 * Checks the two step headers, the activation one and the reset-password one, which light their
 * step titles in the accent colour up to a given progress. The progress test drives both headers
 * with the same calls and compares each of the three titles and the activation marks. The layout
 * test checks the fixed label and mark boxes at a 375 px width.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "login/HighlightedImageView.h"
#include "login/LoginStyle.h"
#include "login/PerfectInformationHeaderView.h"
#include "login/ResetPasswordHeaderView.h"

#include <QLabel>
#include <QTest>

namespace {
// The colour a QLabel draws its text with, as set through its palette.
QColor colorOf(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}
} // namespace

class StepHeaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void progressLightsTheStepsUpToIt_data()
    {
        QTest::addColumn<QList<quint64>>("calls");
        QTest::addColumn<int>("lit");
        // Progress n lights steps 0 through n. Values of 3 or more leave the headers untouched,
        // and a lower value after a higher one unlights nothing: {2, 0} keeps all three steps lit.
        QTest::newRow("0") << QList<quint64>{0} << 1;
        QTest::newRow("1") << QList<quint64>{1} << 2;
        QTest::newRow("2") << QList<quint64>{2} << 3;
        QTest::newRow("3 changes nothing") << QList<quint64>{3} << 0;
        QTest::newRow("a large value changes nothing") << QList<quint64>{1000} << 0;
        QTest::newRow("0 after 2 takes nothing back") << QList<quint64>{2, 0} << 3;
    }
    void progressLightsTheStepsUpToIt()
    {
        QFETCH(QList<quint64>, calls);
        QFETCH(int, lit);
        PerfectInformationHeaderView activation;
        activation.resize(375, 74);
        ResetPasswordHeaderView reset;
        reset.resize(375, 40);
        for (quint64 value : calls) {
            activation.setProgress(value);
            reset.setProgress(value);
        }
        const QLabel *activationTitles[] = {activation.bankcardLabel(), activation.baseLabel(), activation.securityLabel()};
        const HighlightedImageView *marks[] = {activation.bankcardTagImageView(), activation.baseTagImageView(),
                                               activation.securityTagImageView()};
        const QLabel *resetTitles[] = {reset.accountNumberLabel(), reset.securityLabel(), reset.resetPasswordLabel()};
        for (int i = 0; i < 3; ++i) {
            const bool on = i < lit;
            // Unlit titles differ by header: grey 115 on the activation header, black on the reset
            // one.
            QCOMPARE(colorOf(activationTitles[i]), on ? LoginStyle::kAccent : QColor(115, 115, 115));
            QCOMPARE(marks[i]->isHighlighted(), on);
            QCOMPARE(colorOf(resetTitles[i]), on ? LoginStyle::kAccent : QColor(Qt::black));
        }
    }

    void titlesKeepTheirBoxes()
    {
        PerfectInformationHeaderView activation;
        activation.resize(375, 74);
        activation.show();
        QCOMPARE(activation.bankcardLabel()->geometry(), QRect(16, 25, 70, 15));
        QVERIFY(activation.bankcardLabel()->alignment() & Qt::AlignLeft);
        // The right edge sits 11 px inside the 375 px width: x = 375 - 11 - 85 = 279.
        QCOMPARE(activation.securityLabel()->geometry(), QRect(375 - 11 - 85, 25, 85, 15));
        QVERIFY(activation.securityLabel()->alignment() & Qt::AlignRight);
        // Centred within 1 px on 187.5, half of 375.
        QVERIFY(qAbs(QRectF(activation.baseLabel()->geometry()).center().x() - 187.5) <= 1);
        // The marks hang 3 below their titles, centred on them.
        QCOMPARE(activation.baseTagImageView()->geometry().top(), 25 + 15 + 3);
        QCOMPARE(activation.baseTagImageView()->size(), QSize(9, 9));

        ResetPasswordHeaderView reset;
        reset.resize(375, 40);
        reset.show();
        QVERIFY(qAbs(QRectF(reset.securityLabel()->geometry()).center().x() - 187.5) <= 1);
        QCOMPARE(reset.securityLabel()->geometry().top(), 5);
        // The other two titles lie wholly to the left and to the right of the centred one.
        QVERIFY(reset.accountNumberLabel()->geometry().right() < reset.securityLabel()->geometry().left());
        QVERIFY(reset.resetPasswordLabel()->geometry().left() > reset.securityLabel()->geometry().right());
    }
};

REGISTER_TEST(StepHeaderTest);
#include "StepHeaderTest.moc"
