/*
 * Builds the program's small icons by id: some are drawn with QPainter on transparent pixmaps, on
 * a 16-unit design grid scaled to the requested size, and others are loaded from the embedded silk
 * and flag resources. PixmapIcone maps an id to its source through a switch and two lookup tables.
 * It keeps each result in a static cache, null ones included, so each id is built once. Icone and
 * ListeIcones wrap those pixmaps as QIcons, and the resource loaders register the embedded
 * resources before their first use.
 */
#include "core/icones.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

// The embedded icons live in a static library: register them before use.
static void chargeRessources()
{
    // The static local's initializer runs only on the first call, so Q_INIT_RESOURCE runs once
    // however many icons are loaded.
    static const bool fait = [] {
        Q_INIT_RESOURCE(icones_debian);
        return true;
    }();
    (void)fait;
}

namespace {

QColor teinte(Robe::Couleur c)
{
    switch (c) {
    case Robe::Rouge: return QColor(150, 10, 30);
    case Robe::Blanc: return QColor(235, 205, 40);
    case Robe::Rose: return QColor(245, 130, 170);
    case Robe::Autre: return QColor(40, 90, 210);
    }
    // Reached only for a Couleur outside the four enumerators, such as one cast from an
    // out-of-range int.
    return Qt::gray;
}

QColor teinteRaisin(Robe::Couleur c)
{
    switch (c) {
    case Robe::Rouge: return QColor(110, 20, 90);
    case Robe::Blanc: return QColor(215, 220, 60);
    case Robe::Rose: return QColor(240, 120, 160);
    case Robe::Autre: return QColor(40, 200, 220);
    }
    return Qt::gray;
}

// Translating then scaling maps the 16-unit grid onto r, so a 32-pixel box doubles each
// coordinate. save and restore give the caller back its transform, pen and brush.
void bouteille(QPainter& p, const QRectF& r, const QColor& couleur)
{
    // Neck, shoulders and body of a Bordeaux bottle, drawn in a 16-unit box.
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / 16.0, r.height() / 16.0);
    QPainterPath chemin;
    // The outline is symmetric about x 8: a neck from 7 to 9 down to y 5, curving out to a body
    // from 4.5 to 11.5 that ends at y 15.
    chemin.moveTo(7, 0.5);
    chemin.lineTo(9, 0.5);
    chemin.lineTo(9, 5);
    chemin.cubicTo(9, 6, 11.5, 6, 11.5, 8);
    chemin.lineTo(11.5, 15);
    chemin.lineTo(4.5, 15);
    chemin.lineTo(4.5, 8);
    chemin.cubicTo(4.5, 6, 7, 6, 7, 5);
    chemin.closeSubpath();
    p.setPen(QPen(couleur.darker(180), 0.8));
    p.setBrush(couleur);
    p.drawPath(chemin);
    // Label and a highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 245, 230));
    p.drawRect(QRectF(5.3, 9.5, 5.4, 3));
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRect(QRectF(5.4, 7.5, 0.9, 6.5));
    p.restore();
}

QPixmap vierge(int taille)
{
    QPixmap pm(taille, taille);
    // A new QPixmap's contents are undefined, and every drawing leaves part of the square bare, so
    // it starts transparent.
    pm.fill(Qt::transparent);
    return pm;
}

// A key face of the calculator: its sign in dark blue, as large as fits.
QPixmap faceTouche(const QString& signe)
{
    QPixmap pm = vierge(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = p.font();
    f.setBold(true);
    // A two-character sign such as "MC" gets 9 pixels and a single sign gets 13, so either fits
    // the 16-pixel face.
    f.setPixelSize(signe.size() > 1 ? 9 : 13);
    p.setFont(f);
    p.setPen(QColor(20, 40, 140));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, signe);
    return pm;
}

} // namespace

QPixmap DessineBouteille(Robe::Couleur c, int taille)
{
    QPixmap pm = vierge(taille);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    bouteille(p, QRectF(0, 0, taille, taille), teinte(c));
    return pm;
}

QPixmap DessineBouteillesRougeEtBlanc(int taille)
{
    QPixmap pm = vierge(taille);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The bottles are shifted by 3/16 of the size to each side. At 16 pixels the bodies span 1.5
    // to 8.5 and 7.5 to 14.5, and the white one, drawn second, overlaps the red by one unit.
    bouteille(p, QRectF(-3 * taille / 16.0, 0, taille, taille), teinte(Robe::Rouge));
    bouteille(p, QRectF(3 * taille / 16.0, 0, taille, taille), teinte(Robe::Blanc));
    return pm;
}

QPixmap DessineRaisin(Robe::Couleur c, int taille)
{
    QPixmap pm = vierge(taille);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 16.0, taille / 16.0);
    // Stem and leaf.
    p.setPen(QPen(QColor(90, 60, 20), 1.0));
    p.drawLine(QPointF(8, 0.5), QPointF(8, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 150, 40));
    p.drawEllipse(QRectF(9, 0.5, 5, 3));
    // The cluster: rows of berries narrowing downwards.
    const QColor baie = teinteRaisin(c);
    p.setPen(QPen(baie.darker(170), 0.6));
    p.setBrush(baie);
    const double r = 1.7;
    const int rangs[] = {4, 3, 3, 2, 1};
    double y = 4.5;
    for (int n : rangs) {
        // Each row is centred on x 8. With n 4, largeur is 13.6 and the first centre is 8 - 6.8 +
        // 1.7 = 2.9, followed by 6.3, 9.7 and 13.1.
        const double largeur = n * 2 * r;
        double x = 8 - largeur / 2 + r;
        for (int i = 0; i < n; ++i, x += 2 * r)
            p.drawEllipse(QPointF(x, y), r, r);
        // Rows step 2.4, less than a berry's 3.4 diameter, so they overlap; the five rows sit at y
        // 4.5 to 14.1.
        y += 2.4;
    }
    return pm;
}

QPixmap DessineMurCave(int taille)
{
    QPixmap pm = vierge(taille);
    QPainter p(&pm);
    p.scale(taille / 16.0, taille / 16.0);
    p.fillRect(QRectF(0, 0, 16, 16), QColor(120, 110, 100));
    // Courses of stones, every other one offset by half a stone.
    const QColor pierres[] = {QColor(190, 175, 150), QColor(170, 160, 140), QColor(205, 190, 165)};
    int k = 0;
    for (int rang = 0; rang < 4; ++rang) {
        // Odd courses start at -3, so their stones straddle the joints of the even ones. Course 0
        // places stones at 0, 6 and 12, and course 1 at -3, 3, 9 and 15, each 5 wide with a 1-unit
        // joint.
        const double decal = (rang % 2) ? -3 : 0;
        for (double x = decal; x < 16; x += 6) {
            // k keeps counting across courses, so the three shades cycle through the whole wall.
            p.fillRect(QRectF(x + 0.5, rang * 4 + 0.5, 5, 3), pierres[k++ % 3]);
        }
    }
    // The cellar's arched opening.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 25));
    QPainterPath porte;
    porte.moveTo(5, 16);
    porte.lineTo(5, 10);
    // The circle is centred at (8, 10) with radius 3. Starting at 180 degrees, the left point
    // where the line stopped, a -180 sweep runs over the top, through y 7, to (11, 10).
    porte.arcTo(QRectF(5, 7, 6, 6), 180, -180);
    porte.lineTo(11, 16);
    porte.closeSubpath();
    p.drawPath(porte);
    return pm;
}

QIcon IconeSilk(const QString& nom)
{
    chargeRessources();
    return QIcon(QStringLiteral(":/silk/%1.png").arg(nom));
}

QPixmap Drapeau(const QString& code)
{
    chargeRessources();
    // The code is lowercased, so "FR" and "fr" find the same file.
    const QPixmap drapeau(QStringLiteral(":/flags/%1.png").arg(code.toLower()));
    // A code with no flag gives a null pixmap, which PixmapIcone caches and Icone turns into a
    // null icon.
    if (drapeau.isNull())
        return QPixmap();
    QPixmap pm = vierge(16);
    QPainter p(&pm);
    // An image smaller than 16 keeps its size and is centred with transparent margins; a 16 x 11
    // flag is drawn at y (16 - 11) / 2 = 2.
    p.drawPixmap((16 - drapeau.width()) / 2, (16 - drapeau.height()) / 2, drapeau);
    return pm;
}

QPixmap PixmapIcone(int id)
{
    // The cache is shared by every call and also holds null results, so an unknown id goes through
    // the tables only once.
    static QHash<int, QPixmap> cache;
    if (const auto it = cache.constFind(id); it != cache.constEnd())
        return *it;

    static const QHash<int, const char*> silk = {
        {112, "report"},        // document with a chart
        {148, "lightbulb_off"}, // calculator: the memory is empty
        {149, "lightbulb"},     // calculator: the memory holds a value
        {169, "money_euro"},    // calculator: decorative
        {157, "pencil"},        // new purchase
        {173, "calculator"},    // calculator page
        {179, "cup_edit"},      // purchase modification
        {192, "chart_bar"},     // wine list page
        {197, "drink"},         // the wines to drink
        {217, "magnifier"},     // the search
        {220, "database"},      // a saved copy of the cellar
        {239, "color_wheel"},   // multicoloured disc: the library page
        {257, "world"},         // globe: country without a flag
    };
    static const QHash<int, const char*> drapeaux = {
        {132, "fr"}, {196, "za"}, {135, "de"}, {195, "au"}, {139, "at"}, {118, "be"}, {123, "ca"},
        {166, "dk"}, {128, "es"}, {140, "fi"}, {168, "gr"}, {138, "ie"}, {170, "it"}, {193, "jp"},
        {171, "lu"}, {142, "nl"}, {143, "pt"}, {165, "gb"}, {167, "se"}, {194, "ch"}, {117, "europeanunion"},
        {162, "us"},
    };

    QPixmap pm;
    switch (id) {
    case 177: pm = DessineBouteille(Robe::Rouge); break;
    case 174: pm = DessineBouteille(Robe::Blanc); break;
    case 218: pm = DessineBouteille(Robe::Autre); break;
    case 240: pm = DessineBouteille(Robe::Rose); break;
    case 175: pm = DessineBouteillesRougeEtBlanc(); break;
    case 158: pm = DessineRaisin(Robe::Rouge); break;
    case 161: pm = DessineRaisin(Robe::Blanc); break;
    case 163: pm = DessineRaisin(Robe::Autre); break;
    case 241: pm = DessineRaisin(Robe::Rose); break;
    case 110: pm = DessineMurCave(); break;
    // The calculator's memory, square-root and percent keys.
    case 150: pm = faceTouche(QStringLiteral("MC")); break;
    case 151: pm = faceTouche(QStringLiteral("M+")); break;
    case 152: pm = faceTouche(QStringLiteral("MS")); break;
    case 153: pm = faceTouche(QStringLiteral("MR")); break;
    case 155: pm = faceTouche(QStringLiteral("\u221Ax")); break;
    case 156: pm = faceTouche(QStringLiteral("%")); break;
    // QHash::value gives nullptr for a missing key, so an id in neither table leaves pm null.
    default:
        if (const char* n = silk.value(id))
            pm = IconeSilk(QString::fromLatin1(n)).pixmap(16, 16);
        else if (const char* c = drapeaux.value(id))
            pm = Drapeau(QString::fromLatin1(c));
        break;
    }
    cache.insert(id, pm);
    return pm;
}

QIcon Icone(int id)
{
    const QPixmap pm = PixmapIcone(id);
    // A null pixmap gives a null QIcon rather than one wrapping an empty image, so callers can
    // test isNull.
    return pm.isNull() ? QIcon() : QIcon(pm);
}

QVector<QIcon> ListeIcones(std::initializer_list<int> ids)
{
    QVector<QIcon> liste;
    // Ids that give nothing are dropped, so later icons move up: {177, 999, 174} yields two icons,
    // the second one for 174.
    for (int id : ids) {
        const QIcon icone = Icone(id);
        if (!icone.isNull())
            liste << icone;
    }
    return liste;
}
