/*
 * Reads, checks and writes hairstyle sidecars: short text files with a face box line and an
 * optional eyes line. Parsing runs from text to trimmed lines, then to keyed numbers, then to
 * plausibility checks. A file is used whole or ignored, except that bad eyes are dropped while the
 * face box still serves. Paths lie in two places, beside the picture and mirrored under the
 * content root's Fits folder. Reading prefers the mirrored one; remembering writes beside the
 * picture when it can, otherwise falls back to the mirrored path, and removes a stale mirrored
 * copy after a write beside the picture.
 */
#include "facefit/FaceSidecar.h"

#include "common/Error.h"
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

// Only plain digits are accepted, at most nine of them, so toInt cannot overflow because 999999999
// fits in an int. A sign, a decimal point or a tenth digit gives none.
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
    // Both the folder and the file name go through resolveIgnoringCase, so a difference in letter
    // case on disk still leads to the sidecar.
    const QString folder = resolveIgnoringCase(picture.path());
    return resolveIgnoringCase(QDir(folder).filePath(picture.completeBaseName() + QStringLiteral(".fit")));
}

bool isPlausibleFaceBox(const QRect& box, const QSize& imageSize)
{
    if (box.width() < 1 || box.height() < 1 || box.x() < 0 || box.y() < 0)
        return false;
    // Widened to 64 bits so that twice a large height, and below x plus half a width, cannot
    // overflow int.
    if (box.width() > imageSize.width() || qint64(box.height()) > 2 * qint64(imageSize.height()))
        return false;
    const qint64 centreX = qint64(box.x()) + box.width() / 2;
    const qint64 centreY = qint64(box.y()) + box.height() / 2;
    // Example: a 400x500 picture with box (100,120,200,200) passes. Its width 200 is at most 400,
    // its height 200 is at most 1000, and its centre (200,220) lies on the picture.
    return centreX < imageSize.width() && centreY < imageSize.height();
}

namespace {

// The whole numbers after `key` ("face=", "eyes="; letter case ignored) on
// one line, or none when the line is not that key with `count` of them.
std::optional<QList<int>> keyedNumbers(const QByteArray& line, const char* key, int count)
{
    const QByteArray prefix(key);
    // Only the line is lowered, so `key` must be given in lower case to match.
    if (line.size() < prefix.size() || line.left(prefix.size()).toLower() != prefix)
        return std::nullopt;
    // Each part goes through wholeNumber, which trims it, so "face= 10, 20,30 ,40" gives four
    // numbers. An extra comma gives five parts and no match.
    const QList<QByteArray> parts = line.mid(prefix.size()).split(',');
    if (parts.size() != count)
        return std::nullopt;
    QList<int> values;
    for (const QByteArray& part : parts) {
        const std::optional<int> value = wholeNumber(part);
        if (!value)
            return std::nullopt;
        values.append(*value);
    }
    return values;
}

} // namespace

bool arePlausibleEyes(const EyePair& eyes, const QSize& imageSize)
{
    const QRectF picture(0, 0, imageSize.width(), imageSize.height());
    // Example: eyes at (10,5) and (11,5) are one pixel apart and are rejected.
    return picture.contains(eyes.left) && picture.contains(eyes.right) && eyes.left.x() < eyes.right.x()
        && eyes.distance() >= 2;
}

std::optional<HairstyleSidecar> parseSidecar(const QByteArray& text, const QSize& imageSize)
{
    QByteArray content = text;
    // A UTF-8 byte order mark before the first line would otherwise spoil the "face=" prefix.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    QList<QByteArray> lines;
    // Trimming also removes the \r of the \r\n endings formatSidecar writes. Blank lines are
    // skipped, so only the lines with text are counted against the limit of two.
    for (const QByteArray& line : content.split('\n'))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    if (lines.isEmpty() || lines.size() > 2)
        return std::nullopt;
    const std::optional<QList<int>> face = keyedNumbers(lines[0], "face=", 4);
    if (!face)
        return std::nullopt;
    HairstyleSidecar sidecar;
    sidecar.face = QRect((*face)[0], (*face)[1], (*face)[2], (*face)[3]);
    if (!isPlausibleFaceBox(sidecar.face, imageSize))
        return std::nullopt;
    if (lines.size() == 2) {
        // A second line that is not an eyes line rejects the whole sidecar. An eyes line with bad
        // numbers or implausible eyes is only ignored.
        if (lines[1].left(5).toLower() != "eyes=")
            return std::nullopt;
        if (const std::optional<QList<int>> eyes = keyedNumbers(lines[1], "eyes=", 4)) {
            const EyePair pair{QPointF((*eyes)[0], (*eyes)[1]), QPointF((*eyes)[2], (*eyes)[3])};
            if (arePlausibleEyes(pair, imageSize))
                sidecar.eyes = pair;
        }
    }
    return sidecar;
}

std::optional<QRect> parseFaceSidecar(const QByteArray& text, const QSize& imageSize)
{
    const std::optional<HairstyleSidecar> sidecar = parseSidecar(text, imageSize);
    return sidecar ? std::optional<QRect>(sidecar->face) : std::nullopt;
}

QByteArray formatSidecar(const HairstyleSidecar& sidecar)
{
    // Lines end in \r\n. The numbers are plain ASCII, so toLatin1 loses nothing.
    QByteArray text = QStringLiteral("face=%1,%2,%3,%4\r\n")
                          .arg(sidecar.face.x())
                          .arg(sidecar.face.y())
                          .arg(sidecar.face.width())
                          .arg(sidecar.face.height())
                          .toLatin1();
    if (sidecar.eyes) {
        // Eye centres are rounded to whole pixels, since the parser accepts only whole numbers.
        const QPoint left = sidecar.eyes->left.toPoint();
        const QPoint right = sidecar.eyes->right.toPoint();
        text += QStringLiteral("eyes=%1,%2,%3,%4\r\n")
                    .arg(left.x())
                    .arg(left.y())
                    .arg(right.x())
                    .arg(right.y())
                    .toLatin1();
    }
    return text;
}

QByteArray formatFaceSidecar(const QRect& box)
{
    return formatSidecar({box, std::nullopt});
}

QString rememberedSidecarPath(const QString& contentRoot, const QString& hairstylePath)
{
    if (contentRoot.isEmpty())
        return {};
    // The trailing slash stops a sibling folder whose name merely begins with the root's name from
    // matching.
    const QString root = QDir::cleanPath(contentRoot) + QLatin1Char('/');
    const QString picture = QDir::cleanPath(QFileInfo(hairstylePath).absoluteFilePath());
    if (!picture.startsWith(root))
        return {};
    const QFileInfo relative(picture.mid(root.size()));
    // Example: root "/c" and picture "/c/Styles/Short/12.PNG" give "/c/Fits/Styles/Short/12.fit"
    // before case resolution. A picture directly under the root gives "/c/Fits/12.fit".
    const QString folder = relative.path() == QLatin1String(".") ? QString() : relative.path() + QLatin1Char('/');
    return resolveIgnoringCase(root + QStringLiteral("Fits/") + folder + relative.completeBaseName()
                               + QStringLiteral(".fit"));
}

namespace {

std::optional<HairstyleSidecar> readSidecarFile(const QString& path, const QSize& imageSize)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    // A file longer than the limit is refused, so one read of at most kMaxSidecarBytes takes the
    // whole file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxSidecarBytes)
        return std::nullopt;
    return parseSidecar(file.read(kMaxSidecarBytes), imageSize);
}

} // namespace

std::optional<HairstyleSidecar> readSidecar(const QString& hairstylePath, const QSize& imageSize,
                                            const QString& contentRoot)
{
    // A remembered file that is missing or does not parse falls through to the sidecar beside the
    // picture.
    if (auto remembered = readSidecarFile(rememberedSidecarPath(contentRoot, hairstylePath), imageSize))
        return remembered;
    return readSidecarFile(faceSidecarPath(hairstylePath), imageSize);
}

std::optional<QRect> readFaceSidecar(const QString& hairstylePath, const QSize& imageSize,
                                     const QString& contentRoot)
{
    const std::optional<HairstyleSidecar> sidecar = readSidecar(hairstylePath, imageSize, contentRoot);
    return sidecar ? std::optional<QRect>(sidecar->face) : std::nullopt;
}

void writeFaceSidecar(const QString& hairstylePath, const QRect& box)
{
    writeFileAtomically(faceSidecarPath(hairstylePath), formatFaceSidecar(box));
}

void rememberSidecar(const QString& hairstylePath, const HairstyleSidecar& sidecar,
                     const QString& contentRoot)
{
    const QByteArray text = formatSidecar(sidecar);
    const QString remembered = rememberedSidecarPath(contentRoot, hairstylePath);
    try {
        // The picture's own folder is tried first. Any Error from that write leads to the fallback
        // below.
        writeFileAtomically(faceSidecarPath(hairstylePath), text);
    } catch (const Error&) {
        // The shipped catalogue: the fit goes into the user's own tree.
        if (remembered.isEmpty())
            throw;
        const QString folder = QFileInfo(remembered).path();
        // The mirrored folders under Fits may not exist yet, so they are made before writing.
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(remembered)));
        writeFileAtomically(remembered, text);
        return;
    }
    // Reached only after a successful write beside the picture. A remembered copy would otherwise
    // be read first and hide the new fit. The result of remove is not checked.
    if (!remembered.isEmpty() && QFileInfo(remembered).isFile())
        QFile::remove(remembered);
}

} // namespace morvane
