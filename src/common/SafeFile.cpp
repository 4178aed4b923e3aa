#include "common/SafeFile.h"

#include "common/Error.h"
#include "common/FileErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

const QString kTemporaryPrefix = QStringLiteral(".morvane-");
const QString kTemporarySuffix = QStringLiteral(".tmp");
constexpr int kNameRoom = 64;

std::function<void(WriteStep, const QString&)>& stepHook()
{
    static std::function<void(WriteStep, const QString&)> hook;
    return hook;
}

void reach(WriteStep step, const QString& path)
{
    if (auto& hook = stepHook())
        hook(step, path);
}

bool& noLinksNorExclusiveRename()
{
    static bool on = false;
    return on;
}

std::chrono::seconds& clockSkew()
{
    static std::chrono::seconds skew{0};
    return skew;
}

QDateTime localNow()
{
    return QDateTime::currentDateTime().addSecs(clockSkew().count());
}

int makeLink(const QByteArray& from, const QByteArray& to)
{
    if (noLinksNorExclusiveRename()) {
        errno = EINVAL;
        return -1;
    }
    return ::link(from.constData(), to.constData());
}

int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (noLinksNorExclusiveRename()) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString randomTag()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag.append(QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]));
    return tag;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

// A new file may be read by whoever may read its folder: in a private
// folder (0700) only the owner, in a folder shared on purpose the group or
// everyone, and in an ordinary one it is 0644 as always. Only the owner
// ever writes it.
mode_t newFileMode(const QString& folder)
{
    struct stat status {};
    if (::stat(native(folder).constData(), &status) != 0)
        return 0644;
    return 0600 | (status.st_mode & 0044);
}

// A new file under a temporary name in `folder`, created exclusively: a
// name that happens to exist is never opened. Empty when none could be
// made, with errno saying why.
QString createExclusively(const QString& folder, const QString& forName, Descriptor& file)
{
    const QString stem = kTemporaryPrefix + QFileInfo(forName).fileName().left(kNameRoom) + QLatin1Char('-');
    const mode_t mode = newFileMode(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir(folder).filePath(stem + randomTag() + kTemporarySuffix);
        file.fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file.fd >= 0)
            return path;
        if (errno != EEXIST)
            break;
    }
    return {};
}

QString createTemporary(const QString& folder, const QString& forName, Descriptor& file)
{
    const QString path = createExclusively(folder, forName, file);
    if (path.isEmpty())
        throw unableToWrite(forName, errno);
    reach(WriteStep::TemporaryCreated, forName);
    return path;
}

bool writeAll(int fd, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

bool syncDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Flushes a file another writer filled through its own handle.
bool syncPath(const QString& path)
{
    Descriptor file;
    file.fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    return file.fd >= 0 && syncDescriptor(file.fd) && file.close();
}

// The temporary file with `data` written and flushed; its path.
QString writeTemporary(const QString& folder, const QByteArray& data, const QString& forName)
{
    Descriptor file;
    const QString path = createTemporary(folder, forName, file);
    try {
        if (!writeAll(file.fd, data))
            throw unableToWrite(forName, errno);
        reach(WriteStep::TemporaryWritten, forName);
        if (!syncDescriptor(file.fd) || !file.close())
            throw unableToWrite(forName, errno);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return path;
}

void keepPermissions(const QString& tempPath, const QString& path)
{
    const QFileInfo existing(path);
    if (existing.exists())
        QFile::setPermissions(tempPath, existing.permissions());
}

void replaceWith(const QString& tempPath, const QString& path)
{
    reach(WriteStep::BeforeCommit, path);
    // rename(2) replaces the target atomically; QFile::rename refuses to.
    if (std::rename(native(tempPath).constData(), native(path).constData()) != 0)
        throw unableToWrite(path, errno);
    reach(WriteStep::Committed, path);
    syncFolder(folderOf(path));
    reach(WriteStep::FolderSynced, path);
}

enum class Placement { Linked, Renamed, Written, Taken, Unsupported };

// A network file system may lose the reply to a link that was made: the
// temporary then has two names.
bool linkWasMade(const QByteArray& tempPath, const QByteArray& path)
{
    struct stat temp {}, target {};
    return ::stat(tempPath.constData(), &temp) == 0 && ::stat(path.constData(), &target) == 0
        && temp.st_dev == target.st_dev && temp.st_ino == target.st_ino;
}

// link(2) claims a name atomically, also over NFS.
Placement linkInPlace(const QString& tempPath, const QString& path)
{
    const QByteArray from = native(tempPath);
    const QByteArray to = native(path);
    if (makeLink(from, to) == 0)
        return Placement::Linked;
    const int error = errno;
    if (linkWasMade(from, to))
        return Placement::Linked;
    if (error == EEXIST)
        return Placement::Taken;
    // Some network mounts answer EINVAL rather than saying they have none.
    if (error == EPERM || error == ENOTSUP || error == ENOSYS || error == EINVAL)
        return Placement::Unsupported;
    throw unableToWrite(path, error);
}

// For file systems without hard links (FAT on a memory stick).
Placement renameWithoutReplacing(const QString& tempPath, const QString& path)
{
    if (renameNoReplace(native(tempPath), native(path)) == 0)
        return Placement::Renamed;
    const int error = errno;
    if (error == EEXIST)
        return Placement::Taken;
    if (error == EINVAL || error == ENOTSUP || error == ENOSYS)
        return Placement::Unsupported;
    throw unableToWrite(path, error);
}

// The last way, for file systems with neither: the name is created
// exclusively, so it still never replaces, and then filled. Unlike the
// other ways, a crash meanwhile leaves the name with a partial file.
Placement writeUnderExclusiveName(const QString& tempPath, const QString& path)
{
    QByteArray data;
    try {
        data = readWholeFile(tempPath);
    } catch (const Error&) {
        throw unableToWrite(path, EIO);
    }
    Descriptor file;
    file.fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     newFileMode(folderOf(path)));
    if (file.fd < 0) {
        if (errno == EEXIST)
            return Placement::Taken;
        throw unableToWrite(path, errno);
    }
    if (!writeAll(file.fd, data) || !syncDescriptor(file.fd) || !file.close()) {
        const int error = errno;
        QFile::remove(path); // ours: made exclusively just now
        throw unableToWrite(path, error);
    }
    return Placement::Written;
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& data)
{
    const QString tempPath = writeTemporary(folderOf(path), data, path);
    try {
        keepPermissions(tempPath, path);
        replaceWith(tempPath, path);
    } catch (...) {
        QFile::remove(tempPath);
        throw;
    }
}

void writeFileAtomically(const QString& path, const std::function<void(const QString&)>& writer)
{
    QString tempPath;
    {
        Descriptor file;
        tempPath = createTemporary(folderOf(path), path, file);
        if (!file.close()) {
            const int error = errno;
            QFile::remove(tempPath);
            throw unableToWrite(path, error);
        }
    }
    try {
        writer(tempPath);
        reach(WriteStep::TemporaryWritten, path);
        if (!syncPath(tempPath))
            throw unableToWrite(path, errno);
        keepPermissions(tempPath, path);
        replaceWith(tempPath, path);
    } catch (...) {
        QFile::remove(tempPath);
        throw;
    }
}

StagedFile::StagedFile(const QString& folder, const QByteArray& data, const QString& forName)
    : m_folder(folder), m_forName(forName), m_tempPath(writeTemporary(folder, data, forName))
{
}

StagedFile::~StagedFile()
{
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
}

bool StagedFile::placeAs(const QString& path)
{
    if (isPlaced())
        throw unableToWrite(path, 0);
    reach(WriteStep::BeforeCommit, path);
    Placement placement = linkInPlace(m_tempPath, path);
    if (placement == Placement::Unsupported)
        placement = renameWithoutReplacing(m_tempPath, path);
    if (placement == Placement::Unsupported)
        placement = writeUnderExclusiveName(m_tempPath, path);
    if (placement == Placement::Taken)
        return false;
    const QString secondName = std::exchange(m_tempPath, QString());
    reach(WriteStep::Committed, path);
    if (placement == Placement::Linked || placement == Placement::Written) {
        QFile::remove(secondName);
        reach(WriteStep::TemporaryRemoved, path);
    }
    syncFolder(m_folder);
    reach(WriteStep::FolderSynced, path);
    return true;
}

void StagedFile::withdraw(const QString& path)
{
    Descriptor file;
    const QString tempPath = createTemporary(m_folder, m_forName, file);
    file.close();
    // Our own empty temporary is the only file this replaces.
    if (std::rename(native(path).constData(), native(tempPath).constData()) != 0) {
        const int error = errno;
        QFile::remove(tempPath);
        throw unableToWrite(path, error);
    }
    m_tempPath = tempPath;
}

void syncFolder(const QString& folder)
{
    Descriptor dir;
    dir.fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        syncDescriptor(dir.fd);
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(shownPath(path), file.errorString()));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read file \"%1\". %2").arg(shownPath(path), file.errorString()));
    return data;
}

bool isTemporaryFileName(const QString& fileName)
{
    return fileName.startsWith(kTemporaryPrefix) && fileName.endsWith(kTemporarySuffix);
}

namespace {

// The time now by the clock that stamps the folder's files: on a shared
// folder the server's, which other stations' clocks need not agree with.
// A probe file is touched and its time read. Where no probe can be made
// (a full disk), this computer's clock has to do.
QDateTime folderNow(const QString& folder)
{
    Descriptor probe;
    const QString path = createExclusively(folder, QStringLiteral("clock"), probe);
    if (path.isEmpty())
        return localNow();
    struct stat facts {};
    const bool stamped = ::futimens(probe.fd, nullptr) == 0 && ::fstat(probe.fd, &facts) == 0;
    probe.close();
    QFile::remove(path);
    if (!stamped)
        return localNow();
    return QDateTime::fromMSecsSinceEpoch(qint64(facts.st_mtim.tv_sec) * 1000 + facts.st_mtim.tv_nsec / 1000000);
}

bool changedLongBefore(const QString& path, const QDateTime& now)
{
    const QDateTime changed = QFileInfo(path).lastModified();
    return changed.isValid()
        && changed.secsTo(now) > std::chrono::duration_cast<std::chrono::seconds>(kLeftoverAge).count();
}

} // namespace

bool isOldEnoughToBeLeftOver(const QString& path)
{
    return changedLongBefore(path, folderNow(folderOf(path)));
}

void removeLeftoverTemporaries(const QString& folder, LeftoverAge age)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({kTemporaryPrefix + QLatin1Char('*') + kTemporarySuffix},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    std::optional<QDateTime> now;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (!isTemporaryFileName(name))
            continue;
        if (age == LeftoverAge::OldEnough) {
            if (!now)
                now = folderNow(folder);
            if (!changedLongBefore(path, *now))
                continue;
        }
        QFile::remove(path);
    }
}

void setWriteStepHookForTesting(std::function<void(WriteStep, const QString&)> hook)
{
    stepHook() = std::move(hook);
}

void setBeforeCommitHookForTesting(std::function<void(const QString&)> hook)
{
    if (!hook) {
        stepHook() = {};
        return;
    }
    stepHook() = [hook = std::move(hook)](WriteStep step, const QString& path) {
        if (step == WriteStep::BeforeCommit)
            hook(path);
    };
}

void setNoLinksNorExclusiveRenameForTesting(bool on)
{
    noLinksNorExclusiveRename() = on;
}

void setClockSkewForTesting(std::chrono::seconds skew)
{
    clockSkew() = skew;
}

} // namespace morvane
