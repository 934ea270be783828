/*
 * Runs a local HTTP service that answers the app's endpoints with stored JSON replies, accepts
 * file uploads and serves files back. Every request goes through handle: GET under files/ reads an
 * upload or else a sample file; POST to upload stores the form's file part under its key; any
 * other POST reads <endpoint>.json from the replies folder and fills in time and address
 * placeholders. Names from the request become file names only after isSafeName accepts them, and
 * each request writes one log line.
 */
#include "SampleService.h"

#include "Multipart.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>

namespace {

using Status = QHttpServerResponder::StatusCode;

const QString kUploadPath = QStringLiteral("upload");
const QString kFilesPrefix = QStringLiteral("files/");
const QString kLoginEndpoint = QStringLiteral("tMemberLogin.thtml");

// Compact JSON with the given status, 200 unless told otherwise.
void writeJson(QHttpServerResponder &responder, const QJsonObject &object, Status status = Status::Ok)
{
    responder.write(QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json", status);
}

// Failures in the result/info shape of the replies; the status stays 200 unless the caller passes
// one.
void writeFail(QHttpServerResponder &responder, const QString &info, Status status = Status::Ok)
{
    writeJson(responder, {{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("info"), info}},
              status);
}

// One line per request on stderr: method, path and outcome; never a body or a field.
void logLine(const QByteArray &method, const QString &path, int status, const QString &note)
{
    QTextStream err(stderr);
    err << method << ' ' << path << " -> " << status;
    if (!note.isEmpty())
        err << " (" << note << ')';
    err << Qt::endl;
}

// "{{now+N}}" and "{{now-N}}" become the current time in milliseconds plus or minus N, so
// countdowns run and dates look recent; "{{year}}", "{{month}}" and "{{day}}" today's date
// (local time; month and day from 1), so a calendar's today is today; "{{base}}" becomes the
// service's own address.
QByteArray fillPlaceholders(const QByteArray &body, quint16 port)
{
    // At most 15 digits keeps N plus the current time well inside qint64; longer runs are left as
    // they stand.
    static const QRegularExpression now(QStringLiteral("\\{\\{now([+-])([0-9]{1,15})\\}\\}"));
    QString text = QString::fromUtf8(body);
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    QString filled;
    qsizetype last = 0;
    // Rebuilds the text piece by piece, the gap before each match and then the computed time: with
    // ms = 1000, {{now+500}} becomes 1500 and {{now-500}} becomes 500.
    for (auto it = now.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qint64 offset = match.captured(2).toLongLong();
        filled += QStringView(text).mid(last, match.capturedStart() - last);
        filled += QString::number(match.captured(1) == QLatin1String("+") ? ms + offset : ms - offset);
        last = match.capturedEnd();
    }
    filled += QStringView(text).mid(last);
    // Taken from the same instant as the {{now}} values, so both agree even across midnight.
    const QDate today = QDateTime::fromMSecsSinceEpoch(ms).date();
    filled.replace(QStringLiteral("{{year}}"), QString::number(today.year()));
    filled.replace(QStringLiteral("{{month}}"), QString::number(today.month()));
    filled.replace(QStringLiteral("{{day}}"), QString::number(today.day()));
    // Uses the bound port so links in a reply point back at this service.
    filled.replace(QStringLiteral("{{base}}"), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    return filled.toUtf8();
}

// Only for the log line; methods other than these three show as OTHER.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    default:
        return "OTHER";
    }
}

} // namespace

SampleService::SampleService(const QString &repliesDir, const QString &uploadsDir, const QString &filesDir,
                             QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_repliesDir(repliesDir)
    , m_uploadsDir(uploadsDir)
    , m_filesDir(filesDir)
{
    // No routes are added here, so every request reaches the missing handler and from there
    // handle.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
}

SampleService::~SampleService() = default;

quint16 SampleService::listen(quint16 port)
{
    // Bound to loopback only; returns the port actually bound, so 0 asks for any free one, and 0
    // comes back on failure.
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), port);
}

bool SampleService::isSafeName(const QString &name)
{
    // The first character may not be a dot and no slash is allowed, so names such as .. or a/b
    // cannot leave the folder they are joined to; 200 characters at most.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return name.size() <= 200 && allowed.match(name).hasMatch();
}

void SampleService::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    // Decoded first, so %2F becomes a real slash, which isSafeName then refuses.
    QString path = request.url().path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const QHttpServerRequest::Method method = request.method();

    // Checked before the method test, since files/ is the only GET path.
    if (method == QHttpServerRequest::Method::Get && path.startsWith(kFilesPrefix)) {
        serveFile(path.mid(kFilesPrefix.size()), responder);
        return;
    }
    if (method != QHttpServerRequest::Method::Post) {
        logLine(methodName(method), path, 405, QStringLiteral("only POST, and GET of files/"));
        writeFail(responder, QStringLiteral("method not allowed"), Status::MethodNotAllowed);
        return;
    }
    if (path == kUploadPath) {
        storeUpload(request, responder);
        return;
    }
    // Any other path, an empty one included, is taken as an endpoint name and checked there.
    serveEndpoint(path, request.body(), responder);
}

QString SampleService::loginCodeOf(const QByteArray &form)
{
    // Reads field p1 of the form body, base64-decodes it and returns the first of exactly three
    // comma-separated fields; bad base64 or any other field count gives an empty string.
    const QUrlQuery query(QString::fromLatin1(form));
    const QByteArray ciphertext = query.queryItemValue(QStringLiteral("p1"), QUrl::FullyDecoded).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(ciphertext, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QList<QByteArray> parts = decoded.decoded.split(',');
    return parts.size() == 3 ? QString::fromUtf8(parts.first()) : QString();
}

void SampleService::serveEndpoint(const QString &endpoint, const QByteArray &form, QHttpServerResponder &responder)
{
    if (!isSafeName(endpoint)) {
        logLine("POST", endpoint, 400, QStringLiteral("refused endpoint name"));
        writeFail(responder, QStringLiteral("接口名称无效"), Status::BadRequest);
        return;
    }
    QFile file(QDir(m_repliesDir).filePath(endpoint + QStringLiteral(".json")));
    if (endpoint == kLoginEndpoint) {
        // A second sample member (not yet activated) logs in with a code that has a reply of its own.
        const QString code = loginCodeOf(form);
        // <endpoint>.<code>.json replaces the plain reply only if the code is a safe name and that
        // file exists; an empty code fails isSafeName, so the plain reply stays.
        const QString own = QDir(m_repliesDir).filePath(endpoint + QLatin1Char('.') + code + QStringLiteral(".json"));
        if (isSafeName(code) && QFile::exists(own))
            file.setFileName(own);
    }
    // A missing reply still answers 200, with a fail result the app can show.
    if (!file.open(QIODevice::ReadOnly)) {
        logLine("POST", endpoint, 200, QStringLiteral("no sample reply"));
        writeFail(responder, QStringLiteral("示例服务没有这个接口：%1").arg(endpoint));
        return;
    }
    // Served as it stands but for the placeholders, so a broken reply can be tried by hand as well.
    const QByteArray body = fillPlaceholders(file.readAll(), m_server->serverPorts().value(0));
    logLine("POST", endpoint, 200, file.fileName());
    responder.write(body, "application/json");
}

void SampleService::storeUpload(const QHttpServerRequest &request, QHttpServerResponder &responder)
{
    QByteArray contentType;
    // Header names are compared without case; if Content-Type appears twice, the last one wins.
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("content-type", Qt::CaseInsensitive) == 0)
            contentType = value;
    }
    QByteArray key;
    QByteArray data;
    bool hasFile = false;
    // A repeated key or file part overrides the earlier one; hasFile is set even for an empty file
    // part.
    for (const MultipartPart &part : parseMultipart(request.body(), contentType)) {
        if (part.name == "key") {
            key = part.data;
        } else if (part.name == "file") {
            data = part.data;
            hasFile = true;
        }
    }
    const QString keyText = QString::fromUtf8(key);
    if (!hasFile || !isSafeName(keyText)) {
        logLine("POST", kUploadPath, 400, hasFile ? QStringLiteral("refused key") : QStringLiteral("no file part"));
        writeJson(responder, {{QStringLiteral("error"), hasFile ? QStringLiteral("invalid key")
                                                                : QStringLiteral("file part missing")}},
                  Status::BadRequest);
        return;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_uploadsDir)) {
        logLine("POST", kUploadPath, 500, QStringLiteral("cannot create the uploads folder"));
        writeJson(responder, {{QStringLiteral("error"), QStringLiteral("storage unavailable")}},
                  Status::InternalServerError);
        return;
    }
    // QSaveFile writes to a temporary file and only commit replaces the target, so a failed write
    // leaves an earlier upload under that key intact.
    QSaveFile out(QDir(m_uploadsDir).filePath(keyText));
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        logLine("POST", kUploadPath, 500, QStringLiteral("cannot store ") + keyText);
        writeJson(responder, {{QStringLiteral("error"), QStringLiteral("storage unavailable")}},
                  Status::InternalServerError);
        return;
    }
    // The reply returns the key with the hex SHA-1 of the stored bytes.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    logLine("POST", kUploadPath, 200, QStringLiteral("stored ") + keyText);
    writeJson(responder, {{QStringLiteral("key"), keyText}, {QStringLiteral("hash"), hash}});
}

void SampleService::serveFile(const QString &key, QHttpServerResponder &responder)
{
    // Only used in the log line.
    const QString path = kFilesPrefix + key;
    QFile file(QDir(m_uploadsDir).filePath(key));
    // An upload of that name first, else the sample file.
    if (isSafeName(key) && !file.exists() && !m_filesDir.isEmpty())
        file.setFileName(QDir(m_filesDir).filePath(key));
    // isSafeName is checked again because an unsafe key skipped the fallback but still named a
    // path in the uploads folder; failing either check gives 404.
    if (!isSafeName(key) || !file.open(QIODevice::ReadOnly)) {
        logLine("GET", path, 404, QString());
        writeJson(responder, {{QStringLiteral("error"), QStringLiteral("no such file")}}, Status::NotFound);
        return;
    }
    const QByteArray data = file.readAll();
    // Uploaded photos are JPEG under a ".png" key: the content decides, the name only when it can't.
    const QMimeDatabase mimes;
    QMimeType type = mimes.mimeTypeForData(data);
    // Content that yields no type (the default) or only plain text falls back to the key's
    // extension.
    if (type.isDefault() || type.name() == QLatin1String("text/plain"))
        type = mimes.mimeTypeForFile(key, QMimeDatabase::MatchExtension);
    logLine("GET", path, 200, type.name());
    responder.write(data, type.name().toLatin1());
}
