/*
 * Paints a one-page consultation sheet with QPainter, laying everything out in millimetres that
 * the Page helper turns into device pixels for whatever resolution the caller gives. The sections
 * stack down the page: each paint function takes the top edge in millimetres and returns where the
 * next section may start. The hairstyle and colour blocks sit side by side, and the notes fill
 * what is left above the bottom margin. All labels come from one of two text tables, picked by the
 * content's language flag. consultationSheetPdf drives the same painting into an in-memory PDF at
 * 300 dots per inch.
 */
#include "printing/ConsultationSheet.h"

#include "colour/NaturalColour.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>

namespace morvane {

namespace {

// The labels of the sheet in one language. Both tables below fill it by position, so their strings
// must keep the order of these fields.
struct Texts {
    const char* title;
    const char* client;
    const char* date;
    const char* before;
    const char* after;
    const char* hairstyle;
    const char* styleGroup;
    const char* hairType;
    const char* number;
    const char* noHairstyle;
    const char* colour;
    const char* hex;
    const char* lab;
    const char* mode;
    const char* mix;
    const char* natural;
    const char* level;
    const char* appliedTo;
    const char* onHairstyle;
    const char* onOwnHair;
    const char* noColour;
    const char* notes;
    const char* noNotes;
    const char* notesCut;
};

const Texts kEnglish{
    "Consultation Sheet", "Client", "Date", "Before", "After", "Hairstyle", "Style group", "Hair type",
    "Hairstyle number", "No hairstyle chosen", "Color", "Hex", "Lab", "Color mode", "Mix", "Natural",
    "Color Mix Level", "Applied to", "the hairstyle", "the client's own hair", "No color applied",
    "Notes", "No notes", "(the notes go on in the Gallery)",
};

const Texts kPortuguese{
    "Ficha de Consulta", "Cliente", "Data", "Antes", "Depois", "Cabelo", "Estilo", "Tipo de cabelo",
    "Número do cabelo", "Nenhum cabelo escolhido", "Cor", "Hex", "Lab", "Modo de cor", "Mistura",
    "Natural", "% Mistura de Cores", "Aplicada em", "o cabelo escolhido", "o próprio cabelo",
    "Nenhuma cor aplicada", "Anotações", "Sem anotações", "(as anotações continuam na Galeria)",
};

// Picks the table by the content's language flag; any sheet not marked Portuguese gets the English
// texts.
const Texts& texts(bool portuguese)
{
    return portuguese ? kPortuguese : kEnglish;
}

// Only decodes the UTF-8 table strings, which matters for the accented Portuguese ones; no
// translation lookup happens here.
QString tr(const char* text)
{
    return QString::fromUtf8(text);
}

// Drives date and number formatting, so Portuguese sheets write decimals with a comma: 52.3 comes
// out as 52,3 in the Lab line.
QLocale locale(bool portuguese)
{
    return portuguese ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                      : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// Ink is for values and notes, the quiet grey for labels and placeholders, and the rule colour for
// thin lines and picture frames. The accent is for the salon name, the headings and the header
// line.
const QColor kInk(0x20, 0x20, 0x20);
const QColor kQuiet(0x60, 0x68, 0x70);
const QColor kRule(0xb0, 0xb8, 0xc0);
const QColor kAccent(0x1f, 0x4e, 0x79);

// Millimetres in layout, device pixels on the page.
class Page {
public:
    // m_dots holds device pixels per millimetre. At 300 dots per inch that is 300 / 25.4, about
    // 11.81, so the 15 mm margin becomes about 177 pixels.
    Page(QPainter& painter, const QRectF& page, double dotsPerInch)
        : m_painter(painter), m_page(page), m_dots(dotsPerInch / 25.4)
    {
    }

    double widthMm() const { return m_page.width() / m_dots; }
    double heightMm() const { return m_page.height() / m_dots; }
    double px(double mm) const { return mm * m_dots; }
    QRectF rect(double x, double y, double w, double h) const
    {
        // Millimetre coordinates are measured from the page rectangle's top-left corner, so a page
        // rectangle not at the origin still lays out correctly.
        return QRectF(m_page.x() + px(x), m_page.y() + px(y), px(w), px(h));
    }
    QPainter& painter() { return m_painter; }

    static QFont font(double points, bool bold = false)
    {
        QFont font;
        // Arial first, with Liberation Sans next in the family list for systems that lack Arial.
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        font.setPointSizeF(points);
        font.setBold(bold);
        return font;
    }

    // One line of text in the box, elided to its width.
    void text(const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
    {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        // Metrics are taken on the painter's device so the elided width is measured in the same
        // device pixels as the box, not in screen pixels.
        const QFontMetricsF metrics(font, m_painter.device());
        m_painter.drawText(box, int(align), metrics.elidedText(text, Qt::ElideRight, box.width()));
    }

    void rule(double x, double y, double w, const QColor& colour = kRule)
    {
        // The 0.3 mm pen is converted to device pixels so lines keep the same thickness at any
        // resolution.
        m_painter.setPen(QPen(colour, px(0.3)));
        m_painter.drawLine(QPointF(m_page.x() + px(x), m_page.y() + px(y)),
                           QPointF(m_page.x() + px(x + w), m_page.y() + px(y)));
    }

    // A small grey label over its value.
    void field(double x, double y, double w, const QString& label, const QString& value)
    {
        // The label takes 4.5 mm and the value the 6.5 mm below it, 11 mm in all, which is why
        // callers stack fields 12 mm apart.
        text(rect(x, y, w, 4.5), label, font(10), kQuiet);
        text(rect(x, y + 4.5, w, 6.5), value, font(12, true), kInk);
    }

    // The picture scaled into the box keeping its aspect, centred at the
    // box's top; returns the height it took in millimetres.
    double picture(const QImage& image, double x, double y, double w, double h)
    {
        // A null image paints nothing and takes no height, so callers can tell an absent picture
        // from a drawn one.
        if (image.isNull())
            return 0.0;
        // Example: a 1200 x 1600 photo in an 87 x 95 mm box is limited by height. It becomes 71.25
        // x 95 mm and is shifted right by 7.875 mm to centre it.
        const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(w, h), Qt::KeepAspectRatio);
        const QRectF target = rect(x + (w - fitted.width()) / 2, y, fitted.width(), fitted.height());
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.drawImage(target, image);
        m_painter.setPen(QPen(kRule, px(0.3)));
        // The frame is drawn with no brush so it does not cover the image just drawn.
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(target);
        return fitted.height();
    }

private:
    QPainter& m_painter;
    QRectF m_page;
    double m_dots;
};

// Page margin on every side and the gap between the two columns, both in millimetres.
constexpr double kMargin = 15.0;
constexpr double kGap = 6.0;

double paintHeader(Page& page, const ConsultationSheetContent& content, const Texts& t)
{
    // The salon name takes the left 62% of the text width and the title the right 38%; the client
    // and date fields below use the same split.
    const double width = page.widthMm() - 2 * kMargin;
    const QString title = tr(t.title);
    page.text(page.rect(kMargin, kMargin, width * 0.62, 11), content.salonName, Page::font(20, true),
              kAccent);
    page.text(page.rect(kMargin + width * 0.62, kMargin, width * 0.38, 11), title, Page::font(14),
              kQuiet, Qt::AlignRight | Qt::AlignVCenter);
    page.rule(kMargin, kMargin + 13, width, kAccent);

    const double y = kMargin + 16;
    const QString date = locale(content.portuguese)
                             .toString(content.date, content.portuguese
                                                         ? QStringLiteral("d 'de' MMMM 'de' yyyy")
                                                         : QStringLiteral("d MMMM yyyy"));
    page.field(kMargin, y, width * 0.62, tr(t.client), content.client);
    page.field(kMargin + width * 0.62, y, width * 0.38, tr(t.date), date);
    // The header always ends 45 mm from the top: the 15 mm margin, 16 mm down to the fields and 14
    // mm for them.
    return y + 14;
}

double paintPictures(Page& page, const ConsultationSheetContent& content, const Texts& t, double y)
{
    const double width = page.widthMm() - 2 * kMargin;
    // On A4 paper, 210 mm wide, this gives 180 mm of text width and two columns of 87 mm.
    const double half = (width - kGap) / 2;
    const double maxHeight = 95.0;
    double used = 0.0;
    const std::pair<const QImage*, const char*> pictures[] = {{&content.before, t.before},
                                                              {&content.after, t.after}};
    // Both photos get the same box, at most 95 mm tall. used becomes the taller of the two fitted
    // heights, so the captions line up under both columns.
    for (int i = 0; i < 2; ++i)
        used = std::max(used, page.picture(*pictures[i].first, kMargin + i * (half + kGap), y, half,
                                           maxHeight));
    // With neither photo present nothing is drawn, not even the captions, and the next section
    // starts at the same y.
    if (used <= 0.0)
        return y;
    for (int i = 0; i < 2; ++i)
        page.text(page.rect(kMargin + i * (half + kGap), y + used + 1, half, 6), tr(pictures[i].second),
                  Page::font(12, true), kInk, Qt::AlignHCenter | Qt::AlignVCenter);
    // 1 mm gap, the 6 mm caption line and 2 mm of space below it.
    return y + used + 9;
}

void paintHeading(Page& page, double x, double y, double w, const QString& heading)
{
    // The heading takes 7 mm with its rule at 7.5 mm; callers step 10 mm down to start the
    // section's contents.
    page.text(page.rect(x, y, w, 7), heading, Page::font(13, true), kAccent);
    page.rule(x, y + 7.5, w);
}

double paintHairstyle(Page& page, const ConsultationSheetContent& content, const Texts& t, double x,
                      double y, double w)
{
    paintHeading(page, x, y, w, tr(t.hairstyle));
    y += 10;
    // Without a chosen hairstyle the column holds only a grey line of text and ends 8 mm lower.
    if (!content.hairstyle) {
        page.text(page.rect(x, y, w, 7), tr(t.noHairstyle), Page::font(12), kQuiet);
        return y + 8;
    }
    const double thumbWidth = 28.0;
    const double thumbHeight = page.picture(content.hairstyleThumbnail, x, y, thumbWidth, 34.0);
    // When there is no catalogue picture, the fields move to the column's left edge instead of
    // leaving the thumbnail's space empty.
    const double textX = content.hairstyleThumbnail.isNull() ? x : x + thumbWidth + 4;
    const double textWidth = x + w - textX;
    page.field(textX, y, textWidth, tr(t.styleGroup), content.hairstyle->styleGroup);
    page.field(textX, y + 12, textWidth, tr(t.hairType), content.hairstyle->hairType);
    page.field(textX, y + 24, textWidth, tr(t.number), content.hairstyle->number);
    // The third field starts 24 mm down and ends at 35 mm, so the block is at least that tall even
    // when the thumbnail is shorter or absent.
    return y + std::max(thumbHeight, 35.0);
}

QString hexText(ColourValue colour)
{
    // The value keeps red in its lowest byte, then green, then blue. For example, 0x00336699
    // prints as #996633.
    return QStringLiteral("#%1%2%3")
        .arg(colour & 0xff, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xff, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString labText(ColourValue colour, bool portuguese)
{
    const LabColour lab = labColour(colour);
    const QLocale numbers = locale(portuguese);
    // One decimal place in the sheet's locale for each of L, a and b.
    auto number = [&numbers](double v) { return numbers.toString(v, 'f', 1); };
    return QStringLiteral("L %1   a %2   b %3").arg(number(lab.l), number(lab.a), number(lab.b));
}

double paintColour(Page& page, const ConsultationSheetContent& content, const Texts& t, double x,
                   double y, double w)
{
    paintHeading(page, x, y, w, tr(t.colour));
    y += 10;
    if (!content.colour) {
        page.text(page.rect(x, y, w, 7), tr(t.noColour), Page::font(12), kQuiet);
        return y + 8;
    }
    const AppliedColour& colour = *content.colour;
    const QRectF swatch = page.rect(x, y, 22, 22);
    page.painter().setPen(QPen(kRule, page.px(0.3)));
    // The swatch uses the same byte order as hexText: low byte red, next green, third blue.
    page.painter().setBrush(QColor(int(colour.colour & 0xff), int((colour.colour >> 8) & 0xff),
                                   int((colour.colour >> 16) & 0xff)));
    page.painter().drawRect(swatch);
    // Resets the brush so later rectangles drawn with this painter are not filled with the swatch
    // colour.
    page.painter().setBrush(Qt::NoBrush);

    // The Hex and Lab fields sit 4 mm to the right of the 22 mm swatch. Mode, level and target
    // span the column below it.
    const double right = x + 26;
    page.field(right, y, x + w - right, tr(t.hex), hexText(colour.colour));
    page.field(right, y + 12, x + w - right, tr(t.lab), labText(colour.colour, content.portuguese));
    const double half = (w - 4) / 2;
    const QString mode = tr(colour.mode == ColourMode::Natural ? t.natural : t.mix);
    page.field(x, y + 25, half, tr(t.mode), mode);
    page.field(x + half + 4, y + 25, half, tr(t.level), QStringLiteral("%1 %").arg(colour.level));
    page.field(x, y + 37, w, tr(t.appliedTo),
               tr(colour.target == ColourTarget::OwnHair ? t.onOwnHair : t.onHairstyle));
    // The last field starts 37 mm down and takes 11 mm, so the block is 48 mm tall.
    return y + 48;
}

// Lays the notes out in `box` at the largest size from 12 down to 9 points
// that holds them; what does not fit even then ends with a line saying so.
void paintNotes(Page& page, const QString& notes, const Texts& t, const QRectF& box)
{
    QPainter& painter = page.painter();
    QString text = notes;
    // QTextLayout lays out a single paragraph, so line breaks in the notes become line separators
    // to keep them as forced breaks.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option;
    // Long words with no space are broken anywhere rather than running past the box.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (double points = 12.0;; points -= 1.0) {
        const QFont font = Page::font(points);
        QTextLayout layout(text, font, painter.device());
        layout.setTextOption(option);
        const QFontMetricsF metrics(font, painter.device());
        const double lineHeight = metrics.lineSpacing();
        // At least one line is allowed even when the box is shorter than a line, so the cut-off
        // notice still has a place.
        const int maxLines = std::max(1, int(std::floor(box.height() / lineHeight)));
        layout.beginLayout();
        int lines = 0;
        bool complete = true;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The text needs one more line than fits, so this size fails and the loop stops
            // instead of laying out the rest.
            if (lines == maxLines) {
                complete = false;
                break;
            }
            line.setLineWidth(box.width());
            line.setPosition(QPointF(0, lines * lineHeight));
            ++lines;
        }
        layout.endLayout();
        // Sizes go 12, 11, 10 and 9 points. The first size that holds everything is drawn; at 9
        // points, what fits is drawn anyway.
        if (complete || points <= 9.0) {
            // When the notes are cut, the last line slot goes to the notice. A box of 5 lines
            // whose notes need 7 shows 4 lines and the notice in the fifth.
            const int shown = complete ? lines : lines - 1;
            painter.setPen(kInk);
            for (int i = 0; i < shown; ++i)
                layout.lineAt(i).draw(&painter, box.topLeft());
            if (!complete)
                page.text(QRectF(box.left(), box.top() + shown * lineHeight, box.width(), lineHeight),
                          tr(t.notesCut), Page::font(points, true), kQuiet);
            return;
        }
    }
}

} // namespace

QString consultationSheetTitle(bool portuguese)
{
    // Also used as the start of the PDF document title.
    return tr(texts(portuguese).title);
}

void paintConsultationSheet(QPainter& painter, const QRectF& pageRect, double dotsPerInch,
                            const ConsultationSheetContent& content)
{
    const Texts& t = texts(content.portuguese);
    Page page(painter, pageRect, dotsPerInch);
    // Saves the caller's painter state and restores it at the end, because fonts, pens, brushes
    // and render hints change along the way.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Fills the whole page white so no background of the device shows through.
    painter.fillRect(pageRect, Qt::white);

    double y = paintHeader(page, content, t);
    // Leaves 3 mm of space between the header fields and the photos.
    y = paintPictures(page, content, t, y + 3);

    const double width = page.widthMm() - 2 * kMargin;
    const double half = (width - kGap) / 2;
    const double left = paintHairstyle(page, content, t, kMargin, y, half);
    const double right = paintColour(page, content, t, kMargin + half + kGap, y, half);
    // The notes start 5 mm below whichever column ended lower.
    y = std::max(left, right) + 5;

    paintHeading(page, kMargin, y, width, tr(t.notes));
    const double bottom = page.heightMm() - kMargin;
    // The box takes everything down to the bottom margin. Its height is clamped at zero when the
    // columns already reach that far.
    const QRectF notesBox = page.rect(kMargin, y + 10, width, std::max(0.0, bottom - y - 10));
    // Notes made only of spaces or line breaks count as none.
    if (content.notes.trimmed().isEmpty())
        page.text(page.rect(kMargin, y + 10, width, 7), tr(t.noNotes), Page::font(12), kQuiet);
    else
        paintNotes(page, content.notes, t, notesBox);
    painter.restore();
}

QByteArray consultationSheetPdf(const ConsultationSheetContent& content, const QPageSize& pageSize)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // The resolution set here is read back as dotsPerInch below, so the millimetre layout and
        // the device pixels agree.
        writer.setResolution(300);
        // Zero margins make the painted rectangle the whole sheet of paper; the sheet keeps its
        // own 15 mm margins inside it.
        writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(consultationSheetTitle(content.portuguese) + QStringLiteral(" - ") + content.client);
        writer.setCreator(QStringLiteral("Morvane 2010"));
        QPainter painter(&writer);
        paintConsultationSheet(painter, QRectF(0, 0, writer.width(), writer.height()), writer.resolution(),
                               content);
    }
    buffer.close();
    return pdf;
}

} // namespace morvane
