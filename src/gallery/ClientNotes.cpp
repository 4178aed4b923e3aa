/*
 * Reads and writes a person folder's notes file. read() judges the size before reading, decodes
 * strict UTF-8 and refuses text with a decoding error or a NUL character. write() limits the notes
 * by their UTF-8 size and leaves no file for empty notes where none existed.
 */
#include "gallery/ClientNotes.h"

#include "common/SafeFile.h"
#include "library/ContentPaths.h"
#include "library/FolderListing.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace morvane::ClientNotes {

QString filePath(const QString& folder)
{
    return resolveIgnoringCase(joinPath(folder, QStringLiteral("notes.txt")));
}

Loaded read(const QString& folder)
{
    const QFileInfo file(filePath(folder));
    if (!file.exists())
        return {};
    // Judged by its size before anything is read: a huge file stays unread.
    if (file.size() > kMaxBytes)
        return {QString(), Refusal::TooLarge};
    const QByteArray bytes = readWholeFile(file.filePath());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        return {QString(), Refusal::NotText};
    // A leading byte order mark is dropped, so it never appears in the field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return {text, Refusal::None};
}

bool write(const QString& folder, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > kMaxBytes)
        return false;
    const QString path = filePath(folder);
    if (bytes.isEmpty() && !QFileInfo::exists(path))
        return true;
    writeFileAtomically(path, bytes);
    return true;
}

} // namespace morvane::ClientNotes
