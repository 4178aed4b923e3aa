#pragma once

#include "workspace/Consultation.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPageSize;
class QPainter;

namespace morvane {

// What one consultation sheet shows: the salon, the client and the day,
// the photo before and after, the hairstyle with its catalogue picture,
// the colour when one was applied, and the stylist's notes.
struct ConsultationSheetContent {
    bool portuguese = false;
    QString salonName;
    QString client;
    QDate date;
    QImage before;
    QImage after;
    std::optional<ChosenHairstyle> hairstyle;
    QImage hairstyleThumbnail;
    std::optional<AppliedColour> colour;
    QString notes;
};

// The sheet's title: "Consultation Sheet" or "Ficha de Consulta".
QString consultationSheetTitle(bool portuguese);

// Paints the sheet over `page` (device pixels of a portrait page printed at
// `dotsPerInch`). Everything keeps inside the page's margins; notes longer
// than their box end with a line saying so.
void paintConsultationSheet(QPainter& painter, const QRectF& page, double dotsPerInch,
                            const ConsultationSheetContent& content);

// The sheet as a one-page PDF on paper of `pageSize`, portrait.
QByteArray consultationSheetPdf(const ConsultationSheetContent& content, const QPageSize& pageSize);

} // namespace morvane
