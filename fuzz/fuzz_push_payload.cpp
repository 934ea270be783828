// Feeds arbitrary bytes, decoded as the app decodes a push payload, to the payload model.
#include "shell/RemoteNotificationModel.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// The same text once both went through UTF-8 (the JSON writer replaces lone surrogates).
bool sameText(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a.toUtf8() == b.toUtf8();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    MarloError error;
    const RemoteNotificationModel model(text, &error);
    const Body &body = model.theBody();
    if (!model.body)
        std::abort(); // the model always carries a body, empty or not
    if (model.isValid()) {
        // Writing the model back and reading it again gives the same fields.
        const RemoteNotificationModel again(model.toJSONString());
        if (!again.isValid() || again.theAssociatedType != model.theAssociatedType ||
            !sameText(again.theAssociatedId, model.theAssociatedId) || again.theBody().orderType != body.orderType ||
            !sameText(again.theBody().orderTableId, body.orderTableId) ||
            !sameText(again.theBody().sourceMemberId, body.sourceMemberId) ||
            again.theBody().isInArchivesManage != body.isInArchivesManage)
            std::abort();
    } else if (model.theAssociatedType != 0 || !model.theAssociatedId.isNull() || body.isInArchivesManage) {
        std::abort(); // a payload that does not map leaves nothing behind
    }
    return 0;
}
