#include "facefit/FaceSidecar.h"

#include "common/SafeFile.h"
#include "library/ContentPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace morvane {

namespace {

// A sidecar is one short line; anything longer is not one.
constexpr qint64 kMaxSidecarBytes = 256;

std::optional<int> wholeNumber(const QByteArray& text)
{
    const QByteArray digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    return digits.toInt();
}

} // namespace

QString faceSidecarPath(const QString& hairstylePath)
{
    const QFileInfo picture(hairstylePath);
    const QString folder = resolveIgnoringCase(picture.path());
    return resolveIgnoringCase(QDir(folder).filePath(picture.completeBaseName() + QStringLiteral(".fit")));
}

bool isPlausibleFaceBox(const QRect& box, const QSize& imageSize)
{
    if (box.width() < 1 || box.height() < 1 || box.x() < 0 || box.y() < 0)
        return false;
    if (box.width() > imageSize.width() || qint64(box.height()) > 2 * qint64(imageSize.height()))
        return false;
    const qint64 centreX = qint64(box.x()) + box.width() / 2;
    const qint64 centreY = qint64(box.y()) + box.height() / 2;
    return centreX < imageSize.width() && centreY < imageSize.height();
}

std::optional<QRect> parseFaceSidecar(const QByteArray& text, const QSize& imageSize)
{
    QByteArray line = text;
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    line = line.trimmed();
    if (line.contains('\n') || line.size() < 5 || line.left(5).toLower() != "face=")
        return std::nullopt;
    const QList<QByteArray> parts = line.mid(5).split(',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> value = wholeNumber(parts[i]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    const QRect box(values[0], values[1], values[2], values[3]);
    if (!isPlausibleFaceBox(box, imageSize))
        return std::nullopt;
    return box;
}

QByteArray formatFaceSidecar(const QRect& box)
{
    return QStringLiteral("face=%1,%2,%3,%4\r\n")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .toLatin1();
}

std::optional<QRect> readFaceSidecar(const QString& hairstylePath, const QSize& imageSize)
{
    QFile file(faceSidecarPath(hairstylePath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSidecarBytes)
        return std::nullopt;
    return parseFaceSidecar(file.read(kMaxSidecarBytes), imageSize);
}

void writeFaceSidecar(const QString& hairstylePath, const QRect& box)
{
    writeFileAtomically(faceSidecarPath(hairstylePath), formatFaceSidecar(box));
}

} // namespace morvane
