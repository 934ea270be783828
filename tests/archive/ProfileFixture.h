#pragma once

#include "ArchiveFixture.h"

#include "platform/TextField.h"
#include "platform/TextView.h"

#include <QApplication>
#include <QInputMethodEvent>

// Helpers of the profile editor's tests, on top of the archive tab's world.
namespace ProfileFixture {

using namespace ArchiveFixture;
using ScreenTest::shownHudWithText;

inline const QString kHeadImage = QStringLiteral("tuMemberUpdateHeadImage.tuhtml");
inline const QString kNickName = QStringLiteral("tuMemberUpdateNickName.tuhtml");
inline const QString kSignature = QStringLiteral("tuMemberUpdateSignature.tuhtml");
inline const QString kToken = QStringLiteral("tQiNiuTokenGet.thtml");
inline const QString kUpload = QStringLiteral("upload");
inline const QString kDownload = QStringLiteral("https://cdn.example.com/");

inline QByteArray success(const QString &info = QString())
{
    QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")}};
    if (!info.isNull())
        reply.insert(QStringLiteral("info"), info);
    return json(reply);
}

inline QByteArray failure(const QString &info)
{
    return json(QJsonObject{{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("info"), info}});
}

// Whether the HUD sits in that window (its view tree).
inline bool hudIsIn(ProgressHUD *hud, QWidget *window)
{
    return hud && window && window->isAncestorOf(hud);
}

// A commit of the input method: how Chinese text is typed.
inline void commitText(QWidget *input, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(input, &commit);
}

// Letters still being composed (the marked text), nothing committed.
inline void composeText(QWidget *input, const QString &preedit)
{
    QInputMethodEvent compose(preedit, {});
    QApplication::sendEvent(input, &compose);
}

// The member's typing in a text view or field: Latin by keys, anything else committed.
inline void typeText(QWidget *input, const QString &text)
{
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin)
        QTest::keyClicks(input, text);
    else
        commitText(input, text);
}

// A string of n Chinese characters of the allowed range.
inline QString chinese(int n)
{
    static const QString pool = QStringLiteral("诚信交易按时付款天道酬勤厚德载物自强不息海纳百川");
    QString text;
    for (int i = 0; i < n; ++i)
        text += pool.at(i % pool.size());
    return text;
}

} // namespace ProfileFixture
