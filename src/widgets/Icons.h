#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace morvane {

// Makes the program's compiled-in pictures available (the ui library is
// static, so its resources are registered on first use). Safe to call often.
void ensureResources();

// An icon of the program: ":/icons/<name>.svg", or any resource path
// starting with ":/". Drawn at the size and pixel ratio it is shown at.
QIcon programIcon(const QString& name);
// A resource picture of the given size in points, drawn with that many
// device pixels per point.
QPixmap renderPicture(const QString& resourcePath, const QSize& size, qreal devicePixelRatio = 1.0);

} // namespace morvane
