// The view's printing of the wine list and its preview.
#include "core/app/tonnelixview.h"

#include "cellar/dchoiximp.h"
#include "core/db/boites.h"
#include "core/db/parcours.h"
#include "core/db/texte.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace {

CTonnelixView::DialogueImpression& dialogueImpose()
{
    static CTonnelixView::DialogueImpression f;
    return f;
}

// One purchase as the query reads it; the colour and the appellation only
// sort the list.
struct Achat {
    QString nomVin, cru, proprietaire, type, etat, appellation;
    int millesime = 0;
    int stock = 0;
};

// The seven orders: the title's word and how two purchases compare. Names
// compare in French order; equal keys keep the order of storage.
struct Ordre {
    const char* mot;
    int (*compare)(const Achat&, const Achat&);
};
int entiers(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
constexpr Ordre Ordres[] = {
    {"Nom", [](const Achat& a, const Achat& b) { return Texte::Compare(a.nomVin, b.nomVin); }},
    {"Millésime", [](const Achat& a, const Achat& b) { return entiers(a.millesime, b.millesime); }},
    {"Type", [](const Achat& a, const Achat& b) { return Texte::Compare(a.type, b.type); }},
    {"Cru", [](const Achat& a, const Achat& b) { return Texte::Compare(a.cru, b.cru); }},
    {"Stock", [](const Achat& a, const Achat& b) { return entiers(a.stock, b.stock); }},
    // The colour code: "0" red, "1" white, "2" rosé, "3" other.
    {"Robe", [](const Achat& a, const Achat& b) { return a.etat.compare(b.etat); }},
    {"Appellation", [](const Achat& a, const Achat& b) { return Texte::Compare(a.appellation, b.appellation); }},
};
constexpr int NbOrdres = int(std::size(Ordres));
static_assert(NbOrdres == CDChoixImp::NbOrdres);

// The columns of an 80-character line, measured with the body's font.
const QString Regle =
    QStringLiteral("---------1---------2---------3---------4---------5---------6---------7---------8-");

// A text cut to fit its field (the field's size less its terminator).
QString champ(const QString& t, int taille) { return t.left(taille - 1); }

QString blancs(int n) { return QString(n, QLatin1Char(' ')); }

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
        CDChoixImp dlg(nullptr, &m_OrdreImpression);
        if (dlg.exec() != QDialog::Accepted)
            return false;
    }
    // The order only ever comes from this table.
    const Ordre& ordre = Ordres[std::clamp(m_OrdreImpression, 1, NbOrdres) - 1];

    std::vector<Achat> achats;
    const QString sql = QStringLiteral(
        "SELECT CAVE.[Nom vin], CAVE.Cru, CAVE.Proprietaire, CAVE.Stock, CAVE.Millesime, TYPEVIN.Type, "
        "TYPEVIN.Etat, TYPEVIN.Appellation FROM CAVE INNER JOIN TYPEVIN ON TYPEVIN.[Index] = CAVE.RelType "
        "ORDER BY CAVE.rowid");
    const int ok = ParcourtRequete(QStringLiteral("CZembranoView::OnPreparePrinting 3"), sql, {},
                                   [&](const LigneLue& l) {
                                       Achat a;
                                       a.nomVin = l.Texte(0);
                                       a.cru = l.Texte(1);
                                       a.proprietaire = l.Texte(2);
                                       a.stock = l.Entier(3);
                                       a.millesime = l.Entier(4);
                                       a.type = l.Texte(5);
                                       a.etat = l.Texte(6);
                                       a.appellation = l.Texte(7);
                                       achats.push_back(std::move(a));
                                   });
    if (!ok)
        return false;
    std::stable_sort(achats.begin(), achats.end(),
                     [&](const Achat& a, const Achat& b) { return ordre.compare(a, b) < 0; });

    m_TamponImpression.reserve(achats.size());
    for (const Achat& a : achats)
        m_TamponImpression.push_back({champ(a.nomVin, 100), champ(a.cru, 100), champ(a.proprietaire, 100),
                                      champ(QString::number(a.stock), 26), champ(QString::number(a.millesime), 10),
                                      champ(a.type, 100)});
    m_NbLignesTotal = 3 * int(m_TamponImpression.size());
    return true;
}

void CTonnelixView::mesure(QPaintDevice* d)
{
    m_PoliceCorps = PoliceCorps();
    m_PoliceTitre = PoliceTitre();
    // Each font is measured on the device, with itself: the body's lines
    // and its 80 columns with the body's font, the title's with its own.
    m_LargeurRegle = QFontMetrics(m_PoliceCorps, d).horizontalAdvance(Regle.left(80));
    // A page narrower than the 80 columns gets smaller letters, so that no
    // column is cut off at its edges.
    for (int essai = 0; essai < 4 && m_LargeurRegle > d->width() && m_LargeurRegle > 0; ++essai) {
        const qreal facteur = 0.98 * d->width() / m_LargeurRegle;
        m_PoliceCorps.setPointSizeF(m_PoliceCorps.pointSizeF() * facteur);
        m_PoliceTitre.setPointSizeF(m_PoliceTitre.pointSizeF() * facteur);
        m_LargeurRegle = QFontMetrics(m_PoliceCorps, d).horizontalAdvance(Regle.left(80));
    }
    const QFontMetrics corps(m_PoliceCorps, d);
    const QFontMetrics titre(m_PoliceTitre, d);
    m_HauteurLigne = std::max(1, corps.lineSpacing());
    m_HauteurTitre = std::max(1, titre.lineSpacing());
    // Five title lines above the body, two body lines left below it.
    const int place = (d->height() - 5 * m_HauteurTitre - 2 * m_HauteurLigne) / m_HauteurLigne;
    m_LignesParPage = LignesParPage(place);
    m_NbPages = std::max(1, (m_NbLignesTotal + m_LignesParPage - 1) / m_LignesParPage);
    m_MargeGauche = std::max(0, (d->width() - m_LargeurRegle) / 2);
}

void CTonnelixView::OnBeginPrinting(QPainter& dc) { mesure(dc.device()); }

void CTonnelixView::OnPrint(QPainter& dc, int page)
{
    ImprimeEntete(dc, page);
    ImprimeCorps(dc, page);
}

void CTonnelixView::ImprimeEntete(QPainter& dc, int page)
{
    dc.save();
    dc.setFont(m_PoliceTitre);
    dc.setPen(QPen(Qt::black, std::max(1, m_HauteurLigne / 12)));
    const QFontMetrics fm(m_PoliceTitre, dc.device());
    const int haut = 2 * m_HauteurTitre;
    dc.drawText(QPoint(m_MargeGauche, haut + fm.ascent()), TitreImpression(m_OrdreImpression));
    // The page text ends where the 80 columns of the body end.
    const QString texte = QStringLiteral("Page %1/%2").arg(page).arg(m_NbPages);
    dc.drawText(QPoint(m_MargeGauche + m_LargeurRegle - fm.horizontalAdvance(texte), haut + fm.ascent()), texte);
    const int y = haut + (3 * m_HauteurTitre) / 2;
    dc.drawLine(m_MargeGauche, y, m_MargeGauche + m_LargeurRegle, y);
    dc.restore();
}

void CTonnelixView::ImprimeCorps(QPainter& dc, int page)
{
    if (m_NbLignesTotal <= 0 || page < 1)
        return;
    const int premiere = m_LignesParPage * (page - 1);
    const int derniere = std::min(premiere + m_LignesParPage - 1, m_NbLignesTotal - 1);
    dc.save();
    dc.setFont(m_PoliceCorps);
    dc.setPen(Qt::black);
    const QFontMetrics fm(m_PoliceCorps, dc.device());
    for (int n = premiere; n <= derniere; ++n) {
        const int haut = 5 * m_HauteurTitre + (n - premiere) * m_HauteurLigne;
        dc.drawText(QPoint(m_MargeGauche, haut + fm.ascent()), LigneImpression(n));
    }
    dc.restore();
}

QString CTonnelixView::LigneImpression(int n) const
{
    if (n < 0 || n / 3 >= int(m_TamponImpression.size()))
        return QString();
    const EnrImpression& e = m_TamponImpression[size_t(n / 3)];
    switch (n % 3) {
    case 0: return e.nomVin + blancs(4) + e.cru + blancs(4);
    case 1: return blancs(14) + e.millesime + blancs(4) + e.type;
    default: return blancs(4) + e.proprietaire + blancs(4) + e.stock;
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
    // Every print starts with all the pages, as this printer would hold
    // them, for the dialog's range.
    imprimante->setPrintRange(QPrinter::AllPages);
    imprimante->setFromTo(0, 0);
    mesure(imprimante);
    bool imprimer;
    if (dialogueImpose()) {
        imprimer = dialogueImpose()(imprimante, m_NbPages);
    } else {
        QPrintDialog dlg(imprimante, nullptr);
        dlg.setMinMax(1, m_NbPages);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        imprimer = dlg.exec() == QDialog::Accepted;
    }
    if (imprimer) {
        QPainter dc;
        if (!dc.begin(imprimante)) {
            OnEndPrinting();
            Boites::Erreur(Boites::FenetreActive(), QStringLiteral("L'impression n'a pas pu commencer : vérifiez "
                                                                   "l'imprimante ou le fichier choisi."));
            return;
        }
        OnBeginPrinting(dc);
        int de = 1;
        int a = m_NbPages;
        if (imprimante->printRange() == QPrinter::PageRange && imprimante->fromPage() > 0) {
            de = std::max(1, imprimante->fromPage());
            a = std::min(m_NbPages, imprimante->toPage() > 0 ? imprimante->toPage() : m_NbPages);
        }
        for (int page = de; page <= a; ++page) {
            if (page > de)
                imprimante->newPage();
            OnPrint(dc, page);
        }
        dc.end();
    }
    OnEndPrinting();
}

void CTonnelixView::ApercuImpression(QPrinter* imprimante)
{
    if (!OnPreparePrinting())
        return;
    {
        QPrintPreviewDialog dlg(imprimante, nullptr);
        dlg.setObjectName(QStringLiteral("ApercuImpression"));
        // Each change of the page set-up or of the zoom draws again.
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
            QPainter dc(p);
            OnBeginPrinting(dc);
            for (int page = 1; page <= m_NbPages; ++page) {
                if (page > 1)
                    p->newPage();
                OnPrint(dc, page);
            }
        });
        dlg.exec();
    }
    OnEndPrinting();
}
