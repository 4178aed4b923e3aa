#pragma once

class QWidget;

namespace morvane {

// The invisible labels "Label1" ... "Label25" on the main window: each
// shows the message text of its number in the interface language. They
// are written from the message table and never read; the program takes
// its messages from the table itself.
namespace MessageLabels {

// Creates the hidden labels, with their English texts, as children of `owner`.
void create(QWidget* owner);

// Writes the texts of the labels of `owner` in the language chosen.
void showLanguage(QWidget* owner, bool portuguese);

} // namespace MessageLabels

} // namespace morvane
