#include "cellar/racks/grillecasier.h"

#include "cellar/racks/grilleaccessible.h"
#include "cellar/racks/placement.h"
#include "core/robe.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// The state of a bottle whose wine type has that colour code: the code read
// as a number, so that one that holds none, the empty code among them, is
// red; a number that is none of the four codes is drawn like "other", that
// is like a rosé.
int EtatDeCouleur(const QString& etat)
{
    switch (Robe::DuNombre(etat)) {
    case Robe::Rouge: return CaseRouge;
    case Robe::Blanc: return CaseBlanc;
    case Robe::Rose:
    case Robe::Autre: return CaseRose;
    }
    return CaseRose;
}

} // namespace

// --- the grid ---------------------------------------------------------------

CGrilleCasier::CGrilleCasier(QWidget* parent) : QWidget(parent)
{
    // Before anything tells a screen reader of the grid: the interface made
    // for it then is kept for its whole life.
    GrilleAccessible::Installe();
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Grille du rayonnage"));
}

void CGrilleCasier::Presse(int colonne, int rangee)
{
    if (colonne >= 1 && colonne <= NbColonnes() && rangee >= 1 && rangee <= NbRangees())
        emit caseCliquee(colonne, rangee);
}

bool CGrilleCasier::dansGrille(int colonne, int rangee)
{
    return colonne >= 0 && colonne < Casier::TailleGrille && rangee >= 0 && rangee < Casier::TailleGrille;
}

void CGrilleCasier::Efface()
{
    for (auto& c : m_etat)
        c.fill(CaseVide);
    for (auto& c : m_relation)
        c.fill(0);
    for (auto& c : m_suivi)
        c.fill(false);
    m_trouve = false;
    m_bulle.valide = false;
    update();
}

int CGrilleCasier::Etat(int colonne, int rangee) const
{
    return dansGrille(colonne, rangee) ? m_etat[colonne][rangee] : CaseVide;
}

void CGrilleCasier::FixeEtat(int colonne, int rangee, int etat)
{
    // Only the rack's cells hold bottles, never the headers.
    if (!dansGrille(colonne, rangee) || colonne < 1 || rangee < 1)
        return;
    m_etat[colonne][rangee] = etat;
    update();
    if (QAccessible::isActive() && colonne <= NbColonnes() && rangee <= NbRangees()) {
        QAccessibleEvent e(this, QAccessible::NameChanged);
        e.setChild(GrilleAccessible::IndexCase(colonne, rangee, NbColonnes()));
        QAccessible::updateAccessibility(&e);
    }
}

int CGrilleCasier::Relation(int colonne, int rangee) const
{
    return dansGrille(colonne, rangee) ? m_relation[colonne][rangee] : 0;
}

void CGrilleCasier::FixeRelation(int colonne, int rangee, int relation)
{
    if (dansGrille(colonne, rangee))
        m_relation[colonne][rangee] = relation;
}

bool CGrilleCasier::ContientAchatSuivi(int colonne, int rangee) const
{
    return dansGrille(colonne, rangee) && m_suivi[colonne][rangee];
}

void CGrilleCasier::FixeNbColonnes(int n)
{
    m_colonnesDessinees = qBound(1, n + 1, Casier::TailleGrille);
    FixeCurseur(m_curseur.x(), m_curseur.y());
    update();
}

void CGrilleCasier::FixeNbRangees(int n)
{
    m_rangeesDessinees = qBound(1, n + 1, Casier::TailleGrille);
    FixeCurseur(m_curseur.x(), m_curseur.y());
    update();
}

void CGrilleCasier::FixeCurseur(int colonne, int rangee)
{
    const QPoint c(qBound(1, colonne, qMax(1, NbColonnes())), qBound(1, rangee, qMax(1, NbRangees())));
    if (c == m_curseur)
        return;
    m_curseur = c;
    update();
}

bool CGrilleCasier::Charge(int casier, int achatSuivi, bool marqueSuivi)
{
    // The grid stands for the rack asked for even when its bottles cannot be
    // read: its tool tips never describe the cells of the rack before.
    m_casier = casier;
    m_trouve = false;
    m_bulle.valide = false;
    // Every row of the rack, also those whose purchase or wine type is gone:
    // their cells are taken, so they are drawn as occupied, never as free.
    const bool lu = Placement::LitCasier(casier, [&](const Placement::Bouteille& b) {
        const int x = b.colonne;
        const int y = b.rangee;
        if (x < 1 || x > Casier::CoteMax || y < 1 || y > Casier::CoteMax)
            return;
        int etat = b.vinConnu ? EtatDeCouleur(b.etat) : CaseInconnue;
        const bool suivi = achatSuivi != 0 && b.relation == achatSuivi;
        if (suivi) {
            m_suivi[x][y] = true;
            if (marqueSuivi) {
                etat = CaseMarquee;
                m_trouve = true;
            }
        }
        // A later row of the same cell wins, but the wine sought stays marked
        // and a known bottle is not hidden by one whose wine is gone.
        const int avant = m_etat[x][y];
        if ((marqueSuivi && avant == CaseMarquee && !suivi) || (etat == CaseInconnue && avant != CaseVide))
            return;
        m_etat[x][y] = etat;
        m_relation[x][y] = b.relation;
    });
    if (!lu)
        return false;
    update();
    return true;
}

QString CGrilleCasier::RechercheVin(int colonne, int rangee)
{
    // The tip is asked as the mouse moves: a failing query shows its box
    // the first time only.
    const std::optional<QString> vin =
        Placement::DecritCase(m_casier, colonne, rangee, Relation(colonne, rangee), !m_erreurInfoBulle);
    if (!vin) {
        m_erreurInfoBulle = true;
        return QStringLiteral("Inconnu");
    }
    return *vin;
}

// --- geometry ---------------------------------------------------------------

QSize CGrilleCasier::TailleCase() const { return QSize(width() / m_colonnesDessinees, height() / m_rangeesDessinees); }

QRect CGrilleCasier::RectCase(int colonne, int rangee) const
{
    const QSize t = TailleCase();
    return QRect(colonne * t.width(), rangee * t.height(), t.width(), t.height());
}

std::optional<QPoint> CGrilleCasier::CaseSous(const QPoint& point) const
{
    const QSize t = TailleCase();
    if (t.width() <= 0 || t.height() <= 0 || point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const int colonne = point.x() / t.width();
    const int rangee = point.y() / t.height();
    if (colonne < 1 || colonne > NbColonnes() || rangee < 1 || rangee > NbRangees())
        return std::nullopt;
    return QPoint(colonne, rangee);
}

std::optional<QString> CGrilleCasier::TexteInfoBulle(const QPoint& point)
{
    const std::optional<QPoint> c = CaseSous(point);
    if (!c)
        return std::nullopt;
    if (pixelBlanc(point, *c))
        return QStringLiteral("%1 %2").arg(c->x()).arg(c->y());
    // The bottle of a cell is read once while the pointer stays over it: a
    // move within the cell, or back from its white corner, reads nothing.
    const int relation = Relation(c->x(), c->y());
    if (!m_bulle.valide || m_bulle.cellule != *c || m_bulle.relation != relation)
        m_bulle = {*c, relation, RechercheVin(c->x(), c->y()), true};
    return m_bulle.texte;
}

bool CGrilleCasier::pixelBlanc(const QPoint& point, const QPoint& cellule)
{
    // The colour of the pixel under the pointer, as the grid draws it: the
    // cell alone is drawn, since nothing else reaches into it, and whole (a
    // disc cut by the edge of a smaller picture comes out a pixel apart here
    // and there); again only when the pointer comes to another cell or the
    // cell changes. A white disc is a bottle all the same: it is drawn here
    // in another colour, so that the pointer over it describes the bottle.
    const QRect r = RectCase(cellule.x(), cellule.y());
    const int etat = Etat(cellule.x(), cellule.y());
    if (m_image.cellule != cellule || m_image.etat != etat || m_image.pixels.size() != r.size()) {
        m_image = {cellule, etat, QImage(r.size(), QImage::Format_RGB32)};
        m_image.pixels.fill(Qt::black);
        QPainter p(&m_image.pixels);
        p.translate(-r.topLeft());
        prepare(p);
        dessineCase(p, cellule.x(), cellule.y(), true);
    }
    return m_image.pixels.pixelColor(point - r.topLeft()) == QColor(255, 255, 255);
}

// --- drawing ----------------------------------------------------------------

QColor CGrilleCasier::CouleurEtat(int etat)
{
    switch (etat) {
    case CaseRouge: return QColor(255, 0, 0);
    case CaseBlanc: return QColor(246, 245, 140);
    case CaseRose: return QColor(246, 140, 240);
    case CaseMarquee: return QColor(0, 254, 54);
    case CaseASupprimer: return QColor(0, 0, 0);
    case CaseSelection: return QColor(255, 0, 0); // the hatch, on white
    default: return QColor(255, 255, 255);
    }
}

QBrush CGrilleCasier::PinceauEtat(int etat)
{
    // The bottles of the selected purchase: a red crossed hatch, on the
    // white under it.
    if (etat == CaseSelection)
        return QBrush(CouleurEtat(etat), Qt::DiagCrossPattern);
    return QBrush(CouleurEtat(etat));
}

QPixmap CGrilleCasier::DisqueLegende(int etat)
{
    // 14 pixels across with a black outline, centred on a 16 x 16 picture.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    const QRectF disque(1.5, 1.5, 13, 13);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(disque);
    p.setBrush(PinceauEtat(etat));
    p.drawEllipse(disque);
    return pm;
}

void CGrilleCasier::prepare(QPainter& p) const
{
    const QColor blanc(255, 255, 255);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(blanc);
    p.setBackground(blanc);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setFont(font());
}

void CGrilleCasier::Dessine(QPainter& p) const
{
    prepare(p);
    // The frame, then each cell.
    p.fillRect(rect(), QColor(255, 255, 255));
    if (width() > 0 && height() > 0)
        p.drawRect(0, 0, width() - 1, height() - 1);
    const QSize t = TailleCase();
    if (t.width() <= 0 || t.height() <= 0)
        return;
    for (int colonne = 0; colonne < m_colonnesDessinees; ++colonne)
        for (int rangee = 0; rangee < m_rangeesDessinees; ++rangee)
            dessineCase(p, colonne, rangee);
    if (hasFocus())
        dessineCurseur(p);
}

QColor CGrilleCasier::CouleurCurseur() { return QColor(0, 0, 255); }

void CGrilleCasier::dessineCurseur(QPainter& p) const
{
    // Two pixels wide, just inside the cell's outline: over the white of the
    // cell and the edge of its disc, so that the disc keeps its colour.
    const QRect r = RectCase(m_curseur.x(), m_curseur.y()).adjusted(1, 1, -1, -1);
    if (r.width() < 4 || r.height() < 4)
        return;
    const QColor c = CouleurCurseur();
    p.fillRect(r.left(), r.top(), r.width(), 2, c);
    p.fillRect(r.left(), r.bottom() - 1, r.width(), 2, c);
    p.fillRect(r.left(), r.top(), 2, r.height(), c);
    p.fillRect(r.right() - 1, r.top(), 2, r.height(), c);
}

void CGrilleCasier::dessineCase(QPainter& p, int colonne, int rangee, bool sonde) const
{
    // A rectangle whose outline covers the cell's first and last pixels, so
    // that neighbours show a double line between them.
    const QColor blanc(255, 255, 255);
    const QRect r = RectCase(colonne, rangee);
    p.setBrush(blanc);
    p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    QString entete;
    if (colonne == 0 && rangee >= 1)
        entete = Casier::LettreRangee(rangee);
    else if (rangee == 0 && colonne >= 1)
        entete = QString::number(colonne);
    if (!entete.isEmpty()) {
        p.save();
        p.setClipRect(r.adjusted(1, 1, -1, -1));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, entete);
        p.restore();
    }
    const int etat = m_etat[colonne][rangee];
    // The disc stands 2 pixels inside the cell on each side.
    const QRect disque(r.x() + 2, r.y() + 2, r.width() - 5, r.height() - 5);
    if (etat != CaseVide && disque.width() > 0 && disque.height() > 0) {
        if (sonde && CouleurEtat(etat) == blanc)
            p.setBrush(QColor(0, 0, 0));
        else
            p.setBrush(PinceauEtat(etat));
        p.drawEllipse(disque);
        p.setBrush(blanc);
    }
}

void CGrilleCasier::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Dessine(p);
}

// --- mouse ------------------------------------------------------------------

void CGrilleCasier::mouseMoveEvent(QMouseEvent* e)
{
    if (const std::optional<QString> texte = TexteInfoBulle(e->position().toPoint())) {
        if (toolTip() != *texte)
            setToolTip(*texte);
        if (QToolTip::isVisible()) {
            if (texte->isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(e->globalPosition().toPoint(), *texte, this);
        }
    }
    QWidget::mouseMoveEvent(e);
}

void CGrilleCasier::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint point = e->position().toPoint();
    const std::optional<QPoint> c = CaseSous(point);
    if (c && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton))
        FixeCurseur(c->x(), c->y());
    if (e->button() == Qt::LeftButton) {
        if (c)
            emit caseCliquee(c->x(), c->y());
    } else if (e->button() == Qt::RightButton) {
        m_pointDroit = point;
    }
    e->accept();
}

void CGrilleCasier::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    if (e->reason() == QContextMenuEvent::Mouse) {
        // The menu may come with the press, before the release is seen.
        m_pointDroit = e->pos();
        MontreMenu(e->globalPos());
        return;
    }
    // The menu key, with the focus on the grid: the menu of the cursor's
    // cell, shown at its lower right corner so that the cell stays in view.
    const QRect r = RectCase(m_curseur.x(), m_curseur.y());
    m_pointDroit = r.center();
    MontreMenu(mapToGlobal(r.bottomRight()));
}

// --- keyboard ---------------------------------------------------------------

void CGrilleCasier::keyPressEvent(QKeyEvent* e)
{
    QPoint c = m_curseur;
    switch (e->key()) {
    case Qt::Key_Left: c.rx() -= 1; break;
    case Qt::Key_Right: c.rx() += 1; break;
    case Qt::Key_Up: c.ry() -= 1; break;
    case Qt::Key_Down: c.ry() += 1; break;
    case Qt::Key_Space:
        // One press, one click: a key held down does not repeat it.
        if (!e->isAutoRepeat())
            Presse(m_curseur.x(), m_curseur.y());
        e->accept();
        return;
    default:
        // Enter and Escape go to the dialog's buttons; the menu key comes
        // again as the context-menu request.
        QWidget::keyPressEvent(e);
        return;
    }
    FixeCurseur(c.x(), c.y());
    e->accept();
}

void CGrilleCasier::focusInEvent(QFocusEvent* e)
{
    update();
    QWidget::focusInEvent(e);
}

void CGrilleCasier::focusOutEvent(QFocusEvent* e)
{
    update();
    QWidget::focusOutEvent(e);
}

QList<QPoint> CGrilleCasier::CasesARemplir(bool ligne) const
{
    QList<QPoint> cases;
    const std::optional<QPoint> c = CaseSous(m_pointDroit);
    if (!c || Etat(c->x(), c->y()) != CaseVide)
        return cases;
    if (ligne) {
        for (int colonne = 1; colonne <= NbColonnes(); ++colonne)
            if (Etat(colonne, c->y()) == CaseVide)
                cases << QPoint(colonne, c->y());
    } else {
        for (int rangee = 1; rangee <= NbRangees(); ++rangee)
            if (Etat(c->x(), rangee) == CaseVide)
                cases << QPoint(c->x(), rangee);
    }
    return cases;
}

void CGrilleCasier::MontreMenu(const QPoint& global)
{
    QMenu menu(window());
    menu.setObjectName(QStringLiteral("108"));
    QAction* ligne = menu.addAction(QStringLiteral("Remplir la &ligne"));
    ligne->setObjectName(QStringLiteral("32804"));
    QAction* colonne = menu.addAction(QStringLiteral("Remplir la &colonne"));
    colonne->setObjectName(QStringLiteral("32805"));
    QAction* choix = menu.exec(global);
    if (choix == ligne)
        emit remplir(true);
    else if (choix == colonne)
        emit remplir(false);
}
