/*
 * Parses a multipart/form-data body into its parts: the boundary is read from the Content-Type
 * parameters, each part is cut out between boundary lines, and its headers give the field name,
 * file name and content type. parameters splits a header value on semicolons outside quotes and
 * serves both for the boundary and for Content-Disposition. Parsing stops at the closing boundary
 * or at the first part with no boundary after it, keeping the parts before.
 */
#include "Multipart.h"

#include <QHash>

namespace {

// `form-data; name="a"; filename="x;y.png"` → parameters by lower-case name, quotes removed.
QHash<QByteArray, QByteArray> parameters(const QByteArray &value)
{
    // Starts with one empty piece so bytes before any ';' have somewhere to go.
    QList<QByteArray> pieces{QByteArray()};
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // A backslash escapes the next byte only inside quotes, so an escaped quote stays part of
        // the value.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            pieces.last() += value.at(++i);
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            pieces.append(QByteArray());
        } else {
            pieces.last() += c;
        }
    }
    QHash<QByteArray, QByteArray> out;
    for (const QByteArray &piece : pieces) {
        const qsizetype eq = piece.indexOf('=');
        // eq > 0 skips pieces without a name, such as the leading form-data token.
        if (eq > 0)
            out.insert(piece.left(eq).trimmed().toLower(), piece.mid(eq + 1).trimmed());
    }
    return out;
}

} // namespace

QList<MultipartPart> parseMultipart(const QByteArray &body, const QByteArray &contentType)
{
    QList<MultipartPart> parts;
    const QByteArray boundary = parameters(contentType).value("boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    // The CRLF before each later boundary belongs to the delimiter, not to the part's data.
    const QByteArray next = "\r\n" + delimiter;

    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return parts;
    pos += delimiter.size();
    // A delimiter followed by -- is the closing one.
    while (pos < body.size() && body.mid(pos, 2) != "--") {
        const qsizetype lineEnd = body.indexOf("\r\n", pos);
        if (lineEnd < 0)
            break;
        pos = lineEnd + 2;
        const qsizetype end = body.indexOf(next, pos);
        if (end < 0)
            break;
        const QByteArray raw = body.mid(pos, end - pos);
        pos = end + next.size();

        MultipartPart part;
        QByteArray headers;
        // A part that starts with an empty line has no headers; everything after that line is
        // data.
        if (raw.startsWith("\r\n")) {
            part.data = raw.mid(2);
        } else if (const qsizetype split = raw.indexOf("\r\n\r\n"); split >= 0) {
            headers = raw.left(split);
            part.data = raw.mid(split + 4);
        } else {
            headers = raw;
        }
        // Lines split on \n keep a trailing \r, which trimmed removes.
        for (const QByteArray &line : headers.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                const auto params = parameters(value);
                part.name = params.value("name");
                part.fileName = params.value("filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        parts.append(part);
    }
    return parts;
}
