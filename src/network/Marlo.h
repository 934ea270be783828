#pragma once

#include "network/MarloError.h"
#include "network/MarloValueTransformer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// Marlo: the base of every model filled from JSON (replies, the member record, push payloads).
//
// A model declares plain public fields and names them once more in MARLO_MODEL; each JSON
// key fills the field of the same name. Every field is optional: a missing key or a JSON
// null leaves the field at its initial value, so give defaults in the declaration.
//
//     #include "network/BaseModel.h"
//
//     class ImageList final : public Marlo
//     {
//     public:
//         QString imagePath;
//         MARLO_MODEL(ImageList, Marlo, imagePath)
//     };
//
//     class OrderDetailModel final : public BaseModel      // BaseModel brings result and info
//     {
//     public:
//         qint64 orderId = 0;                 // 64-bit ids stay exact
//         int theOrderState = 0;
//         double amount = 0;
//         bool isInArchivesManage = false;
//         QString theName;                    // null QString until the key comes
//         std::optional<Member> member;       // nested model: empty unless a JSON object came
//         QList<ImageList> imageList;         // list of models, element class by type
//         QStringList tags;                   // list of texts
//         MARLO_MODEL(OrderDetailModel, BaseModel, orderId, theOrderState, amount,
//                     isInArchivesManage, theName, member, imageList, tags)
//     };
//
//     OrderDetailModel model(request->responseJSONObject());   // or (jsonText, &error)
//     if (model.isValid() && model.member) ... model.member->theState ...
//
// MARLO_MODEL(Class, DirectBase, fields...) must name the class, its base model (Marlo,
// BaseModel or another model) and the fields the class itself adds; base fields come along.
// It declares the constructors (default, from a QJsonObject, from JSON text), so give
// defaults in the field declarations rather than writing a default constructor, and it
// leaves the class in `public:`. A field not listed is not mapped.
//
// Field types and what fills them:
//   QString                 text unchanged; a number as its decimal text; true/false as "1"/"0"
//   bool, int, qint64, quint64, double (any arithmetic type)
//                           a number, a boolean or a numeric text ("12"); bool also reads
//                           "true"/"yes"; other values leave the field unchanged
//   std::optional<Model>, std::shared_ptr<Model>
//                           a JSON object, mapped recursively; anything else leaves it empty
//                           (use shared_ptr for a model that contains its own class)
//   QList<Model>            a JSON list: objects become models, nested lists are flattened,
//                           other elements are dropped. A value that is no list, or an element
//                           that cannot be made, makes the WHOLE model invalid (isValid() false,
//                           every field back to its initial value).
//   QStringList             a JSON list of texts (numbers become text, other elements dropped)
//   QJsonArray, QJsonObject, QJsonValue
//                           the JSON value unchanged, when it has that kind
//
// Mapping never throws. toJSONString() writes the model back; unset values are left out
// (null texts, absent nested models, lists and objects that never came), numbers and
// booleans are always written, and a list that came empty is written as [] (a list filled
// in code counts as present once it holds something, or after markPresent()).

class Marlo;

// One mapped field of a model class; shared by all instances of the class.
class MarloClassProperty
{
public:
    explicit MarloClassProperty(const char *name)
        : m_name(name)
    {
    }
    virtual ~MarloClassProperty() = default;
    MarloClassProperty(const MarloClassProperty &) = delete;
    MarloClassProperty &operator=(const MarloClassProperty &) = delete;

    QLatin1StringView name() const { return m_name; }

    // Fills the field from a present, non-null value; false when the whole model must fail
    // (the error, when asked for, is set with its key path).
    virtual bool importValue(Marlo &model, const QJsonValue &value, MarloError *error) const = 0;
    // Adds the field to the export unless it is unset.
    virtual void exportValue(const Marlo &model, QJsonObject &into) const = 0;

private:
    QLatin1StringView m_name;
};

// The field table of one model class, built once on first use and kept for the process.
class MarloClass final
{
public:
    QLatin1StringView name() const { return m_name; }
    const std::vector<std::shared_ptr<const MarloClassProperty>> &properties() const { return m_properties; }
    const MarloClassProperty *property(QLatin1StringView name) const;

    void resetModel(Marlo &model) const
    {
        if (m_reset)
            m_reset(model);
    }

    template<class C>
    class Builder;

    template<class C, class Base, class Describe>
    static MarloClass make(const char *name, Describe describe);

private:
    friend class Marlo;
    QLatin1StringView m_name;
    std::vector<std::shared_ptr<const MarloClassProperty>> m_properties;
    void (*m_reset)(Marlo &) = nullptr;
};

class Marlo
{
public:
    Marlo() = default;
    Marlo(const Marlo &) = default;
    Marlo &operator=(const Marlo &) = default;
    virtual ~Marlo() = default;

    // False when the model could not be made (bad JSON text, not an object, a bad list).
    bool isValid() const { return m_marloValid; }

    // The model as a JSON object / as compact JSON text.
    QJsonObject toDictionary() const;
    QString toJSONString() const;
    // Diagnostic text: the class name and each field's value.
    QString description() const;

    virtual const MarloClass &marloClass() const;
    static const MarloClass &marloStaticClass();

    // Whether a list or object field was set (from JSON, or marked), so an empty one is
    // exported as empty rather than left out.
    bool isKeyPresent(QLatin1StringView key) const;
    void markPresent(QLatin1StringView key);

    // Fill this model from JSON; on failure every field goes back to its initial value and
    // the model becomes invalid. The constructors of MARLO_MODEL call these.
    bool marloImport(const QJsonObject &json, MarloError *error = nullptr);
    bool marloImportText(const QString &jsonText, MarloError *error = nullptr);
    bool marloImportData(const QByteArray &jsonUtf8, MarloError *error = nullptr);

    // A JSON list to models of T (objects mapped, nested lists flattened, the rest dropped);
    // *ok false (and the error set) when an element cannot be made.
    template<class T>
    static QList<T> arrayOfModelsFromDictionaries(const QJsonArray &array, MarloError *error = nullptr,
                                                  bool *ok = nullptr);

private:
    template<class T>
    static bool appendModels(QList<T> &out, const QJsonArray &array, MarloError *error);
    bool failImport(MarloError *error, const MarloError &reason);

    bool m_marloValid = true;
    QList<QLatin1StringView> m_presentKeys; // list and object fields that were set, even empty
};

namespace MarloDetail {

template<class T>
inline constexpr bool isModel = std::is_base_of_v<Marlo, T>;

template<class T>
struct Optional : std::false_type
{
};
template<class T>
struct Optional<std::optional<T>> : std::bool_constant<isModel<T>>
{
    using Model = T;
};

template<class T>
struct Shared : std::false_type
{
};
template<class T>
struct Shared<std::shared_ptr<T>> : std::bool_constant<isModel<T>>
{
    using Model = T;
};

template<class T>
struct ModelList : std::false_type
{
};
template<class T>
struct ModelList<QList<T>> : std::bool_constant<isModel<T>>
{
    using Model = T;
};

template<class T>
inline constexpr bool isPrimitive = std::is_arithmetic_v<T>;

template<class T>
inline constexpr bool isSupported =
    std::is_same_v<T, QString> || isPrimitive<T> || Optional<T>::value || Shared<T>::value ||
    ModelList<T>::value || std::is_same_v<T, QStringList> || std::is_same_v<T, QJsonArray> ||
    std::is_same_v<T, QJsonObject> || std::is_same_v<T, QJsonValue>;

// Non-template conversions (Marlo.cpp).
void importText(QString &field, const QJsonValue &value);
void importTextList(QStringList &field, const QJsonValue &value);
MarloError listMismatch(QLatin1StringView property, QLatin1StringView elementClass);

template<class T>
T clampInteger(qint64 v)
{
    if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) < sizeof(qint64)) {
            if (v < qint64(std::numeric_limits<T>::min()))
                return std::numeric_limits<T>::min();
            if (v > qint64(std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
        }
        return T(v);
    } else {
        if (v < 0)
            return 0;
        if constexpr (sizeof(T) < sizeof(qint64)) {
            if (quint64(v) > quint64(std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
        }
        return T(v);
    }
}

template<class T>
bool importPrimitive(T &field, const QJsonValue &value)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (auto b = MarloValueTransformer::boolFromValue(value))
            field = *b;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto d = MarloValueTransformer::doubleFromValue(value))
            field = T(*d);
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(quint64)) {
        if (auto u = MarloValueTransformer::unsignedFromValue(value))
            field = T(*u);
    } else {
        if (auto i = MarloValueTransformer::integerFromValue(value))
            field = clampInteger<T>(*i);
    }
    return true;
}

template<class T>
void exportPrimitive(const T &field, QLatin1StringView key, QJsonObject &into)
{
    if constexpr (std::is_same_v<T, bool>)
        into.insert(key, field);
    else if constexpr (std::is_floating_point_v<T>)
        into.insert(key, double(field));
    else if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(quint64))
        into.insert(key, field > quint64(std::numeric_limits<qint64>::max()) ? QJsonValue(double(field))
                                                                             : QJsonValue(qint64(field)));
    else
        into.insert(key, qint64(field));
}

template<class T>
bool importField(T &field, const QJsonValue &value, QLatin1StringView key, MarloError *error)
{
    static_assert(isSupported<T>, "Marlo cannot map a field of this type (see the table in Marlo.h)");
    if constexpr (std::is_same_v<T, QString>) {
        importText(field, value);
    } else if constexpr (isPrimitive<T>) {
        importPrimitive(field, value);
    } else if constexpr (Optional<T>::value) {
        // A nested model that cannot be made leaves the field as it was.
        if (value.isObject()) {
            typename Optional<T>::Model model;
            if (model.marloImport(value.toObject()))
                field = std::move(model);
        }
    } else if constexpr (Shared<T>::value) {
        if (value.isObject()) {
            auto model = std::make_shared<typename Shared<T>::Model>();
            if (model->marloImport(value.toObject()))
                field = std::move(model);
        }
    } else if constexpr (ModelList<T>::value) {
        using Element = typename ModelList<T>::Model;
        if (!value.isArray()) {
            if (error)
                *error = listMismatch(key, Element::marloStaticClass().name());
            return false;
        }
        bool ok = true;
        MarloError inner;
        T list = Marlo::arrayOfModelsFromDictionaries<Element>(value.toArray(), error ? &inner : nullptr, &ok);
        if (!ok) {
            if (error)
                *error = inner.errorByPrependingKeyPathComponent(QString(key));
            return false;
        }
        field = std::move(list);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        importTextList(field, value);
    } else if constexpr (std::is_same_v<T, QJsonArray>) {
        if (value.isArray())
            field = value.toArray();
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        if (value.isObject())
            field = value.toObject();
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        field = value;
    }
    return true;
}

// A list or object field that came in the JSON (as the right kind) counts as set.
template<class T>
bool setsContainer(const QJsonValue &value)
{
    if constexpr (ModelList<T>::value || std::is_same_v<T, QStringList> || std::is_same_v<T, QJsonArray>)
        return value.isArray();
    else if constexpr (std::is_same_v<T, QJsonObject>)
        return value.isObject();
    else
        return false;
}

template<class T>
void exportField(const T &field, QLatin1StringView key, QJsonObject &into, bool present)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (!field.isNull())
            into.insert(key, field);
    } else if constexpr (isPrimitive<T>) {
        exportPrimitive(field, key, into);
    } else if constexpr (Optional<T>::value || Shared<T>::value) {
        if (field)
            into.insert(key, field->toDictionary());
    } else if constexpr (ModelList<T>::value) {
        if (!field.isEmpty() || present) {
            QJsonArray array;
            for (const auto &element : field)
                array.append(element.toDictionary());
            into.insert(key, array);
        }
    } else if constexpr (std::is_same_v<T, QStringList>) {
        if (!field.isEmpty() || present)
            into.insert(key, QJsonArray::fromStringList(field));
    } else if constexpr (std::is_same_v<T, QJsonArray> || std::is_same_v<T, QJsonObject>) {
        if (!field.isEmpty() || present)
            into.insert(key, field);
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        if (!MarloValueTransformer::isAbsentValue(field))
            into.insert(key, field);
    }
}

template<class C, class T, class Owner>
class Field final : public MarloClassProperty
{
public:
    Field(const char *name, T Owner::*member)
        : MarloClassProperty(name)
        , m_member(member)
    {
    }
    bool importValue(Marlo &model, const QJsonValue &value, MarloError *error) const override
    {
        if (!importField(static_cast<C &>(model).*m_member, value, name(), error))
            return false;
        if (setsContainer<T>(value))
            model.markPresent(name());
        return true;
    }
    void exportValue(const Marlo &model, QJsonObject &into) const override
    {
        exportField(static_cast<const C &>(model).*m_member, name(), into, model.isKeyPresent(name()));
    }

private:
    T Owner::*m_member;
};

} // namespace MarloDetail

template<class C>
class MarloClass::Builder final
{
public:
    explicit Builder(MarloClass &cls)
        : m_cls(cls)
    {
    }
    template<class T, class Owner>
    void add(const char *name, T Owner::*member)
    {
        static_assert(std::is_base_of_v<Owner, C>);
        m_cls.m_properties.push_back(std::make_shared<MarloDetail::Field<C, T, Owner>>(name, member));
    }

private:
    MarloClass &m_cls;
};

template<class C, class Base, class Describe>
MarloClass MarloClass::make(const char *name, Describe describe)
{
    static_assert(std::is_base_of_v<Marlo, Base> && std::is_base_of_v<Base, C>,
                  "MARLO_MODEL(Class, Base, ...): Base must be a model class that Class derives from");
    MarloClass cls;
    cls.m_name = QLatin1StringView(name);
    Builder<C> builder(cls);
    describe(builder);
    // The base's fields follow, unless the class declares a field of the same name itself.
    for (const auto &inherited : Base::marloStaticClass().properties()) {
        if (!cls.property(inherited->name()))
            cls.m_properties.push_back(inherited);
    }
    cls.m_reset = [](Marlo &model) { static_cast<C &>(model) = C(); };
    return cls;
}

template<class T>
QList<T> Marlo::arrayOfModelsFromDictionaries(const QJsonArray &array, MarloError *error, bool *ok)
{
    QList<T> out;
    out.reserve(array.size());
    const bool good = appendModels(out, array, error);
    if (ok)
        *ok = good;
    if (!good)
        out.clear();
    return out;
}

template<class T>
bool Marlo::appendModels(QList<T> &out, const QJsonArray &array, MarloError *error)
{
    for (const QJsonValue &element : array) {
        if (element.isObject()) {
            T model;
            MarloError inner;
            if (!model.marloImport(element.toObject(), error ? &inner : nullptr)) {
                if (error)
                    *error = inner.errorByPrependingKeyPathComponent(QStringLiteral("[%1]").arg(out.size()));
                return false;
            }
            out.append(std::move(model));
        } else if (element.isArray()) {
            if (!appendModels(out, element.toArray(), error))
                return false;
        }
    }
    return true;
}

#ifdef Q_MOC_RUN
// moc's preprocessor cannot run the field loop below; models need no moc anyway.
#define MARLO_MODEL(...)
#else
// Applies a macro to each argument (up to 256).
#define MARLO_DETAIL_PARENS ()
#define MARLO_DETAIL_EXPAND(...) MARLO_DETAIL_EXPAND4(MARLO_DETAIL_EXPAND4(MARLO_DETAIL_EXPAND4(MARLO_DETAIL_EXPAND4(__VA_ARGS__))))
#define MARLO_DETAIL_EXPAND4(...) MARLO_DETAIL_EXPAND3(MARLO_DETAIL_EXPAND3(MARLO_DETAIL_EXPAND3(MARLO_DETAIL_EXPAND3(__VA_ARGS__))))
#define MARLO_DETAIL_EXPAND3(...) MARLO_DETAIL_EXPAND2(MARLO_DETAIL_EXPAND2(MARLO_DETAIL_EXPAND2(MARLO_DETAIL_EXPAND2(__VA_ARGS__))))
#define MARLO_DETAIL_EXPAND2(...) MARLO_DETAIL_EXPAND1(MARLO_DETAIL_EXPAND1(MARLO_DETAIL_EXPAND1(MARLO_DETAIL_EXPAND1(__VA_ARGS__))))
#define MARLO_DETAIL_EXPAND1(...) __VA_ARGS__
#define MARLO_DETAIL_FOR_EACH(macro, ...)                                                                   \
    __VA_OPT__(MARLO_DETAIL_EXPAND(MARLO_DETAIL_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define MARLO_DETAIL_FOR_EACH_HELPER(macro, a1, ...)                                                        \
    macro(a1) __VA_OPT__(MARLO_DETAIL_FOR_EACH_AGAIN MARLO_DETAIL_PARENS(macro, __VA_ARGS__))
#define MARLO_DETAIL_FOR_EACH_AGAIN() MARLO_DETAIL_FOR_EACH_HELPER
#define MARLO_DETAIL_ADD(field) builder.add(#field, &MarloSelf::field);

#define MARLO_MODEL(Class, Base, ...)                                                                       \
public:                                                                                                     \
    using MarloSelf = Class;                                                                                \
    Class() = default;                                                                                      \
    explicit Class(const QJsonObject &json, MarloError *error = nullptr)                                    \
    {                                                                                                       \
        marloImport(json, error);                                                                           \
    }                                                                                                       \
    explicit Class(const QString &jsonText, MarloError *error = nullptr)                                    \
    {                                                                                                       \
        marloImportText(jsonText, error);                                                                   \
    }                                                                                                       \
    static const MarloClass &marloStaticClass()                                                             \
    {                                                                                                       \
        static const MarloClass cls = MarloClass::make<Class, Base>(                                        \
            #Class, []([[maybe_unused]] MarloClass::Builder<Class> &builder) {                              \
                MARLO_DETAIL_FOR_EACH(MARLO_DETAIL_ADD, __VA_ARGS__)                                        \
            });                                                                                             \
        return cls;                                                                                         \
    }                                                                                                       \
    const MarloClass &marloClass() const override                                                           \
    {                                                                                                       \
        return marloStaticClass();                                                                          \
    }
#endif
