/*
 * Builds every content path by appending fixed names to a root that has forward slashes and always
 * ends in '/'. None of these builders looks at the disk. resolveIgnoringCase does: it walks up to
 * an existing ancestor, then matches each lower level by name without regard to case.
 */
#include "library/ContentPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace morvane {

namespace {

// For example, "/opt/m" becomes "/opt/m/" and "/opt/m/" stays as it is; an empty folder becomes
// "/".
QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// Separators are converted first, so a native "C:\m" becomes "C:/m/" and not "C:\m/".
ContentPaths::ContentPaths(const QString& root) : m_root(withSlash(QDir::fromNativeSeparators(root))) {}

QString ContentPaths::executableRoot()
{
    return withSlash(QCoreApplication::applicationDirPath());
}

QString ContentPaths::settingsFile() const { return m_root + QStringLiteral("morvane2010.ini"); }
QString ContentPaths::helpFile() const { return m_root + QStringLiteral("Morvane2010.html"); }
QString ContentPaths::photosFolder() const { return m_root + QStringLiteral("Photos"); }

QString ContentPaths::hairTypeFolder(const QString& styleGroup, const QString& hairType) const
{
    // Both names are joined exactly as given, with no case resolution: root "/c/", group "G" and
    // type "T" give "/c/G/T".
    return m_root + styleGroup + QLatin1Char('/') + hairType;
}

QString ContentPaths::hairstyleFile(const QString& styleGroup, const QString& hairType,
                                    const QString& number) const
{
    // Hairstyle files use an upper-case extension; number 7 through the int overload gives
    // ".../7.PNG".
    return hairTypeFolder(styleGroup, hairType) + QLatin1Char('/') + number + QStringLiteral(".PNG");
}

QString ContentPaths::hairstyleFile(const QString& styleGroup, const QString& hairType, int number) const
{
    return hairstyleFile(styleGroup, hairType, QString::number(number));
}

QString ContentPaths::hairstyleSearchPattern(const QString& styleGroup, const QString& hairType) const
{
    return hairTypeFolder(styleGroup, hairType) + QStringLiteral("/*.PNG");
}

QString ContentPaths::sidePictureFile(const QString& hairType, const QString& number) const
{
    // Side pictures always sit under Styles6b, whatever the style group.
    return m_root + QStringLiteral("Styles6b/") + hairType + QLatin1Char('/') + number
        + QStringLiteral(".JPG");
}

QString ContentPaths::sidePictureFile(const QString& hairType, int number) const
{
    return sidePictureFile(hairType, QString::number(number));
}

QString ContentPaths::galleryFolder() const { return m_root + QStringLiteral("Gallery"); }

QString ContentPaths::personFolder(const QString& person) const
{
    return galleryFolder() + QLatin1Char('/') + person;
}

QString ContentPaths::previewFolder() const { return m_root + QStringLiteral("Preview"); }

QString ContentPaths::previewFile(int number) const
{
    // Unlike hairstyle files, preview files have a lower-case ".png" extension.
    return previewFolder() + QLatin1Char('/') + QString::number(number) + QStringLiteral(".png");
}

QString ContentPaths::previewSourceFile() const
{
    return previewFolder() + QStringLiteral("/.source");
}

QString ContentPaths::tempFolder() const { return m_root + QStringLiteral("Temp"); }
QString ContentPaths::pasteFile() const { return tempFolder() + QStringLiteral("/paste.jpg"); }

QString resolveIgnoringCase(const QString& path)
{
    // An empty path and an existing path come back unchanged, which ends the recursion.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString parent = info.path();
    // At a root such as "/", the parent equals the path, so the walk stops instead of recursing
    // forever.
    if (parent == path)
        return path;
    // The parent is resolved first, so "/c/dcim/a" can match a disk entry "/c/DCIM/A" one level at
    // a time.
    const QString resolvedParent = resolveIgnoringCase(parent);
    const QString name = info.fileName();
    const QDir dir(resolvedParent);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    if (dir.exists()) {
        // Hidden and system entries are listed too, so dot-names can also match.
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // When several entries differ only by case, the first one in listing order wins.
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        }
    }
    // With no match the input is returned, so the caller's own existence check still fails.
    return path;
}

} // namespace morvane
