#pragma once

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace morvane {

struct ThumbnailRequest;

// The progress dialog of a long list refresh ("Loading photos 57 of 200").
// It shows only when at least `threshold` files need their thumbnails
// made, which takes about a second or more; it closes when this object
// goes away.
class LoadProgress {
public:
    enum class Kind { Photos, Hairstyles };

    // About a second of work: thumbnails made from camera-sized files.
    static constexpr int kDefaultThreshold = 24;

    LoadProgress(QWidget* parent, Kind kind, bool portuguese, int uncached, int threshold);
    ~LoadProgress();

    bool shown() const { return m_dialog != nullptr; }
    // Shows `done` of `total` and lets the dialog repaint; user input waits.
    void update(int done, int total);
    // Shows 0 of `total`, and, when the dialog is shown, each step of the
    // refresh `request` makes.
    void follow(ThumbnailRequest& request, int total);

    static QString text(Kind kind, bool portuguese, int done, int total);

private:
    Kind m_kind;
    bool m_portuguese;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace morvane
