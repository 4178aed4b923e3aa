/*
 * Keeps this process's wording for file errors in one static record. setFileErrorWording stores a
 * cleaned content root ending in '/' and the language. shownPath strips that root from paths
 * inside it. unableToWrite builds the message in the chosen language and appends the system's
 * reason when errno is not 0.
 */
#include "common/FileErrors.h"

#include <QDir>

#include <cstring>

namespace morvane {

namespace {

struct Wording {
    QString root;
    bool portuguese = false;
};

Wording& wording()
{
    static Wording current;
    return current;
}

QString withReason(const QString& text, int errorNumber)
{
    return errorNumber == 0 ? text : text + QStringLiteral(". ") + systemReason(errorNumber);
}

} // namespace

void setFileErrorWording(const QString& contentRoot, bool portuguese)
{
    Wording& current = wording();
    // The trailing slash stops a sibling such as "/data/content2" from matching a root of
    // "/data/content".
    current.root = contentRoot.isEmpty() ? QString() : QDir::cleanPath(contentRoot) + QLatin1Char('/');
    current.portuguese = portuguese;
}

QString shownPath(const QString& path)
{
    const QString& root = wording().root;
    const QString clean = QDir::cleanPath(path);
    if (!root.isEmpty() && clean.startsWith(root) && clean.size() > root.size())
        return clean.mid(root.size());
    // A path outside the root is shown as passed in, not cleaned, with the platform's separators.
    return QDir::toNativeSeparators(path);
}

QString systemReason(int errorNumber)
{
    char buffer[256] = {};
    // The GNU strerror_r returns its text, which need not be in `buffer`.
    return QString::fromLocal8Bit(strerror_r(errorNumber, buffer, sizeof buffer));
}

FileError unableToWrite(const QString& path, int errorNumber)
{
    const QString text = wording().portuguese ? QStringLiteral("Não foi possível gravar %1")
                                              : QStringLiteral("Unable to write to %1");
    return FileError(withReason(text.arg(shownPath(path)), errorNumber), errorNumber);
}

} // namespace morvane
