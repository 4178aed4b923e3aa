/*
 * Builds the Styles bar and the hairstyle list. The bar holds a bold selection label, a hidden
 * size spin and a maximise button, then an exclusive row of style group buttons that each emit
 * their group name, then an exclusive row of hair type buttons that emit their index, followed by
 * the side view box. refresh lists the files for a group and type and passes them to
 * showHairstyles. That method queues only the latest request made while a filling runs, fills the
 * single-select view, and then writes the listed paths and the picked index into the consultation.
 * Every selection change in the view also writes the pick.
 */
#include "library/StylesPage.h"

#include "widgets/Icons.h"
#include "widgets/PanelWidgets.h"
#include "widgets/WaitCursor.h"
#include "library/HairTypes.h"
#include "library/HairstyleCatalogue.h"
#include "library/LoadProgress.h"
#include "library/NumberedThumbnails.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailLoader.h"
#include "library/ThumbnailView.h"
#include "workspace/ConsultationState.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvane {

namespace {

// These tables are read by the loop index below, in step with styleGroupNames and hairTypeNames.
const char* const kGroupButtonNames[] = {"BTS1", "BTS2", "BTS3", "BTS4",
                                         "BTS5", "BTS6", "BTS7", "BTUS"};
const char* const kGroupCaptions[] = {"1", "2", "3", "4", "5", "6", "7", "U"};
const char* const kTypeButtonNames[] = {"BTCC", "BTCE", "BTMC", "BTME", "BTLC", "BTLE", "BTFM"};

} // namespace

StylesPage::StylesPage(std::shared_ptr<const ThumbnailCache> thumbnails,
                       ConsultationState* consultation, QWidget* parent)
    : QWidget(parent), m_thumbnails(std::move(thumbnails)), m_consultation(consultation)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame* bar = makeBar(QStringLiteral("Panel3"), 77, this);
    bar->setStyleSheet(QLatin1String(kPictureButtonStyle));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(3, 1, 2, 1);
    rows->setSpacing(1);

    auto* top = new QHBoxLayout;
    m_label = new QLabel(bar);
    m_label->setObjectName(QStringLiteral("lbStyles"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    top->addWidget(m_label, 1);
    // The size spin is hidden here; PanelMaximizer shows it only while the panel is maximised.
    auto* spin = new StepSpinBox(QStringLiteral("jvSpinEdit2"), 0, 500, 185, bar);
    m_sizeSpin = spin;
    spin->setToolTip(QStringLiteral("Thumbnails Size"));
    spin->hide();
    top->addWidget(spin);
    m_maximize = makePictureButton(QStringLiteral("BTMAX2"), QStringLiteral("maximize"),
                                   QStringLiteral("Maximize"), QSize(20, 20), bar);
    top->addWidget(m_maximize);
    rows->addLayout(top);

    auto* groupsRow = new QHBoxLayout;
    groupsRow->setSpacing(1);
    m_groups = new QButtonGroup(this);
    m_groups->setExclusive(true);
    const QStringList& groups = styleGroupNames();
    for (int i = 0; i < groups.size(); ++i) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QLatin1String(kGroupButtonNames[i]));
        button->setText(QLatin1String(kGroupCaptions[i]));
        button->setToolTip(groups.at(i));
        button->setCheckable(true);
        button->setFixedSize(23, 23);
        button->setFocusPolicy(Qt::NoFocus);
        // The button's id in the group is its position in styleGroupNames.
        m_groups->addButton(button, i);
        m_groupButtons.append(button);
        groupsRow->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, name = groups.at(i)] { emit styleGroupClicked(name); });
    }
    // setChecked does not emit clicked, so no styleGroupClicked fires at construction.
    m_groupButtons.at(6)->setChecked(true); // BTS7, as designed
    groupsRow->addStretch(1);
    rows->addLayout(groupsRow);

    auto* typesRow = new QHBoxLayout;
    typesRow->setSpacing(0);
    m_types = new QButtonGroup(this);
    m_types->setExclusive(true);
    const QStringList& types = hairTypeNames();
    for (int i = 0; i < types.size(); ++i) {
        auto* button = new QToolButton(bar);
        const QString name = QLatin1String(kTypeButtonNames[i]);
        button->setObjectName(name);
        button->setToolTip(types.at(i));
        // Each icon is looked up under its button's object name, for example
        // ":/hairtypes/BTCC.svg".
        button->setIcon(programIcon(QStringLiteral(":/hairtypes/%1.svg").arg(name)));
        button->setIconSize(QSize(25, 25));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(31, 31);
        button->setFocusPolicy(Qt::NoFocus);
        m_types->addButton(button, i);
        m_typeButtons.append(button);
        typesRow->addWidget(button);
        // Hair type buttons emit their index rather than their name.
        connect(button, &QToolButton::clicked, this, [this, i] { emit hairTypeClicked(i); });
    }
    m_typeButtons.at(0)->setChecked(true); // BTCC, as designed
    typesRow->addStretch(1);
    m_sideView = new QCheckBox(QStringLiteral("Side View"), bar);
    m_sideView->setObjectName(QStringLiteral("CHECK_SIDE"));
    m_sideView->setToolTip(QStringLiteral("Show side view for Styles6?"));
    m_sideView->setLayoutDirection(Qt::RightToLeft); // text left of the box
    m_sideView->setChecked(true);
    m_sideView->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    typesRow->addWidget(m_sideView);
    rows->addLayout(typesRow);
    layout->addWidget(bar);

    m_view = new ThumbnailView(this);
    m_view->setObjectName(QStringLiteral("ImageEnMView2"));
    m_view->setImageFrame(true);
    m_view->setSelectionMode(ThumbnailView::Selection::Single);
    layout->addWidget(m_view, 1);
    connect(m_view, &ThumbnailView::itemPicked, this, [this](int index) {
        // Indexes outside the listed items emit nothing.
        if (index >= 0 && index < m_view->count())
            emit hairstylePicked(m_view->item(index).path);
    });
    // Every selection change writes the picked index into the consultation.
    connect(m_view, &ThumbnailView::selectionChanged, this, &StylesPage::writePick);
}

void StylesPage::writeListed() const
{
    if (!m_consultation)
        return;
    QStringList paths;
    // Paths go out in view order, and the pick is written right after, so it indexes this same
    // list.
    for (int index = 0; index < m_view->count(); ++index)
        paths.append(m_view->item(index).path);
    m_consultation->setHairstyles(paths);
    writePick();
}

void StylesPage::writePick() const
{
    if (!m_consultation)
        return;
    const QList<int> selected = m_view->selectedIndexes();
    // The value is -1 when nothing is selected; otherwise it is the first selected index, which in
    // single selection is the only one.
    m_consultation->setPickedHairstyle(selected.isEmpty() ? -1 : selected.constFirst());
}

void StylesPage::refresh(const ContentPaths& paths, const QString& styleGroup,
                         const QString& hairType)
{
    showHairstyles(listHairstyleFiles(paths, styleGroup, hairType));
}

void StylesPage::showHairstyles(const QStringList& files)
{
    // A refresh asked for while the progress dialog repaints runs once the
    // current one is over, with the files it was asked for.
    if (m_refreshing) {
        // A later request replaces an earlier pending one, so only the last request made during a
        // filling runs.
        m_pendingFiles = files;
        return;
    }
    const QScopedValueRollback<bool> running(m_refreshing, true);
    std::optional<QStringList> next = files;
    // Whatever the view ends with, also when a filling fails part-way, is
    // what is listed.
    try {
        // For example, if B and then C are asked for while A fills, A completes, C fills next, and
        // B is never shown.
        while (next) {
            const QStringList current = std::move(*next);
            // The pending request is cleared before filling, so that requests arriving during this
            // filling can be told apart.
            m_pendingFiles.reset();
            fill(current);
            next = std::move(m_pendingFiles);
        }
    } catch (...) {
        // On an exception the view's contents so far are written and the exception is rethrown;
        // m_refreshing is rolled back by the scope guard.
        writeListed();
        throw;
    }
    writeListed();
}

void StylesPage::fill(const QStringList& files)
{
    const WaitCursorScope wait;
    ListingSignature signature(files, m_view->imageBox());
    if (m_shown && m_thumbnails)
        m_thumbnails->forget(signature.goneSince(m_shown->signature));
    // Reuse needs the same signature and the count recorded with it. In that case m_shown stays as
    // it was, and only the selection is cleared.
    if (m_shown && m_shown->signature == signature && m_shown->count == m_view->count()) {
        // The same files: the same list, in the order it was put in.
        m_view->setItems(m_view->items());
        m_view->clearSelection();
        return;
    }
    // m_shown is cleared before rebuilding and set again only after ordering returns, so a filling
    // that throws is never reused next time.
    m_shown.reset();
    m_view->clear();

    // Every picture is decoded now, in parallel, while the window waits; a
    // file that cannot be decoded keeps its place with the placeholder.
    ThumbnailRequest request;
    request.box = m_view->imageBox();
    request.cache = m_thumbnails.get();
    LoadProgress progress(window(), LoadProgress::Kind::Hairstyles, m_portuguese,
                          countUncached(files, request), m_progressThreshold);
    progress.follow(request, int(files.size()));
    std::vector<LoadedThumbnail> loaded = loadThumbnails(files, request);
    showInNumberOrder(*m_view, std::move(loaded));
    // The count is taken after ordering, from what the view then holds.
    m_shown = Shown{std::move(signature), m_view->count()};
}

void StylesPage::setSelectionText(const QString& styleGroup, const QString& hairType)
{
    // For example, group "Styles3" and type "Long and Dark" give "Styles3: Long and Dark".
    m_label->setText(styleGroup + QStringLiteral(": ") + hairType);
}

} // namespace morvane
