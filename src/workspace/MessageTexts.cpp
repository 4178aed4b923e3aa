/*
 * Holds the message table and finds a text by scanning it for its number; numbers() lists the
 * table's numbers in table order. The numbers are sparse, so a number without an entry, such as 3,
 * gives an empty QString.
 */
#include "workspace/MessageTexts.h"

namespace morvane::MessageTexts {

namespace {

struct Message {
    int number;
    const char* english;
    const char* portuguese; // null: the English text in both languages
};

// Each number should appear only once, since text returns the first match; entries are kept in
// ascending order because numbers() returns them as written.
const Message kMessages[] = {
    {1, "File not found.", "Arquivo não encontrado."},
    {2, "There is no bitmap in the clipboard.", "O Clipboard não contém Bitmap."},
    {4, "First click on a photo, then choose a hairstyle!", "Abra uma foto e depois escolha um cabelo!"},
    {6, "Do you really want to DELETE the selected photo(s)?",
     "Confirma APAGAR a(s) foto(s) selecionada(s) ?"},
    {10, "Do you really want to DELETE the selected gallery photo?",
     "Confirma APAGAR da Galeria a(s) foto(s) selecionada(s) ?"},
    {16, "Reset to the default colors and options?", "Deseja voltar às configurações e cores iniciais?"},
    {19, "Do you really want to DELETE ALL PHOTOS of ", "Confirma APAGAR TODA A GALERIA de "},
    {20, "Are you sure? Confirm deletion of folder ", "Tem Certeza? Confirme apagar a pasta "},
    {21, "First open or create a folder in the Gallery tab!",
     "Para salvar na Galeria, primeiro abra ou crie uma pasta na Galeria!"},
    {22, "Do you want to transfer this photo from your camera?", nullptr},
    {23, "Your camera is not attached or there is no DCIM directory.", nullptr},
    {25, "Only Styles 6 have side view!", "Somente o Styles 6 tem visão de perfil!"},
};

} // namespace

QString text(int number, bool portuguese)
{
    for (const Message& message : kMessages) {
        if (message.number == number)
            return QString::fromUtf8(portuguese && message.portuguese ? message.portuguese
                                                                      : message.english);
    }
    return {};
}

QList<int> numbers()
{
    QList<int> result;
    for (const Message& message : kMessages)
        result.append(message.number);
    return result;
}

} // namespace morvane::MessageTexts
