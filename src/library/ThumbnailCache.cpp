/*
 * Reads and writes thumbnails in an on-disk cache made of one folder per size, each file named by
 * the MD5 hex of the source file's URI plus ".png". A cached PNG counts only when its text chunks
 * for URI and MTime match the source file, its Size chunk matches too when present, and its
 * dimensions fit its folder's edge. find tries the smallest folder that fits the wanted side and
 * then each larger one. mayHold only checks that a file exists. store scales the picture down and
 * writes it through a temporary file and a rename into folders it creates for the owner only.
 * forget deletes the name from every size folder and from every subfolder of "fail". An empty root
 * turns every operation into a miss or a no-op.
 */
#include "library/ThumbnailCache.h"

#include "common/Error.h"
#include "imaging/PngCodec.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

namespace morvane {

namespace {

// Each size folder's name, and the largest edge it may hold.
struct Flavour {
    const char* folder;
    int side;
};

// The entries are ordered by ascending side, which firstFlavourFor and the upward searches depend
// on.
constexpr Flavour kFlavours[] = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

// A file changed within this many seconds may change again inside the same
// second, which the whole-second MTime could not tell apart.
constexpr qint64 kSettleSeconds = 2;

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The file's URI escaped as the desktop's file managers escape it (GLib's
// rules, not QUrl's: "[", "]" and ";" are escaped, sub-delimiters kept), so
// that both name the same cache file.
QByteArray fileUri(const QFileInfo& file)
{
    return "file://" + QFile::encodeName(file.absoluteFilePath()).toPercentEncoding("!$&'()*+,/:=@");
}

QByteArray mtimeText(const QFileInfo& file)
{
    // Whole seconds since the epoch, as decimal text.
    return QByteArray::number(file.lastModified().toSecsSinceEpoch());
}

QString cacheName(const QFileInfo& file)
{
    // The same path always yields the same name, so a file has one name in every size folder.
    return QString::fromLatin1(QCryptographicHash::hash(fileUri(file), QCryptographicHash::Md5).toHex())
           + QStringLiteral(".png");
}

int firstFlavourFor(int side)
{
    // For example, side 185 fails 128 and fits 256, giving index 1; side 2000 fits none and gives
    // -1.
    for (int i = 0; i < int(std::size(kFlavours)); ++i) {
        if (side <= kFlavours[i].side)
            return i;
    }
    return -1;
}

bool matches(const QHash<QByteArray, QByteArray>& text, const QFileInfo& file)
{
    // URI and MTime must both match exactly; Size is compared only when the thumbnail carries it.
    if (text.value("Thumb::URI") != fileUri(file) || text.value("Thumb::MTime") != mtimeText(file))
        return false;
    const auto size = text.constFind("Thumb::Size");
    return size == text.constEnd() || *size == QByteArray::number(file.size());
}

// A thumbnail is never larger than its folder's edge. One that claims to be
// (damaged, or forged) would cost up to the decoder's limit of memory in each
// loader thread, so it counts as damaged before a pixel is read.
QImage readMatching(const QString& path, const QFileInfo& file, int edge)
{
    QFile cached(path);
    // A file that cannot be opened is simply a miss.
    if (!cached.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = cached.readAll();
    try {
        if (!matches(imaging::pngText(data, path), file))
            return {};
        // The size is read from the PNG header, so an oversized image is rejected before decoding.
        const QSize size = imaging::pngSize(data, path);
        if (size.width() > edge || size.height() > edge)
            return {};
        return imaging::decodePng(data, path);
    } catch (const Error&) {
        return {}; // damaged: made again over it
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading is also treated as a miss.
        return {};
    }
}

bool makeOwnerOnlyFolder(const QString& path)
{
    const QDir dir(path);
    // An existing folder is accepted as it is, and its permissions are left unchanged.
    if (dir.exists())
        return true;
    QDir parent = QFileInfo(path).dir();
    // Missing ancestors are made with the default permissions; only the last level is made
    // owner-only.
    if (!parent.exists() && !parent.mkpath(QStringLiteral(".")))
        return false;
    // If mkdir fails but the folder exists by then, for example because another thread made it,
    // that still counts as success.
    return parent.mkdir(dir.dirName(), kOwnerOnlyFolder) || dir.exists();
}

// QTemporaryFile makes its file readable by the owner only, as the cache wants.
bool writeOwnerOnly(const QString& path, const QByteArray& data)
{
    // The temporary file sits in the target's folder, so the rename below stays within one file
    // system.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open() || temp.write(data) != data.size() || !temp.flush())
        return false;
    // On POSIX systems the rename replaces any existing thumbnail in one step, so readers see
    // either the old file or the new one whole.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // Auto-removal is switched off only after the rename succeeds, so every failure path deletes
    // the temporary file.
    temp.setAutoRemove(false);
    return true;
}

} // namespace

ThumbnailCache::ThumbnailCache(QString root) : m_root(std::move(root)) {}

QString ThumbnailCache::userCacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails");
}

int ThumbnailCache::flavourSide(int side)
{
    const int index = firstFlavourFor(side);
    // For example, 90 gives 128, 600 gives 1024, and 2000 gives 0.
    return index < 0 ? 0 : kFlavours[index].side;
}

QString ThumbnailCache::pathFor(const QFileInfo& file, int side) const
{
    const int index = firstFlavourFor(side);
    // An empty path makes store give up.
    if (m_root.isEmpty() || index < 0)
        return {};
    return m_root + QLatin1Char('/') + QLatin1String(kFlavours[index].folder) + QLatin1Char('/') + cacheName(file);
}

QImage ThumbnailCache::find(const QFileInfo& file, int side) const
{
    const int first = firstFlavourFor(side);
    if (m_root.isEmpty() || first < 0)
        return {};
    const QString name = cacheName(file);
    // Larger folders also serve: for side 185 it tries large, then x-large, then xx-large, and
    // never normal.
    for (int i = first; i < int(std::size(kFlavours)); ++i) {
        const QString path = m_root + QLatin1Char('/') + QLatin1String(kFlavours[i].folder) + QLatin1Char('/') + name;
        QImage image = readMatching(path, file, kFlavours[i].side);
        if (!image.isNull())
            return image;
    }
    return {};
}

// Only existence is checked, so a stale or damaged entry still counts.
bool ThumbnailCache::mayHold(const QFileInfo& file, int side) const
{
    const int first = firstFlavourFor(side);
    if (m_root.isEmpty() || first < 0)
        return false;
    const QString name = cacheName(file);
    for (int i = first; i < int(std::size(kFlavours)); ++i) {
        if (QFileInfo::exists(m_root + QLatin1Char('/') + QLatin1String(kFlavours[i].folder) + QLatin1Char('/') + name))
            return true;
    }
    return false;
}

void ThumbnailCache::forget(const QStringList& files) const
{
    if (m_root.isEmpty() || files.isEmpty())
        return;
    QStringList folders;
    for (const Flavour& flavour : kFlavours)
        folders << m_root + QLatin1Char('/') + QLatin1String(flavour.folder);
    const QDir failures(m_root + QStringLiteral("/fail"));
    // Hidden folders are included, and every subfolder of "fail" is searched.
    for (const QString& program : failures.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        folders << failures.filePath(program);
    for (const QString& file : files) {
        const QString name = cacheName(QFileInfo(file));
        for (const QString& folder : folders)
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

bool ThumbnailCache::store(const QFileInfo& file, int side, const QImage& picture) const
{
    const QString path = pathFor(file, side);
    if (path.isEmpty() || picture.isNull())
        return false;
    // A file changed less than two seconds ago, or stamped in the future, is not stored; for
    // example, one modified 1 second ago gives 1 < 2.
    if (file.lastModified().secsTo(QDateTime::currentDateTime()) < kSettleSeconds)
        return false;
    const int edge = flavourSide(side);
    QImage thumbnail = picture;
    // The picture is scaled down only, keeping its aspect ratio: 1000x500 stored for side 185 goes
    // to the 256 folder as 256x128.
    if (picture.width() > edge || picture.height() > edge)
        thumbnail = picture.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imaging::PngOptions options;
    options.compressionLevel = 1;
    // These chunks are the ones matches checks when the thumbnail is read back.
    options.text = {{"Thumb::URI", fileUri(file)},
                    {"Thumb::MTime", mtimeText(file)},
                    {"Thumb::Size", QByteArray::number(file.size())},
                    {"Software", "Morvane 2010"}};
    try {
        // The root is made first and then the size folder, both owner-only when newly made.
        if (!makeOwnerOnlyFolder(m_root) || !makeOwnerOnlyFolder(QFileInfo(path).path()))
            return false;
        return writeOwnerOnly(path, imaging::encodePng(thumbnail, options, path));
    } catch (const Error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace morvane
