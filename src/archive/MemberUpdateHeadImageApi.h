#pragma once

#include "network/KXRequest.h"

// The new head image: its full public address as the storage service gave it.
class MemberUpdateHeadImageApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberUpdateHeadImageApi)
public:
    explicit MemberUpdateHeadImageApi(const QString &imagePath);

    QString requestUrl() const override { return QStringLiteral("tuMemberUpdateHeadImage.tuhtml"); }
    KXParameters requestParameters() const override;

    QString imagePath() const { return m_imagePath; }

private:
    const QString m_imagePath;
};
