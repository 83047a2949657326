#include "core/db/majbase.h"

#include "core/db/accesbase.h"

void ChaineMiseAJourBase()
{
    // The upgrade steps come with the schema upgrade work.
}

QString RechercheVerBase()
{
    QString resultat = QStringLiteral("Version 1.00");
    if (!OuvreRequete(QStringLiteral("RechercheVerBase"), QStringLiteral("SELECT * FROM INFO;")))
        return resultat;
    try {
        g_pAccesBase->m_pRecordset->MoveLast();
        resultat = QStringLiteral("Version : ") + g_pAccesBase->m_pRecordset->Texte(QStringLiteral("Version Base"));
    } catch (const DbError&) {
        // No row: the file predates the version row.
    }
    FermeRequete();
    return resultat;
}
