#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace morvane {

// Every file the program writes goes first to a temporary file beside it,
// created exclusively under one recognisable name (".morvane-…-XXXXXX.tmp",
// hidden), written, flushed to the disk, then given its name; the folder is
// flushed after that, so a crash or power cut leaves either the earlier
// state or the finished file, never a half one.

// Writes a whole file, replacing one of the same name atomically. Throws
// Error "Unable to write to <path>" on failure.
void writeFileAtomically(const QString& path, const QByteArray& data);

// The same, for writers that stream their output: the callback receives the
// temporary file's path and writes it completely (throwing on failure).
void writeFileAtomically(const QString& path,
                         const std::function<void(const QString& tempPath)>& writer);

// A finished temporary file, flushed to the disk, waiting in its folder for
// a name that nobody holds yet. Used where a name is claimed rather than
// replaced (gallery items): two programs, also on different computers
// sharing the folder, can never both take the same name.
class StagedFile {
public:
    // Writes `data` to a new temporary file in `folder`. `forName` only goes
    // into the temporary name and the error text.
    StagedFile(const QString& folder, const QByteArray& data, const QString& forName);
    // Removes the temporary file unless it was placed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Gives the file the name `path` (in the same folder) when no file has
    // that name: true when placed, false when the name is taken; an existing
    // file is never replaced. Throws Error on any other failure. Once placed
    // the staged file is used up.
    bool placeAs(const QString& path);
    // Gives up the name `path` that placeAs() gave, so the file waits for
    // another name again (a claim that lost a race).
    void withdraw(const QString& path);
    bool isPlaced() const { return m_tempPath.isEmpty(); }

private:
    QString m_folder;
    QString m_forName;
    QString m_tempPath;
};

// Flushes a folder's entries (new, renamed or removed names) to the disk.
// File systems that cannot do it are let be.
void syncFolder(const QString& folder);

// The whole content of a file. Throws Error "Cannot open file "<path>".
// <reason>" or "Cannot read file "<path>". <reason>".
QByteArray readWholeFile(const QString& path);

// Whether a file name has the pattern of this program's temporary files.
bool isTemporaryFileName(const QString& fileName);

// How old a leftover of an unfinished write must be before it is removed:
// younger ones may belong to a write still running on another computer.
inline constexpr std::chrono::minutes kLeftoverAge{10};

// Whether a file was last changed more than kLeftoverAge ago, by the clock
// that stamps its folder's files (on a network share the server's, not this
// computer's).
bool isOldEnoughToBeLeftOver(const QString& path);

// Which leftovers to remove: those old enough not to belong to a write
// still running elsewhere, or all of them (a folder about to be removed).
enum class LeftoverAge { OldEnough, Any };

// Removes the program's temporary files in `folder` (left by a write that
// was cut short) that are older than kLeftoverAge as isOldEnoughToBeLeftOver
// judges, or all of them with LeftoverAge::Any. Failures are ignored.
void removeLeftoverTemporaries(const QString& folder, LeftoverAge age = LeftoverAge::OldEnough);

// The steps of a write, for tests that cut a write short between any two.
enum class WriteStep {
    TemporaryCreated, // the empty temporary file exists
    TemporaryWritten, // its content is complete
    BeforeCommit,     // it is flushed to the disk, about to take its name
    Committed,        // it has its name (a claimed name may still have the temporary as a second name)
    TemporaryRemoved, // the temporary name is gone (claimed names only)
    FolderSynced,     // the folder's entries are flushed
};

// Test hook: runs at each step with the target path; throwing from it (or
// ending the process) simulates an interrupted write.
void setWriteStepHookForTesting(std::function<void(WriteStep step, const QString& path)> hook);

// Test hook: runs at WriteStep::BeforeCommit only.
void setBeforeCommitHookForTesting(std::function<void(const QString& path)> hook);

// Test hook: hard links and renames that refuse to replace answer EINVAL,
// as on some network mounts.
void setNoLinksNorExclusiveRenameForTesting(bool on);

// Test hook: this computer's clock runs `skew` ahead of the others' (behind
// when negative).
void setClockSkewForTesting(std::chrono::seconds skew);

} // namespace morvane
