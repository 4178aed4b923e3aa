#pragma once

// The content tree the benchmarks that open the whole main window start on.

#include "imaging/ImageIO.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdlib>

namespace morvane::bench {

// Lays into `root` (ending in '/') the settings file, one hairstyle and the
// empty Photos and Gallery folders.
inline void layContentTree(const QString& root)
{
    const QString type = root + QStringLiteral("Styles7/Short and Light");
    QDir().mkpath(type);
    QDir().mkpath(root + QStringLiteral("Photos"));
    QDir().mkpath(root + QStringLiteral("Gallery"));
    QImage hair(400, 500, QImage::Format_ARGB32);
    hair.fill(qRgba(110, 70, 40, 160));
    imaging::writeImage(type + QStringLiteral("/1.PNG"), hair);
    QFile settings(root + QStringLiteral("morvane2010.ini"));
    if (!settings.open(QIODevice::WriteOnly))
        std::abort();
    settings.write("[Morvane 2010]\r\nVersion=1.0\r\nThumbsSize=185\r\nPercColorMix=30\r\n"
                   "IntensityMakeUp=5\r\nStylesButton=Styles7\r\nTypeButton=Short and Light\r\n"
                   "AutoTime=2\r\nSalonName=Bench\r\nLanguage=EN\r\n");
}

} // namespace morvane::bench
