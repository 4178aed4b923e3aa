/*
 * Holds the Portuguese replacement texts for the main window and the preferences window, and
 * writes them onto an already built window. Each table entry names a child by objectName (empty
 * for the window), a kind, and a UTF-8 text. apply looks up each child and dispatches on the kind
 * to a setter that knows which widget types take that text. Entries whose child is absent, or is
 * of a type the setter does not handle, come back by name, so the caller can see which components
 * kept their English text. Each table is built on first use and lives for the rest of the run.
 */
#include "widgets/InterfaceTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace morvane::InterfaceTexts {

namespace {
using K = Kind;
} // namespace

const std::vector<Text>& mainWindowPortuguese()
{
    // The function-local static is built once, on the first call, and callers hold a reference to
    // it. A component may appear twice with different kinds: BTDELETE, for example, gets both a
    // caption and a tooltip.
    static const std::vector<Text> texts{
        // The messages (Label1 ... Label25) take their texts from the message table.

        // Main menu.
        {"Arquivo1", K::Caption, "&Arquivo"},
        {"AbrirFoto1", K::Caption, "&Abrir Foto"},
        {"Salvarcomo1", K::Caption, "Salvar &Como..."},
        {"SaveBeforeAfter1", K::Caption, "Salvar &Antes/Depois..."},
        {"ConfigurarImpressora1", K::Caption, "Configurar &Impressora"},
        {"Imprimir1", K::Caption, "Im&primir"},
        {"Sair1", K::Caption, "Sai&r"},
        {"Editar1", K::Caption, "&Editar"},
        {"Desfazer1", K::Caption, "&Desfazer"},
        {"Copiar1", K::Caption, "&Copiar"},
        {"Colar1", K::Caption, "Co&lar"},
        {"Inserir1", K::Caption, "&Inserir cabelo"},
        {"ApagarCabelo1", K::Caption, "&Esconder cabelo"},
        {"Imagem1", K::Caption, "&Imagem"},
        {"Flip1", K::Caption, "&Virar"},
        {"FitToFace1", K::Caption, "Ajustar ao &Rosto"},
        {"RememberFit1", K::Caption, "&Memorizar Ajuste"},
        {"OwnHairMask1", K::Caption, "Máscara do Cabelo &Próprio"},
        {"HideOwnHair1", K::Caption, "&Esconder Cabelo Próprio"},
        {"CapturaTWAIN1", K::Caption, "Dir. DCIM &Câmera"},
        {"ZoomOut1", K::Caption, "Zoom -"},
        {"ZoomIn1", K::Caption, "&Zoom +"},
        {"OriginalPhotoSize1", K::Caption, "&Tamanho Original da Foto"},
        {"BeforeAfter1", K::Caption, "&Antes/Depois"},
        {"AjustedeImagem1", K::Caption, "&Ferramentas"},
        {"AutomaticHairstylesSequence1", K::Caption, "&Sequência Automática de Cabelos"},
        {"ColorPreview1", K::Caption, "Preview de C&ores"},
        {"PreviewHaistyles1", K::Caption, "Preview de &Cabelos"},
        {"Opcoes1", K::Caption, "&Preferências"},
        {"Desenho1", K::Caption, "&Retoque"},
        {"RetoqLapis", K::Caption, "&Tesoura"},
        {"ContaGotas1", K::Caption, "Conta-&Gotas"},
        {"Balde1", K::Caption, "&Balde"},
        {"Manchar1", K::Caption, "&Borrar"},
        {"RetoqSmudge", K::Caption, "&Empurrar"},
        {"RetoqClone", K::Caption, "&Clone"},
        {"Maquiagem1", K::Caption, "&Maquiagem"},
        {"Gallery1", K::Caption, "&Galeria"},
        {"AddtoGallery1", K::Caption, "&Adicionar à Galeria"},
        {"Createapersonsfolder1", K::Caption, "&Criar nova pasta Galeria"},
        {"Deletegalleryphotos1", K::Caption, "Apagar fotos da Galeria"},
        {"Deletegalleryfolder1", K::Caption, "Apagar pasta Galeria"},
        {"ConsultationSheet1", K::Caption, "&Ficha de Consulta"},
        {"ForgetClient1", K::Caption, "Esquecer C&liente..."},
        {"Ajuda1", K::Caption, "A&juda"},
        {"TopicosAjuda1", K::Caption, "Tópicos de Ajuda"},
        {"SobreoPrograma1", K::Caption, "&Sobre o Programa"},

        // Tool bar.
        {"BT_ABRIR", K::Hint, "Abrir Foto"},
        {"BT_SALVAR", K::Hint, "Salvar"},
        {"BT_IMPRIMIR", K::Hint, "Imprimir"},
        {"BT_COPY", K::Hint, "Copiar"},
        {"BT_PASTE", K::Hint, "Colar"},
        {"BT_SCROLL", K::Hint, "Mover, Ajustar"},
        {"BT_DRAW", K::Hint, "Cortar Cabelo"},
        {"BT_CONTAGOTAS", K::Hint, "Conta-Gotas"},
        {"BT_BLUR", K::Hint, "Borrar"},
        {"BT_SMUDGE", K::Hint, "Empurrar"},
        {"BT_CLONE", K::Hint, "Duplicar"},
        {"BT_SPRAY", K::Hint, "Maquiagem"},
        {"BT_ZOOM", K::Hint, "Zoom + (botão esquerdo), Zoom - (direito)"},
        {"BT_LACO", K::Hint, "Seleção Laço"},
        {"BT_ORIGINAL", K::Hint, "Tamanho Original da Foto"},
        {"BT_FIT", K::Hint, "Ajustar ao Rosto"},
        {"BT_AUTO", K::Hint, "Exibição Automática"},
        {"BT_BEFOREAFTER", K::Hint, "Antes/Depois"},
        {"BT_CORES", K::Hint, "Preview de Cores"},
        {"BT_PREVIEW", K::Hint, "Preview de Cabelos"},
        {"BT_GALLERY", K::Hint, "Gravar na Galeria"},
        {"BT_SAIR", K::Hint, "Sair"},

        // Photos page.
        {"TabSheet1", K::PageCaption, "Fotos"},
        {"BTDELETE", K::Caption, "Apagar Foto(s)"},
        {"BTDELETE", K::Hint, "Apaga 1 ou + fotos"},
        {"BT_FOTOSDIR", K::Hint, "Abrir Diretório Fotos"},
        {"BT_DCIM", K::Hint, "Abrir Dir. DCIM Câmera"},
        {"BT_TRANSFER", K::Hint, "Transferir Fotos da Câmera"},
        {"BTMAX1", K::Hint, "Maximizar"},
        {"BTMAX2", K::Hint, "Maximizar"},
        {"BTMAX3", K::Hint, "Maximizar"},
        {"BTMAX4", K::Hint, "Maximizar"},
        {"jvSpinEdit1", K::Hint, "Tamanho Fotos ao Maximizar"},
        {"jvSpinEdit2", K::Hint, "Tamanho Fotos ao Maximizar"},
        {"jvSpinEdit3", K::Hint, "Tamanho Fotos ao Maximizar"},
        {"JvSpinEdit4", K::Hint, "Tamanho Fotos ao Maximizar"},

        // Styles page.
        {"TabSheet2", K::PageCaption, "Cabelos"},
        {"BTCC", K::Hint, "Curtos e Claros"},
        {"BTCE", K::Hint, "Curtos e Escuros"},
        {"BTMC", K::Hint, "Médios e Claros"},
        {"BTME", K::Hint, "Médios e Escuros"},
        {"BTLC", K::Hint, "Longos e Claros"},
        {"BTLE", K::Hint, "Longos e Escuros"},
        {"BTFM", K::Hint, "Masculinos"},
        {"CHECK_SIDE", K::Hint, "Mostrar Perfil para Styles6?"},
        {"CHECK_SIDE", K::Caption, "Perfil"},

        // Gallery and Preview pages.
        {"TabSheet4", K::PageCaption, "Galeria"},
        {"cbGallery", K::Hint, "Escolha uma pasta da Galeria"},
        {"BT_FOLDER", K::Caption, "Nova"},
        {"BT_FOLDER", K::Hint, "Criar nova pasta Galeria"},
        {"BT_DELDIR", K::Hint, "Apagar pasta Galeria"},
        {"BT_DELGALLERY", K::Hint, "Apagar fotos da Galeria"},
        {"BT_PRINTG", K::Caption, "Imprimir"},
        {"LbNotes", K::Caption, "Anotações"},
        {"LbSheets", K::Caption, "Fichas de consulta"},
        {"TabSheet5", K::PageCaption, "Preview"},
        {"BT_PRINT", K::Caption, "Imprimir"},
        {"BT_PRINT", K::Hint, "Imprimir Preview"},

        // Colors page.
        {"TabSheet3", K::PageCaption, "Cores"},
        {"BT_BASE", K::Hint, "Cor Base: Selecione-a com o Conta-Gotas"},
        {"BT_SHADE", K::Hint, "Tintura: Clique em qualquer botão abaixo"},
        {"OvalButton1", K::Hint, "Resultado = Cor Base + Tintura"},
        {"BT_LOCK", K::Hint, "Iguala cores Base e Tintura"},
        {"BT_NATURAL", K::Hint, "Cor Natural: manter o brilho e as sombras do cabelo"},
        {"BT_OWNHAIR", K::Hint, "Cabelo Próprio: colorir o cabelo da cliente na foto"},
        {"lbBase", K::Caption, "Base"},
        {"lbResult", K::Caption, "Result"},
        {"BT_UPDTHAIR", K::Hint, "Atualizar Cabelo"},
        {"BitBtn1", K::Hint, "Desfazer"},
        {"BitBtn2", K::Hint, "Esconder Seleção"},
        {"DRLabel8", K::Caption, "Color Panel"},
        {"DRLabel1", K::Caption, "Vermelho"},
        {"DRLabel2", K::Caption, "Verde"},
        {"DRLabel3", K::Caption, "Azul"},
        {"DRLabel4", K::Caption, "Contraste"},
        {"DRLabel6", K::Caption, "Brilho"},
        {"DRLabel20", K::Caption, "Nitidez"},
        {"DRLabel14", K::Caption, "Sombra"},
        {"DRLabel13", K::Caption, "Nível Color Mix"},
        {"janTracker1", K::Hint, "Nível Color Mix"},
        {"DRLabel12", K::Caption, "Int. Maquiagem"},
        {"janTracker2", K::Hint, "Intensidade Maquiagem"},
        {"DRLabel17", K::Caption, "Largura Linha"},
        {"LineWidthComboBox1", K::Hint, "Largura da Linha"},
    };
    return texts;
}

// The BTCC to BTFM hints repeat those of the main window table because apply searches only inside
// the window it is given. Each window's table must therefore list its own copies.
const std::vector<Text>& preferencesPortuguese()
{
    static const std::vector<Text> texts{
        {"", K::Caption, "Preferências"},
        {"Label1", K::Caption, "Tamanho Thumbnails:"},
        {"Label4", K::Caption, "Nome do Salão:"},
        {"Label7", K::Caption, "Tempo Seq. Automática:"},
        {"Label2", K::Caption, "% Mistura de Cores:"},
        {"Label3", K::Caption, "Intensidade Maquiagem:"},
        {"Label6", K::Caption, "Escolha um Estilo e Tipo de Cabelos para iniciar:"},
        {"BT_GRAVAR", K::Caption, "Gravar"},
        {"BT_RESET", K::Caption, "Original"},
        {"LbSpeedButton1", K::Caption, "Sair"},
        {"cbAutoFit", K::Caption, "Ajustar cada penteado ao rosto"},
        {"BTCC", K::Hint, "Curtos e Claros"},
        {"BTCE", K::Hint, "Curtos e Escuros"},
        {"BTMC", K::Hint, "Médios e Claros"},
        {"BTME", K::Hint, "Médios e Escuros"},
        {"BTLC", K::Hint, "Longos e Claros"},
        {"BTLE", K::Hint, "Longos e Escuros"},
        {"BTFM", K::Hint, "Masculinos"},
    };
    return texts;
}

namespace {

// The order of checks matters. A QMenu is a QWidget, and a popup menu is a window, so without the
// first branch a menu would get a window title instead of its menu title. A widget of any other
// unhandled type that is not a window returns false.
bool setCaption(QObject* target, const QString& text)
{
    if (auto* menu = qobject_cast<QMenu*>(target)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(target)) {
        box->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(target); widget && widget->isWindow()) {
        widget->setWindowTitle(text);
    } else {
        return false;
    }
    return true;
}

// An action takes the tooltip on itself, and any widget takes it directly. Other objects, such as
// a QButtonGroup, report failure.
bool setHint(QObject* target, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(target)) {
        action->setToolTip(text);
        return true;
    }
    if (auto* widget = qobject_cast<QWidget*>(target)) {
        widget->setToolTip(text);
        return true;
    }
    return false;
}

// Walks up from the page through its ancestors to the nearest QTabWidget. A tab widget keeps its
// pages inside an internal stacked widget, so the page's direct parent is not the tab widget.
// indexOf then finds the page's tab.
bool setPageCaption(QObject* target, const QString& text)
{
    auto* page = qobject_cast<QWidget*>(target);
    for (QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            const int index = tabs->indexOf(page);
            // The search stops at the nearest tab widget: if the page is not one of its tabs, the
            // entry fails rather than searching further up.
            if (index < 0)
                return false;
            tabs->setTabText(index, text);
            return true;
        }
    }
    return false;
}

} // namespace

// findChild searches recursively by default and takes the first match when names repeat. `window`
// must be non-null, since it is dereferenced for every named entry.
QStringList apply(QWidget* window, const std::vector<Text>& texts)
{
    QStringList missing;
    for (const Text& entry : texts) {
        const QString name = QLatin1String(entry.component);
        // An empty name selects the window itself rather than searching for an unnamed child.
        QObject* target = name.isEmpty() ? window : window->findChild<QObject*>(name);
        // The texts contain accented letters such as 'Preferências', so they are decoded as UTF-8.
        const QString text = QString::fromUtf8(entry.portuguese);
        bool done = false;
        if (target) {
            // Every Kind has a case; a value outside them would leave done false, and the name
            // would be reported.
            switch (entry.kind) {
            case Kind::Caption: done = setCaption(target, text); break;
            case Kind::Hint: done = setHint(target, text); break;
            case Kind::PageCaption: done = setPageCaption(target, text); break;
            }
        }
        // A name is appended once per failed entry, so a component with two failing kinds appears
        // twice, and a failed window entry appears as an empty string.
        if (!done)
            missing.append(name);
    }
    return missing;
}

} // namespace morvane::InterfaceTexts
