/*
 * Exercises the JSON-to-model mapping declared with MARLO_MODEL. Small model classes in the
 * anonymous namespace list their fields, and each test slot builds one from a JSON object or from
 * JSON text, then checks the field values, isValid() and any MarloError it filled. The cases cover
 * missing and null keys, coercion between texts, numbers and booleans, nested and self-referring
 * models, lists of models, export through toDictionary() and toJSONString(), and the static
 * helpers of MarloValueTransformer. Each test function, though not its _data table, first creates
 * a TestEnvironment, so every model is built inside that set-up.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/BaseModel.h"
#include "network/Marlo.h"
#include "network/MarloValueTransformer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Smallest nested model, a text and an int, used as the element type of Card::images and
// OrderModel::imageList; its sort field also shows an int read from a numeric text such as "2".
class ImageList final : public Marlo
{
public:
    QString imagePath;
    int sort = 0;
    MARLO_MODEL(ImageList, Marlo, imagePath, sort)
};

// Holds a list of ImageList, so a fault inside images can be reported with a key path two levels
// deep, as in cards[2].images.
class Card final : public Marlo
{
public:
    QString bankName;
    QList<ImageList> images;
    MARLO_MODEL(Card, Marlo, bankName, images)
};

// Refers to its own type through shared_ptr, which lets the mapper build a chain of any depth;
// nestedModelsAreMapped reads three levels and expects the fourth pointer to stay empty.
class Node final : public Marlo
{
public:
    QString name;
    std::shared_ptr<Node> parent; // a model that holds its own class
    MARLO_MODEL(Node, Marlo, name, parent)
};

// Broad mix of field kinds on top of BaseModel: signed, unsigned and narrow integers, a double, a
// bool, text, optional and shared nested models, a model list, a string list and raw JSON
// containers. BaseModel contributes result and info, which the tests read through this class.
class OrderModel final : public BaseModel
{
public:
    qint64 orderId = 0;
    int theOrderState = 0;
    quint64 bigCount = 0;
    double amount = 0;
    bool isInArchivesManage = false;
    short smallValue = 0;
    QString theName;
    std::optional<Card> card;
    std::shared_ptr<Card> sharedCard;
    QList<ImageList> imageList;
    QStringList tags;
    QJsonArray raw;
    QJsonObject extra;
    // The field names listed here are also the JSON keys; since QJsonObject keeps its keys sorted,
    // the tests compare written key lists in alphabetical order, not in this order.
    MARLO_MODEL(OrderModel, BaseModel, orderId, theOrderState, bigCount, amount, isInArchivesManage, smallValue,
                theName, card, sharedCard, imageList, tags, raw, extra)
};

// Defaults of the model's own, which a missing key or a failed import must bring back.
class Defaulted final : public Marlo
{
public:
    // Each default differs from what a plain default would give, so the tests can tell a field
    // left alone from one reset to null or zero.
    QString text = QStringLiteral("preset");
    int number = 7;
    // Holds a Card from the start, so a skipped or failed card value must leave has_value() true
    // rather than clear it.
    std::optional<Card> card = Card();
    QList<ImageList> imageList;
    MARLO_MODEL(Defaulted, Marlo, text, number, card, imageList)
};

// Numbers of the model's own, which a reply that holds no finite number must leave alone.
class Preset final : public Marlo
{
public:
    // None of these defaults is zero, so a field overwritten by a failed NaN or infinity
    // conversion would show up at once.
    double amount = 2.5;
    float rate = 0.5f;
    qint64 count = 9;
    int state = 4;
    MARLO_MODEL(Preset, Marlo, amount, rate, count, state)
};

// Redeclares a base field with another type: the subclass's declaration wins.
class Redeclared final : public BaseModel
{
public:
    // Hides BaseModel's text field result with an int; subclassDeclarationWins expects two
    // properties in all, so the hidden base field is not mapped a second time and stays null.
    int result = 0;
    MARLO_MODEL(Redeclared, BaseModel, result)
};

// Turns fixture text into a QJsonObject. The assertion holds only in debug builds; in a release
// build bad text would give an empty object from doc.object(), so fixtures passed here must be
// valid JSON objects.
QJsonObject object(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    Q_ASSERT(error.error == QJsonParseError::NoError);
    return doc.object();
}

} // namespace

class MarloTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two rows that must behave alike: a key absent from the object and the same key present with
    // null.
    void missingAndNullKeysKeepInitialValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing") << QByteArray("{}");
        QTest::newRow("null") << QByteArray(R"({"text":null,"number":null,"card":null,"imageList":null})");
    }
    void missingAndNullKeysKeepInitialValues()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        // Defaulted has non-empty presets, so this shows they survive the import rather than being
        // cleared.
        Defaulted model(object(json.constData()));
        QVERIFY(model.isValid());
        QCOMPARE(model.text, QStringLiteral("preset"));
        QCOMPARE(model.number, 7);
        QVERIFY(model.card.has_value());
        QVERIFY(model.imageList.isEmpty());

        // OrderModel has no presets, so here the expected result is the plain default of each
        // type: null text, zero, empty optional and empty pointer.
        OrderModel order(object(json.constData()));
        QVERIFY(order.isValid());
        QVERIFY(order.theName.isNull());
        // result comes from BaseModel and is null, not merely empty, when no key set it.
        QVERIFY(order.result.isNull());
        QCOMPARE(order.orderId, 0);
        QVERIFY(!order.card);
        QVERIFY(!order.sharedCard);
    }

    // Values for a QString field: numbers become their decimal text, booleans become "1" and "0",
    // and objects or lists leave the field null. The 64-bit row is 2^53 + 1; the nearest double is
    // 9007199254740992, so the expected text only comes out if the integer is kept whole rather
    // than going through a double.
    void textsFromNumbers_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray(R"("abc")") << QStringLiteral("abc");
        QTest::newRow("empty text") << QByteArray(R"("")") << QStringLiteral("");
        QTest::newRow("integer") << QByteArray("12") << QStringLiteral("12");
        QTest::newRow("fraction") << QByteArray("7.5") << QStringLiteral("7.5");
        // 12.0 parses as a number with a fraction part of zero, and the expected text has no ".0":
        // a whole value is written like an integer.
        QTest::newRow("whole double") << QByteArray("12.0") << QStringLiteral("12");
        QTest::newRow("negative") << QByteArray("-3") << QStringLiteral("-3");
        QTest::newRow("64-bit") << QByteArray("9007199254740993") << QStringLiteral("9007199254740993");
        QTest::newRow("true") << QByteArray("true") << QStringLiteral("1");
        QTest::newRow("false") << QByteArray("false") << QStringLiteral("0");
        // A null expected QString marks rows where the field must stay untouched, which the
        // nullness check below tells apart from the empty-text row.
        QTest::newRow("object stays") << QByteArray(R"({"a":1})") << QString();
        QTest::newRow("list stays") << QByteArray("[1]") << QString();
    }
    void textsFromNumbers()
    {
        TestEnvironment env;
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        // Goes through the text constructor, so the value is also parsed as JSON inside the model.
        OrderModel model(QString::fromUtf8("{\"theName\":" + value + "}"));
        QVERIFY(model.isValid());
        QCOMPARE(model.theName, expected);
        // QCOMPARE treats a null and an empty QString as equal, so nullness is compared on its
        // own; without it the empty-text row and the object or list rows would be
        // indistinguishable.
        QCOMPARE(model.theName.isNull(), expected.isNull());
    }

    // Each row sets up to four numeric fields of OrderModel; a key a row leaves out is expected at
    // its zero default.
    void numbersFromTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("orderId");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("flag");
        QTest::newRow("numbers") << QByteArray(R"({"orderId":5,"theOrderState":2,"amount":1.25,"isInArchivesManage":1})")
                                 << qint64(5) << 2 << 1.25 << true;
        // Numeric texts are parsed with surrounding spaces allowed: " 3 " gives 3, and "0" gives
        // false for the bool.
        QTest::newRow("numeric texts")
            << QByteArray(R"({"orderId":"42","theOrderState":" 3 ","amount":"7.5","isInArchivesManage":"0"})") << qint64(42)
            << 3 << 7.5 << false;
        // Fractions are cut toward zero, not rounded: 7.9 gives 7 and "-2.7" gives -2.
        QTest::newRow("fractions cut") << QByteArray(R"({"orderId":7.9,"theOrderState":"-2.7"})") << qint64(7) << -2
                                       << 0.0 << false;
        // true counts as 1 when the target is an integer field.
        QTest::newRow("booleans") << QByteArray(R"({"orderId":true,"isInArchivesManage":true})") << qint64(1) << 0
                                  << 0.0 << true;
        // A bool text is true for yes or true in any case, and also for a text that reads as a
        // non-zero number such as "2"; "abc" is false.
        QTest::newRow("bool texts yes") << QByteArray(R"({"isInArchivesManage":"YES"})") << qint64(0) << 0 << 0.0 << true;
        QTest::newRow("bool texts True") << QByteArray(R"({"isInArchivesManage":"True"})") << qint64(0) << 0 << 0.0
                                         << true;
        QTest::newRow("bool text 2") << QByteArray(R"({"isInArchivesManage":"2"})") << qint64(0) << 0 << 0.0 << true;
        QTest::newRow("bool text abc") << QByteArray(R"({"isInArchivesManage":"abc"})") << qint64(0) << 0 << 0.0
                                       << false;
        // Texts that are not numbers, the empty one included, leave the field at zero without
        // making the model invalid.
        QTest::newRow("non-numeric texts keep zero")
            << QByteArray(R"({"orderId":"abc","theOrderState":"","amount":"x1"})") << qint64(0) << 0 << 0.0 << false;
        // Objects and lists in numeric fields are ignored in the same way, and the model stays
        // valid.
        QTest::newRow("objects and lists keep zero")
            << QByteArray(R"({"orderId":{"a":1},"theOrderState":[1],"amount":{},"isInArchivesManage":[]})") << qint64(0)
            << 0 << 0.0 << false;
        // Out-of-range numbers are clamped: 1e300 in a qint64 gives its maximum, and 99999999999,
        // above 2^31 - 1, gives the maximum of int.
        QTest::newRow("out of range saturates")
            << QByteArray(R"({"orderId":1e300,"theOrderState":99999999999})") << std::numeric_limits<qint64>::max()
            << std::numeric_limits<int>::max() << 0.0 << false;
    }
    // Texts that would parse to NaN or an infinity, in mixed case, with spaces, or by overflowing
    // double's range as 1e400 and 1e999 do.
    void textsOfNoFiniteNumberKeepTheField_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : {"NaN", "nan", "inf", "-inf", "Infinity", "-INF", "1e400", "-1e400", " 1e999 "})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    // Puts the same text in all four Preset fields, so the double, float, qint64 and int
    // conversions are each checked against their non-zero default.
    void textsOfNoFiniteNumberKeepTheField()
    {
        TestEnvironment env;
        QFETCH(QString, text);
        QJsonObject json;
        for (const char *key : {"amount", "rate", "count", "state"})
            json.insert(QLatin1String(key), text);
        const Preset model(json);
        QVERIFY(model.isValid());
        QCOMPARE(model.amount, 2.5);
        QCOMPARE(model.rate, 0.5f);
        QCOMPARE(model.count, qint64(9));
        QCOMPARE(model.state, 4);
        // Besides the model, the three static helpers are checked directly: each must return an
        // empty result for the text.
        QVERIFY(!MarloValueTransformer::NSNumberFromNSString(text));
        QVERIFY(!MarloValueTransformer::doubleFromValue(QJsonValue(text)));
        QVERIFY(!MarloValueTransformer::integerFromValue(QJsonValue(text)));
    }

    // QTEST compares each field with the column of the same name in numbersFromTexts_data.
    void numbersFromTexts()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        OrderModel model(object(json.constData()));
        QVERIFY(model.isValid());
        QTEST(model.orderId, "orderId");
        QTEST(model.theOrderState, "state");
        QTEST(model.amount, "amount");
        QTEST(model.isInArchivesManage, "flag");
    }

    // Values that do not map to a Card: the wrong JSON kinds, and an object whose inner images
    // list is a text, which fails the Card as a whole.
    void nestedModelOfTheWrongKindIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("text") << QByteArray(R"("card")");
        QTest::newRow("number") << QByteArray("3");
        QTest::newRow("list") << QByteArray(R"([{"bankName":"x"}])");
        QTest::newRow("boolean") << QByteArray("true");
        QTest::newRow("object with a bad inner list") << QByteArray(R"({"bankName":"x","images":"no"})");
    }
    void nestedModelOfTheWrongKindIsSkipped()
    {
        TestEnvironment env;
        QFETCH(QByteArray, value);
        // The same value goes into both the optional and the shared_ptr field, so both nested
        // kinds are checked at once.
        const QByteArray json = "{\"theName\":\"n\",\"card\":" + value + ",\"sharedCard\":" + value + "}";
        OrderModel model(QString::fromUtf8(json));
        QVERIFY(model.isValid());
        // A sibling field still maps: a bad nested model is skipped without making OrderModel
        // invalid, unlike a bad element inside a list of models in badElementCarriesItsKeyPath.
        QCOMPARE(model.theName, QStringLiteral("n"));
        QVERIFY(!model.card);
        QVERIFY(!model.sharedCard);

        // Defaulted starts with a Card, so a skipped value must keep that preset Card.
        Defaulted defaulted(QString::fromUtf8("{\"card\":" + value + "}"));
        QVERIFY(defaulted.isValid());
        QVERIFY(defaulted.card.has_value()); // the model's own default stays
        // The kept Card is the default-made one, not a partial mapping of the bad object, since
        // the last row carries bankName "x".
        QVERIFY(defaulted.card->bankName.isNull());
    }

    void nestedModelsAreMapped()
    {
        TestEnvironment env;
        // The nested sort arrives as the text "2" and is read as int 2, so coercion also applies
        // inside nested models and their lists.
        OrderModel model(object(R"({"card":{"bankName":"工商银行","images":[{"imagePath":"a.png","sort":"2"}]},
                                   "sharedCard":{"bankName":"b"}})"));
        QVERIFY(model.card);
        QCOMPARE(model.card->bankName, QStringLiteral("工商银行"));
        QCOMPARE(model.card->images.size(), 1);
        QCOMPARE(model.card->images[0].sort, 2);
        QVERIFY(model.sharedCard);
        QCOMPARE(model.sharedCard->bankName, QStringLiteral("b"));

        // Three levels of Node; the innermost object has no parent key, so its pointer stays
        // empty.
        Node node(object(R"({"name":"c","parent":{"name":"p","parent":{"name":"g"}}})"));
        QVERIFY(node.parent && node.parent->parent);
        QCOMPARE(node.parent->parent->name, QStringLiteral("g"));
        QVERIFY(!node.parent->parent->parent);
    }

    // A list of models keeps object elements, drops texts, numbers and null, and takes objects out
    // of nested lists at any depth in order: 1 at the top, then 2 and 3 from the inner lists, then
    // 4, with "x" dropped.
    void listOfModelsKeepsObjectsAndFlattensLists()
    {
        TestEnvironment env;
        OrderModel model(object(R"({"imageList":[{"imagePath":"1"},"text",3,null,
                                                 [{"imagePath":"2"},[{"imagePath":"3"}],"x"],
                                                 {"imagePath":"4"}]})"));
        QVERIFY(model.isValid());
        QStringList paths;
        for (const ImageList &image : model.imageList)
            paths << image.imagePath;
        QCOMPARE(paths, QStringList({"1", "2", "3", "4"}));
    }

    // A list field holding a text or an object, rather than a list, fails the whole model, and the
    // error's key path names that field.
    void badListMakesTheWholeModelInvalid_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("keyPath");
        QTest::newRow("text instead of list") << QByteArray(R"({"text":"t","imageList":"none"})")
                                              << QStringLiteral("imageList");
        QTest::newRow("object instead of list")
            << QByteArray(R"({"text":"t","number":1,"imageList":{"imagePath":"x"}})") << QStringLiteral("imageList");
    }
    void badListMakesTheWholeModelInvalid()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        QFETCH(QString, keyPath);
        // Passing an error object makes the constructor fill it; its key path and a type-mismatch
        // entry in userInfo tell where and why the import failed.
        MarloError error;
        Defaulted model(object(json.constData()), &error);
        QVERIFY(!model.isValid());
        QCOMPARE(error.code(), int(MarloError::InvalidData));
        QCOMPARE(error.domain(), QStringLiteral("MarloErrorDomain"));
        QCOMPARE(error.keyPath(), keyPath);
        QVERIFY(error.userInfo().contains(MarloError::kMarloTypeMismatch));
        // Callers read none, zero or false (or the model's own defaults) from an invalid model.
        QCOMPARE(model.text, QStringLiteral("preset"));
        // The rows set text to "t" and number to 1, yet both read as their presets: a failed
        // import leaves no partly mapped field behind.
        QCOMPARE(model.number, 7);
        QVERIFY(model.imageList.isEmpty());
    }

    void badElementCarriesItsKeyPath()
    {
        TestEnvironment env;
        class Holder final : public Marlo
        {
        public:
            QList<Card> cards;
            MARLO_MODEL(Holder, Marlo, cards)
        };
        MarloError error;
        // The index in the key path counts only the kept object elements: "a" is 0, "skip" is
        // dropped, "b" is 1, so the bad fourth element is reported as cards[2].
        Holder holder(object(R"({"cards":[{"bankName":"a"},"skip",{"bankName":"b"},{"images":7}]})"), &error);
        QVERIFY(!holder.isValid());
        // Not even the two good cards survive: one bad element empties the whole list along with
        // invalidating the holder.
        QVERIFY(holder.cards.isEmpty());
        QCOMPARE(error.keyPath(), QStringLiteral("cards[2].images"));

        // Without an error slot the outcome is the same.
        Holder quiet(object(R"({"cards":[{"images":7}]})"));
        QVERIFY(!quiet.isValid());
    }

    // Error codes of the text constructor: a null QString gives NilInput while an empty one gives
    // BadJSON, and valid JSON whose top level is a list gives InvalidData.
    void textConstructorFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("no text") << QString() << int(MarloError::NilInput);
        QTest::newRow("not JSON") << QStringLiteral("{oops") << int(MarloError::BadJSON);
        QTest::newRow("empty text") << QStringLiteral("") << int(MarloError::BadJSON);
        QTest::newRow("top-level list") << QStringLiteral(R"([{"theName":"x"}])") << int(MarloError::InvalidData);
    }
    void textConstructorFailures()
    {
        TestEnvironment env;
        QFETCH(QString, text);
        QFETCH(int, code);
        MarloError error;
        OrderModel model(text, &error);
        QVERIFY(!model.isValid());
        QCOMPARE(error.code(), code);
        // The object inside the top-level list is not mapped, so theName stays null.
        QVERIFY(model.theName.isNull());
        QVERIFY(!model.toJSONString().isEmpty()); // still usable, never throws
    }

    // Values above 2^53, where a double stops holding every integer, the two qint64 limits, and
    // the same large id given as text.
    void sixtyFourBitIdsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("above 2^53") << QByteArray("9007199254740993") << qint64(9007199254740993LL);
        QTest::newRow("max") << QByteArray("9223372036854775807") << std::numeric_limits<qint64>::max();
        QTest::newRow("min") << QByteArray("-9223372036854775808") << std::numeric_limits<qint64>::min();
        QTest::newRow("as text") << QByteArray(R"("9007199254740993")") << qint64(9007199254740993LL);
    }
    void sixtyFourBitIdsRoundTrip()
    {
        TestEnvironment env;
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        OrderModel model(QString::fromUtf8("{\"orderId\":" + value + "}"));
        QCOMPARE(model.orderId, expected);
        // Export must write the exact digits, and parsing that text again must give back the same
        // id.
        const QString text = model.toJSONString();
        QVERIFY2(text.contains(QString::number(expected)), qPrintable(text));
        OrderModel again(text);
        QCOMPARE(again.orderId, expected);
    }

    // The unsigned maximum only arrives as text, since 18446744073709551615 is above qint64's
    // range; a negative number clamps to 0 for quint64, and 70000 clamps to 32767 for short.
    void unsigned64BitFromText()
    {
        TestEnvironment env;
        OrderModel model(object(R"({"bigCount":"18446744073709551615"})"));
        QCOMPARE(model.bigCount, std::numeric_limits<quint64>::max());
        OrderModel negative(object(R"({"bigCount":-4,"smallValue":70000})"));
        QCOMPARE(negative.bigCount, quint64(0));
        QCOMPARE(negative.smallValue, std::numeric_limits<short>::max());
    }

    void toJSONStringRoundTrip()
    {
        TestEnvironment env;
        // Includes BaseModel keys, characters that JSON escaping touches, nested and raw
        // containers, and an unknown key that has no field.
        OrderModel model(object(R"({"result":"success","info":"","orderId":12,"theOrderState":3,"amount":2.5,
            "isInArchivesManage":true,"theName":"中文 <q>&","card":{"bankName":"b","images":[{"imagePath":"p","sort":1}]},
            "imageList":[{"imagePath":"x"},{"imagePath":"y","sort":2}],"tags":["a",5,true,null,{}],
            "raw":[1,"two",{"three":3}],"extra":{"k":[null]},"unknown":"dropped"})"));
        QVERIFY(model.isValid());
        // A QStringList keeps text elements and turns 5 and true into "5" and "1"; null and the
        // object are dropped.
        QCOMPARE(model.tags, QStringList({"a", "5", "1"}));
        const QString text = model.toJSONString();
        const QJsonObject written = QJsonDocument::fromJson(text.toUtf8()).object();
        QVERIFY(!written.contains(QStringLiteral("unknown")));
        QVERIFY(!written.contains(QStringLiteral("sharedCard"))); // absent nested model left out
        QCOMPARE(written.value(QStringLiteral("info")), QJsonValue(QStringLiteral(""))); // "" is not nil

        OrderModel again(text);
        QVERIFY(again.isValid());
        // Comparing the two dictionaries checks every mapped field at once; the checks after it
        // read through nested and raw values directly.
        QCOMPARE(again.toDictionary(), model.toDictionary());
        QCOMPARE(again.theName, model.theName);
        QCOMPARE(again.card->images[0].imagePath, QStringLiteral("p"));
        QCOMPARE(again.imageList.size(), 2);
        QCOMPARE(again.raw, model.raw);
        QCOMPARE(again.extra, model.extra);
    }

    // A default-made OrderModel writes only its numeric and bool fields: null texts, empty
    // optionals and pointers, and untouched containers are left out.
    void exportLeavesUnsetOut()
    {
        TestEnvironment env;
        const QJsonObject written = QJsonDocument::fromJson(OrderModel().toJSONString().toUtf8()).object();
        QCOMPARE(written.keys(), QStringList({"amount", "bigCount", "isInArchivesManage", "orderId", "smallValue",
                                              "theOrderState"}));
        // false is written as a value, unlike a null text, which is left out.
        QCOMPARE(written.value(QStringLiteral("isInArchivesManage")), QJsonValue(false));
    }

    // Containers are written when the reply held them, even empty, and left out when absent, null
    // or of the wrong kind; a tags list whose elements were all dropped still counts as present.
    void exportKeepsPresentEmptyContainers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys"); // the container keys written
        QTest::newRow("all unset") << QByteArray("{}") << QStringList();
        QTest::newRow("present and empty")
            << QByteArray(R"({"imageList":[],"tags":[],"raw":[],"extra":{}})")
            << QStringList({"extra", "imageList", "raw", "tags"});
        QTest::newRow("null is unset") << QByteArray(R"({"imageList":null,"tags":null,"raw":null,"extra":null})")
                                       << QStringList();
        QTest::newRow("wrong kind is unset") << QByteArray(R"({"tags":"a","raw":{},"extra":[]})") << QStringList();
        QTest::newRow("only non-text elements") << QByteArray(R"({"tags":[null,{}]})") << QStringList({"tags"});
    }
    void exportKeepsPresentEmptyContainers()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        const OrderModel model(object(json));
        QVERIFY(model.isValid());
        const QJsonObject written = model.toDictionary();
        QStringList containers;
        // Collects only array and object values, so the scalar fields always written stay out of
        // the comparison.
        for (const QString &key : written.keys()) {
            if (written.value(key).isArray() || written.value(key).isObject())
                containers << key;
        }
        QCOMPARE(containers, keys);
        for (const QString &key : keys)
            QVERIFY(written.value(key).isArray() ? written.value(key).toArray().isEmpty()
                                                 : written.value(key).toObject().isEmpty());
        // Read back, the empty lists stay present.
        QCOMPARE(OrderModel(model.toJSONString()).toDictionary(), written);

        // A list filled in code is written once it holds something, or when marked.
        OrderModel built;
        // Adding an element is enough to get tags written.
        built.tags << QStringLiteral("x");
        built.markPresent(QLatin1StringView("imageList"));
        QCOMPARE(built.toDictionary().value(QStringLiteral("tags")).toArray().size(), 1);
        QVERIFY(built.toDictionary().value(QStringLiteral("imageList")).isArray());
        // raw is neither filled nor marked, so it stays absent.
        QVERIFY(!built.toDictionary().contains(QStringLiteral("raw")));
    }

    // Every number becomes plain decimal text, never exponent form: 1e20 is written with all its
    // digits, 1.5e-10 gets its leading zeros, and 0.1 keeps the shortest digits that read back to
    // the same double rather than its full binary expansion.
    void numbersBecomePlainDecimalTexts_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << QByteArray("12") << QStringLiteral("12");
        QTest::newRow("fraction") << QByteArray("7.5") << QStringLiteral("7.5");
        QTest::newRow("negative fraction") << QByteArray("-0.25") << QStringLiteral("-0.25");
        QTest::newRow("1e20") << QByteArray("1e20") << QStringLiteral("100000000000000000000");
        QTest::newRow("beyond 64 bits") << QByteArray("123456789012345678901234")
                                        << QStringLiteral("123456789012345685803008"); // the exact binary value
        QTest::newRow("1e-7") << QByteArray("0.0000001") << QStringLiteral("0.0000001");
        QTest::newRow("small with digits") << QByteArray("1.5e-10") << QStringLiteral("0.00000000015");
        QTest::newRow("shortest digits") << QByteArray("0.1") << QStringLiteral("0.1");
        QTest::newRow("large fraction") << QByteArray("12345678.125") << QStringLiteral("12345678.125");
    }
    void numbersBecomePlainDecimalTexts()
    {
        TestEnvironment env;
        QFETCH(QByteArray, number);
        QFETCH(QString, text);
        // Wrapping the number in a list lets QJsonDocument parse it; isDouble() holds for integers
        // too, as QJsonValue reports every number as Double.
        const QJsonValue value = QJsonDocument::fromJson("[" + number + "]").array().at(0);
        QVERIFY(value.isDouble());
        QCOMPARE(MarloValueTransformer::NSStringFromNSNumber(value), text);
        // The same text must come out through the model's QString field.
        const OrderModel model(object("{\"theName\":" + number + "}"));
        QCOMPARE(model.theName, text);
    }

    void subclassDeclarationWins()
    {
        TestEnvironment env;
        // Two properties: the subclass's int result and BaseModel's info; the hidden base result
        // is not counted again.
        QCOMPARE(Redeclared::marloStaticClass().properties().size(), size_t(2));
        Redeclared model(object(R"({"result":"5","info":"i"})"));
        // The text "5" is read as int 5 into the subclass's field.
        QCOMPARE(model.result, 5);
        QCOMPARE(model.info, QStringLiteral("i"));
        // The hidden base member, reached by qualifying its class, stays null.
        QVERIFY(model.BaseModel::result.isNull());
    }

    void descriptionNamesEveryField()
    {
        TestEnvironment env;
        ImageList image(object(R"({"imagePath":"p"})"));
        // Fields appear in declaration order, including sort, which the JSON left out, at its
        // default 0.
        QCOMPARE(image.description(), QStringLiteral("<ImageList> \n   [imagePath]: p\n   [sort]: 0\n</ImageList>"));
    }

    void transformerEdgeCases()
    {
        TestEnvironment env;
        QCOMPARE(MarloValueTransformer::NSStringFromNSNumber(QJsonValue(7)), QStringLiteral("7"));
        QCOMPARE(MarloValueTransformer::NSStringFromNSNumber(QJsonValue(7.5)), QStringLiteral("7.5"));
        QCOMPARE(MarloValueTransformer::NSStringFromNSNumber(QJsonValue(true)), QStringLiteral("1"));
        // Bool texts: true and yes in any case, and "2" as a non-zero number, are true; "no", "0",
        // other text and the empty text are false.
        for (const char *yes : {"true", "TRUE", "yes", "Yes", "2"})
            QVERIFY2(MarloValueTransformer::BOOLFromNSString(QLatin1String(yes)), yes);
        for (const char *no : {"no", "0", "abc", ""})
            QVERIFY2(!MarloValueTransformer::BOOLFromNSString(QLatin1String(no)), no);
        // Only undefined and null count as absent; an empty text, zero and an empty list are
        // present values.
        QVERIFY(MarloValueTransformer::isAbsentValue(QJsonValue(QJsonValue::Undefined)));
        QVERIFY(MarloValueTransformer::isAbsentValue(QJsonValue(QJsonValue::Null)));
        QVERIFY(!MarloValueTransformer::isAbsentValue(QJsonValue(QStringLiteral(""))));
        QVERIFY(!MarloValueTransformer::isAbsentValue(QJsonValue(0)));
        QVERIFY(!MarloValueTransformer::isAbsentValue(QJsonValue(QJsonArray())));
    }

    void errorKeyPathJoining()
    {
        TestEnvironment env;
        const MarloError inner = MarloError::errorInvalidDataWithMessage(QStringLiteral("m"));
        QCOMPARE(inner.localizedDescription(), QStringLiteral("Invalid JSON data: m"));
        // Each call puts its component in front, so the innermost name is given first; a bracketed
        // index joins without a dot, giving list[2].theName.
        const MarloError path = inner.errorByPrependingKeyPathComponent(QStringLiteral("theName"))
                                    .errorByPrependingKeyPathComponent(QStringLiteral("[2]"))
                                    .errorByPrependingKeyPathComponent(QStringLiteral("list"));
        QCOMPARE(path.keyPath(), QStringLiteral("list[2].theName"));
        // Prepending key path components keeps the code of the error it started from, and a
        // default-made MarloError counts as null.
        QCOMPARE(path.code(), int(MarloError::InvalidData));
        QVERIFY(MarloError().isNull());
    }
};

REGISTER_TEST(MarloTest);
#include "MarloTest.moc"
