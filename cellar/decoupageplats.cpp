/*
 * Turns the dish numbers of a RelPlats text into named dishes, and fills QListWidget lists of
 * dishes sorted by name, with each dish number attached as item data.
 */
#include "cellar/decoupageplats.h"

#include "cellar/relplats.h"
#include "core/db/accesbase.h"
#include "core/listetriee.h"

#include <QListWidget>

QList<PlatNomme> DecoupagePlats(const QString& relPlats, const QString& label)
{
    QList<PlatNomme> plats;
    const QList<int> numeros = RelPlats::Numeros(relPlats);
    for (int numero : numeros) {
        // Each number costs one query. The first query that fails to open ends the loop, and the
        // dishes gathered so far are returned.
        if (!OuvreRequete(label, QStringLiteral("SELECT Plat FROM PLATS WHERE IndexPlats = ?"), {numero}))
            return plats;
        FermeRequeteEnSortie fermeture;
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        // A number with no PLATS row is skipped rather than ending the loop.
        if (!rs.IsEOF())
            plats.append({numero, rs.Texte(QStringLiteral("Plat"))});
    }
    return plats;
}

QString NomsPlats(const QList<PlatNomme>& plats, const QString& separateur)
{
    QString noms;
    // Every name, the last included, is followed by the separator: {Boeuf, Poisson} with "; "
    // gives "Boeuf; Poisson; ", and an empty list gives an empty text.
    for (const PlatNomme& p : plats)
        noms += p.Plat + separateur;
    return noms;
}

QString RequeteTousLesPlats() { return QStringLiteral("SELECT IndexPlats, Plat FROM PLATS ORDER BY rowid"); }

bool TousLesPlats(const QString& label, QList<PlatNomme>& plats)
{
    // Emptied first, so a failed query leaves the caller with no dishes.
    plats.clear();
    if (!OuvreRequete(label, RequeteTousLesPlats()))
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    for (; !rs.IsEOF(); rs.MoveNext())
        plats.append({rs.Entier(QStringLiteral("IndexPlats")), rs.Texte(QStringLiteral("Plat"))});
    return true;
}

bool RempliListePlats(QListWidget* liste, const QString& label)
{
    QList<PlatNomme> plats;
    if (!TousLesPlats(label, plats))
        return false;
    // Repainting is held off while the list is emptied and refilled one sorted insert at a time.
    liste->setUpdatesEnabled(false);
    liste->clear();
    for (const PlatNomme& p : plats)
        InserePlat(liste, p);
    liste->setUpdatesEnabled(true);
    return true;
}

int InserePlat(QListWidget* liste, const PlatNomme& plat)
{
    return ListeTriee::Insere(liste, plat.Plat, plat.IndexPlats);
}

int NumeroPlat(const QListWidget* liste, int ligne)
{
    const QListWidgetItem* item = liste->item(ligne);
    // A row outside the list gives 0.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}
