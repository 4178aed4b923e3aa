/*
 * Checks the settings file reader and writer, and the text-to-number conversions, against exact
 * bytes kept in a temporary folder. Each test writes raw bytes with writeRaw, drives a
 * SettingsFile built on path(), then compares either the value returned or the bytes readRaw gets
 * back. Data-driven tests pair a _data slot that builds the rows with a slot of the same stem that
 * fetches them. cleanup runs after each test function: it gives the folder back its write
 * permission, removes the file and clears the commit hook, so a permission or hook test cannot
 * leak into the next one.
 */
#include "common/Conversions.h"
#include "common/Error.h"
#include "common/SafeFile.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;

// The temporary folder lives as long as the test object, so every test shares one folder and one
// file name, and only cleanup keeps them apart.
class SettingsFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every SettingsFile here is built on this one path. A test that wants no file just skips
    // writeRaw and relies on cleanup having removed the earlier one.
    QString path() const { return m_dir.filePath(QStringLiteral("morvane2010.ini")); }

    // Writes the bytes verbatim, with no newline translation, so a row controls line endings and
    // encodings exactly.
    void writeRaw(const QByteArray& bytes) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // An unopenable or absent file gives an empty array, so an absent file and an empty file
    // compare the same.
    QByteArray readRaw() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Permissions come back first because unwritableFolderFailsAndKeepsFile leaves the folder
    // read-only, and the remove would otherwise fail. The empty hook undoes the throwing hook set
    // by interruptedWriteKeepsEarlierFile.
    void cleanup()
    {
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner);
        QFile::remove(path());
        setBeforeCommitHookForTesting({});
    }

    // The rows pin down the reading rules. Values lose surrounding blanks and tabs. One matching
    // pair of double or single quotes is stripped, so "\"\"Ana\"\"" reads as "\"Ana\"". Section
    // and key names match ignoring case. Only the first matching key in the first matching section
    // counts. Text after the first '=' is kept whole. Lines starting with ';' are skipped. A
    // missing key reads as an empty string.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QByteArray("[Morvane 2010]\r\nThumbsSize=185\r\n") << "ThumbsSize" << "185";
        QTest::newRow("blanks around") << QByteArray("[Morvane 2010]\nSalonName =  Ana Salon \t\n")
                                       << "SalonName" << "Ana Salon";
        QTest::newRow("double quotes") << QByteArray("[Morvane 2010]\nSalonName=\" Ana \"\n")
                                       << "SalonName" << " Ana ";
        QTest::newRow("single quotes") << QByteArray("[Morvane 2010]\nSalonName='Ana'\n") << "SalonName" << "Ana";
        QTest::newRow("one quote only") << QByteArray("[Morvane 2010]\nSalonName=\"Ana\n")
                                        << "SalonName" << "\"Ana";
        QTest::newRow("only one pair removed")
            << QByteArray("[Morvane 2010]\nSalonName=\"\"Ana\"\"\n") << "SalonName" << "\"Ana\"";
        QTest::newRow("section case") << QByteArray("[MORVANE 2010]\nLanguage=BR\n") << "Language" << "BR";
        QTest::newRow("key case") << QByteArray("[Morvane 2010]\nlanguage=BR\n") << "Language" << "BR";
        QTest::newRow("first key wins")
            << QByteArray("[Morvane 2010]\nAutoTime=2\nAutoTime=7\n") << "AutoTime" << "2";
        // The second [Morvane 2010] section is ignored as a whole, so Version, which is present
        // only there, reads empty.
        QTest::newRow("first section wins")
            << QByteArray("[Morvane 2010]\nAutoTime=2\n[Morvane 2010]\nAutoTime=7\nVersion=9\n")
            << "Version" << "";
        QTest::newRow("other section ignored")
            << QByteArray("[Other]\nAutoTime=7\n[Morvane 2010]\nVersion=1\n") << "AutoTime" << "";
        QTest::newRow("text after first equals")
            << QByteArray("[Morvane 2010]\nSalonName=a=b\n") << "SalonName" << "a=b";
        QTest::newRow("comment line") << QByteArray("[Morvane 2010]\n;AutoTime=7\n") << "AutoTime" << "";
        QTest::newRow("missing key") << QByteArray("[Morvane 2010]\nVersion=1\n") << "AutoTime" << "";
        QTest::newRow("no trailing newline") << QByteArray("[Morvane 2010]\nVersion=1.0") << "Version" << "1.0";
        // Bytes that are not valid UTF-8 are expected to come back as Windows-1252 text, here
        // "Salão €". The next row shows that valid UTF-8 is read as UTF-8.
        QTest::newRow("windows-1252 bytes")
            << QByteArray("[Morvane 2010]\nSalonName=Sal\xe3o \x80\n") << "SalonName" << "Salão €";
        QTest::newRow("utf-8") << QByteArray("[Morvane 2010]\nSalonName=Salão\n") << "SalonName" << "Salão";
        QTest::newRow("binary bytes")
            << QByteArray("[Morvane 2010]\nVersion=1\0\xff\x01\n", 23) << "AutoTime" << "";
    }

    // Writes the row's bytes, then reads one key through a fresh SettingsFile.
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeRaw(content);
        QCOMPARE(SettingsFile(path()).read(key), expected);
    }

    // Nothing is written, so this covers a path that does not exist: read returns an empty string
    // instead of throwing.
    void absentFileReadsEmpty()
    {
        QCOMPARE(SettingsFile(m_dir.filePath(QStringLiteral("none.ini"))).read(QStringLiteral("Version")),
                 QString());
    }

    // A one-megabyte value must come back cut to kMaxValueLength characters. The key on the
    // following line must still be found, so cutting must not lose track of the line breaks.
    void longValueIsCut()
    {
        writeRaw("[Morvane 2010]\nSalonName=" + QByteArray(1024 * 1024, 'x') + "\nVersion=2\n");
        const SettingsFile settings(path());
        QCOMPARE(settings.read(QStringLiteral("SalonName")).size(), SettingsFile::kMaxValueLength);
        QCOMPARE(settings.read(QStringLiteral("Version")), QStringLiteral("2"));
    }

    // The rows pin down the writing rules. An existing key is rewritten on its own line; the key
    // keeps its spelling as found ("autotime"), and the blanks around '=' go. A new key goes after
    // the section's last entry, ahead of blank lines and the next section. A missing section is
    // added at the end. New lines copy the file's line ending, and "\r\n" is used when there is
    // none to copy.
    void writing_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("replace in place keeps other lines")
            << QByteArray("; salon\r\n[Morvane 2010]\r\nVersion=1\r\nautotime = 3\r\nLanguage=EN\r\n")
            << "AutoTime" << "5"
            << QByteArray("; salon\r\n[Morvane 2010]\r\nVersion=1\r\nautotime=5\r\nLanguage=EN\r\n");
        QTest::newRow("append to section before blank lines and next section")
            << QByteArray("[Morvane 2010]\nVersion=1\n\n[Other]\nA=1\n") << "AutoTime" << "4"
            << QByteArray("[Morvane 2010]\nVersion=1\nAutoTime=4\n\n[Other]\nA=1\n");
        // The last line has no line end, so one is added before the new section; otherwise "A=1"
        // and "[Morvane 2010]" would join on one line.
        QTest::newRow("add section at end")
            << QByteArray("[Other]\r\nA=1") << "AutoTime" << "4"
            << QByteArray("[Other]\r\nA=1\r\n[Morvane 2010]\r\nAutoTime=4\r\n");
        QTest::newRow("create file") << QByteArray() << "ThumbsSize" << "185"
                                     << QByteArray("[Morvane 2010]\r\nThumbsSize=185\r\n");
        // A newline inside the value becomes a space, so one write can never add an extra line.
        QTest::newRow("value kept on one line")
            << QByteArray("[Morvane 2010]\n") << "SalonName" << "Ana\nBeauty"
            << QByteArray("[Morvane 2010]\nSalonName=Ana Beauty\n");
        // The first line ends in "\n", and the new lines use "\n". The trailing lone "\r" is
        // completed to "\r\n" rather than left for the section header to join.
        QTest::newRow("last line ends in a lone carriage return")
            << QByteArray("[Other]\nA=1\r") << "AutoTime" << "4"
            << QByteArray("[Other]\nA=1\r\n[Morvane 2010]\nAutoTime=4\n");
        // The Windows-1252 byte, decoded on read, is written back as UTF-8. The untouched
        // SalonName line therefore changes its bytes but not its text.
        QTest::newRow("windows-1252 file rewritten as utf-8, text kept")
            << QByteArray("[Morvane 2010]\r\nSalonName=Sal\xe3o\r\nVersion=1\r\n") << "Version" << "2"
            << QByteArray("[Morvane 2010]\r\nSalonName=Salão\r\nVersion=2\r\n");
    }

    // An empty before leaves no file at all, which is how the "create file" row checks that write
    // creates one.
    void writing()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            writeRaw(before);
        SettingsFile(path()).write(key, value);
        QCOMPARE(readRaw(), after);
    }

    void writtenValueReadsBackFromFoundFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        // Inputs that once broke the rule that a written key reads back.
        QTest::newRow("lone carriage return at the end") << "ends-with-lone-cr.ini";
    }

    // Fixture files come from the folder named by the MORVANE_TEST_DATA environment variable, so
    // the QVERIFY fails when it is unset or the file is absent. The read goes through the same
    // object, so write must leave a file that its own reader parses.
    void writtenValueReadsBackFromFoundFiles()
    {
        QFETCH(QString, fixture);
        QFile source(qEnvironmentVariable("MORVANE_TEST_DATA") + QStringLiteral("/settings/") + fixture);
        QVERIFY(source.open(QIODevice::ReadOnly));
        writeRaw(source.readAll());
        const SettingsFile settings(path());
        settings.write(QStringLiteral("SalonName"), QStringLiteral("Fuzz Salon"));
        QCOMPARE(settings.read(QStringLiteral("SalonName")), QStringLiteral("Fuzz Salon"));
    }

    // Non-ASCII text, including the euro sign, must survive a write followed by a read.
    void writtenValueReadsBack()
    {
        const SettingsFile settings(path());
        settings.write(QStringLiteral("SalonName"), QStringLiteral("Salão Beleza €"));
        QCOMPARE(settings.read(QStringLiteral("SalonName")), QStringLiteral("Salão Beleza €"));
    }

    // Only the folder loses its write permission; the file itself stays writable. The expected
    // error therefore means write needs to create a new entry in the folder. Accounts that ignore
    // folder permissions would make the test meaningless, hence the skip. The original bytes must
    // stay as they were.
    void unwritableFolderFailsAndKeepsFile()
    {
        writeRaw("[Morvane 2010]\nVersion=1\n");
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(m_dir.path()).isWritable())
            QSKIP("running with rights that ignore folder permissions");
        try {
            SettingsFile(path()).write(QStringLiteral("Version"), QStringLiteral("2"));
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), QStringLiteral("Unable to write to %1. Permission denied").arg(path()));
        }
        QCOMPARE(readRaw(), QByteArray("[Morvane 2010]\nVersion=1\n"));
    }

    // The hook throws just before the commit. The old bytes must stay, and the folder must hold
    // nothing but the settings file, so anything write staged has to be removed when the commit is
    // abandoned.
    void interruptedWriteKeepsEarlierFile()
    {
        writeRaw("[Morvane 2010]\nVersion=1\n");
        setBeforeCommitHookForTesting([](const QString&) { throw Error(QStringLiteral("interrupted")); });
        QVERIFY_THROWS_EXCEPTION(Error, SettingsFile(path()).write(QStringLiteral("Version"), QStringLiteral("2")));
        QCOMPARE(readRaw(), QByteArray("[Morvane 2010]\nVersion=1\n"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("morvane2010.ini")});
    }

    // toInteger accepts an optional sign, but no blanks, decimal point or empty text, and no value
    // beyond int range: "99999999999" is larger than a 32-bit int can hold.
    void integerConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "30" << true << 30;
        QTest::newRow("signed") << "-5" << true << -5;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("decimal") << "185.0" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("blank inside") << " 5" << false << 0;
        QTest::newRow("too large") << "99999999999" << false << 0;
    }

    void integerConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        if (valid) {
            QCOMPARE(toInteger(text), value);
            return;
        }
        try {
            toInteger(text);
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    // "inf" is rejected, so a value that is not finite never passes as a valid float.
    void floatConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "185" << true << 185.0;
        QTest::newRow("point") << "2.5" << true << 2.5;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "big" << false << 0.0;
        QTest::newRow("infinite") << "inf" << false << 0.0;
    }

    void floatConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        if (valid) {
            QCOMPARE(toFloat(text), value);
            return;
        }
        try {
            toFloat(text);
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
    }

    // Whole values are written with no fractional part, so 185.0 gives "185". Other values keep
    // their point, so 2.5 gives "2.5".
    void numbersWrittenWhole()
    {
        QCOMPARE(numberToText(185.0), QStringLiteral("185"));
        QCOMPARE(numberToText(-3.0), QStringLiteral("-3"));
        QCOMPARE(numberToText(2.5), QStringLiteral("2.5"));
    }

    // Only the exact word Natural, after trimming and quote stripping, in the app's own section
    // gives Natural; the key name itself matches in any case. A missing file, a missing key,
    // another letter case or an unknown word all fall back to Mix.
    void colourMode_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("natural");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("key absent") << QByteArray("[Morvane 2010]\nPercColorMix=30\n") << false;
        QTest::newRow("Natural") << QByteArray("[Morvane 2010]\ncolormode = Natural\n") << true;
        QTest::newRow("quoted Natural") << QByteArray("[Morvane 2010]\nColorMode=\"Natural\"\n") << true;
        QTest::newRow("Mix") << QByteArray("[Morvane 2010]\nColorMode=Mix\n") << false;
        QTest::newRow("other letter case") << QByteArray("[Morvane 2010]\nColorMode=natural\n") << false;
        QTest::newRow("garbage") << QByteArray("[Morvane 2010]\nColorMode=Bright\n") << false;
        QTest::newRow("other section") << QByteArray("[Other]\nColorMode=Natural\n") << false;
    }

    void colourMode()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, natural);
        if (!content.isEmpty())
            writeRaw(content);
        QCOMPARE(SettingsFile(path()).colourMode(), natural ? ColourMode::Natural : ColourMode::Mix);
    }

    // setColourMode must rewrite only the ColorMode line, keeping the comment, the CRLF endings
    // and the quoted SalonName byte for byte. Later reads through the same object must see each
    // new value.
    void colourModeWrittenBackAlone()
    {
        writeRaw("; salon\r\n[Morvane 2010]\r\nVersion=2.1\r\nColorMode=Bright\r\nSalonName=\"Ana\"\r\n");
        const SettingsFile settings(path());
        settings.setColourMode(ColourMode::Natural);
        QCOMPARE(readRaw(), QByteArray("; salon\r\n[Morvane 2010]\r\nVersion=2.1\r\nColorMode=Natural\r\n"
                                       "SalonName=\"Ana\"\r\n"));
        QCOMPARE(settings.colourMode(), ColourMode::Natural);
        settings.setColourMode(ColourMode::Mix);
        QCOMPARE(settings.read(QStringLiteral("ColorMode")), QStringLiteral("Mix"));
        QCOMPARE(settings.colourMode(), ColourMode::Mix);
    }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settingsfile.moc"
