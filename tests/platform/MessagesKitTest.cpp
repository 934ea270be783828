#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/MessagesBubbleImageFactory.h"
#include "platform/MessagesCellTextView.h"
#include "platform/MessagesCollectionViewCell.h"
#include "platform/MessagesComposerTextView.h"
#include "platform/MessagesInputToolbar.h"
#include "platform/MessagesPhotoMediaItem.h"
#include "platform/MessagesViewController.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/SoundPlayer.h"
#include "platform/TextView.h"
#include "platform/Window.h"

#include <QAccessible>
#include <QApplication>
#include <cmath>
#include <optional>
#include <QBitmap>
#include <QClipboard>
#include <QGlyphRun>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QFontMetricsF>
#include <QTest>
#include <QtMath>

namespace {
// A chat over a plain list of messages that records what the kit tells it.
class ChatScreen final : public MessagesViewController
{
public:
    QList<MessagesMessage> messages;
    QStringList log;
    QString sentText, sentSender, sentName;
    QDateTime sentDate;
    bool appendOnSend = true;

    qint64 numberOfItems() override { return messages.size(); }
    const MessagesMessage &messageDataForItemAtIndex(qint64 item) override { return messages.at(item); }
    MessagesBubbleImage messageBubbleImageDataForItemAtIndex(qint64 item) override
    {
        const MessagesBubbleImageFactory factory;
        return messages.value(item).senderId() == senderId() ? factory.outgoingMessagesBubbleImageWithColor(Qt::blue)
                                                             : factory.incomingMessagesBubbleImageWithColor(Qt::gray);
    }
    QString textForCellTopLabelAtIndex(qint64 item) override { return QStringLiteral("top %1").arg(item); }
    double heightForCellTopLabelAtIndex(qint64) override { return 20; }
    void didDeleteMessageAtIndex(qint64 item) override
    {
        log << QStringLiteral("delete %1").arg(item);
        messages.removeAt(item);
    }
    void didPressSendButton(QPushButton *, const QString &text, const QString &sender, const QString &name,
                            const QDateTime &date) override
    {
        sentText = text;
        sentSender = sender;
        sentName = name;
        sentDate = date;
        if (appendOnSend) {
            messages << MessagesMessage(sender, name, date, text);
            finishSendingMessageAnimated(false);
        }
    }
    void didPressAccessoryButton(QPushButton *) override { log << QStringLiteral("accessory"); }
    void didTapMessageBubbleAtIndex(qint64 item) override { log << QStringLiteral("bubble %1").arg(item); }
    void didTapAvatarImageViewAtIndex(qint64 item) override { log << QStringLiteral("avatar %1").arg(item); }
    void didTapCellAtIndex(qint64 item, const QPoint &) override { log << QStringLiteral("cell %1").arg(item); }
};

MessagesMessage text(const QString &sender, const QString &body, qint64 minute = 0)
{
    return MessagesMessage(sender, sender, Clock::now().addSecs(60 * minute), body);
}

// The bubble's text laid out whole by one document at the view's width and font.
std::unique_ptr<QTextDocument> laidOutWhole(const MessagesCellTextView &view)
{
    auto whole = std::make_unique<QTextDocument>();
    whole->setDefaultFont(view.font());
    whole->setDocumentMargin(0);
    QTextOption option = whole->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    whole->setDefaultTextOption(option);
    whole->setHtml(view.text());
    whole->setTextWidth(view.width());
    whole->size(); // lays the lines out now
    return whole;
}

// The bubble's text drawn whole by one document at the view's width, at that pixel ratio.
QImage drawnWhole(const MessagesCellTextView &view, double ratio)
{
    const std::unique_ptr<QTextDocument> whole = laidOutWhole(view);
    QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    whole->drawContents(&painter);
    return image;
}

// The addresses a bubble's links open, in the order they are shown.
QStringList anchorHrefs(const MessagesCellTextView &view)
{
    QTextDocument shown;
    shown.setHtml(view.text());
    QStringList hrefs;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && (hrefs.isEmpty() || hrefs.back() != format.anchorHref()))
                hrefs << format.anchorHref();
        }
    }
    return hrefs;
}

// A text less the isolates that a bubble shows its links between.
QString withoutIsolates(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// What each link of a bubble shows, in order: the characters of its anchor, without the
// break opportunities a long run gets.
QStringList anchorTexts(const MessagesCellTextView &view)
{
    QTextDocument shown;
    shown.setHtml(view.text());
    QStringList texts;
    bool inAnchor = false;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !inAnchor)
                texts << QString();
            if (format.isAnchor())
                texts.back() += it.fragment().text().remove(QChar(0x200B));
            inAnchor = format.isAnchor();
        }
    }
    return texts;
}

// The characters of a bubble's links, in the order written, whose glyphs do not stand
// right of the glyph of the one written before them on its line (or on a later line): none
// when every link reads left to right as its address is written, whatever the direction
// of the text around it.
QStringList linkCharactersOutOfOrder(const MessagesCellTextView &view)
{
    const std::unique_ptr<QTextDocument> whole = laidOutWhole(view);
    QStringList outOfOrder;
    for (QTextBlock block = whole->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QString text = block.text();
        std::optional<QPointF> last; // where the glyph of the link's last character stands
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor()) {
                last.reset();
                continue;
            }
            const int start = fragment.position() - block.position();
            for (int at = start; at < start + fragment.length(); ++at) {
                if (!layout->isValidCursorPosition(at) || text.at(at).category() == QChar::Other_Format)
                    continue; // inside a character, or one that draws nothing
                const QList<QGlyphRun> runs = layout->glyphRuns(at, 1);
                if (runs.isEmpty() || runs.first().positions().isEmpty())
                    continue;
                const QPointF place = runs.first().positions().first();
                if (last && (place.y() < last->y() || (place.y() == last->y() && place.x() <= last->x())))
                    outOfOrder << QStringLiteral("%1 at %2").arg(text.at(at)).arg(place.x());
                last = place;
            }
        }
    }
    return outOfOrder;
}

// One run of a million characters without a break opportunity.
QString unbreakableMessage(const QString &start, QChar repeated)
{
    return start + QString(1000000 - start.size(), repeated);
}
} // namespace

class MessagesKitTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    QPointer<Window> m_window;
    QPointer<ChatScreen> m_chat;

    ChatScreen *show(const QList<MessagesMessage> &messages = {})
    {
        m_chat = new ChatScreen;
        m_chat->setSenderId(QStringLiteral("me"));
        m_chat->setSenderDisplayName(QStringLiteral("Me"));
        m_chat->messages = messages;
        m_window = new Window;
        m_window->setRootViewController(m_chat);
        m_window->makeKeyAndVisible();
        m_chat->collectionView()->reloadData();
        QApplication::processEvents();
        return m_chat;
    }

    MessagesComposerTextView *composer() { return m_chat->inputToolbar()->textView(); }
    QPushButton *sendButton() { return m_chat->inputToolbar()->rightBarButtonItem(); }

    MessagesCollectionViewCell *cellAt(qint64 row)
    {
        TableView *table = m_chat->collectionView();
        table->scrollToRowAtIndexPath(IndexPath{0, row}, TableViewScrollArea::ScrollPosition::None);
        QApplication::processEvents();
        return qobject_cast<MessagesCollectionViewCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    }

    // Clicks at a point of a cell, the way a finger taps the list.
    void tapCell(MessagesCollectionViewCell *cell, const QPoint &point)
    {
        QWidget *target = cell->childAt(point);
        if (!target)
            target = cell;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(cell, point));
    }

    // A message's links as written (shown) and as opened: what linksInText finds and the
    // bubble links, the text each link shows, read left to right in the order written, every
    // character of the message shown, and what a tap on the first link (or on the text when
    // there is none) opens.
    void verifyLinks(const QString &body, const QStringList &shown, const QStringList &opened)
    {
        QStringList found;
        for (const QUrl &url : MessagesCellTextView::linksInText(body))
            found << QString::fromUtf8(url.toEncoded());
        QCOMPARE(found, opened);

        QList<QUrl> tapped;
        MessagesCellTextView::setLinkOpener([&tapped](const QUrl &url) {
            tapped << url;
            return true;
        });
        const auto restore = qScopeGuard([] { MessagesCellTextView::setLinkOpener({}); });
        show({text(QStringLiteral("you"), body)});
        MessagesCollectionViewCell *cell = cellAt(0);
        QVERIFY(cell);
        MessagesCellTextView *view = cell->textView();
        QCOMPARE(anchorHrefs(*view), opened);
        QCOMPARE(anchorTexts(*view), shown);
        const QStringList outOfOrder = linkCharactersOutOfOrder(*view);
        QVERIFY2(outOfOrder.isEmpty(), qPrintable(outOfOrder.join(QStringLiteral(", "))));
        QTextDocument document; // every character shown, around the links too
        document.setHtml(view->text());
        QCOMPARE(withoutIsolates(document.toPlainText()), withoutIsolates(body));
        // A tap on the first link opens its address; on a text without links, nothing.
        std::optional<QPoint> onLink;
        for (int y = 1; y < view->height() && !onLink; y += 2) {
            for (int x = 1; x < view->width() && !onLink; x += 2) {
                if (!view->linkAt(QPoint(x, y)).isEmpty())
                    onLink = QPoint(x, y);
            }
        }
        QCOMPARE(onLink.has_value(), !opened.isEmpty());
        tapCell(cell, view->mapTo(cell, onLink.value_or(view->rect().center())));
        if (opened.isEmpty()) {
            QCOMPARE(tapped, QList<QUrl>());
            QCOMPARE(m_chat->log, QStringList{"bubble 0"});
        } else {
            QCOMPARE(tapped.size(), 1);
            QCOMPARE(QString::fromUtf8(tapped.first().toEncoded()), opened.first());
            QCOMPARE(m_chat->log, QStringList{});
        }
        // A tap on each character drawn opens the link it belongs to, and nothing else.
        QStringList expected;
        QStringList outcomes;
        const std::unique_ptr<QTextDocument> whole = laidOutWhole(*view);
        for (QTextBlock block = whole->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int at = 0; at < block.length() - 1; at = layout->nextCursorPosition(at)) {
                const QList<QGlyphRun> runs = layout->glyphRuns(at, layout->nextCursorPosition(at) - at);
                if (runs.isEmpty() || runs.first().boundingRect().width() < 1)
                    continue; // draws nothing to tap
                const QPoint centre = runs.first().boundingRect().translated(layout->position()).center().toPoint();
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + at + 1);
                const QString character = QStringLiteral("%1 at %2: ").arg(block.text().at(at)).arg(centre.x());
                expected << character + (cursor.charFormat().isAnchor() ? cursor.charFormat().anchorHref()
                                                                        : QStringLiteral("bubble 0"));
                const qsizetype opens = tapped.size();
                const qsizetype logged = m_chat->log.size();
                tapCell(cell, view->mapTo(cell, centre));
                outcomes << character
                        + (tapped.size() > opens ? QString::fromUtf8(tapped.back().toEncoded())
                                                 : m_chat->log.mid(logged).join(QLatin1Char(',')));
            }
        }
        QCOMPARE(outcomes, expected);
    }

private Q_SLOTS:
    void aBubbleIsLaidOutOncePerTextAndWidth()
    {
        TestEnvironment env;
        MessagesCellTextView view;
        view.setMessageText(QString(5000, QLatin1Char('x')), Qt::black, Qt::blue, true);
        view.resize(250, view.heightForWidth(250));
        const int laidOut = view.documentLayouts();
        QImage image(view.size(), QImage::Format_ARGB32);
        for (int paint = 0; paint < 3; ++paint)
            view.render(&image);
        QCOMPARE(view.heightForWidth(250), view.height());
        QCOMPARE(view.documentLayouts(), laidOut); // repaints reuse the one layout
        view.setMessageText(QStringLiteral("short"));
        view.render(&image);
        QCOMPARE(view.documentLayouts(), laidOut + 1);
    }

    // A long bubble repainted window by window, as a drag repaints it, draws each strip of
    // its text once, and shows the text exactly as one document draws it whole at its
    // width, across the seams between strips too. Sized as the chat sizes it (measured at
    // the widest a bubble may be, then as narrow as its lines allow): right-to-left lines
    // stand at the right edge of the width they are drawn at, not of the one measured.
    void aDraggedBubbleDrawsItsTextOncePerStrip_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("narrower"); // than the width it was measured at
        QString words;
        for (int i = 0; i < 300; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        QTest::newRow("words") << words + QStringLiteral("https://a.example/x ") + QString(400, QLatin1Char('y')) << false;
        const QStringList hebrew{QStringLiteral("שלום"), QStringLiteral("עולם"), QStringLiteral("הודעה"),
                                 QStringLiteral("ארוכה"), QStringLiteral("מאוד"), QStringLiteral("בצ'אט")};
        QString rtl; // lines of a few words, far narrower than the widest bubble
        for (int i = 0; i < 120; ++i)
            rtl += hebrew.at(i % hebrew.size()) + QLatin1Char(' ') + hebrew.at((i * 5 + 1) % hebrew.size())
                   + (i % 3 == 0 ? QStringLiteral(" ") + hebrew.at((i + 2) % hebrew.size()) : QString()) + QLatin1Char('\n');
        QTest::newRow("right to left") << rtl << true;
    }
    void aDraggedBubbleDrawsItsTextOncePerStrip()
    {
        QFETCH(QString, body);
        QFETCH(bool, narrower);
        TestEnvironment env;
        MessagesCellTextView view;
        view.setMessageText(body, Qt::black, Qt::blue, true);
        view.resize(MessagesCellTextView::sizeForText(body, view.font(), 300, Qt::black, Qt::blue, true));
        QCOMPARE(view.width() < 250, narrower);
        const int strips = (view.height() + MessagesCellTextView::kStripHeight - 1) / MessagesCellTextView::kStripHeight;
        QVERIFY(strips > 3);

        QImage expected = drawnWhole(view, 1);
        for (int top = 0; top < view.height(); top += 24) {
            const QRect window = QRect(0, top, view.width(), 300) & view.rect();
            QImage shown(window.size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(Qt::transparent);
            view.render(&shown, QPoint(), QRegion(window));
            QVERIFY2(shown == expected.copy(window), qPrintable(QStringLiteral("window at %1").arg(top)));
        }
        QCOMPARE(view.stripsDrawn(), strips);
        view.resize(200, view.heightForWidth(200)); // drawn again for the new lines
        view.render(&expected, QPoint(), QRegion(0, 0, 200, 100));
        QCOMPARE(view.stripsDrawn(), strips + 1);
    }

    // Strips are drawn for the pixel ratio of what they are drawn on: the same bubble shown
    // at twice the density is drawn anew, as sharp as one document draws it there.
    void aBubbleDrawsItsStripsAtEachPixelRatio()
    {
        TestEnvironment env;
        QString body;
        for (int i = 0; i < 120; ++i)
            body += QStringLiteral("ratio%1 ").arg(i);
        MessagesCellTextView view;
        view.setMessageText(body, Qt::black, Qt::blue, true);
        view.resize(250, view.heightForWidth(250));
        for (const double ratio : {1.0, 2.0, 1.0}) {
            QImage shown(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            shown.setDevicePixelRatio(ratio);
            shown.fill(Qt::transparent);
            view.render(&shown);
            QVERIFY2(shown == drawnWhole(view, ratio), qPrintable(QStringLiteral("at ratio %1").arg(ratio)));
        }
    }

    // A message of a million characters, with or without break opportunities, opens the
    // chat laid out once, for its row's height and its bubble alike: its head of
    // kMaximumCharacters characters, then "…".
    void aMillionCharacterMessageIsLaidOutOnceAsTheChatOpens_data()
    {
        QTest::addColumn<QString>("body");
        QString words;
        words.reserve(1000000);
        while (words.size() < 1000000)
            words += QStringLiteral("word%1 ").arg(words.size());
        QTest::newRow("words") << words;
        QTest::newRow("letters") << unbreakableMessage(QString(), QLatin1Char('m'));
        QTest::newRow("digits") << unbreakableMessage(QStringLiteral("账号 "), QLatin1Char('8'));
        QTest::newRow("link") << unbreakableMessage(QStringLiteral("https://example.com/"), QLatin1Char('q'));
    }
    void aMillionCharacterMessageIsLaidOutOnceAsTheChatOpens()
    {
        QFETCH(QString, body);
        const int before = MessagesCellTextView::textLayouts();
        show({text(QStringLiteral("you"), QStringLiteral("hello %1").arg(before)), text(QStringLiteral("you"), body, 1)});
        QCOMPARE(MessagesCellTextView::textLayouts(), before + 2); // each message once

        MessagesCollectionViewCell *cell = cellAt(1);
        QVERIFY(cell);
        MessagesCellTextView *view = cell->textView();
        QCOMPARE(view->messageText(), body);
        QVERIFY(view->text().endsWith(QStringLiteral("\u2026</div>")));
        QVERIFY(view->height() > 40 * QFontMetricsF(view->font()).height());
        QCOMPARE(view->heightForWidth(view->width()), view->height());
        QVERIFY(view->stripsKept() > 0);
        QCOMPARE(MessagesCellTextView::textLayouts(), before + 2);
    }

    // A text of a million characters that take no width, or of wide ones, is laid out and
    // shaped only as far as a bubble shows it: the text's head and "…", in characters
    // however narrow they are, one layout for the row and the bubble alike.
    void aMillionCharacterMessageIsShapedOnlyAsFarAsShown_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("left-to-right isolates") << QString(1000000, QChar(0x2066));
        QTest::newRow("isolate ends") << QString(1000000, QChar(0x2069));
        QTest::newRow("zero-width spaces") << QString(1000000, QChar(0x200B));
        QString emoji;
        emoji.reserve(2000000);
        for (int i = 0; i < 1000000; ++i)
            emoji += QStringLiteral("\U0001F600");
        QTest::newRow("emoji") << emoji;
        QTest::newRow("line breaks") << QStringLiteral("a") + QString(999999, QLatin1Char('\n'));
        QTest::newRow("combining marks") << QStringLiteral("a") + QString(999999, QChar(0x0301));
    }
    void aMillionCharacterMessageIsShapedOnlyAsFarAsShown()
    {
        QFETCH(QString, body);
        const qint64 before = MessagesCellTextView::charactersLaidOut();
        show({text(QStringLiteral("you"), body)});
        MessagesCollectionViewCell *cell = cellAt(0);
        QVERIFY(cell);
        // At most the shown characters in UTF-16, a break opportunity after each, and the "…".
        const qint64 laidOut = MessagesCellTextView::charactersLaidOut() - before;
        QVERIFY2(laidOut > 0 && laidOut <= 4 * MessagesCellTextView::kMaximumCharacters + 16,
                 qPrintable(QString::number(laidOut)));
        QVERIFY(cell->textView()->text().endsWith(QStringLiteral("\u2026</div>")));
    }

    // Long messages show every character, own ones too: the chat scrolled to its end shows
    // the text's last line, and the bubble's text is the whole message.
    void aLongMessageShowsItsLastCharacters_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("body");
        QString chinese;
        for (int i = 0; chinese.size() < 2990; ++i)
            chinese += QString(QChar(0x4E00 + (i * 37) % 2000));
        QTest::newRow("3,000 Chinese characters") << QStringLiteral("you") << chinese + QStringLiteral("最后十个字是这些吗");
        QString words;
        for (int i = 0; words.size() < 5980; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        QTest::newRow("6,000 characters of words") << QStringLiteral("you") << words + QStringLiteral("the very end");
        QString own;
        for (int i = 0; own.size() < 4400; ++i)
            own += i % 9 == 8 ? QStringLiteral("\n") : QStringLiteral("订单%1已确认，").arg(i);
        QTest::newRow("own 4,440 characters") << QStringLiteral("me") << own.left(4400) + QString(40, QChar(0x5B8C));
    }
    void aLongMessageShowsItsLastCharacters()
    {
        QFETCH(QString, sender);
        QFETCH(QString, body);
        show({text(QStringLiteral("you"), QStringLiteral("hello")), text(sender, body, 1)});
        m_chat->scrollToBottomAnimated(false);
        QApplication::processEvents();
        TableView *table = m_chat->collectionView();
        QCOMPARE(table->contentOffset().y(), table->maximumContentOffset());
        auto *cell = qobject_cast<MessagesCollectionViewCell *>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
        QVERIFY(cell && cell->isVisible());
        MessagesCellTextView *view = cell->textView();

        QTextDocument shown;
        shown.setHtml(view->text());
        QString plain = shown.toPlainText();
        plain.remove(QChar(0x200B));
        plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
        QCOMPARE(plain, body);
        QVERIFY(view->heightForWidth(view->width()) <= view->height());

        // The bubble's last line is on the screen, drawn.
        QWidget *viewport = table->viewport();
        const int line = qCeil(QFontMetricsF(view->font()).height());
        const QRect lastLine(view->mapTo(viewport, QPoint(0, view->height() - line)), QSize(view->width(), line));
        QVERIFY2(viewport->rect().contains(lastLine),
                 qPrintable(QStringLiteral("%1 px of %2").arg(lastLine.bottom()).arg(viewport->height())));
        const QImage grabbed = viewport->grab(lastLine).toImage();
        const QColor ink = MessagesCollectionViewCell::defaultTextColor(sender == QStringLiteral("me"));
        int inked = 0;
        for (int y = 0; y < grabbed.height(); ++y)
            for (int x = 0; x < grabbed.width(); ++x)
                inked += QColor(grabbed.pixel(x, y)) == ink ? 1 : 0;
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    }

    // A link is found in the whole message: one across where the text used to be cut keeps
    // its whole address, and one across the cut of a longer text is no link at all.
    void aLinkKeepsItsWholeAddress_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("links");
        const QString address = QStringLiteral("https://pay.example.com/order?id=123456789&token=abcdef");
        QTest::newRow("across 4,000 letters")
            << QString(3980, QLatin1Char('a')) + QLatin1Char(' ') + address + QStringLiteral(" ok") << QStringList{address};
        QTest::newRow("across 2,000 Chinese") << QString(1990, QChar(0x597D)) + address << QStringList{address};
        QTest::newRow("across the cut")
            << QStringLiteral("https://a.example/x ") + QString(MessagesCellTextView::kMaximumCharacters - 40, QLatin1Char('b'))
                   + QLatin1Char(' ') + address
            << QStringList{QStringLiteral("https://a.example/x")};
    }
    void aLinkKeepsItsWholeAddress()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, links);
        show({text(QStringLiteral("you"), body)});
        MessagesCollectionViewCell *cell = cellAt(0);
        QVERIFY(cell);
        QCOMPARE(anchorHrefs(*cell->textView()), links);
    }

    // A link ends where its address ends: Chinese text, full-width marks, a blank or a
    // quote after it, and punctuation or a bracket that closes nothing opened inside it, are
    // the text around it. The bubble, linksInText and a tap agree on each address.
    void aLinkEndsWhereItsAddressEnds_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("links");
        const QString pay = QStringLiteral("https://pay.example.com/");
        QTest::newRow("Chinese after a query")
            << QStringLiteral("链接") + pay + QStringLiteral("order?id=123查看详情")
            << QStringList{pay + QStringLiteral("order?id=123")};
        QTest::newRow("full-width brackets") << QStringLiteral("（") + pay + QStringLiteral("a）谢谢")
                                             << QStringList{pay + QStringLiteral("a")};
        QTest::newRow("bracket then full stop") << QStringLiteral("see ") + pay + QStringLiteral("b). ok")
                                                << QStringList{pay + QStringLiteral("b")};
        QTest::newRow("full-width mark")
            << QStringLiteral("访问") + pay + QStringLiteral("f！") << QStringList{pay + QStringLiteral("f")};
        QTest::newRow("lenticular brackets")
            << QStringLiteral("【") + pay + QStringLiteral("i】") << QStringList{pay + QStringLiteral("i")};
        QTest::newRow("full-width comma and stop")
            << pay + QStringLiteral("j，") + pay + QStringLiteral("k。") << QStringList{pay + "j", pay + "k"};
        QTest::newRow("sentence punctuation")
            << QStringLiteral("Try %1c, %1d; %1e: %1g?! %1h.").arg(pay)
            << QStringList{pay + "c", pay + "d", pay + "e", pay + "g", pay + "h"};
        QTest::newRow("balanced brackets")
            << QStringLiteral("https://wiki.example.org/wiki/Foo_(bar)")
            << QStringList{QStringLiteral("https://wiki.example.org/wiki/Foo_(bar)")};
        QTest::newRow("balanced inside a bracket")
            << QStringLiteral("(see https://wiki.example.org/wiki/Foo_(bar)).")
            << QStringList{QStringLiteral("https://wiki.example.org/wiki/Foo_(bar)")};
        QTest::newRow("closing then opening")
            << pay + QStringLiteral("m)(n)") << QStringList{pay + QStringLiteral("m)(n)")};
        QTest::newRow("square brackets") << QStringLiteral("[") + pay + QStringLiteral("list?page=2]")
                                         << QStringList{pay + QStringLiteral("list?page=2")};
        QTest::newRow("brackets in a query") << QStringLiteral("选%1s?ids[]=1&ids[]=2。").arg(pay)
                                             << QStringList{pay + QStringLiteral("s?ids[]=1&ids[]=2")};
        QTest::newRow("host in brackets") << QStringLiteral("本机http://[::1]:8080/x，好")
                                          << QStringList{QStringLiteral("http://[::1]:8080/x")};
        QTest::newRow("query and fragment")
            << QStringLiteral("打开") + pay + QStringLiteral("o?id=1&x=a,b;c=d#top，谢谢")
            << QStringList{pay + QStringLiteral("o?id=1&x=a,b;c=d#top")};
        QTest::newRow("percent escapes") << pay + QStringLiteral("%E4%BD%A0?q=a+b%20c") + QStringLiteral("。")
                                         << QStringList{pay + QStringLiteral("%E4%BD%A0?q=a+b%20c")};
        QTest::newRow("in quotes") << QStringLiteral("\"%1p\" '%1q'").arg(pay)
                                   << QStringList{pay + "p", pay + "q"};
        QTest::newRow("apostrophes inside")
            << QStringLiteral("%1it's %1'r'!").arg(pay) << QStringList{pay + "it's", pay + "'r'"};
        QTest::newRow("in angle brackets") << QStringLiteral("<%1s>").arg(pay) << QStringList{pay + "s"};
        QTest::newRow("a scheme alone") << QStringLiteral("https://。https://. http://") << QStringList{};
    }
    void aLinkEndsWhereItsAddressEnds()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, links);
        verifyLinks(body, links, links);
    }

    // A link shows the address it opens, read left to right whatever the direction of the
    // text around it; an address that direction controls or other invisible characters run
    // through is no link, and one they follow ends before them.
    void aLinkReadsAsTheAddressItOpens_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("opened");
        const QString pay = QStringLiteral("https://pay.example.com/");
        QTest::newRow("after a right-to-left override")
            << QStringLiteral("看\u202Eabc %1rlo 完").arg(pay) << QStringList{pay + "rlo"} << QStringList{pay + "rlo"};
        QTest::newRow("override over text on both sides")
            << QStringLiteral("\u202Eabc %1x def").arg(pay) << QStringList{pay + "x"} << QStringList{pay + "x"};
        QTest::newRow("override right before it")
            << QStringLiteral("\u202E%1x").arg(pay) << QStringList{pay + "x"} << QStringList{pay + "x"};
        QTest::newRow("in a right-to-left isolate")
            << QStringLiteral("\u2067%1y\u2069 好").arg(pay) << QStringList{pay + "y"} << QStringList{pay + "y"};
        QTest::newRow("between Hebrew words")
            << QStringLiteral("שלום %1z עולם").arg(pay) << QStringList{pay + "z"} << QStringList{pay + "z"};
        QTest::newRow("override inside") << pay + QStringLiteral("\u202Egpj.exe") << QStringList() << QStringList();
        QTest::newRow("isolate inside the host")
            << QStringLiteral("https://pay.\u2067example\u2069.com/") << QStringList() << QStringList();
        QTest::newRow("zero-width space inside the host")
            << QStringLiteral("https://exa\u200Bmple.com/x") << QStringList() << QStringList();
        QTest::newRow("right-to-left mark after it")
            << pay + QStringLiteral("a\u200F 好") << QStringList{pay + "a"} << QStringList{pay + "a"};
    }
    void aLinkReadsAsTheAddressItOpens()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, opened);
        verifyLinks(body, shown, opened);
    }

    // Letters of alphabetic scripts go on with an address, so a link opens the whole host
    // written (as its international name); Chinese, Japanese, Korean and full-width text
    // ends it, and a host they cut in two is no link, nor one that passes for another or
    // follows a user part.
    void aLinkOpensTheHostWritten_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("German host with a path")
            << QStringLiteral("http://münchen.de/karte") << QStringList{"http://münchen.de/karte"}
            << QStringList{"http://xn--mnchen-3ya.de/karte"};
        QTest::newRow("German host alone")
            << QStringLiteral("https://www.bücher.de") << QStringList{"https://www.bücher.de"}
            << QStringList{"https://www.xn--bcher-kva.de"};
        QTest::newRow("combining mark")
            << QStringLiteral("见http://mu\u0308nchen.de/karte。") << QStringList{"http://mu\u0308nchen.de/karte"}
            << QStringList{"http://xn--mnchen-3ya.de/karte"};
        QTest::newRow("Cyrillic host and path")
            << QStringLiteral("Сайт https://пример.рф/путь, спасибо") << QStringList{"https://пример.рф/путь"}
            << QStringList{"https://xn--e1afmkfd.xn--p1ai/%D0%BF%D1%83%D1%82%D1%8C"};
        QTest::newRow("Greek host")
            << QStringLiteral("https://παράδειγμα.δοκιμή/ok") << QStringList{"https://παράδειγμα.δοκιμή/ok"}
            << QStringList{"https://xn--hxajbheg2az3al.xn--jxalpdlp/ok"};
        QTest::newRow("accent in the path")
            << QStringLiteral("https://de.example.org/wiki/München。") << QStringList{"https://de.example.org/wiki/München"}
            << QStringList{"https://de.example.org/wiki/M%C3%BCnchen"};
        QTest::newRow("Chinese after the host")
            << QStringLiteral("https://pay.example.com查看详情") << QStringList{"https://pay.example.com"}
            << QStringList{"https://pay.example.com"};
        QTest::newRow("Japanese after the host")
            << QStringLiteral("https://pay.example.comを見てください") << QStringList{"https://pay.example.com"}
            << QStringList{"https://pay.example.com"};
        QTest::newRow("Korean after the host")
            << QStringLiteral("https://pay.example.com을 확인") << QStringList{"https://pay.example.com"}
            << QStringList{"https://pay.example.com"};
        QTest::newRow("full-width letters after the host")
            << QStringLiteral("https://pay.example.comＯＫ") << QStringList{"https://pay.example.com"}
            << QStringList{"https://pay.example.com"};
        QTest::newRow("Chinese inside the host") << QStringLiteral("https://www.例子.com") << QStringList() << QStringList();
        QTest::newRow("Chinese inside a label")
            << QStringLiteral("打开https://shop例子.com/a") << QStringList() << QStringList();
        QTest::newRow("Chinese before the port")
            << QStringLiteral("https://pay例子:8080/a") << QStringList() << QStringList();
        QTest::newRow("full stop between the host and Chinese")
            << QStringLiteral("请访问https://example.com.谢谢") << QStringList{"https://example.com"}
            << QStringList{"https://example.com"};
        QTest::newRow("Chinese after a first label and its dot")
            << QStringLiteral("https://www.例子") << QStringList() << QStringList();
        // A host that passes for another as written is text; real international hosts link.
        QTest::newRow("Cyrillic letter among Latin ones")
            << QStringLiteral("https://pаypal.com/login") << QStringList() << QStringList();
        QTest::newRow("Greek letters among Latin ones")
            << QStringLiteral("https://gοοgle.com") << QStringList() << QStringList();
        QTest::newRow("mixed label under a real domain")
            << QStringLiteral("请登录https://secure.pаypal.com/login。") << QStringList() << QStringList();
        QTest::newRow("Cyrillic that reads as Latin under .com")
            << QStringLiteral("https://аррӏе.com") << QStringList() << QStringList();
        QTest::newRow("Cyrillic that reads as Latin, with a path")
            << QStringLiteral("Open https://уаһоо.com/mail now") << QStringList() << QStringList();
        QTest::newRow("Greek capitals that read as Latin under .com")
            << QStringLiteral("https://ΤΟΥΟΤΑ.com") << QStringList() << QStringList();
        QTest::newRow("Armenian that reads as Latin under .com")
            << QStringLiteral("https://հօօք.com") << QStringList() << QStringList();
        QTest::newRow("more Armenian that reads as Latin, in a sentence")
            << QStringLiteral("登录https://ցօօց.com/login。") << QStringList() << QStringList();
        QTest::newRow("Cherokee that reads as Latin under .com")
            << QStringLiteral("https://ᏢᎪᎽᏢᎪᏞ.com") << QStringList() << QStringList();
        QTest::newRow("Armenian letters among Latin ones")
            << QStringLiteral("https://gօօgle.com") << QStringList() << QStringList();
        QTest::newRow("Latin letters beyond ASCII that read as ASCII")
            << QStringLiteral("https://ɡoogle.com/a https://ıbm.com") << QStringList() << QStringList();
        QTest::newRow("Latin small capitals under .com")
            << QStringLiteral("https://ᴘᴀʏᴘᴀʟ.com") << QStringList() << QStringList();
        QTest::newRow("Latin small capitals with a path, in a sentence")
            << QStringLiteral("Sign in at https://ᴀᴘᴘʟᴇ.com/id now") << QStringList() << QStringList();
        QTest::newRow("Coptic under .com") << QStringLiteral("https://ⲣⲁⲩⲣⲁⲗ.com") << QStringList() << QStringList();
        QTest::newRow("a script g under a Cyrillic domain")
            << QStringLiteral("请登录https://ɡoogle.рф。") << QStringList() << QStringList();
        QTest::newRow("German host with a sharp s")
            << QStringLiteral("https://straße.de") << QStringList{"https://straße.de"}
            << QStringList{"https://xn--strae-oqa.de"};
        QTest::newRow("Polish host with a path")
            << QStringLiteral("Zobacz https://łódź.pl/mapa.") << QStringList{"https://łódź.pl/mapa"}
            << QStringList{"https://xn--d-uga0v4h.pl/mapa"};
        // A user part before the host shows one name and opens another: no part of it links.
        QTest::newRow("a host named as the user part")
            << QStringLiteral("https://paypal.com@evil.example/login") << QStringList() << QStringList();
        QTest::newRow("a host and port named as the user part")
            << QStringLiteral("请看https://www.paypal.com:443@evil.example/，谢谢") << QStringList() << QStringList();
        QTest::newRow("a user name and password")
            << QStringLiteral("https://user:secret@pay.example.com/a") << QStringList() << QStringList();
        QTest::newRow("\"@\" in the path")
            << QStringLiteral("https://pay.example.com/@alice") << QStringList{"https://pay.example.com/@alice"}
            << QStringList{"https://pay.example.com/@alice"};
        QTest::newRow("\"@\" in the query and fragment")
            << QStringLiteral("https://pay.example.com?to=bob@pay.example.com#@top")
            << QStringList{"https://pay.example.com?to=bob@pay.example.com#@top"}
            << QStringList{"https://pay.example.com?to=bob@pay.example.com#@top"};
        QTest::newRow("dot hidden over an i")
            << QStringLiteral("https://wi\u0307ki.example.org") << QStringList() << QStringList();
        QTest::newRow("repeated mark") << QStringLiteral("http://mu\u0308\u0308nchen.de") << QStringList() << QStringList();
        QTest::newRow("Cyrillic host under .com")
            << QStringLiteral("https://пример.com/") << QStringList{"https://пример.com/"}
            << QStringList{"https://xn--e1afmkfd.com/"};
        QTest::newRow("Greek host under .gr")
            << QStringLiteral("https://δοκιμή.gr") << QStringList{"https://δοκιμή.gr"}
            << QStringList{"https://xn--jxalpdlp.gr"};
        QTest::newRow("accent under .fr")
            << QStringLiteral("https://café.fr") << QStringList{"https://café.fr"} << QStringList{"https://xn--caf-dma.fr"};
        QTest::newRow("Cyrillic and Latin labels")
            << QStringLiteral("https://пример.example.com") << QStringList{"https://пример.example.com"}
            << QStringList{"https://xn--e1afmkfd.example.com"};
        QTest::newRow("ACE name as written")
            << QStringLiteral("https://xn--pypal-4ve.com/login") << QStringList{"https://xn--pypal-4ve.com/login"}
            << QStringList{"https://xn--pypal-4ve.com/login"};
    }
    void aLinkOpensTheHostWritten()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, opened);
        verifyLinks(body, shown, opened);
        if (!opened.isEmpty())
            QCOMPARE(QUrl(opened.first()).host(), QUrl(shown.first()).host());
    }

    // A link opens once per tap: a double tap on it opens it once, and a tap after that
    // (no double tap with the one before) opens it again.
    void aDoubleTapOnALinkOpensItOnce_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<int>("opens");
        QTest::newRow("double tap") << QStringList{"double"} << 1;
        QTest::newRow("two taps") << QStringList{"single", "single"} << 2;
        QTest::newRow("double tap, then a tap") << QStringList{"double", "single"} << 2;
        QTest::newRow("two double taps") << QStringList{"double", "double"} << 2;
    }
    void aDoubleTapOnALinkOpensItOnce()
    {
        QFETCH(QStringList, taps);
        QFETCH(int, opens);
        QList<QUrl> opened;
        MessagesCellTextView::setLinkOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        const auto restore = qScopeGuard([] { MessagesCellTextView::setLinkOpener({}); });
        show({text(QStringLiteral("you"), QStringLiteral("https://a.example/x"))});
        MessagesCollectionViewCell *cell = cellAt(0);
        QVERIFY(cell);
        MessagesCellTextView *label = cell->textView();
        QWidget *top = label->window();
        const QPoint at = label->mapTo(top, QPoint(5, label->height() / 2));
        for (const QString &tap : taps) {
            if (tap == QLatin1String("double"))
                QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(opened, QList<QUrl>(opens, QUrl(QStringLiteral("https://a.example/x"))));
        QCOMPARE(m_chat->log, QStringList{});
    }

    // A screen reader reads a bubble's message as written: its links, markup characters and
    // ampersands too, not the rich text the bubble draws.
    void aBubbleIsReadAsItsMessage_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("markup and a link") << QStringLiteral(
            "<b>&amp;</b> & <a href=\"x\">y</a> 见https://pay.example.com/o?id=1&x=2（好）");
        QTest::newRow("ampersands") << QStringLiteral("A&B && C&");
        QTest::newRow("lines") << QStringLiteral("第一行\n  second <i>line</i>");
        QTest::newRow("empty") << QString();
    }
    void aBubbleIsReadAsItsMessage()
    {
        QFETCH(QString, body);
        show({text(QStringLiteral("you"), QStringLiteral("before")), text(QStringLiteral("you"), body, 1)});
        MessagesCollectionViewCell *cell = cellAt(1);
        QVERIFY(cell);
        QAccessibleInterface *bubble = QAccessible::queryAccessibleInterface(cell->textView());
        QVERIFY(bubble);
        QCOMPARE(bubble->text(QAccessible::Name), body);
        // A cell filled again with another message is read as that one.
        cell->textView()->setMessageText(QStringLiteral("again & <u>again</u>"));
        QCOMPARE(bubble->text(QAccessible::Name), QStringLiteral("again & <u>again</u>"));
    }

    // The shown head keeps whole graphemes and every character up to the cut, and its "…"
    // follows whatever closes the isolates and embeddings left open.
    void theShownHeadOfALongTextEndsInAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("closers");
        constexpr int most = MessagesCellTextView::kMaximumCharacters;
        QTest::newRow("short") << QStringLiteral("好的，明天见") << false << QString();
        QTest::newRow("within the limit") << QString(most, QLatin1Char('a')) << false << QString();
        QTest::newRow("wide characters within") << QString(most, QChar(0x597D)) << false << QString();
        QTest::newRow("line breaks within") << QString(most, QLatin1Char('\n')) << false << QString();
        QString emoji;
        for (int i = 0; i < most; ++i)
            emoji += QStringLiteral("\U0001F600");
        QTest::newRow("emoji within") << emoji << false << QString();
        QTest::newRow("one more") << QString(most + 1, QLatin1Char('a')) << true << QString();
        QTest::newRow("emoji across") << QString(most - 1, QLatin1Char('a')) + QStringLiteral("\U0001F44D\U0001F3FD tail")
                                      << true << QString();
        QTest::newRow("open isolate") << QStringLiteral("\u2067") + QString(most, QChar(0x05D0)) << true
                                      << QStringLiteral("\u2069");
        QTest::newRow("embedding in an isolate")
            << QStringLiteral("\u2066x\u2069\u2068\u202B") + QString(most, QChar(0x05D0)) << true
            << QStringLiteral("\u202C\u2069");
    }
    void theShownHeadOfALongTextEndsInAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QFETCH(QString, closers);
        const QString shown = MessagesCellTextView::shownText(text);
        if (!cut) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY(shown.endsWith(closers + QChar(0x2026)));
        const QString head = shown.chopped(closers.size() + 1);
        QVERIFY(text.startsWith(head));
        QVERIFY(head.size() < text.size());
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        graphemes.setPosition(head.size());
        QVERIFY(graphemes.isAtBoundary());
        // The bubble draws that very text.
        QTextDocument document;
        document.setHtml(MessagesCellTextView::htmlForText(text, Qt::black, Qt::black, true));
        QVERIFY(document.toPlainText().remove(QChar(0x200B)).endsWith(closers + QChar(0x2026)));
    }

    // Bubbles that leave the screen, their cells put back for reuse, keep no pictures of
    // their text.
    void aBubbleOffTheScreenKeepsNoStrips()
    {
        QString body;
        for (int i = 0; i < 200; ++i)
            body += QStringLiteral("strip%1 ").arg(i);
        QList<MessagesMessage> messages{text(QStringLiteral("you"), body)};
        for (int i = 1; i < 30; ++i)
            messages << text(QStringLiteral("me"), QStringLiteral("short %1").arg(i), i);
        show(messages);
        TableView *table = m_chat->collectionView();
        table->setContentOffset(QPointF(0, table->maximumContentOffset()));
        QApplication::processEvents();
        const auto cells = [table] { return table->viewport()->findChildren<MessagesCollectionViewCell *>(); };
        int drawn = 0;
        for (MessagesCollectionViewCell *cell : cells())
            drawn += cell->isVisible() && cell->textView()->stripsKept() > 0 ? 1 : 0;
        QVERIFY(drawn > 5);

        table->setContentOffset(QPointF(0, 0)); // the long bubble fills the screen
        QApplication::processEvents();
        int putBack = 0;
        for (MessagesCollectionViewCell *cell : cells()) {
            if (cell->isVisible())
                continue;
            ++putBack;
            QCOMPARE(cell->textView()->stripsKept(), 0);
        }
        QVERIFY(putBack > 3);
    }

    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        delete m_window.data();
        m_env.reset();
    }

    // The send button follows the composer: text other than blanks and line breaks.
    void sendButtonFollowsTheComposer_data()
    {
        QTest::addColumn<QString>("composed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << false;
        QTest::newRow("line breaks and tabs") << QStringLiteral("\n \t\n") << false;
        QTest::newRow("one letter") << QStringLiteral("a") << true;
        QTest::newRow("text inside blanks") << QStringLiteral("  hi \n") << true;
    }
    void sendButtonFollowsTheComposer()
    {
        QFETCH(QString, composed);
        QFETCH(bool, enabled);
        show();
        QVERIFY(!sendButton()->isEnabled());
        composer()->setText(composed);
        QCOMPARE(sendButton()->isEnabled(), enabled);
        composer()->setText(QString());
        QVERIFY(!sendButton()->isEnabled());
    }

    // Typing reaches the composer and the send button; sending hands over the trimmed
    // text, the sender and the clock's time, and finishing empties the composer.
    void typingThenSendingTrimsAndFinishes()
    {
        show();
        composer()->becomeFirstResponder();
        QTest::keyClicks(composer()->textView(), QStringLiteral("  hello"));
        QTest::keyClick(composer()->textView(), Qt::Key_Return);
        QTest::keyClicks(composer()->textView(), QStringLiteral("world \t"));
        QVERIFY(sendButton()->isEnabled());
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QCOMPARE(m_chat->sentText, QStringLiteral("hello\nworld"));
        QCOMPARE(m_chat->sentSender, QStringLiteral("me"));
        QCOMPARE(m_chat->sentName, QStringLiteral("Me"));
        QCOMPARE(m_chat->sentDate, Clock::now());
        QCOMPARE(composer()->text(), QString());
        QVERIFY(!sendButton()->isEnabled());
        QCOMPARE(m_chat->collectionView()->numberOfRows(), 1);
    }

    // The composer grows with its lines, by key, up to four lines, and shrinks back as they
    // go; the toolbar and the list follow, and the send button follows the text.
    void composerGrowsWithItsLinesUpToFour()
    {
        show();
        MessagesInputToolbar *toolbar = m_chat->inputToolbar();
        TextView *input = composer()->textView();
        composer()->becomeFirstResponder();
        QMap<int, int> heights; // by line count
        const auto check = [&](int lines) {
            QApplication::processEvents();
            // As tall as its text measured alone at its width, at most four lines' worth.
            const int measured = int(std::ceil(TextView::heightThatFits(input->text(), input->font(), input->width())));
            const int four = 4 * input->fontMetrics().lineSpacing() + 2 * TextView::kTextInset;
            QCOMPARE(composer()->height(), qMax(32, qMin(measured, four) + 2));
            QCOMPARE(toolbar->height(), toolbar->preferredHeight());
            QCOMPARE(toolbar->geometry().bottom() + 1, m_chat->view()->height());
            QCOMPARE(m_chat->collectionView()->geometry().bottom() + 1, toolbar->y());
            QCOMPARE(composer()->geometry().bottom() + 1 + 6, toolbar->height());
            if (heights.contains(lines))
                QCOMPARE(composer()->height(), heights.value(lines));
            heights.insert(lines, composer()->height());
        };
        check(1);
        QTest::keyClicks(input, QStringLiteral("a"));
        QVERIFY(sendButton()->isEnabled());
        check(1);
        for (int lines = 2; lines <= 6; ++lines) {
            QTest::keyClick(input, Qt::Key_Return);
            QTest::keyClicks(input, QStringLiteral("b"));
            check(lines);
        }
        for (int lines = 2; lines <= 4; ++lines)
            QVERIFY(heights.value(lines) > heights.value(lines - 1));
        QCOMPARE(heights.value(5), heights.value(4));
        QCOMPARE(heights.value(6), heights.value(4));
        for (int lines = 6; lines > 1; --lines) {
            QTest::keyClick(input, Qt::Key_Backspace);
            QTest::keyClick(input, Qt::Key_Backspace);
            check(lines - 1);
        }
        // A line too long for the box wraps and grows it, key by key.
        QString typed;
        while (composer()->height() == heights.value(1)) {
            QTest::keyClicks(input, QStringLiteral("word "));
            typed += QStringLiteral("word ");
            QVERIFY(typed.size() < 500);
        }
        check(2);
        // Blanks alone do not enable the send button; the empty composer has one line.
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Backspace);
        QCOMPARE(composer()->text(), QString());
        QVERIFY(!sendButton()->isEnabled());
        check(1);
        QTest::keyClicks(input, QStringLiteral("  "));
        QTest::keyClick(input, Qt::Key_Return);
        QVERIFY(!sendButton()->isEnabled());
        QTest::keyClicks(input, QStringLiteral("x"));
        QVERIFY(sendButton()->isEnabled());
        check(2);
    }

    // Finishing scrolls to the newest message only while automatic scrolling is on.
    void finishSendingScrollsWhenAsked_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic") << true;
        QTest::newRow("manual") << false;
    }
    void finishSendingScrollsWhenAsked()
    {
        QFETCH(bool, automatic);
        QList<MessagesMessage> many;
        for (int i = 0; i < 30; ++i)
            many << text(i % 2 ? QStringLiteral("me") : QStringLiteral("you"), QStringLiteral("message %1").arg(i));
        show(many);
        m_chat->setAutomaticallyScrollsToMostRecentMessage(automatic);
        TableView *table = m_chat->collectionView();
        QCOMPARE(table->contentOffset().y(), table->minimumContentOffset());
        m_chat->messages << text(QStringLiteral("me"), QStringLiteral("newest"));
        m_chat->finishSendingMessageAnimated(false);
        QCOMPARE(table->numberOfRows(), 31);
        if (automatic) {
            QCOMPARE(table->contentOffset().y(), table->maximumContentOffset());
            QVERIFY(table->cellForRowAtIndexPath(IndexPath{0, 30}));
        } else {
            QCOMPARE(table->contentOffset().y(), table->minimumContentOffset());
        }
    }

    // Own messages stand on the right, the others' on the left, each under its top label.
    void bubblesStandOnTheirSide()
    {
        show({text(QStringLiteral("you"), QStringLiteral("hello")), text(QStringLiteral("me"), QStringLiteral("hi"))});
        m_chat->setIncomingAvatarViewSize(QSize(0, 0));
        m_chat->setOutgoingAvatarViewSize(QSize(0, 0));
        MessagesCollectionViewCell *incoming = cellAt(0);
        MessagesCollectionViewCell *outgoing = cellAt(1);
        QVERIFY(incoming && outgoing);
        QVERIFY(!incoming->isOutgoing());
        QVERIFY(outgoing->isOutgoing());
        const int width = m_chat->collectionView()->viewport()->width();
        QCOMPARE(incoming->messageBubbleContainerView()->x(), MessagesViewController::kSideMargin);
        QCOMPARE(outgoing->messageBubbleContainerView()->geometry().right() + 1,
                 width - MessagesViewController::kSideMargin);
        QCOMPARE(incoming->cellTopLabel()->text(), QStringLiteral("top 0"));
        QCOMPARE(incoming->cellTopLabel()->height(), 20);
        QVERIFY(incoming->messageBubbleContainerView()->y() >= 20);
        // The whole text fits its bubble.
        MessagesCellTextView *label = incoming->textView();
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    }

    // Measured bubbles are kept per message, and measured again after the font changes.
    void bubblesFollowTheFont()
    {
        show({text(QStringLiteral("you"), QStringLiteral("a text long enough to wrap onto a second line of the bubble"))});
        const QSize before = cellAt(0)->messageBubbleContainerView()->size();
        const double rowBefore = m_chat->collectionView()->rectForRowAtIndexPath(IndexPath{0, 0}).height();
        QFont bigger = m_chat->messageBubbleFont();
        bigger.setPixelSize(bigger.pixelSize() + 8);
        m_chat->setMessageBubbleFont(bigger);
        const QSize after = cellAt(0)->messageBubbleContainerView()->size();
        QVERIFY2(after.height() > before.height(), qPrintable(QStringLiteral("%1 -> %2").arg(before.height()).arg(after.height())));
        QCOMPARE(m_chat->collectionView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(),
                 rowBefore + (after.height() - before.height()));
        MessagesCellTextView *label = cellAt(0)->textView();
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    }

    // A run without spaces longer than a line (a link, an account) wraps inside itself,
    // and every line of it is drawn inside the measured bubble.
    void longUnbrokenTextWrapsWholeInItsBubble_data()
    {
        QTest::addColumn<QString>("body");
        QString token;
        for (int i = 0; i < 120; ++i)
            token += QChar(u'a' + i % 26);
        QTest::newRow("120 letters") << token;
        QTest::newRow("link") << QStringLiteral("https://example.com/") + token;
        QTest::newRow("words then digits") << QStringLiteral("账号 ") + QString(120, QLatin1Char('8'));
    }
    void longUnbrokenTextWrapsWholeInItsBubble()
    {
        QFETCH(QString, body);
        show({text(QStringLiteral("you"), body)});
        MessagesCellTextView *label = cellAt(0)->textView();
        QVERIFY(label);
        const double line = QFontMetricsF(label->font()).height();
        QVERIFY(label->height() > 3 * line);
        QCOMPARE(label->heightForWidth(label->width()),
                 MessagesCellTextView::sizeForText(body, label->font(), label->width(), label->textColor(),
                                                   label->linkColor(), label->linkUnderlined())
                     .height());
        QVERIFY(label->heightForWidth(label->width()) <= label->height());

        QImage image(label->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int lastInk = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    lastInk = y;
        QVERIFY2(lastInk > label->height() - 2 * line,
                 qPrintable(QStringLiteral("ink to row %1 of %2").arg(lastInk).arg(label->height())));
    }

    // Taps on the bubble, the avatar and beside them are told apart.
    void tapsOnBubbleAvatarAndCell()
    {
        show({text(QStringLiteral("you"), QStringLiteral("hello")), text(QStringLiteral("me"), QStringLiteral("hi"))});
        m_chat->setIncomingAvatarViewSize(QSize(30, 30));
        MessagesCollectionViewCell *cell = cellAt(0);
        QVERIFY(cell);
        QVERIFY(cell->avatarImageView()->isVisible());
        tapCell(cell, cell->messageBubbleContainerView()->geometry().center());
        tapCell(cell, cell->avatarImageView()->geometry().center());
        tapCell(cell, QPoint(cell->width() - 5, cell->height() / 2));
        QCOMPARE(m_chat->log, (QStringList{"bubble 0", "avatar 0", "cell 0"}));
        // The other side's avatar and bubble stand on the right.
        MessagesCollectionViewCell *own = cellAt(1);
        QVERIFY(own->avatarImageView()->x() > own->messageBubbleContainerView()->x());
    }

    // A tap on a link in a bubble opens the link instead of reporting the bubble.
    void tapOnALinkOpensIt()
    {
        QList<QUrl> opened;
        MessagesCellTextView::setLinkOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        show({text(QStringLiteral("you"), QStringLiteral("https://a.example/x"))});
        MessagesCollectionViewCell *cell = cellAt(0);
        QVERIFY(cell);
        MessagesCellTextView *label = cell->textView();
        tapCell(cell, label->mapTo(cell, QPoint(5, label->height() / 2)));
        tapCell(cell, cell->messageBubbleContainerView()->mapTo(cell, QPoint(3, 3)));
        MessagesCellTextView::setLinkOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://a.example/x"))});
        QCOMPARE(m_chat->log, QStringList{"bubble 0"});
    }

    // Deleting from the bubble's menu asks the screen to drop the item, then reloads.
    void deleteFromTheMenu()
    {
        show({text(QStringLiteral("you"), QStringLiteral("one")), text(QStringLiteral("me"), QStringLiteral("two")),
              text(QStringLiteral("you"), QStringLiteral("three"))});
        MessagesCollectionViewCell *cell = cellAt(1);
        QVERIFY(cell);
        const QPoint onBubble = cell->messageBubbleContainerView()->geometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, onBubble, cell->mapToGlobal(onBubble));
        QApplication::sendEvent(cell, &event);
        QVERIFY(cell->menu());
        const QList<QAction *> actions = cell->menu()->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->text(), QStringLiteral("删除"));
        actions.first()->trigger();
        QCOMPARE(m_chat->log, QStringList{"delete 1"});
        QCOMPARE(m_chat->collectionView()->numberOfRows(), 2);
        MessagesCollectionViewCell *moved = cellAt(1);
        QCOMPARE(moved->textView()->messageText(), QStringLiteral("three"));
    }

    // The list is a table: a refresh header attaches and runs its action.
    void refreshHeaderAttaches()
    {
        show({text(QStringLiteral("you"), QStringLiteral("one"))});
        int runs = 0;
        auto *header = new RefreshHeader([&runs] { ++runs; });
        m_chat->collectionView()->setRefreshHeader(header);
        QCOMPARE(header->scrollView(), m_chat->collectionView());
        header->beginRefreshing();
        QCOMPARE(runs, 1);
        QVERIFY(header->isRefreshing());
        header->endRefreshing();
        QVERIFY(!header->isRefreshing());
    }

    // The toolbar rides on the keyboard, which takes no room: it stays on the bottom edge.
    void toolbarRidesOnTheKeyboard()
    {
        show();
        Screen::mainScreen()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Screen::mainScreen()));
        MessagesInputToolbar *toolbar = m_chat->inputToolbar();
        const int restingBottom = toolbar->geometry().bottom() + 1;
        QCOMPARE(restingBottom, m_chat->view()->height());
        composer()->becomeFirstResponder();
        QTRY_VERIFY(Keyboard::instance().isVisible());
        const QPoint bottom = Screen::mainScreen()->mapFromGlobal(toolbar->mapToGlobal(QPoint(0, toolbar->height())));
        QCOMPARE(bottom.y(), Screen::mainScreen()->height());
        QCOMPARE(m_chat->collectionView()->geometry().bottom() + 1, toolbar->y());
        // A press on the toolbar's button keeps the keyboard up.
        QTest::mousePress(toolbar->leftBarButtonItem(), Qt::LeftButton);
        QTest::mouseRelease(toolbar->leftBarButtonItem(), Qt::LeftButton);
        QCOMPARE(m_chat->log, QStringList{"accessory"});
        QVERIFY(Keyboard::instance().isVisible());
        Keyboard::resignFirstResponder();
        QTRY_COMPARE(toolbar->geometry().bottom() + 1, restingBottom);
    }

    // A media item without a view shows the placeholder; a photo shows masked to its side.
    void mediaViewsAndPlaceholder()
    {
        auto empty = std::make_shared<MessagesPhotoMediaItem>();
        auto photo = std::make_shared<MessagesPhotoMediaItem>(QImage(40, 30, QImage::Format_RGB32));
        photo->setAppliesMediaViewMaskAsOutgoing(false);
        show({MessagesMessage(QStringLiteral("you"), QStringLiteral("you"), Clock::now(), empty),
              MessagesMessage(QStringLiteral("you"), QStringLiteral("you"), Clock::now(), photo)});
        MessagesCollectionViewCell *first = cellAt(0);
        QVERIFY(first && first->mediaView());
        QCOMPARE(first->mediaView(), empty->mediaPlaceholderView());
        QCOMPARE(first->mediaView()->objectName(), QStringLiteral("mediaPlaceholderView"));
        QCOMPARE(first->messageBubbleContainerView()->size(), QSize(210, 150));
        MessagesCollectionViewCell *second = cellAt(1);
        QVERIFY(second && second->mediaView());
        QCOMPARE(second->mediaView(), photo->mediaView());
        QVERIFY(!second->mediaView()->mask().isEmpty());
    }

    // The item keeps its view until the mask changes or it is told to drop it; the hash
    // follows the flag.
    void mediaItemViewCacheAndHash()
    {
        MessagesPhotoMediaItem item(QImage(20, 20, QImage::Format_RGB32));
        QVERIFY(item.appliesMediaViewMaskAsOutgoing());
        QPointer<QWidget> view = item.mediaView();
        QVERIFY(view);
        QCOMPARE(item.mediaView(), view.data());
        const size_t outgoingHash = item.hash();
        item.setAppliesMediaViewMaskAsOutgoing(false);
        QVERIFY(item.hash() != outgoingHash);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);
        QPointer<QWidget> next = item.mediaView();
        QVERIFY(next);
        item.clearCachedMediaViews();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!next);
        MessagesMediaItem base(true);
        MessagesMediaItem other(true);
        QCOMPARE(base.hash(), other.hash());
        QVERIFY(!base.mediaView());
        QVariantMap coder;
        MessagesMediaItem incoming(false);
        incoming.encodeWithCoder(coder);
        QCOMPARE(MessagesMediaItem(coder).appliesMediaViewMaskAsOutgoing(), false);
    }

    // The tail sits bottom right for outgoing bubbles and bottom left for incoming ones.
    void bubbleMaskTailsOnTheSendersSide()
    {
        QWidget outgoing;
        outgoing.resize(210, 150);
        QWidget incoming;
        incoming.resize(210, 150);
        MessagesBubbleImageFactory::applyBubbleImageMaskToMediaView(&outgoing, true);
        MessagesBubbleImageFactory::applyBubbleImageMaskToMediaView(&incoming, false);
        const QPoint bottomRight(208, 149);
        const QPoint bottomLeft(1, 149);
        QVERIFY(outgoing.mask().contains(bottomRight));
        QVERIFY(!outgoing.mask().contains(bottomLeft));
        QVERIFY(incoming.mask().contains(bottomLeft));
        QVERIFY(!incoming.mask().contains(bottomRight));
        QVERIFY(outgoing.mask().contains(QPoint(105, 75)));
        QVERIFY(!outgoing.mask().contains(QPoint(0, 0)));
    }

    // Message texts are never markup, and only http(s) addresses become links.
    void textIsPlainAndOnlyWebLinksOpen_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("markup") << QStringLiteral("<b>bold</b> & <a href=\"javascript:x\">y</a>") << QStringList{};
        QTest::newRow("web links") << QStringLiteral("see https://a.example/x?y=1 and HTTP://b.example")
                                   << QStringList{"https://a.example/x?y=1", "http://b.example"};
        QTest::newRow("other schemes") << QStringLiteral("file:///etc/passwd tel:123 ftp://c.example")
                                       << QStringList{};
    }
    void textIsPlainAndOnlyWebLinksOpen()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, links);
        QStringList found;
        for (const QUrl &url : MessagesCellTextView::linksInText(message))
            found << url.toString();
        QCOMPARE(found, links);
        MessagesCellTextView view;
        view.setMessageText(message);
        QTextDocument document;
        document.setHtml(view.text());
        QCOMPARE(withoutIsolates(document.toPlainText()), message);
        int anchors = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor())
                    ++anchors;
            }
        }
        QCOMPARE(anchors, links.size());
    }
    void onlyWebLinksAreOpened()
    {
        QList<QUrl> opened;
        MessagesCellTextView::setLinkOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        QVERIFY(MessagesCellTextView::openLink(QUrl(QStringLiteral("https://a.example/x"))));
        QVERIFY(!MessagesCellTextView::openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(!MessagesCellTextView::openLink(QUrl(QStringLiteral("javascript:alert(1)"))));
        MessagesCellTextView::setLinkOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://a.example/x"))});
    }

    // The paste hook can take the paste over.
    void pasteHookDecides()
    {
        struct Refuse : MessagesComposerTextViewPasteDelegate
        {
            int asked = 0;
            bool composerTextViewShouldPasteWithSender(MessagesComposerTextView *) override
            {
                ++asked;
                return false;
            }
        } refuse;
        show();
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        composer()->setPasteDelegate(&refuse);
        composer()->becomeFirstResponder();
        QTest::keySequence(composer()->textView(), QKeySequence::Paste);
        QCOMPARE(refuse.asked, 1);
        QCOMPARE(composer()->text(), QString());
        composer()->setPasteDelegate(nullptr);
        QTest::keySequence(composer()->textView(), QKeySequence::Paste);
        QCOMPARE(composer()->text(), QStringLiteral("pasted"));
    }

    void sentSoundIsTheKitsOwn()
    {
        QSignalSpy requested(SoundPlayer::sharedPlayer(), &SoundPlayer::alertSoundRequested);
        MessagesViewController::playMessageSentSound();
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toString(), QStringLiteral(":/MessagesAssets.bundle/message_sent.aiff"));
    }
};

REGISTER_TEST(MessagesKitTest);
#include "MessagesKitTest.moc"
