/*
 * Tests hideOwnHair, which takes the client's own hair out of a photo from her face and a hair
 * mask and can leave alone what a hairstyle covers opaquely. Demo portraits give painted photos
 * with exact hair masks, and each client's face is found by a FaceFinder loaded once in
 * initTestCase. The real portrait runs the full chain of face finding, hair finding and hiding.
 * Results are judged by test::shareUnchanged, the share of hair pixels left as they were, and by
 * lower-face regions that must stay identical. An empty, null or fully covered mask must return
 * the photo itself.
 */
#include "FaceGeometry.h"
#include "PortraitPainter.h"

#include "facefit/FaceFinder.h"
#include "hairfind/HairFinder.h"
#include "hairfind/HairHiding.h"

#include "support/HairMeasures.h"

#include <QtTest>

#include <cstdlib>

using namespace morvane;

namespace {

// One demo client: its design, the painted photo, the exact hair mask, and the face the finder
// found.
struct Client {
    demo::PortraitDesign design;
    QImage photo;
    QImage hair;
    FoundFace face;
};

} // namespace

class TestHairHiding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void takesOffTheHairAndLeavesTheFace_data();
    void takesOffTheHairAndLeavesTheFace();
    void takesOffTheHairOfARealPortrait();
    void leavesWhatTheHairstyleCovers();
    void hairUnderTheHairstyleDoesNotRunIntoTheFill();
    void nothingToHideChangesNothing();

private:
    Client client(int index) const;
    FaceFinder m_faces;
};

void TestHairHiding::initTestCase()
{
    m_faces.load();
}

Client TestHairHiding::client(int index) const
{
    // The photo, hair and face start empty; the face keeps its default, with an empty box, when
    // the finder sees no face, which the first test rejects.
    Client c{demo::demoPortraits().at(index), {}, {}, {}};
    c.photo = demo::paintPortrait(c.design);
    c.hair = demo::paintHairMask(c.design);
    if (const std::optional<FoundFace> face = m_faces.find(c.photo))
        c.face = *face;
    return c;
}

void TestHairHiding::takesOffTheHairAndLeavesTheFace_data()
{
    QTest::addColumn<int>("portrait");
    for (int i = 0; i < demo::demoPortraits().size(); ++i)
        QTest::newRow(demo::demoPortraits()[i].fileName.toUtf8()) << i;
}

void TestHairHiding::takesOffTheHairAndLeavesTheFace()
{
    QFETCH(int, portrait);
    const Client c = client(portrait);
    QVERIFY(!c.face.box.isEmpty());
    const QImage hidden = hideOwnHair(c.photo, c.face, c.hair);
    QCOMPARE(hidden.size(), c.photo.size());

    // 0 would mean every hair pixel was changed; up to a tenth may be left as it was.
    const double left = test::shareUnchanged(c.photo, hidden, c.hair);
    qInfo("hair left as it was: %.3f", left);
    QVERIFY2(left <= 0.10, qPrintable(QString::number(left)));
    const QRect face = test::lowerFace(demo::portraitFaceBox(c.design));
    // The photo is converted to the result's format first, so a format difference alone cannot
    // fail the byte comparison of the lower face.
    QCOMPARE(hidden.copy(face), c.photo.convertToFormat(hidden.format()).copy(face));
}

// The whole way on a real studio portrait: her face found, her hair found,
// and the hair taken off; judged against her hair drawn by hand.
void TestHairHiding::takesOffTheHairOfARealPortrait()
{
    const QString folder = qEnvironmentVariable("MORVANE_TEST_DATA") + QStringLiteral("/portraits/");
    const QImage photo = QImage(folder + QStringLiteral("astronaut.jpg")).convertToFormat(QImage::Format_RGB32);
    const QImage truth = QImage(folder + QStringLiteral("astronaut-hair.png")).convertToFormat(QImage::Format_Grayscale8);
    const std::optional<FoundFace> face = m_faces.find(photo);
    QVERIFY(face.has_value());
    // The hider gets the found mask, but the score uses the hand-drawn truth, so misses by either
    // step count against it.
    const QImage hidden = hideOwnHair(photo, *face, findOwnHair(photo, *face));

    const double left = test::shareUnchanged(photo, hidden, truth);
    qInfo("hair left as it was: %.3f", left);
    QVERIFY2(left <= 0.10, qPrintable(QString::number(left)));
    const QRect cheeksNoseMouth(197, 100, 56, 50);
    // The same cheeks, nose and mouth rectangle as in the finder test, here in the unframed
    // photo's own pixels.
    QCOMPARE(hidden.copy(cheeksNoseMouth), photo.copy(cheeksNoseMouth));
}

void TestHairHiding::leavesWhatTheHairstyleCovers()
{
    const Client c = client(1);
    // A hairstyle as opaque as can be over the upper half of the picture.
    QImage covered(c.photo.size(), QImage::Format_Grayscale8);
    covered.fill(0);
    // Rows 0 up to height/4 are fully covered; for a 400-row picture, rows 0 to 99 are covered and
    // rows 0 to 59 are compared.
    for (int y = 0; y < covered.height() / 4; ++y)
        memset(covered.scanLine(y), 255, size_t(covered.width()));
    const QImage hidden = hideOwnHair(c.photo, c.face, c.hair, covered);
    const QImage before = c.photo.convertToFormat(hidden.format());
    const int top = covered.height() / 4 - 40; // the fill's soft edge reaches a little in
    QCOMPARE(hidden.copy(0, 0, hidden.width(), top), before.copy(0, 0, before.width(), top));
    // Something outside the compared rows must still change, so the test cannot pass by hiding
    // nothing.
    QVERIFY(hidden != before);
}

void TestHairHiding::hairUnderTheHairstyleDoesNotRunIntoTheFill()
{
    const Client c = client(1);
    // A hairstyle over the top of the head: the hair right below its edge
    // is filled from the wall and the face, not from the hair it covers.
    const int edge = demo::portraitFaceBox(c.design).top();
    QImage covered(c.photo.size(), QImage::Format_Grayscale8);
    covered.fill(0);
    for (int y = 0; y < edge; ++y)
        memset(covered.scanLine(y), 255, size_t(covered.width()));
    const QImage hidden = hideOwnHair(c.photo, c.face, c.hair, covered);
    QImage belowEdge(c.photo.size(), QImage::Format_Grayscale8);
    belowEdge.fill(0);
    // The test band runs from 8 to 39 rows below the coverage edge, where the fill meets the
    // covered area.
    for (int y = edge + 8; y < edge + 40; ++y)
        memset(belowEdge.scanLine(y), 255, size_t(belowEdge.width()));
    // Hair outside that band is zeroed, so the share counts only the hair just under the edge.
    QImage hairBelowEdge = c.hair.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < hairBelowEdge.height(); ++y)
        for (int x = 0; x < hairBelowEdge.width(); ++x)
            if (!belowEdge.constScanLine(y)[x])
                hairBelowEdge.scanLine(y)[x] = 0;
    const double left = test::shareUnchanged(c.photo, hidden, hairBelowEdge);
    qInfo("hair below the hairstyle's edge left as it was: %.3f", left);
    QVERIFY2(left <= 0.05, qPrintable(QString::number(left)));
}

void TestHairHiding::nothingToHideChangesNothing()
{
    const Client c = client(3);
    QImage none(c.photo.size(), QImage::Format_Grayscale8);
    none.fill(0);
    // An all-zero mask and a null mask must both return the photo unchanged, compared as whole
    // QImages.
    QCOMPARE(hideOwnHair(c.photo, c.face, none), c.photo);
    QCOMPARE(hideOwnHair(c.photo, c.face, QImage()), c.photo);
    QImage all(c.photo.size(), QImage::Format_Grayscale8);
    all.fill(255);
    // With everything covered, no hair is open to hiding, so the photo must come back as it was.
    QCOMPARE(hideOwnHair(c.photo, c.face, c.hair, all), c.photo);
}

QTEST_MAIN(TestHairHiding)
#include "tst_hairhiding.moc"
