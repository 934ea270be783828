#pragma once

#include <QByteArray>
#include <QList>

// One part of a multipart/form-data body.
struct MultipartPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray data;
};

// Splits a multipart/form-data body; the boundary comes from the Content-Type value.
// A malformed or truncated body yields the parts that were complete.
QList<MultipartPart> parseMultipart(const QByteArray &body, const QByteArray &contentType);
