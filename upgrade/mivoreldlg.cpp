#include "upgrade/mivoreldlg.h"

#include "core/db/accesbase.h"
#include "upgrade/codesortie.h"
#include "upgrade/lecturecsv.h"

CMivorelDlg::CMivorelDlg() : CDlgMiseAJour(QStringLiteral("Mivorel")) { setObjectName(QStringLiteral("CMivorelDlg")); }

void CMivorelDlg::MajFichiers()
{
    // All or nothing: a stop leaves the database as it was, so that the
    // program can simply be run again.
    Transaction t;
    const bool lu = LitFichier(QStringLiteral("PAYS.csv"), 500, [this](const QString& ligne) {
        QString pays, nic;
        if (!Csv::DeuxChampsEntreGuillemets(ligne, &pays, &nic))
            return LigneInvalide(QStringLiteral("elle doit se lire \"pays\";\"code\"."));
        return MajPays(pays, nic) || Arret(CodeSortie::EcritureRefusee);
    });
    if (!lu)
        return;
    MajTypeVin();
    if (CodeDeSortie() != CodeSortie::Reussite)
        return;
    t.Valide();
    EndDialog(QDialog::Accepted);
}

bool CMivorelDlg::MajPays(const QString& pays, const QString& nic)
{
    // Name and code as they are, without trimming nor case change.
    return AjouteLigne({QStringLiteral("MivorelDlg::MajPays"),
                        QStringLiteral("PAYS"),
                        {{QStringLiteral("Pays"), pays}, {QStringLiteral("Nic"), nic}},
                        QStringLiteral("Impossible d'écrire l'enregistrement Pays"),
                        {},
                        {}});
}

bool CMivorelDlg::MajTypeVin()
{
    // No wine type: nothing to do.
    if (OuvreSurLaDerniere(QStringLiteral("CMivorelDlg::MajTypeVin"), QStringLiteral("SELECT * FROM TYPEVIN;"))
        != Ouverture::Lignes)
        return false;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QString refus;
        try {
            refus = QStringLiteral("Impossible d'écrire l'enregistrement Typevin");
            rs.Edit();
            refus = QStringLiteral("Impossible d'écrire modifier Nic de Typevin");
            rs.SetFieldValue(QStringLiteral("Nic"), QStringLiteral("FR"));
            rs.Update();
        } catch (const DbError&) {
            FermeRequete();
            return Refus(refus);
        }
    }
    FermeRequete();
    return true;
}
