/*
 * Edits an INI file and keeps every line it does not change. parseLines splits the decoded text
 * into lines that remember their own endings, along with any leading byte order mark. findSection
 * and findKey locate lines, and setKey changes or inserts them. serialise joins the lines back
 * together and encodes them. Every read and write loads the file afresh, so a write never starts
 * from stale text.
 */
#include "settings/SettingsFile.h"

#include "common/Error.h"
#include "common/FileErrors.h"
#include "common/SafeFile.h"
#include "settings/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <vector>

namespace morvane {

namespace {

// Keeping each line's own ending lets serialise write files with mixed CRLF and LF endings back
// unchanged.
struct Line {
    QString text;   // without its line ending
    QString ending; // "\r\n", "\n" or "" (last line without one)
};

struct IniText {
    QString bom;
    std::vector<Line> lines;
};

// Example: "a=1\r\nb=2" gives {"a=1", "\r\n"} and {"b=2", ""}. A final newline adds no empty line,
// and empty content gives no lines.
IniText parseLines(const QString& content)
{
    IniText ini;
    QStringView rest(content);
    if (rest.startsWith(QChar(0xFEFF))) {
        ini.bom = QString(QChar(0xFEFF));
        rest = rest.mid(1);
    }
    while (!rest.isEmpty()) {
        const qsizetype nl = rest.indexOf(QLatin1Char('\n'));
        QStringView text = nl < 0 ? rest : rest.left(nl);
        QString ending = nl < 0 ? QString() : QStringLiteral("\n");
        if (nl >= 0 && text.endsWith(QLatin1Char('\r'))) {
            text.chop(1);
            ending.prepend(QLatin1Char('\r'));
        }
        ini.lines.push_back({text.toString(), ending});
        rest = nl < 0 ? QStringView() : rest.mid(nl + 1);
    }
    return ini;
}

// Only spaces and tabs count as blanks; any other whitespace stays part of names and values.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// The section name of a "[name]" line, or nothing.
std::optional<QStringView> sectionName(const QString& line)
{
    // Text after ']' is ignored: "[ Main ] x" names Main, and "[Main" with no ']' is not a
    // section.
    const QStringView s = trimBlanks(line);
    if (!s.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = s.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimBlanks(s.mid(1, close - 1));
}

bool isComment(const QString& line)
{
    const QStringView s = trimBlanks(line);
    return s.startsWith(QLatin1Char(';'));
}

// The key of a "key=value" line, or nothing.
std::optional<QStringView> keyName(const QString& line)
{
    // A line whose first non-blank character is ';' never holds a key, even when it contains '='.
    if (isComment(line))
        return std::nullopt;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(QStringView(line).left(eq));
}

QString valueOf(const QString& line)
{
    // This is only called for lines keyName accepted, so the '=' exists. Example: "key = 'abc'"
    // gives abc, while "\"abc'" keeps both quotes because its ends differ.
    QStringView value = trimBlanks(QStringView(line).mid(line.indexOf(QLatin1Char('=')) + 1));
    if (value.size() >= 2 && value.front() == value.back()
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    // The length cut applies after trimming and unquoting.
    return value.left(SettingsFile::kMaxValueLength).toString();
}

struct SectionRange {
    std::size_t header = 0;
    std::size_t end = 0; // one past its last line
};

// The first header that matches ignoring case wins. Its range ends at the next header or at the
// end of the file, so a later duplicate section is never read or written.
std::optional<SectionRange> findSection(const IniText& ini, const QString& section)
{
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const auto name = sectionName(ini.lines[i].text);
        if (!name || name->compare(section, Qt::CaseInsensitive) != 0)
            continue;
        std::size_t end = i + 1;
        while (end < ini.lines.size() && !sectionName(ini.lines[end].text))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

// Only the section's own lines are searched; the header line is skipped.
std::optional<std::size_t> findKey(const IniText& ini, const SectionRange& range, const QString& key)
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = keyName(ini.lines[i].text);
        if (name && name->compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

std::optional<IniText> load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseLines(decodeEightBitText(file.readAll()));
}

// New lines copy the first ending found in the file; a file with none, such as a new one, gets
// CRLF.
QString preferredEnding(const IniText& ini)
{
    for (const Line& line : ini.lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return QStringLiteral("\r\n");
}

// A value is one line of text.
QString singleLine(QString value)
{
    // Line breaks become spaces, so a value can never split into extra lines.
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

void setKey(IniText& ini, const QString& section, const QString& key, const QString& value)
{
    const QString ending = preferredEnding(ini);
    const auto range = findSection(ini, section);
    if (range) {
        if (const auto at = findKey(ini, *range, key)) {
            Line& line = ini.lines[*at];
            // The key keeps its spelling from the file, but the blanks around '=' and the old
            // value go; for example, " thumbssize = 100" becomes "thumbssize=185".
            line.text = keyName(line.text)->toString() + QLatin1Char('=') + value;
            return;
        }
        // After the section's last non-empty line.
        std::size_t insertAt = range->end;
        // Steps back over trailing empty lines so they stay after the new key. It stops at the
        // header, so insertAt - 1 is always a valid line.
        while (insertAt > range->header + 1 && trimBlanks(ini.lines[insertAt - 1].text).isEmpty())
            --insertAt;
        // Without this, a last line that has no ending would run into the inserted line.
        if (ini.lines[insertAt - 1].ending.isEmpty())
            ini.lines[insertAt - 1].ending = ending;
        ini.lines.insert(ini.lines.begin() + insertAt, Line{key + QLatin1Char('=') + value, ending});
        return;
    }
    if (!ini.lines.empty() && ini.lines.back().ending.isEmpty())
        ini.lines.back().ending = ending;
    // A missing section is appended at the end, with the key directly under it.
    ini.lines.push_back({QLatin1Char('[') + section + QLatin1Char(']'), ending});
    ini.lines.push_back({key + QLatin1Char('=') + value, ending});
}

QByteArray serialise(const IniText& ini)
{
    QString text = ini.bom;
    for (const Line& line : ini.lines)
        text += line.text + line.ending;
    // The text is encoded as UTF-8, whatever eight-bit decoding was used to load it.
    return text.toUtf8();
}

} // namespace

const QString& SettingsFile::section()
{
    static const QString name = QStringLiteral("Morvane 2010");
    return name;
}

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

QString SettingsFile::read(const QString& section, const QString& key) const
{
    const auto ini = load(m_path);
    if (!ini)
        return {};
    const auto range = findSection(*ini, section);
    if (!range)
        return {};
    const auto at = findKey(*ini, *range, key);
    return at ? valueOf(ini->lines[*at].text) : QString();
}

void SettingsFile::write(const QString& section, const QString& key, const QString& value) const
{
    const QFileInfo info(m_path);
    // A directory or other non-file path fails before anything is read, with EISDIR or EINVAL in
    // the error.
    if (info.exists() && !info.isFile())
        throw unableToWrite(m_path, info.isDir() ? EISDIR : EINVAL);
    if (info.exists() && !info.isWritable())
        throw unableToWrite(m_path, EACCES);
    auto loaded = load(m_path);
    // A missing file is not an error: value_or starts from empty text, and writing the result
    // creates the file.
    if (!loaded && info.exists())
        throw unableToWrite(m_path, EACCES); // it exists but cannot be read
    IniText ini = loaded.value_or(IniText{});
    setKey(ini, section, key, singleLine(value));
    // The whole text goes out in one call; nothing is appended to the old file.
    writeFileAtomically(m_path, serialise(ini));
}

ColourMode SettingsFile::colourMode() const
{
    return colourModeFromText(read(QStringLiteral("ColorMode")));
}

void SettingsFile::setColourMode(ColourMode mode) const
{
    write(QStringLiteral("ColorMode"), colourModeText(mode));
}

bool SettingsFile::colourTargetOwnHair() const
{
    // Unlike keys, the value is compared with exact case, so "ownhair" reads as the hairstyle.
    return read(QStringLiteral("ColorTarget")) == QLatin1String("OwnHair");
}

void SettingsFile::setColourTargetOwnHair(bool ownHair) const
{
    write(QStringLiteral("ColorTarget"), ownHair ? QStringLiteral("OwnHair") : QStringLiteral("Hairstyle"));
}

bool SettingsFile::hideOwnHairAfterFit() const
{
    return read(QStringLiteral("HideOwnHair")) == QLatin1String("1");
}

} // namespace morvane
