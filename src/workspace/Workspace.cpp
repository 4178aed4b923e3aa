/*
 * Owns the state that the pages share and connects its own signals so that the consultation
 * records follow the photo and hairstyle events. It keeps the hair type as an index into
 * hairTypeNames().
 */
#include "workspace/Workspace.h"

#include "facefit/FaceCache.h"
#include "library/HairTypes.h"
#include "library/ThumbnailCache.h"

namespace morvane {

Workspace::Workspace(const ContentPaths& paths, QObject* parent)
    : QObject(parent)
    , m_paths(paths)
    , m_thumbnails(std::make_shared<const ThumbnailCache>(ThumbnailCache::userCacheRoot()))
{
    connect(this, &Workspace::photoPlaced, this, [this] { m_consultation.photoPlaced(); });
    // Unlike photoPlaced, forgetting also clears the notes, resets the photo to its state before
    // the first one, and empties the fitter's photo cache.
    connect(this, &Workspace::photoForgotten, this, [this] {
        m_consultation.photoPlaced();
        m_consultation.setNotes(QString());
        m_consultationState.photoForgotten();
        m_hairFitter.photoCache().clear();
    });
    connect(this, &Workspace::hairstyleApplied, this,
            [this](const QString& group, const QString& type, const QString& number) {
                m_consultation.hairstyleLaid({group, type, number});
            });
    m_hairFitter.setContentRoot(m_paths.root());
}

QString Workspace::hairType() const
{
    const QStringList& names = hairTypeNames();
    // An index of -1, or one past the names, gives an empty name.
    return m_hairType >= 0 && m_hairType < names.size() ? names.at(m_hairType) : QString();
}

void Workspace::setHairTypeIndex(int index)
{
    // Any out-of-range index, such as 9 when there are 7 names, becomes -1, and
    // hairTypeChanged(-1) is still emitted.
    if (index < -1 || index >= hairTypeNames().size())
        index = -1;
    m_hairType = index;
    emit hairTypeChanged(index);
}

} // namespace morvane
