/*
 * Reads the three data files before opening a transaction, loads the dishes and estates already in
 * the base into case-folded lookups, then writes PLATS, DOMAINES and TYPEVIN lines in that order
 * and commits only when all of them went through. The order matters: m_ClesPlats records, by line
 * of "PLATS.csv", the key that line received or found, and the "*n" dish lists of "TYPEVIN.csv"
 * are rewritten with those keys. Lines of "TYPEVIN.csv" that match no wine type are collected and
 * told after the commit.
 */
#include "upgrade/quentreldlg.h"

#include "core/db/accesbase.h"
#include "core/services/texte.h"
#include "upgrade/codesortie.h"
#include "upgrade/lecturecsv.h"

#include <QRegularExpression>

namespace {

// The twelve fields of a "TYPEVIN.csv" line: the room each has (its line
// buffer slot, terminator included) and the TYPEVIN column it goes to.
struct ChampTypeVin {
    // A field may hold largeur - 1 characters: 205 leaves 204 for "cépages".
    int largeur;
    const char* nom;     // for the messages
    const char* colonne; // "" when the field is not written
};
// Entries follow the order of the fields in a line; ChampType, ChampAppellation and ChampPlats
// index into this table, so moving an entry means moving them too.
const ChampTypeVin ChampsTypeVin[] = {
    {5, "premier champ", ""},
    {4, "deuxième champ", ""},
    {55, "type", ""},
    {55, "appellation", ""},
    {205, "cépages", "Raisin"},
    {15, "garde", "Garde"},
    {105, "terroir", "Terroir"},
    {260, "caractères", "Caracteres"},
    {205, "millésimes remarquables", "Millesimesremarquables"},
    {105, "plats", "RelPlats"},
    {25, "superficie", "Superficie"},
    {15, "température", "Temperature"},
};
// Also the exact field count given to LitFichier, so a "TYPEVIN.csv" line with another count is
// refused before MajTypeVin sees it.
constexpr int NbChampsTypeVin = int(std::size(ChampsTypeVin));
constexpr int ChampType = 2;
constexpr int ChampAppellation = 3;
constexpr int ChampPlats = 9;

// An estate of a wine type, whatever the case of their letters.
QString cleDomaine(const QString& type, const QString& domaine)
{
    // The separator keeps pairs apart that plain joining would merge, as type "ab" with estate "c"
    // and type "a" with estate "bc"; a field never holds a line end.
    return Texte::Plie(type) + QLatin1Char('\n') + Texte::Plie(domaine);
}

} // namespace

CQuentrelDlg::CQuentrelDlg() : CDlgMiseAJour(QStringLiteral("Quentrel"))
{
    setObjectName(QStringLiteral("CQuentrelDlg"));
}

void CQuentrelDlg::MajFichiers()
{
    // The three files are read before anything holds the database.
    FichierLu plats, domaines, typevin;
    // "TYPEVIN.csv" has no header line and its fields need no quotes.
    if (!LitFichier(QStringLiteral("PLATS.csv"), 150, {1, true, Csv::Forme::PointVirgule}, QStringLiteral("\"plat\";"),
                    &plats)
        || !LitFichier(QStringLiteral("DOMAINES.csv"), 500, {2, true, Csv::Forme::Rien},
                       QStringLiteral("\"domaine\";\"type de vin\""), &domaines)
        || !LitFichier(QStringLiteral("TYPEVIN.csv"), 1600, {NbChampsTypeVin, false, Csv::Forme::PointVirguleLibre},
                       QString(), &typevin))
        return;
    // All or nothing: a stop leaves the database as it was, so that the
    // program can simply be run again.
    Transaction t;
    // Cleared so that a second call on the same dialog starts from the base alone.
    m_ClesPlats.clear();
    m_PlatsConnus.clear();
    m_DomainesConnus.clear();
    m_LignesSansType.clear();
    // Sorted by key and first one kept: when two dishes fold to the same name, the lowest key is
    // the one reused.
    for (auto rs = g_pAccesBase->OuvreRecordsetRequete(
             QStringLiteral("SELECT IndexPlats, Plat FROM PLATS ORDER BY IndexPlats"));
         !rs->IsEOF(); rs->MoveNext()) {
        const QString nom = Texte::Plie(rs->Texte(QStringLiteral("Plat")));
        if (!m_PlatsConnus.contains(nom))
            m_PlatsConnus.insert(nom, rs->GetFieldValue(QStringLiteral("IndexPlats")));
    }
    for (auto rs = g_pAccesBase->OuvreRecordsetRequete(QStringLiteral("SELECT Type, Domaine FROM DOMAINES"));
         !rs->IsEOF(); rs->MoveNext())
        m_DomainesConnus.insert(cleDomaine(rs->Texte(QStringLiteral("Type")), rs->Texte(QStringLiteral("Domaine"))));

    // Returning before t.Valide() leaves the transaction uncommitted.
    if (!Traite(plats, [this](const QStringList& champs) {
            return MajBase(champs.at(0)) || Arret(CodeSortie::EcritureRefusee);
        }))
        return;
    if (!Traite(domaines, [this](const QStringList& champs) {
            // A line reads estate then type, so the fields go in swapped.
            return MajDomaines(champs.at(1), champs.at(0)) || Arret(CodeSortie::EcritureRefusee);
        }))
        return;
    // No Arret here: MajTypeVin gives its own refusals.
    if (!Traite(typevin, [this](const QStringList& champs) { return MajTypeVin(champs); }))
        return;
    t.Valide();
    // Runs only after the commit: these lines are no error.
    if (!m_LignesSansType.isEmpty()) {
        // The first ones by number; a whole file of them is counted.
        constexpr int MaxNumeros = 30;
        QStringList numeros;
        // With 45 such lines the message counts 45 and lists the first 30 numbers followed by "…".
        for (int n : m_LignesSansType.mid(0, MaxNumeros))
            numeros << QString::number(n);
        if (m_LignesSansType.size() > MaxNumeros)
            numeros << QStringLiteral("…");
        Information(QStringLiteral("%1 ligne(s) de « TYPEVIN.csv » ne correspondent à aucun type de vin de la cave "
                                   "et n'ont rien changé : ligne(s) %2.")
                        .arg(m_LignesSansType.size())
                        .arg(numeros.join(QStringLiteral(", "))));
    }
    EndDialog(QDialog::Accepted);
}

bool CQuentrelDlg::MajBase(const QString& plat)
{
    const QString nom = Texte::Plie(plat);
    // A known dish writes nothing, but its key still takes this line's slot.
    if (const auto it = m_PlatsConnus.constFind(nom); it != m_PlatsConnus.cend()) {
        m_ClesPlats << *it;
        return true;
    }
    QVariant cle;
    // cle receives the new row's key, recorded both by line and by folded name so a later line
    // with the same name reuses it.
    if (!AjouteLigne({QStringLiteral("QuentrelDlg::MajBase"),
                      QStringLiteral("PLATS"),
                      {{QStringLiteral("Plat"), plat}},
                      QStringLiteral("Impossible d'écrire l'enregistrement Plats"),
                      QStringLiteral("Déja présent dans les PLATS"),
                      QStringLiteral("IndexPlats")},
                     &cle))
        return false;
    m_ClesPlats << cle;
    m_PlatsConnus.insert(nom, cle);
    return true;
}

bool CQuentrelDlg::MajDomaines(const QString& type, const QString& domaine)
{
    const QString cle = cleDomaine(type, domaine);
    if (m_DomainesConnus.contains(cle))
        return true;
    if (!AjouteLigne({QStringLiteral("QuentrelDlg::MajDomaines"),
                      QStringLiteral("DOMAINES"),
                      {{QStringLiteral("Type"), type}, {QStringLiteral("Domaine"), domaine}},
                      QStringLiteral("Impossible d'écrire l'enregistrement Domaines"),
                      QStringLiteral("Déja présent dans les DOMAINES"),
                      {}}))
        return false;
    m_DomainesConnus.insert(cle);
    return true;
}

bool CQuentrelDlg::TraduitPlats(const QString& plats, QString* relPlats)
{
    // Up to nine digits keep toInt within the range of an int.
    static const QRegularExpression jeton(QStringLiteral("^\\*([0-9]{1,9})$"));
    QStringList morceaux = plats.split(QLatin1Char(','));
    for (QString& m : morceaux) {
        // Empty pieces, such as the one after the last comma of "*1,*2,", stay as they are, so the
        // join keeps that comma.
        if (m.isEmpty())
            continue;
        const QRegularExpressionMatch r = jeton.match(m);
        if (!r.hasMatch())
            return LigneInvalide(QStringLiteral("la liste des plats « %1 » doit se lire *1,*2, "
                                                "(numéros de ligne de « PLATS.csv »).")
                                     .arg(plats));
        const int ligne = r.captured(1).toInt();
        if (ligne < 1 || ligne > m_ClesPlats.size())
            return LigneInvalide(
                QStringLiteral("le plat %1 ne correspond à aucune ligne de « PLATS.csv ».").arg(ligne));
        // With m_ClesPlats [7, 12], "*2,*1," becomes "*12,*7,".
        m = QLatin1Char('*') + m_ClesPlats.at(ligne - 1).toString();
    }
    *relPlats = morceaux.join(QLatin1Char(','));
    return true;
}

bool CQuentrelDlg::MajTypeVin(const QStringList& lus)
{
    QStringList champs = lus;
    for (int i = 0; i < NbChampsTypeVin; ++i) {
        // Checked on the fields as read, before the dish list is translated.
        const int max = ChampsTypeVin[i].largeur - 1;
        if (champs.at(i).size() > max)
            return LigneInvalide(QStringLiteral("le champ %1 (%2) dépasse %3 caractères.")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(ChampsTypeVin[i].nom))
                                     .arg(max));
    }
    if (!TraduitPlats(champs.at(ChampPlats), &champs[ChampPlats]))
        return false;

    // Type and appellation are compared folded on both sides, as with cleDomaine.
    switch (
        OuvreSurLaDerniere(QStringLiteral("CQuentrelDlg::MajTypeVin"),
                           QStringLiteral("SELECT * FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) AND PLIE(Appellation) = "
                                          "PLIE(?) ORDER BY [Index];"),
                           {champs.at(ChampType), champs.at(ChampAppellation)})) {
    case Ouverture::Echec: return false;
    case Ouverture::Vide:
        // No wine type of that name: the line is counted and skipped.
        m_LignesSansType << NumeroLigne();
        return true;
    case Ouverture::Lignes: break;
    }
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // A wine type that has any characteristic keeps them all: they were
    // written by an earlier run or set by the user.
    for (int i = 0; i < NbChampsTypeVin; ++i)
        if (*ChampsTypeVin[i].colonne && !rs.Texte(QString::fromLatin1(ChampsTypeVin[i].colonne)).isEmpty()) {
            // One filled column among the eight written ones skips the whole line.
            return true;
        }
    try {
        // Only the last of several rows of the same type and appellation.
        rs.Edit();
        for (int i = 0; i < NbChampsTypeVin; ++i)
            if (*ChampsTypeVin[i].colonne)
                rs.SetFieldValue(QString::fromLatin1(ChampsTypeVin[i].colonne), champs.at(i));
        rs.Update();
    } catch (const DbError&) {
        // The query is closed before the refusal box is shown.
        fermeture.Ferme();
        return Refus(QStringLiteral("Impossible de modifier ce vin"));
    }
    return true;
}
