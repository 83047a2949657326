// The view's printing of the wine list and its preview.
#include "core/app/tonnelixview.h"

#include "cellar/achatlu.h"
#include "cellar/dchoiximp.h"
#include "core/app/apercuimpression.h"
#include "core/app/suiviimpression.h"
#include "core/db/parcours.h"
#include "core/dialogue.h"
#include "core/services/boites.h"
#include "core/services/fichiers.h"
#include "core/services/texte.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <numeric>

namespace {

CTonnelixView::DialogueImpression& dialogueImpose()
{
    static CTonnelixView::DialogueImpression f;
    return f;
}

// The purchases as read; the colour and the appellation only sort the list.
using AchatLu::Achat;

// The seven orders: the title's word and the field that sorts. Names sort
// in French order, the colour code by code point; equal keys keep the
// order of storage.
struct Ordre {
    const char* mot;
    QString Achat::*texte; // or
    int Achat::*entier;
    bool francais;
};
constexpr Ordre Ordres[] = {
    {"Nom", &Achat::nom, nullptr, true},
    {"Millésime", nullptr, &Achat::millesime, false},
    {"Type", &Achat::type, nullptr, true},
    {"Cru", &Achat::cru, nullptr, true},
    {"Stock", nullptr, &Achat::stock, false},
    // The colour code: "0" red, "1" white, "2" rosé, "3" other.
    {"Robe", &Achat::etat, nullptr, false},
    {"Appellation", &Achat::appellation, nullptr, true},
};
constexpr int NbOrdres = int(std::size(Ordres));
static_assert(NbOrdres == CDChoixImp::NbOrdres);

// The purchases' places in the order (stable). A name's collation key is
// made once per purchase, not at each comparison.
std::vector<size_t> trie(const std::vector<Achat>& achats, const Ordre& ordre)
{
    std::vector<size_t> rangs(achats.size());
    std::iota(rangs.begin(), rangs.end(), size_t(0));
    if (ordre.entier) {
        std::stable_sort(rangs.begin(), rangs.end(),
                         [&](size_t a, size_t b) { return achats[a].*ordre.entier < achats[b].*ordre.entier; });
    } else if (!ordre.francais) {
        std::stable_sort(rangs.begin(), rangs.end(),
                         [&](size_t a, size_t b) { return achats[a].*ordre.texte < achats[b].*ordre.texte; });
    } else {
        std::vector<QCollatorSortKey> cles;
        cles.reserve(achats.size());
        for (const Achat& a : achats)
            cles.push_back(Texte::Cle(a.*ordre.texte));
        std::stable_sort(rangs.begin(), rangs.end(), [&](size_t a, size_t b) {
            const int c = cles[a].compare(cles[b]);
            return c != 0 ? c < 0 : (achats[a].*ordre.texte).compare(achats[b].*ordre.texte) < 0;
        });
    }
    return rangs;
}

// The columns of an 80-character line, measured with the body's font.
constexpr int Colonnes = 80;
const QString Regle =
    QStringLiteral("---------1---------2---------3---------4---------5---------6---------7---------8-");

// A text cut to fit its field (the field's size less its terminator).
QString champ(const QString& t, int taille) { return t.left(taille - 1); }

// A text cut to its place in the line (in columns): its last kept letter
// gives way to an ellipsis.
QString coupe(const QString& t, int place)
{
    if (t.size() <= place)
        return t;
    if (place <= 0)
        return QString();
    qsizetype garde = place - 1;
    if (garde > 0 && t.at(garde - 1).isHighSurrogate())
        --garde;
    return t.left(garde) + QChar(0x2026);
}

} // namespace

void CTonnelixView::FixeDialogueImpression(DialogueImpression f) { dialogueImpose() = std::move(f); }

QString CTonnelixView::TitreImpression(int ordre)
{
    if (ordre < 1 || ordre > NbOrdres)
        return QString();
    return QStringLiteral("LISTE DES VINS (par %1)").arg(QString::fromUtf8(Ordres[ordre - 1].mot));
}

QFont CTonnelixView::PoliceCorps()
{
    // From fonts-dejavu-core; any other fixed-width font stands in for it.
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(10);
    f.setWeight(QFont::Normal);
    return f;
}

QFont CTonnelixView::PoliceTitre()
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(15);
    f.setWeight(QFont::Bold);
    return f;
}

int CTonnelixView::LignesParPage(int place) { return std::max(3, place - place % 3); }

bool CTonnelixView::OnPreparePrinting()
{
    OnEndPrinting();
    m_OrdreImpression = 1;
    {
        CDChoixImp dlg(this, &m_OrdreImpression);
        if (dlg.exec() != QDialog::Accepted)
            return false;
    }
    return PrepareImpression(m_OrdreImpression);
}

bool CTonnelixView::PrepareImpression(int ordreChoisi)
{
    OnEndPrinting();
    // The order only ever comes from this table.
    m_OrdreImpression = std::clamp(ordreChoisi, 1, NbOrdres);
    const Ordre& ordre = Ordres[m_OrdreImpression - 1];

    // Only what the list prints and sorts by is kept.
    constexpr unsigned Lus = Achat::ChNom | Achat::ChCru | Achat::ChProprietaire | Achat::ChStock | Achat::ChMillesime
        | Achat::ChType | Achat::ChEtat | Achat::ChAppellation;
    std::vector<Achat> achats;
    achats.reserve(size_t(AchatLu::NbAuPlus()));
    const int ok = ParcourtRequete(QStringLiteral("CZembranoView::OnPreparePrinting 3"),
                                   AchatLu::Requete() + QStringLiteral(" ORDER BY CAVE.rowid"), {},
                                   [&](const LigneLue& l) { achats.push_back(Achat::De(AchatLu::Ligne(l), Lus)); });
    if (!ok)
        return false;

    m_TamponImpression.reserve(achats.size());
    for (const size_t r : trie(achats, ordre)) {
        const Achat& a = achats[r];
        m_TamponImpression.push_back({champ(a.nom, 100), champ(a.cru, 100), champ(a.proprietaire, 100),
                                      champ(QString::number(a.stock), 26), champ(QString::number(a.millesime), 10),
                                      champ(a.type, 100)});
    }
    m_NbLignesTotal = 3 * int(m_TamponImpression.size());
    return true;
}

int CTonnelixView::MiseEnPageImpression(QPaintDevice* d)
{
    m_PoliceCorps = PoliceCorps();
    m_PoliceTitre = PoliceTitre();
    m_ResolutionMesure = std::max(1, d->logicalDpiY());
    // Each font is measured on the device, with itself: the body's lines
    // and its 80 columns with the body's font, the title's with its own.
    m_LargeurRegle = QFontMetrics(m_PoliceCorps, d).horizontalAdvance(Regle.left(Colonnes));
    // A page narrower than the 80 columns gets smaller letters, so that no
    // column is cut off at its edges.
    for (int essai = 0; essai < 4 && m_LargeurRegle > d->width() && m_LargeurRegle > 0; ++essai) {
        const qreal facteur = 0.98 * d->width() / m_LargeurRegle;
        m_PoliceCorps.setPointSizeF(m_PoliceCorps.pointSizeF() * facteur);
        m_PoliceTitre.setPointSizeF(m_PoliceTitre.pointSizeF() * facteur);
        m_LargeurRegle = QFontMetrics(m_PoliceCorps, d).horizontalAdvance(Regle.left(Colonnes));
    }
    m_MesureCorps.emplace(m_PoliceCorps, d);
    m_MesureTitre.emplace(m_PoliceTitre, d);
    m_Chasse = m_MesureCorps->horizontalAdvance(Regle.left(Colonnes)) / Colonnes;
    m_LettresEtroites.assign(0x10000, Inconnue);
    m_HauteurLigne = std::max(1, qRound(m_MesureCorps->lineSpacing()));
    m_HauteurTitre = std::max(1, qRound(m_MesureTitre->lineSpacing()));
    // Five title lines above the body, two body lines left below it.
    const int place = (d->height() - 5 * m_HauteurTitre - 2 * m_HauteurLigne) / m_HauteurLigne;
    m_LignesParPage = LignesParPage(place);
    m_NbPages = std::max(1, (m_NbLignesTotal + m_LignesParPage - 1) / m_LignesParPage);
    m_MargeGauche = std::max(0, (d->width() - m_LargeurRegle) / 2);
    return m_NbPages;
}

void CTonnelixView::OnBeginPrinting(QPainter& dc) { MiseEnPageImpression(dc.device()); }

void CTonnelixView::OnPrint(QPainter& dc, int page)
{
    ImprimeEntete(dc, page);
    ImprimeCorps(dc, page);
}

QFont CTonnelixView::policeSur(const QFont& f, const QPainter& dc) const
{
    // The pages are laid out in the units of the device measured; a painter
    // on another device (the preview's screen, scaled to the page) gets the
    // same letters in those units.
    const int dpi = dc.device() ? dc.device()->logicalDpiY() : m_ResolutionMesure;
    if (dpi <= 0 || dpi == m_ResolutionMesure)
        return f;
    QFont g(f);
    g.setPointSizeF(f.pointSizeF() * m_ResolutionMesure / dpi);
    return g;
}

void CTonnelixView::ImprimeEntete(QPainter& dc, int page)
{
    if (!m_MesureTitre)
        return;
    dc.save();
    dc.setFont(policeSur(m_PoliceTitre, dc));
    dc.setPen(QPen(Qt::black, std::max(1, m_HauteurLigne / 12)));
    const QFontMetricsF& fm = *m_MesureTitre;
    const int haut = 2 * m_HauteurTitre;
    dc.drawText(QPointF(m_MargeGauche, haut + fm.ascent()), TitreImpression(m_OrdreImpression));
    // The page text ends where the 80 columns of the body end.
    const QString texte = QStringLiteral("Page %1/%2").arg(page).arg(m_NbPages);
    dc.drawText(QPointF(m_MargeGauche + m_LargeurRegle - fm.horizontalAdvance(texte), haut + fm.ascent()), texte);
    const int y = haut + (3 * m_HauteurTitre) / 2;
    dc.drawLine(m_MargeGauche, y, m_MargeGauche + m_LargeurRegle, y);
    dc.restore();
}

void CTonnelixView::ImprimeCorps(QPainter& dc, int page)
{
    if (m_NbLignesTotal <= 0 || page < 1 || !m_MesureCorps)
        return;
    const int premiere = m_LignesParPage * (page - 1);
    const int derniere = std::min(premiere + m_LignesParPage - 1, m_NbLignesTotal - 1);
    dc.save();
    dc.setFont(policeSur(m_PoliceCorps, dc));
    dc.setPen(Qt::black);
    const QFontMetricsF& fm = *m_MesureCorps;
    for (int n = premiere; n <= derniere; ++n) {
        const qreal haut = 5 * m_HauteurTitre + (n - premiere) * m_HauteurLigne + fm.ascent();
        // Each field at its column, within its place: a letter wider than
        // the font's columns never pushes the next field nor the margin.
        for (const MorceauLigne& m : MorceauxLigne(n)) {
            // A field is never longer than its place: only a letter wider
            // than a column can make it overflow, and only then is it measured.
            const qreal place = m.place * m_Chasse;
            const QString texte = !lettresEtroites(m.texte) && fm.horizontalAdvance(m.texte) > place + 0.5
                ? fm.elidedText(m.texte, Qt::ElideRight, place)
                : m.texte;
            dc.drawText(QPointF(m_MargeGauche + m.colonne * m_Chasse, haut), texte);
        }
    }
    dc.restore();
}

bool CTonnelixView::lettresEtroites(const QString& texte)
{
    if (m_LettresEtroites.empty())
        return false;
    for (const QChar c : texte) {
        std::uint8_t& lettre = m_LettresEtroites[c.unicode()];
        if (lettre == Inconnue) {
            // A text of letters each at most a column wide (give or take
            // the half unit over 80 columns that the measure allows) fits
            // in as many columns. Marks, surrogate halves and invisible
            // characters change the shaping of their neighbours: a text
            // that holds one is measured.
            const bool seule = c.isPrint() && !c.isMark() && !c.isSurrogate();
            lettre = seule && m_MesureCorps->horizontalAdvance(c) <= m_Chasse + 0.5 / Colonnes ? Etroite : Large;
        }
        if (lettre != Etroite)
            return false;
    }
    return true;
}

std::vector<CTonnelixView::MorceauLigne> CTonnelixView::MorceauxLigne(int n) const
{
    if (n < 0 || n / 3 >= int(m_TamponImpression.size()))
        return {};
    const EnrImpression& e = m_TamponImpression[size_t(n / 3)];
    // A text longer than its place is cut there, so that every field of
    // the line, the vintage and the stock above all, stays on the page.
    auto morceau = [](int colonne, const QString& t, int place) {
        return MorceauLigne{colonne, place, coupe(t, place)};
    };
    switch (n % 3) {
    case 0: {
        // The name and the growth share the line: neither takes more than
        // half of it from the other.
        const int places = Colonnes - 4 - 4;
        const int nom = std::min(int(e.nomVin.size()), std::max(places / 2, places - int(e.cru.size())));
        return {morceau(0, e.nomVin, nom), morceau(nom + 4, e.cru, places - nom)};
    }
    case 1: {
        const int type = 14 + int(e.millesime.size()) + 4;
        return {morceau(14, e.millesime, int(e.millesime.size())), morceau(type, e.type, Colonnes - type)};
    }
    default: {
        const int stock = int(e.stock.size());
        const int proprietaire = std::min(int(e.proprietaire.size()), Colonnes - 4 - 4 - stock);
        return {morceau(4, e.proprietaire, proprietaire), morceau(4 + proprietaire + 4, e.stock, stock)};
    }
    }
}

void CTonnelixView::OnEndPrinting()
{
    m_TamponImpression.clear();
    m_TamponImpression.shrink_to_fit();
    m_NbLignesTotal = 0;
}

void CTonnelixView::Imprime(QPrinter* imprimante)
{
    if (!OnPreparePrinting())
        return;
    imprimeListe(imprimante, window());
    OnEndPrinting();
}

bool CTonnelixView::imprimeListe(QPrinter* imprimante, QWidget* proprietaire)
{
    // Every print starts with all the pages, as this printer would hold
    // them, for the dialog's range.
    imprimante->setPrintRange(QPrinter::AllPages);
    imprimante->setFromTo(0, 0);
    MiseEnPageImpression(imprimante);
    bool imprimer;
    if (dialogueImpose()) {
        imprimer = dialogueImpose()(imprimante, m_NbPages);
    } else {
        // Its button for a file opens a file dialog of Qt's making.
        const Boites::GardeFichiers garde;
        QPrintDialog dlg(imprimante, CDialogue::Proprietaire(proprietaire));
        dlg.setMinMax(1, m_NbPages);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        imprimer = dlg.exec() == QDialog::Accepted;
    }
    if (!imprimer)
        return false;
    // Qt opens the file chosen and empties it: never the cellar, nor a
    // pipe (its opening would wait for ever), a device or a folder.
    const QString fichier = imprimante->outputFileName();
    if (const Fichiers::Ecriture e = fichier.isEmpty() ? Fichiers::Ecriture::Faite : Fichiers::Cible(fichier);
        e != Fichiers::Ecriture::Faite) {
        Boites::Erreur(proprietaire,
                       Fichiers::TexteCible(e, fichier, QStringLiteral("l'impression"))
                           + QStringLiteral("\nRien n'a été imprimé : choisissez un autre fichier."));
        return false;
    }
    QPainter dc;
    if (!dc.begin(imprimante)) {
        Boites::Erreur(Boites::FenetreActive(),
                       QStringLiteral("L'impression n'a pas pu commencer : vérifiez "
                                      "l'imprimante ou le fichier choisi."));
        return false;
    }
    OnBeginPrinting(dc);
    int de = 1;
    int a = m_NbPages;
    if (imprimante->printRange() == QPrinter::PageRange && imprimante->fromPage() > 0) {
        de = std::max(1, imprimante->fromPage());
        a = std::min(m_NbPages, imprimante->toPage() > 0 ? imprimante->toPage() : m_NbPages);
    }
    // The page being printed, and a way to stop, as the print goes on.
    CSuiviImpression suivi(proprietaire, TitreImpression(m_OrdreImpression), de, a, m_NbPages);
    for (int page = de; page <= a; ++page) {
        if (!suivi.Page(page))
            break;
        if (page > de)
            imprimante->newPage();
        OnPrint(dc, page);
    }
    if (suivi.Annule()) {
        // The job is given up where the printer can; where it cannot (a
        // PDF file, Qt's CUPS engine), it ends with the pages already
        // printed, none after.
        imprimante->abort();
    }
    if (dc.isActive())
        dc.end();
    return !suivi.Annule();
}

CApercuImpression::Source CTonnelixView::SourceApercu()
{
    return {[this](QPrinter* p) { return MiseEnPageImpression(p); },
            [this](QPainter& dc, int page) { OnPrint(dc, page); },
            [this](QPrinter* p, QWidget* proprietaire) { return imprimeListe(p, proprietaire); }};
}

void CTonnelixView::ApercuImpression(QPrinter* imprimante)
{
    if (!OnPreparePrinting())
        return;
    {
        // The preview lays the pages out once and draws each page when it
        // comes into view.
        CApercuImpression dlg(imprimante, SourceApercu(), this);
        dlg.exec();
    }
    OnEndPrinting();
}
