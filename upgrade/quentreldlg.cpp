#include "upgrade/quentreldlg.h"

#include "core/db/accesbase.h"
#include "upgrade/codesortie.h"
#include "upgrade/lecturecsv.h"

#include <QRegularExpression>

namespace {

// The twelve fields of a "TYPEVIN.csv" line: the room each has (its line
// buffer slot, terminator included) and the TYPEVIN column it goes to.
struct ChampTypeVin {
    int largeur;
    const char* nom;     // for the messages
    const char* colonne; // "" when the field is not written
};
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
constexpr int NbChampsTypeVin = int(std::size(ChampsTypeVin));
constexpr int ChampType = 2;
constexpr int ChampAppellation = 3;
constexpr int ChampPlats = 9;

} // namespace

CQuentrelDlg::CQuentrelDlg() : CDlgMiseAJour(QStringLiteral("Quentrel")) { setObjectName(QStringLiteral("CQuentrelDlg")); }

void CQuentrelDlg::MajFichiers()
{
    // All or nothing: a stop leaves the database as it was, so that the
    // program can simply be run again.
    Transaction t;
    m_ClesPlats.clear();
    if (!LitFichier(QStringLiteral("PLATS.csv"), 150, [this](const QString& ligne) {
            QString plat;
            if (!Csv::PremierChampEntreGuillemets(ligne, &plat))
                return LigneInvalide(QStringLiteral("elle doit se lire \"plat\";"));
            return MajBase(plat) || Arret(CodeSortie::EcritureRefusee);
        }))
        return;
    if (!LitFichier(QStringLiteral("DOMAINES.csv"), 500, [this](const QString& ligne) {
            QString domaine, type;
            if (!Csv::DeuxChampsEntreGuillemets(ligne, &domaine, &type))
                return LigneInvalide(QStringLiteral("elle doit se lire \"domaine\";\"type de vin\"."));
            return MajDomaines(type, domaine) || Arret(CodeSortie::EcritureRefusee);
        }))
        return;
    if (!LitFichier(QStringLiteral("TYPEVIN.csv"), 1600, [this](const QString& ligne) { return MajTypeVin(ligne); }))
        return;
    t.Valide();
    EndDialog(QDialog::Accepted);
}

bool CQuentrelDlg::MajBase(const QString& plat)
{
    QVariant cle;
    if (!AjouteLigne({QStringLiteral("QuentrelDlg::MajBase"),
                      QStringLiteral("PLATS"),
                      {{QStringLiteral("Plat"), plat}},
                      QStringLiteral("Impossible d'écrire l'enregistrement Plats"),
                      QStringLiteral("Déja présent dans les PLATS"),
                      QStringLiteral("IndexPlats")},
                     &cle))
        return false;
    m_ClesPlats << cle;
    return true;
}

bool CQuentrelDlg::MajDomaines(const QString& type, const QString& domaine)
{
    return AjouteLigne({QStringLiteral("QuentrelDlg::MajDomaines"),
                        QStringLiteral("DOMAINES"),
                        {{QStringLiteral("Type"), type}, {QStringLiteral("Domaine"), domaine}},
                        QStringLiteral("Impossible d'écrire l'enregistrement Domaines"),
                        QStringLiteral("Déja présent dans les DOMAINES"),
                        {}});
}

bool CQuentrelDlg::TraduitPlats(const QString& plats, QString* relPlats)
{
    static const QRegularExpression jeton(QStringLiteral("^\\*([0-9]{1,9})$"));
    QStringList morceaux = plats.split(QLatin1Char(','));
    for (QString& m : morceaux) {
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
        m = QLatin1Char('*') + m_ClesPlats.at(ligne - 1).toString();
    }
    *relPlats = morceaux.join(QLatin1Char(','));
    return true;
}

bool CQuentrelDlg::MajTypeVin(const QString& ligne)
{
    QStringList champs = Csv::Champs(ligne);
    if (champs.size() < NbChampsTypeVin)
        return LigneInvalide(QStringLiteral("elle doit compter %1 champs séparés par « ; », elle en a %2.")
                                 .arg(NbChampsTypeVin)
                                 .arg(champs.size()));
    for (int i = 0; i < NbChampsTypeVin; ++i) {
        const int max = ChampsTypeVin[i].largeur - 1;
        if (champs.at(i).size() > max)
            return LigneInvalide(QStringLiteral("le champ %1 (%2) dépasse %3 caractères.")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(ChampsTypeVin[i].nom))
                                     .arg(max));
    }
    if (!TraduitPlats(champs.at(ChampPlats), &champs[ChampPlats]))
        return false;

    switch (OuvreSurLaDerniere(QStringLiteral("CQuentrelDlg::MajTypeVin"),
                               QStringLiteral("SELECT * FROM TYPEVIN WHERE Type = ? AND Appellation = ? ORDER BY [Index];"),
                               {champs.at(ChampType), champs.at(ChampAppellation)})) {
    case Ouverture::Echec:
        return false;
    case Ouverture::Vide:
        return true; // no wine type of that name: the line is skipped
    case Ouverture::Lignes:
        break;
    }
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    try {
        // Only the last of several rows of the same type and appellation.
        rs.Edit();
        for (int i = 0; i < NbChampsTypeVin; ++i)
            if (*ChampsTypeVin[i].colonne)
                rs.SetFieldValue(QString::fromLatin1(ChampsTypeVin[i].colonne), champs.at(i));
        rs.Update();
    } catch (const DbError&) {
        FermeRequete();
        return Refus(QStringLiteral("Impossible de modifier ce vin"));
    }
    FermeRequete();
    return true;
}
