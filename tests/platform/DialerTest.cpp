#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/AlertView.h"
#include "platform/Dialer.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class DialerTest final : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    QPointer<Window> m_window;
    QList<QUrl> m_opened;

    // Records what would be dialled; `places` tells whether this machine can place it.
    void recordCalls(bool places)
    {
        Dialer::setOpener([this, places](const QUrl &url) {
            m_opened << url;
            return places;
        });
    }

    static void tap(AlertView *alert, const char *title)
    {
        for (qint64 i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonAtIndex(i)->text() == QString::fromUtf8(title)) {
                QTest::mouseClick(alert->buttonAtIndex(i), Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(QString::fromUtf8(title))));
    }

public Q_SLOTS:
    // The desktop's opener for "tel:" while a test asks the system's way.
    void openTelephone(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_window = new Window;
        m_window->makeKeyAndVisible();
        m_opened.clear();
    }
    void cleanup()
    {
        // No alert window outlives its test.
        while (AlertView *alert = AlertView::visibleAlert())
            alert->dismissWithClickedButtonIndex(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Dialer::setOpener({});
        Dialer::setHandlerQuery(QString(), {});
        QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
        delete m_window.data();
        m_env.reset();
    }

    void dialTelephone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dialled"); // "" when nothing may be opened
        QTest::newRow("plain") << QStringLiteral("13812345678") << QStringLiteral("tel:13812345678");
        QTest::newRow("grouped with country code") << QStringLiteral("+86 138-1234-5678")
                                                   << QStringLiteral("tel:+8613812345678");
        QTest::newRow("plus after a blank") << QStringLiteral("  +1 (555) 010") << QStringLiteral("tel:+1555010");
        QTest::newRow("second plus dropped") << QStringLiteral("+86+138") << QStringLiteral("tel:+86138");
        QTest::newRow("plus inside dropped") << QStringLiteral("138+1234") << QStringLiteral("tel:1381234");
        QTest::newRow("scheme and path stripped") << QStringLiteral("1;//evil.example/x?y=2")
                                                  << QStringLiteral("tel:12");
        QTest::newRow("empty") << QString(QLatin1String("")) << QString();
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("letters only") << QStringLiteral("abc") << QString();
        QTest::newRow("plus alone") << QStringLiteral("+") << QString();
        QTest::newRow("other digits refused") << QStringLiteral("١٢٣") << QString();
    }
    // The member confirms the number before it is dialled; a text without a digit asks
    // nothing and dials nothing.
    void dialTelephone()
    {
        QFETCH(QString, text);
        QFETCH(QString, dialled);
        recordCalls(true);
        QCOMPARE(Dialer::dialTelephone(text), !dialled.isEmpty());
        AlertView *prompt = AlertView::visibleAlert();
        if (dialled.isEmpty()) {
            QVERIFY(!prompt);
            QVERIFY(m_opened.isEmpty());
            return;
        }
        QVERIFY(prompt);
        // In a key window of its own above the others, as the phone's alerts.
        auto *host = qobject_cast<Window *>(prompt->parentWidget());
        QVERIFY(host);
        QCOMPARE(host->windowLevel(), Window::LevelAlert);
        QVERIFY(host->isKeyWindow());
        QCOMPARE(prompt->title(), dialled.mid(4));
        QVERIFY(m_opened.isEmpty());
        tap(prompt, Dialer::kCallTitle);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(dialled)});
        QVERIFY(!AlertView::visibleAlert());
        QVERIFY(m_window->isKeyWindow());
    }

    void cancelDialsNothing()
    {
        recordCalls(true);
        QVERIFY(Dialer::dialTelephone(QStringLiteral("10086")));
        QPointer<AlertView> prompt = AlertView::visibleAlert();
        QVERIFY(prompt);
        tap(prompt, Dialer::kCancelTitle);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!AlertView::visibleAlert());
        QTRY_VERIFY(!prompt);
    }

    // A call this machine cannot place is said so, instead of nothing happening.
    void callWithoutAHandlerSaysSo()
    {
        recordCalls(false);
        QVERIFY(Dialer::dialTelephone(QStringLiteral("10086")));
        tap(AlertView::visibleAlert(), Dialer::kCallTitle);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("tel:10086"))});
        AlertView *message = AlertView::visibleAlert();
        QVERIFY(message);
        QVERIFY(message->isVisible());
        QCOMPARE(message->title(), QString::fromUtf8(Dialer::kCannotCallTitle));
        QCOMPARE(message->numberOfButtons(), 1);
        tap(message, Dialer::kDismissTitle);
        QVERIFY(!AlertView::visibleAlert());
        QCOMPARE(m_opened.size(), 1);

        // Placed directly, the refusal is reported too.
        QVERIFY(!Dialer::placeCall(QStringLiteral("10086")));
        QVERIFY(AlertView::visibleAlert());
        QCOMPARE(AlertView::visibleAlert()->title(), QString::fromUtf8(Dialer::kCannotCallTitle));
    }

    void systemAsksForAHandlerWithoutWaiting_data()
    {
        QTest::addColumn<QString>("reply"); // the query's shell commands once let go
        QTest::addColumn<bool>("places");
        QTest::newRow("handler named") << "echo tel-dialer.desktop" << true;
        QTest::newRow("no handler") << "true" << false;
        QTest::newRow("blank answer") << "echo '  '" << false;
        QTest::newRow("query fails") << "echo tel-dialer.desktop; exit 3" << false;
        QTest::newRow("never answers") << "exec sleep 60" << false;
    }
    // "呼叫" returns at once while the desktop is asked for a "tel:" handler; the call opens
    // only when one is named, else the member is told this device cannot dial.
    void systemAsksForAHandlerWithoutWaiting()
    {
        QFETCH(QString, reply);
        QFETCH(bool, places);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString gate = dir.filePath(QStringLiteral("answer"));
        Dialer::setHandlerQuery(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("while [ ! -e '%1' ]; do sleep 0.02; done; %2").arg(gate, reply)});
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), this, "openTelephone");

        QVERIFY(Dialer::dialTelephone(QStringLiteral("+86 10086")));
        tap(AlertView::visibleAlert(), Dialer::kCallTitle);
        // The query cannot have answered yet: nothing opened, nothing said, the screen free.
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!AlertView::visibleAlert());
        QFile file(gate);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        if (places) {
            QTRY_COMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("tel:+8610086"))});
            QVERIFY(!AlertView::visibleAlert());
            return;
        }
        QTRY_VERIFY(AlertView::visibleAlert());
        QCOMPARE(AlertView::visibleAlert()->title(), QString::fromUtf8(Dialer::kCannotCallTitle));
        QVERIFY(m_opened.isEmpty());
    }

    // A query program that cannot start says so too.
    void missingQueryProgramCannotDial()
    {
        Dialer::setHandlerQuery(QStringLiteral("/nonexistent/xdg-mime"), {});
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), this, "openTelephone");
        QVERIFY(Dialer::placeCall(QStringLiteral("10086")));
        QTRY_VERIFY(AlertView::visibleAlert());
        QCOMPARE(AlertView::visibleAlert()->title(), QString::fromUtf8(Dialer::kCannotCallTitle));
        QVERIFY(m_opened.isEmpty());
    }
};

REGISTER_TEST(DialerTest);
#include "DialerTest.moc"
