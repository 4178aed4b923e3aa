/*
 * Qt Test cases for PreferencesDialog, built from a SettingsFile on the temporary settings path, a
 * ScriptedDialogs recorder, a Portuguese flag and a callback giving the reset question. Tests
 * write the settings file, build the dialog, whose controls already show the file's values right
 * after construction, drive controls by object name, and then read the file back as raw bytes or
 * by key. Saving writes the keys and emits saved, reset asks before writing, and Escape or exit
 * leave the file untouched while the controls keep their state for the next show.
 */
#include "settings/PreferencesDialog.h"

#include "settings/SettingsFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

// Returned by the setup callback; the reset test checks that the confirmation carries exactly this
// text.
const QString kResetQuestion = QStringLiteral("Reset to the default colors and options?");

struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;

    // Each call makes a new SettingsFile, so the dialog starts from what is on disk at that
    // moment.
    std::unique_ptr<PreferencesDialog> dialog(bool portuguese = false)
    {
        return std::make_unique<PreferencesDialog>(PreferencesDialog::Setup{
            SettingsFile(content.paths().settingsFile()), dialogs, portuguese, [] { return kResetQuestion; }});
    }
    QByteArray fileBytes() const
    {
        QFile file(content.paths().settingsFile());
        // A missing file gives empty bytes instead of a failure.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString read(const char* key) const
    {
        // A fresh SettingsFile per read, so each read sees what the dialog has just written.
        return SettingsFile(content.paths().settingsFile()).read(QLatin1String(key));
    }
};

// findChild gives null when no spin box has that object name.
QSpinBox* spin(QDialog& dialog, const char* name)
{
    return dialog.findChild<QSpinBox*>(QLatin1String(name));
}

// QAbstractButton matches push, tool and radio buttons alike.
QAbstractButton* button(QDialog& dialog, const char* name)
{
    return dialog.findChild<QAbstractButton*>(QLatin1String(name));
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void readsTheSettingsIntoItsControls();
    void saveWritesTheSevenKeysInOrderAndReportsThree();
    void spinFieldsHoldValuesInRangeAndTakeNoTyping();
    void spinFieldsOpenATrackBarThatStepsByOne();
    void resetAsksFirst_data();
    void resetAsksFirst();
    void exitAndEscapeKeepUnsavedState();
    void failedConversionStopsReading();
    void unwritableFileKeepsTheDialogOpen();
    void portugueseHintsButHairTypeNamesStored();
};

void TestPreferences::readsTheSettingsIntoItsControls()
{
    Fixture f;
    // Keys map to controls: ThumbsSize to JvSpinEdit1, AutoTime to jvSpinEdit2, PercColorMix to
    // jvSpinEdit3, IntensityMakeUp to jvSpinEdit4; Styles2 checks BTS2 and "Long and Dark" checks
    // BTLE.
    f.content.writeSettings({"ThumbsSize=150", "AutoTime=3", "PercColorMix=45", "IntensityMakeUp=7",
                             "StylesButton=Styles2", "TypeButton=Long and Dark", "SalonName=Salão Ana"});
    auto dialog = f.dialog();
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(dialog->objectName(), QStringLiteral("TF_OPCOES"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(dialog->size(), QSize(379, 509));
    QCOMPARE(spin(*dialog, "JvSpinEdit1")->value(), 150);
    QCOMPARE(spin(*dialog, "jvSpinEdit2")->value(), 3);
    QCOMPARE(spin(*dialog, "jvSpinEdit3")->value(), 45);
    QCOMPARE(spin(*dialog, "jvSpinEdit4")->value(), 7);
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("edSalonName"))->text(), QStringLiteral("Salão Ana"));
    QVERIFY(button(*dialog, "BTS2")->isChecked());
    QVERIFY(button(*dialog, "BTLE")->isChecked());
    QVERIFY(!button(*dialog, "BTCC")->isChecked());
    QCOMPARE(dialog->chosenStyleGroup(), QStringLiteral("Styles2"));
    QCOMPARE(dialog->chosenHairType(), QStringLiteral("Long and Dark"));
}

void TestPreferences::saveWritesTheSevenKeysInOrderAndReportsThree()
{
    Fixture f;
    f.content.writeSettings({"Version=1.0", "ThumbsSize=185.0", "AutoTime=2", "PercColorMix=30",
                             "IntensityMakeUp=5", "Language=EN"});
    auto dialog = f.dialog();
    // The spy records the signal's arguments: the mix percentage, the make-up intensity, then the
    // thumb size as a double.
    QSignalSpy saved(dialog.get(), &PreferencesDialog::saved);
    spin(*dialog, "jvSpinEdit3")->setValue(45);
    // BTS3 stores "Styles3" and BTME stores "Medium and Dark".
    button(*dialog, "BTS3")->click();
    button(*dialog, "BTME")->click();
    dialog->findChild<QLineEdit*>(QStringLiteral("edSalonName"))->setText(QStringLiteral("Studio"));
    button(*dialog, "BT_GRAVAR")->click();

    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.at(0).at(0).toInt(), 45);
    QCOMPARE(saved.at(0).at(1).toInt(), 5);
    // 185.0 in the file arrives as 185.0 in the signal, but the file is rewritten with
    // "ThumbsSize=185".
    QCOMPARE(saved.at(0).at(2).toDouble(), 185.0);
    // Existing keys are replaced in place; the new ones follow in the order written.
    QCOMPARE(QString::fromUtf8(f.fileBytes()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
             QStringList({"[Morvane 2010]", "Version=1.0", "ThumbsSize=185", "AutoTime=2",
                          "PercColorMix=45", "IntensityMakeUp=5", "Language=EN",
                          "StylesButton=Styles3", "TypeButton=Medium and Dark", "SalonName=Studio"}));
}

void TestPreferences::spinFieldsHoldValuesInRangeAndTakeNoTyping()
{
    Fixture f;
    // Out-of-range values are clamped on reading: 1000 to 500, 0 to 1, -5 to 0, 99999999999 to 10.
    f.content.writeSettings({"ThumbsSize=1000", "AutoTime=0", "PercColorMix=-5", "IntensityMakeUp=99999999999"});
    auto dialog = f.dialog();
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(spin(*dialog, "JvSpinEdit1")->value(), 500);
    QCOMPARE(spin(*dialog, "jvSpinEdit2")->value(), 1);
    QCOMPARE(spin(*dialog, "jvSpinEdit3")->value(), 0);
    QCOMPARE(spin(*dialog, "jvSpinEdit4")->value(), 10);
    for (const char* name : {"JvSpinEdit1", "jvSpinEdit2", "jvSpinEdit3", "jvSpinEdit4"}) {
        QSpinBox* field = spin(*dialog, name);
        QCOMPARE(field->singleStep(), 1);
        // The number field is read-only, so typing "7" leaves 500 unchanged.
        QVERIFY(field->findChild<QLineEdit*>()->isReadOnly());
    }
    QTest::keyClicks(spin(*dialog, "JvSpinEdit1"), QStringLiteral("7"));
    QCOMPARE(spin(*dialog, "JvSpinEdit1")->value(), 500);

    button(*dialog, "BT_GRAVAR")->click();
    // The clamped values, not the file's, are what saving writes.
    QCOMPARE(f.read("ThumbsSize"), QStringLiteral("500"));
    QCOMPARE(f.read("AutoTime"), QStringLiteral("1"));
}

void TestPreferences::spinFieldsOpenATrackBarThatStepsByOne()
{
    Fixture f;
    f.content.writeSettings({"ThumbsSize=50"});
    auto dialog = f.dialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QSpinBox* field = spin(*dialog, "JvSpinEdit1");
    QCOMPARE(field->value(), 50);
    // A click on the number opens the track bar at the field's value and range.
    QTest::mouseClick(field->findChild<QLineEdit*>(), Qt::LeftButton);
    auto* popup = field->findChild<QFrame*>(QStringLiteral("SpinTrackBar"));
    QVERIFY(popup && popup->isVisible());
    auto* bar = popup->findChild<QSlider*>();
    QCOMPARE(bar->orientation(), Qt::Vertical);
    QCOMPARE(bar->value(), 50);
    // The bar shares the field's range, so its maximum is the same 500.
    QCOMPARE(bar->maximum(), 500);
    QCOMPARE(bar->singleStep(), 1);

    // Each bar action moves the field at once: one step turns 50 into 51, the maximum gives 500.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(field->value(), 51);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(field->value(), 500);
    popup->close();

    button(*dialog, "BT_GRAVAR")->click();
    QCOMPARE(f.read("ThumbsSize"), QStringLiteral("500"));
}

void TestPreferences::resetAsksFirst_data()
{
    // Each row answers the reset question one way.
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestPreferences::resetAsksFirst()
{
    QFETCH(bool, yes);
    Fixture f;
    f.content.writeDefaultSettings();
    auto dialog = f.dialog();
    // The unsaved 8 shows in the file only if the answer is Yes.
    spin(*dialog, "jvSpinEdit4")->setValue(8); // unsaved; Reset keeps it
    const QByteArray before = f.fileBytes();
    f.dialogs.answers.push_back(yes ? Answer::Yes : Answer::No);
    button(*dialog, "BT_RESET")->click();

    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.at(0).text, kResetQuestion);
    QCOMPARE(f.dialogs.messages.at(0).kind, MessageKind::Confirmation);
    QCOMPARE(f.dialogs.messages.at(0).buttons, MessageButtons::YesNo);
    // On No the file stays byte-for-byte the same, the controls keep their values and the dialog
    // has no result.
    if (!yes) {
        QCOMPARE(f.fileBytes(), before);
        QCOMPARE(spin(*dialog, "JvSpinEdit1")->value(), 185);
        QCOMPARE(spin(*dialog, "jvSpinEdit3")->value(), 30);
        QCOMPARE(dialog->result(), 0);
        return;
    }
    // On Yes reset writes its own values, e.g. PercColorMix 5 where the control showed 30, then
    // accepts the dialog.
    QCOMPARE(f.read("ThumbsSize"), QStringLiteral("185"));
    QCOMPARE(f.read("AutoTime"), QStringLiteral("10"));
    QCOMPARE(f.read("PercColorMix"), QStringLiteral("5"));
    QCOMPARE(f.read("IntensityMakeUp"), QStringLiteral("8"));
    QCOMPARE(f.read("StylesButton"), QStringLiteral("Styles7"));
    QCOMPARE(f.read("TypeButton"), QStringLiteral("Short and Light"));
    QCOMPARE(f.read("SalonName"), QStringLiteral("Morvane 2010"));
    QVERIFY(button(*dialog, "BTS7")->isChecked());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestPreferences::exitAndEscapeKeepUnsavedState()
{
    Fixture f;
    f.content.writeDefaultSettings();
    auto dialog = f.dialog();
    const QByteArray before = f.fileBytes();
    auto* salon = dialog->findChild<QLineEdit*>(QStringLiteral("edSalonName"));

    dialog->show();
    salon->setText(QStringLiteral("Unsaved"));
    button(*dialog, "BTS5")->click();
    // Escape hides the dialog as Rejected without writing.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(f.fileBytes(), before);

    // The same dialog object is shown again, so the unsaved text and BTS5 are still there.
    dialog->show(); // the next opening shows what was left
    QCOMPARE(salon->text(), QStringLiteral("Unsaved"));
    QVERIFY(button(*dialog, "BTS5")->isChecked());
    // LbSpeedButton1 also closes without writing, yet the chosen group stays Styles5.
    button(*dialog, "LbSpeedButton1")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(f.fileBytes(), before);
    QCOMPARE(dialog->chosenStyleGroup(), QStringLiteral("Styles5"));
}

void TestPreferences::failedConversionStopsReading()
{
    Fixture f;
    // Keys are read in order; the bad AutoTime value raises one error and the keys after it are
    // not read.
    f.content.writeSettings({"ThumbsSize=120", "AutoTime=soon", "PercColorMix=45", "SalonName=X"});
    auto dialog = f.dialog();
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("'soon' is not a valid floating point value.")});
    QCOMPARE(spin(*dialog, "JvSpinEdit1")->value(), 120);
    QCOMPARE(spin(*dialog, "jvSpinEdit3")->value(), 30); // design value: not read
    // The salon field keeps its designed text and BTCC its designed check.
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("edSalonName"))->text(), QStringLiteral("Keldrin Software"));
    QVERIFY(button(*dialog, "BTCC")->isChecked());
}

void TestPreferences::unwritableFileKeepsTheDialogOpen()
{
    ScriptedDialogs dialogs;
    const QString path = QStringLiteral("/nonexistent-folder/morvane2010.ini");
    // The folder does not exist, so saving cannot write; no reset question is given.
    PreferencesDialog dialog({SettingsFile(path), dialogs, false, {}});
    // Errors from construction are dropped so only the save error is compared.
    dialogs.errors.clear();
    QSignalSpy saved(&dialog, &PreferencesDialog::saved);
    dialog.show();
    button(dialog, "BT_GRAVAR")->click();
    QCOMPARE(dialogs.errors,
             QStringList{QStringLiteral("Unable to write to ") + path + QStringLiteral(". No such file or directory.")});
    QCOMPARE(saved.size(), 0);
    // A failed save emits nothing and leaves the dialog open.
    QVERIFY(dialog.isVisible());
}

void TestPreferences::portugueseHintsButHairTypeNamesStored()
{
    Fixture f;
    f.content.writeSettings({"ThumbsSize=185", "AutoTime=2", "PercColorMix=30", "IntensityMakeUp=5",
                             "StylesButton=Styles1", "TypeButton=Long and Dark"});
    auto dialog = f.dialog(true);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Preferências"));
    QCOMPARE(button(*dialog, "BT_GRAVAR")->text(), QStringLiteral("Gravar"));
    QCOMPARE(button(*dialog, "BT_RESET")->text(), QStringLiteral("Original"));
    // Hair-type buttons get Portuguese tooltips, while style-group buttons keep their group names.
    QCOMPARE(button(*dialog, "BTLE")->toolTip(), QStringLiteral("Longos e Escuros"));
    QCOMPARE(button(*dialog, "BTS1")->toolTip(), QStringLiteral("Styles1"));
    // The stored name still finds its button.
    QVERIFY(button(*dialog, "BTLE")->isChecked());

    button(*dialog, "BTFM")->click();
    button(*dialog, "BT_GRAVAR")->click();
    // The stored value stays the English hair type, not the Portuguese label.
    QCOMPARE(f.read("TypeButton"), QStringLiteral("For Men"));

    // Yes is queued for the reset question.
    f.dialogs.answers.push_back(Answer::Yes);
    button(*dialog, "BT_RESET")->click();
    QCOMPARE(f.read("TypeButton"), QStringLiteral("Short and Light"));

    // A label stored by an earlier Portuguese dialog is read as its hair type.
    f.content.writeSettings({"ThumbsSize=185", "AutoTime=2", "PercColorMix=30", "IntensityMakeUp=5",
                             "TypeButton=Masculinos"});
    auto older = f.dialog(true);
    // The Portuguese label "Masculinos" checks BTFM, and saving stores it as "For Men".
    QVERIFY(button(*older, "BTFM")->isChecked());
    button(*older, "BT_GRAVAR")->click();
    QCOMPARE(f.read("TypeButton"), QStringLiteral("For Men"));
}

// QTEST_MAIN makes the QApplication that the dialog widgets need.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
