/*
 * Supplies the honour roll screen to HomePagedListController: fixed page settings, one
 * HonorRollListApi per page, replies taken into m_theDataArray through takePage, and rows drawn by
 * HonorListCell. The banner above the table is made once and reused.
 */
#include "HonorListController.h"

#include "HomeStyle.h"
#include "HonorListCell.h"
#include "HonorRollListApi.h"
#include "HonorRollListModel.h"

#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPainter>

namespace {
PagedListSettings honorSettings()
{
    PagedListSettings settings;
    settings.title = QStringLiteral("荣誉榜");
    settings.viewBackground = HomeStyle::kPageBackground;
    settings.tableBackground = Qt::transparent;
    settings.showsVerticalScrollIndicator = false;
    settings.rowHeight = 62;
    settings.emptyTitle = QStringLiteral("您的荣誉榜还空着");
    settings.emptyImage = QStringLiteral("profile_evaluate_logo");
    return settings;
}

// The image filling the size without distortion, cut at the sides or the top and bottom.
QPixmap aspectFill(const QImage &image, const QSize &size)
{
    QPixmap out(size);
    out.fill(Qt::transparent);
    // A null image or an empty size gives a fully transparent pixmap.
    if (image.isNull() || size.isEmpty())
        return out;
    // Expanding keeps the aspect ratio and covers both sides, and centring crops the overflow: a
    // 640x200 image for 320x64 scales to 320x100 and is drawn at y -18.
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    return out;
}
} // namespace

HonorListController::HonorListController(QObject *parent)
    : HomePagedListController(honorSettings(), parent)
{
}

QLabel *HonorListController::theHeaderImageView()
{
    // Built on the first call. QPointer drops the reference if the label is destroyed, so a later
    // call builds a new one.
    if (!m_theHeaderImageView) {
        const int w = Screen::mainScreen()->width();
        // One fifth of the screen width high: 64 at width 320.
        const QSize size(w, qRound(w / 5.0));
        m_theHeaderImageView = new Label;
        m_theHeaderImageView->setObjectName(QStringLiteral("theHeaderImageView"));
        m_theHeaderImageView->setGeometry(QRect(QPoint(0, 0), size));
        m_theHeaderImageView->setPixmap(aspectFill(Images::named(QStringLiteral("home_honor_bg")), size));
    }
    return m_theHeaderImageView;
}

KXRequest *HonorListController::requestWithPage(int page)
{
    return new HonorRollListApi(page);
}

bool HonorListController::applyReply(const QJsonObject &reply, bool append, int *totalPage)
{
    // The member pointer tells takePage which list of the parsed reply to take.
    return takePage(reply, &HonorRollListModel::honorRollList, m_theDataArray, append, totalPage);
}

void HonorListController::registerCell(TableView *table)
{
    table->registerClass<HonorListCell>(QLatin1String(kCellIdentifier));
}

void HonorListController::fillCell(TableViewCell *cell, qint64 row)
{
    // Other cell types are left untouched.
    if (auto *honor = qobject_cast<HonorListCell *>(cell))
        honor->updateCellInfoWithModel(&m_theDataArray.at(row));
}

void HonorListController::configureTable(TableView *table)
{
    table->setTableHeaderView(theHeaderImageView());
}
