#pragma once

#include <QString>

#include <functional>

namespace morvane {

// Opens a document with the desktop's program for its type, through
// xdg-open where it is installed (else through Qt's desktop services).
// xdg-open starts whatever the desktop holds for the type and ends with a
// failure when there is none, which Qt's own call never reports; `failed`
// then runs on the event loop, after this call has returned.
void openDocument(const QString& path, std::function<void()> failed);

} // namespace morvane
