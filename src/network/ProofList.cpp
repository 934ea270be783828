/*
 * Maps a proof group's type code 1 to 5 to its header label; any other code gives a null text.
 */
#include "ProofList.h"

QString ProofList::typeLabel() const
{
    switch (theType) {
    case 1:
        return QStringLiteral("确定分享");
    case 2:
        return QStringLiteral("分享方举报");
    case 3:
        return QStringLiteral("收获方举报");
    case 4:
        return QStringLiteral("分享方申诉");
    case 5:
        return QStringLiteral("收获方申诉");
    default:
        return {};
    }
}
