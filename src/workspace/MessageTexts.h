#pragma once

#include <QList>
#include <QString>

namespace morvane::MessageTexts {

// The program's message texts by number, in the interface language: the
// Portuguese text where there is one, otherwise the English. Only the
// numbers the program uses exist; any other number gives an empty text.
QString text(int number, bool portuguese);

// The numbers that have a text, ascending.
QList<int> numbers();

} // namespace morvane::MessageTexts
