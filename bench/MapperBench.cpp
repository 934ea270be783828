// Mapping a reply of 100 orders (nested models and lists) against parsing the same bytes
// with QJsonDocument alone. Goal: parse + map at most twice the parse alone.

#include "BenchGoal.h"
#include "network/BaseModel.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Measures how long it takes to map one compact JSON reply of 100 orders into nested models,
// against parsing the same bytes with QJsonDocument alone. makeReply builds the bytes once. main
// first maps them into BenchReply and checks a few values, exiting with 1 if they are wrong. It
// then warms up both lambdas and times each with bestMicroseconds. It prints the ratio of
// parse-and-map to parse against kGoal.
constexpr double kGoal = 2; // parse and map against parse alone

class BenchImage final : public Marlo
{
public:
    QString imagePath;
    QString thumbPath;
    int sort = 0;
    MARLO_MODEL(BenchImage, Marlo, imagePath, thumbPath, sort)
};

class BenchMember final : public Marlo
{
public:
    qint64 memberId = 0;
    QString loginCode;
    QString theName;
    QString phoneNumber;
    int theLevel = 0;
    double pWallet = 0;
    MARLO_MODEL(BenchMember, Marlo, memberId, loginCode, theName, phoneNumber, theLevel, pWallet)
};

// Each order holds two optional BenchMember values and a QList of BenchImage, so mapping it goes
// through nested objects and lists.
class BenchOrder final : public Marlo
{
public:
    qint64 orderTableId = 0;
    QString orderNumber;
    int theOrderState = 0;
    double amount = 0;
    bool isInArchivesManage = false;
    QString createTime;
    QString endTime;
    qint64 remainingSeconds = 0;
    QString bankName;
    QString bankNumber;
    std::optional<BenchMember> payMember;
    std::optional<BenchMember> gainMember;
    QList<BenchImage> imageList;
    QStringList tags;
    MARLO_MODEL(BenchOrder, Marlo, orderTableId, orderNumber, theOrderState, amount, isInArchivesManage, createTime,
                endTime, remainingSeconds, bankName, bankNumber, payMember, gainMember, imageList, tags)
};

// The only model built from the whole reply: main builds it once from a QString for the check and
// from a QJsonObject inside the timed lambda.
class BenchReply final : public BaseModel
{
public:
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<BenchOrder> orderList;
    MARLO_MODEL(BenchReply, BaseModel, pageNumber, countPerPage, totalPage, orderList)
};

// Derives every field from id, so each member's values can be told apart; for id 1005 the phone is
// "13800131005", the level 1005 % 7 = 4, and the wallet 1507.5.
QJsonObject member(qint64 id)
{
    return {{"memberId", id},
            {"loginCode", QStringLiteral("CN%1").arg(id)},
            {"theName", QStringLiteral("会员%1").arg(id)},
            {"phoneNumber", QStringLiteral("1380013%1").arg(id % 10000, 4, 10, QLatin1Char('0'))},
            {"theLevel", int(id % 7)},
            {"pWallet", double(id) * 1.5}};
}

QByteArray makeReply()
{
    QJsonArray orders;
    for (int i = 0; i < 100; ++i) {
        QJsonArray images;
        for (int j = 0; j < 3; ++j)
            images.append(QJsonObject{{"imagePath", QStringLiteral("proof/2026/12/%1_%2.png").arg(i).arg(j)},
                                      {"thumbPath", QStringLiteral("proof/2026/12/%1_%2_s.png").arg(i).arg(j)},
                                      {"sort", j}});
        // This starts at 2^53 + 1, one past the point where a double holds every integer, and the
        // check in main needs order 0 to come back as exactly that value.
        orders.append(QJsonObject{{"orderTableId", qint64(9007199254740993LL) + i},
                                  {"orderNumber", QStringLiteral("PO20261214%1").arg(i, 6, 10, QLatin1Char('0'))},
                                  {"theOrderState", i % 9},
                                  {"amount", 1000.0 + i},
                                  {"isInArchivesManage", i % 2 == 0},
                                  {"createTime", QStringLiteral("2026-12-14 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))},
                                  {"endTime", QStringLiteral("2026-12-15 10:00:00")},
                                  {"remainingSeconds", 86400 - i},
                                  {"bankName", QStringLiteral("中国工商银行北京分行")},
                                  {"bankNumber", QStringLiteral("6222020200112233%1").arg(i, 3, 10, QLatin1Char('0'))},
                                  {"payMember", member(1000 + i)},
                                  {"gainMember", member(2000 + i)},
                                  {"imageList", images},
                                  {"tags", QJsonArray{"急", "已付款", i}}});
    }
    // The reply also carries "result" and "info", which BenchReply does not list among its own
    // fields.
    const QJsonObject reply{{"result", "success"}, {"info", ""},        {"pageNumber", 1},
                            {"countPerPage", 100}, {"totalPage", 3}, {"orderList", orders}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Despite the name, it returns the median round rather than the fastest, given in microseconds per
// call. For example, a round of 40 calls taking 8,000,000 ns counts as 200 us, and with 15 sorted
// rounds the value at index 7 is returned.
template<class F>
double bestMicroseconds(F f, int rounds, int perRound)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < perRound; ++i)
            f();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0 / perRound);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2]; // the median round
}

} // namespace

int main()
{
    const QByteArray bytes = makeReply();
    QTextStream out(stdout);

    {
        // This runs once before any timing, so a mapping that drops or rounds values stops the
        // benchmark instead of being timed.
        BenchReply check(QString::fromUtf8(bytes));
        if (!check.isValid() || check.orderList.size() != 100 || check.orderList[99].imageList.size() != 3 ||
            check.orderList[0].orderTableId != 9007199254740993LL) {
            out << "mapping check failed\n";
            return 1;
        }
    }

    // Each lambda writes its result here; because sink is volatile, those writes cannot be
    // removed, so the work that feeds them is kept.
    volatile qsizetype sink = 0;
    const auto parseOnly = [&] { sink = sink + QJsonDocument::fromJson(bytes).object().size(); };
    const auto parseAndMap = [&] {
        BenchReply reply(QJsonDocument::fromJson(bytes).object());
        sink = sink + reply.orderList.size();
    };

    // The untimed calls come first, so neither timed lambda pays for first-use costs the other has
    // already paid.
    for (int i = 0; i < 50; ++i) { // warm up
        parseOnly();
        parseAndMap();
    }
    const double parse = bestMicroseconds(parseOnly, 15, 40);
    const double both = bestMicroseconds(parseAndMap, 15, 40);
    out << "reply: " << bytes.size() << " bytes, 100 orders\n";
    out << "parse alone:   " << QString::number(parse, 'f', 1) << " us\n";
    out << "parse and map: " << QString::number(both, 'f', 1) << " us\n";
    // For example, a parse time of 400 us and a combined time of 700 us give 1.75, which is within
    // the goal of 2.
    out << "ratio:         " << QString::number(both / parse, 'f', 2)
        << " (goal <= " << QString::number(kGoal, 'f', 2)
        << "): " << BenchGoal::verdict(both / parse <= kGoal) << "\n";
    return 0;
}
