#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

// A local stand-in for the platform's HTTP service, for trying the client by hand:
//   POST /<endpoint>   serves <replies>/<endpoint>.json, read anew on every request; a login
//                      whose code has a reply of its own, <endpoint>.<code>.json, gets that one
//   POST /upload       stores the multipart "file" under <uploads>/<key>
//   GET  /files/<key>  serves a stored upload back, else the sample file of that name
// Listens on 127.0.0.1 only.
class SampleService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SampleService)

public:
    // filesDir: the sample files (pictures, article pages) served under files/ besides the uploads.
    SampleService(const QString &repliesDir, const QString &uploadsDir, const QString &filesDir = {},
                  QObject *parent = nullptr);
    ~SampleService() override;

    quint16 listen(quint16 port); // 0 on failure

    // Endpoint names and upload keys: letters, digits, ".", "_" and "-", not starting with a dot.
    static bool isSafeName(const QString &name);

    // The login code inside a login form's ciphertext ("p1": base64 of "code,stamp,digest"),
    // or an empty text when the form holds none.
    static QString loginCodeOf(const QByteArray &form);

private:
    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    void serveEndpoint(const QString &endpoint, const QByteArray &form, QHttpServerResponder &responder);
    void storeUpload(const QHttpServerRequest &request, QHttpServerResponder &responder);
    void serveFile(const QString &key, QHttpServerResponder &responder);

    std::unique_ptr<QHttpServer> m_server;
    QString m_repliesDir;
    QString m_uploadsDir;
    QString m_filesDir;
};
