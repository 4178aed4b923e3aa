/*
 * Shows a progress dialog only when enough thumbnails are uncached. Without it, update does
 * nothing. follow attaches update to a request's progress callback, and the destructor closes the
 * dialog.
 */
#include "library/LoadProgress.h"

#include "library/ThumbnailLoader.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace morvane {

LoadProgress::LoadProgress(QWidget* parent, Kind kind, bool portuguese, int uncached, int threshold)
    : m_kind(kind), m_portuguese(portuguese)
{
    // With threshold 24, 23 uncached files make no dialog, so every later call does nothing; 24
    // files make one.
    if (uncached < threshold)
        return;
    m_dialog = std::make_unique<QProgressDialog>(parent);
    m_dialog->setObjectName(QStringLiteral("LoadProgress"));
    m_dialog->setWindowTitle(QLatin1String(kApplicationTitle));
    m_dialog->setCancelButton(nullptr); // the list is always completed
    // Not modal to Qt: a modal progress dialog runs every pending event at
    // each step, user input included, in the middle of the refresh.
    m_dialog->setWindowModality(Qt::NonModal);
    // It shows at once, and reaching the maximum neither hides nor resets it; only the destructor
    // closes it.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
}

LoadProgress::~LoadProgress()
{
    if (m_dialog)
        m_dialog->close();
}

void LoadProgress::update(int done, int total)
{
    if (!m_dialog)
        return;
    m_dialog->setMaximum(total);
    m_dialog->setValue(done);
    m_dialog->setLabelText(text(m_kind, m_portuguese, done, total));
    if (!m_dialog->isVisible())
        m_dialog->show();
    // Lets the dialog repaint while clicks and keys wait until the refresh ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadProgress::follow(ThumbnailRequest& request, int total)
{
    // The callback holds this object, so the request must not report progress after this object is
    // gone.
    if (m_dialog)
        request.progress = [this](int done, int all) { update(done, all); };
    update(0, total);
}

QString LoadProgress::text(Kind kind, bool portuguese, int done, int total)
{
    const bool photos = kind == Kind::Photos;
    const QString format = portuguese ? (photos ? QStringLiteral("Carregando fotos %1 de %2")
                                                : QStringLiteral("Carregando cabelos %1 de %2"))
                                      : (photos ? QStringLiteral("Loading photos %1 of %2")
                                                : QStringLiteral("Loading hairstyles %1 of %2"));
    // Kind Photos in English with 57 and 200 gives "Loading photos 57 of 200".
    return format.arg(done).arg(total);
}

} // namespace morvane
