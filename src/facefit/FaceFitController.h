#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace morvane {

struct ControllerContext;

class Dialogs;
class MainActions;
class TryOn;
class Workspace;

// Image > Fit to Face (and its tool button) and Image > Remember Fit.
class FaceFitController : public QObject {
    Q_OBJECT
public:
    FaceFitController(const ControllerContext& context, TryOn& tryOn);

    // Fits the hair layer to the face on the photo.
    void fitToFace();
    // Keeps the hair layer's current place over the face as its hairstyle's
    // face box, so the hairstyle fits that way on every photo.
    void rememberFit();

private:
    void showNoFace();
    // A message of the fit in the interface's language.
    QString inLanguage(const char* english, const char* portuguese) const;

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    TryOn& m_tryOn;
};

} // namespace morvane
