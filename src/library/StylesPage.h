#pragma once

#include "library/ListingSignature.h"
#include "library/LoadProgress.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace morvane {

class ConsultationState;
class ContentPaths;
class ThumbnailCache;
class ThumbnailView;

// The Styles page: the bar with the selection label, the eight style group
// buttons (one radio group), the seven hair type buttons (a second radio
// group), the side view box and the maximise button; and the hairstyle
// thumbnail view.
class StylesPage : public QWidget {
    Q_OBJECT
public:
    // Hairstyle thumbnails come from and go to `thumbnails` (none: no cache).
    // The hairstyles listed and the one picked among them are written into
    // `consultation` whenever they change.
    explicit StylesPage(std::shared_ptr<const ThumbnailCache> thumbnails = {},
                        ConsultationState* consultation = nullptr, QWidget* parent = nullptr);

    ThumbnailView* view() const { return m_view; }
    QLabel* selectionLabel() const { return m_label; }
    // In button order: BTS1 ... BTS7, BTUS; their hints are the group names.
    const QList<QToolButton*>& styleGroupButtons() const { return m_groupButtons; }
    // In index order: BTCC ... BTFM; their hints are the hair type names.
    const QList<QToolButton*>& hairTypeButtons() const { return m_typeButtons; }
    QCheckBox* sideViewBox() const { return m_sideView; }
    QToolButton* maximizeButton() const { return m_maximize; } // BTMAX2
    QSpinBox* sizeSpin() const { return m_sizeSpin; }          // jvSpinEdit2

    // Rebuilds the hairstyle list (RefrescaCabelos) from the files of the
    // style group and hair type. A missing or empty folder, or an empty
    // group or type, gives an empty list.
    void refresh(const ContentPaths& paths, const QString& styleGroup, const QString& hairType);
    // The list from these files, in the order given (the file system's):
    // each gets its thumbnail and caption, then the ordering step runs.
    // A caption that is not a whole number throws the integer conversion
    // error, the list left as far as it was ordered. When the files and
    // the thumbnail size are as at the last filling, the listed thumbnails
    // are kept instead of read again.
    void showHairstyles(const QStringList& files);

    // The progress dialog's language, and from how many thumbnails to make
    // (not found in the cache) a filling shows it.
    void setPortuguese(bool portuguese) { m_portuguese = portuguese; }
    void setProgressThreshold(int files) { m_progressThreshold = files; }

    // The label after a button click: "Styles3: Long and Dark".
    void setSelectionText(const QString& styleGroup, const QString& hairType);

signals:
    void styleGroupClicked(const QString& styleGroup);
    void hairTypeClicked(int index);
    // A hairstyle picked by the user in the list (mouse or keys).
    void hairstylePicked(const QString& path);

private:
    struct Shown {
        ListingSignature signature;
        int count = 0;
    };

    void fill(const QStringList& files);
    void writeListed() const;
    void writePick() const;

    std::shared_ptr<const ThumbnailCache> m_thumbnails;
    ConsultationState* m_consultation;
    ThumbnailView* m_view;
    QLabel* m_label;
    QList<QToolButton*> m_groupButtons;
    QList<QToolButton*> m_typeButtons;
    QButtonGroup* m_groups;
    QButtonGroup* m_types;
    QCheckBox* m_sideView;
    QToolButton* m_maximize = nullptr;
    QSpinBox* m_sizeSpin = nullptr;
    std::optional<Shown> m_shown;
    std::optional<QStringList> m_pendingFiles;
    int m_progressThreshold = LoadProgress::kDefaultThreshold;
    bool m_portuguese = false;
    bool m_refreshing = false;
};

} // namespace morvane
