#pragma once

#include <QString>

namespace morvane {

// The stylist's notes on one client: plain UTF-8 text in "notes.txt" of the
// person folder. A file this program cannot show whole (not UTF-8, or
// larger than kMaxBytes) is refused and left untouched, never shortened.
namespace ClientNotes {

inline constexpr qint64 kMaxBytes = 1024 * 1024;

// "notes.txt" in `folder`: the exact name, or one differing only in letter case.
QString filePath(const QString& folder);

enum class Refusal { None, NotText, TooLarge };

struct Loaded {
    QString text;
    Refusal refusal = Refusal::None;
};

// The notes of the person folder `folder`; empty when it has none. Throws
// Error when the file exists but cannot be read.
Loaded read(const QString& folder);

// Replaces the notes of `folder` safely (written whole to a temporary file,
// then renamed). Empty notes create no file where there was none. Text
// whose UTF-8 form is larger than kMaxBytes is not written: false.
// Throws Error when the file cannot be written.
bool write(const QString& folder, const QString& text);

} // namespace ClientNotes

} // namespace morvane
