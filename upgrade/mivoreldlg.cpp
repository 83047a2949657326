#include "upgrade/mivoreldlg.h"

#include "core/db/accesbase.h"
#include "core/services/texte.h"
#include "upgrade/codesortie.h"
#include "upgrade/lecturecsv.h"

CMivorelDlg::CMivorelDlg() : CDlgMiseAJour(QStringLiteral("Mivorel")) { setObjectName(QStringLiteral("CMivorelDlg")); }

void CMivorelDlg::MajFichiers()
{
    // The file is read before anything holds the database.
    FichierLu fichier;
    if (!LitFichier(QStringLiteral("PAYS.csv"), 500, {2, true, Csv::Forme::Rien}, QStringLiteral("\"pays\";\"code\""),
                    &fichier))
        return;
    // All or nothing: a stop leaves the database as it was, so that the
    // program can simply be run again.
    Transaction t;
    m_Noms.clear();
    m_Codes.clear();
    for (auto rs = g_pAccesBase->OuvreRecordsetRequete(QStringLiteral("SELECT Pays, Nic FROM PAYS")); !rs->IsEOF();
         rs->MoveNext()) {
        m_Noms.insert(Texte::Plie(rs->Texte(QStringLiteral("Pays"))));
        m_Codes.insert(Texte::Plie(rs->Texte(QStringLiteral("Nic"))));
    }
    if (!Traite(fichier, [this](const QStringList& champs) {
            return MajPays(champs.at(0), champs.at(1)) || Arret(CodeSortie::EcritureRefusee);
        }))
        return;
    MajTypeVin();
    if (CodeDeSortie() != CodeSortie::Reussite)
        return;
    t.Valide();
    EndDialog(QDialog::Accepted);
}

bool CMivorelDlg::MajPays(const QString& pays, const QString& nic)
{
    // A country is there when its name or its code is: the pages look
    // countries up by code, so a code is never there twice.
    const QString nom = Texte::Plie(pays);
    const QString code = Texte::Plie(nic);
    if (m_Noms.contains(nom) || m_Codes.contains(code))
        return true;
    // Name and code as they are, without trimming nor case change.
    if (!AjouteLigne({QStringLiteral("MivorelDlg::MajPays"),
                      QStringLiteral("PAYS"),
                      {{QStringLiteral("Pays"), pays}, {QStringLiteral("Nic"), nic}},
                      QStringLiteral("Impossible d'écrire l'enregistrement Pays"),
                      {},
                      {}}))
        return false;
    m_Noms.insert(nom);
    m_Codes.insert(code);
    return true;
}

bool CMivorelDlg::MajTypeVin()
{
    // No wine type: nothing to do.
    if (OuvreSurLaDerniere(QStringLiteral("CMivorelDlg::MajTypeVin"), QStringLiteral("SELECT * FROM TYPEVIN;"))
        != Ouverture::Lignes)
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        // A code set by the user (or by an earlier run) stays.
        if (!rs.Texte(QStringLiteral("Nic")).trimmed().isEmpty())
            continue;
        QString refus;
        try {
            refus = QStringLiteral("Impossible d'écrire l'enregistrement Typevin");
            rs.Edit();
            refus = QStringLiteral("Impossible d'écrire modifier Nic de Typevin");
            rs.SetFieldValue(QStringLiteral("Nic"), QStringLiteral("FR"));
            rs.Update();
        } catch (const DbError&) {
            fermeture.Ferme();
            return Refus(refus);
        }
    }
    return true;
}
