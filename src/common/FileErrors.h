#pragma once

#include "common/Error.h"

#include <QString>

namespace morvane {

// How error texts about files are worded in this run: a path inside the
// content root is shown relative to it, the program's own words follow the
// interface language, and the system's reason is given as the system words
// it ("No space left on device"). Set once at start; until then paths are
// shown whole and the words are English.
void setFileErrorWording(const QString& contentRoot, bool portuguese);

// `path` as an error text shows it.
QString shownPath(const QString& path);

// The system's words for an errno value.
QString systemReason(int errorNumber);

// An Error about a file that the system refused, with the errno it gave.
class FileError : public Error {
public:
    FileError(const QString& message, int systemError) : Error(message), m_systemError(systemError) {}
    int systemError() const noexcept { return m_systemError; }

private:
    int m_systemError;
};

// "Unable to write to <path>. <reason>" (in Portuguese "Não foi possível
// gravar <path>. <reason>"); no reason for an errno of 0.
FileError unableToWrite(const QString& path, int errorNumber);

} // namespace morvane
