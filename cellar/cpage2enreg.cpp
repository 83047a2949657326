// Recording a purchase: the button "&Enregistrer" of the new purchase page.
#include "cellar/cpage2.h"

#include "cellar/listesachat.h"
#include "cellar/rangement.h"
#include "core/db/accesbase.h"
#include "core/db/schema.h"
#include "core/montant.h"
#include "core/services/boites.h"
#include "core/vuecave.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const QString Erreur = QStringLiteral("Erreur");
const QString Attention = QStringLiteral("Attention !");

// Pads to at least two digits with a leading zero, so 7 gives "07" and 12 stays "12"; used for the
// stored date, the fields and the error text alike.
QString DeuxChiffres(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// The fields are checked in order (name, count, amount, date), and each refusal shows a box and
// returns before the base is touched; only then is the type key looked up and one CAVE row added.
void CPage2::OnBenreg()
{
    // The name: the estate chosen or the text typed.
    const QString nom = m_CbNom->currentText();
    // An empty name is accepted only when the user confirms it.
    if (nom.isEmpty() && !Boites::Oui(this, QStringLiteral("Confirmer vous que le vin n'a pas de nom"), Attention))
        return;

    const std::optional<int> nb = LitEntierSaisi(m_NbBouteilles->text());
    // A count that cannot be read, or is below one, is refused, and so is one above CompteMax.
    if (!nb || *nb < 1) {
        Boites::Erreur(this, QStringLiteral("Vous ne pouvez enregistrer un vin sans un Nbr de bouteilles"));
        return;
    }
    if (*nb > CompteMax) {
        Boites::Erreur(this, QStringLiteral("Le Nbr de bouteilles ne peut dépasser %1").arg(CompteMax));
        return;
    }
    const std::optional<double> montant = LitMontant(m_Montant->text());
    if (!montant) {
        Boites::Erreur(this, MessageMontantInvalide(m_Montant->text()));
        return;
    }

    // The purchase date: none at all, or a real day written dd/mm/yyyy.
    QVariant date;
    const QString jour = m_Jour->text().trimmed();
    const QString mois = m_Mois->text().trimmed();
    const QString annee = m_Annee->text().trimmed();
    // All three fields empty means no date: date stays a null QVariant and is written as such into
    // "Date Achat"; once any field is filled, all three must be valid.
    if (jour.isEmpty() && annee.isEmpty() && mois.isEmpty()) {
        if (!Boites::Oui(this, QStringLiteral("Confirmer vous qu'aucune date est votre choix"), Attention))
            return;
    } else {
        // Static, so the pattern is built once and reused by every call.
        static const QRegularExpression quatreChiffres(QStringLiteral("^\\d{4}$"));
        if (!quatreChiffres.match(annee).hasMatch()) {
            Boites::Erreur(this, QStringLiteral("L'année de la date d'achat s'écrit avec quatre chiffres"));
            return;
        }
        const int a = annee.toInt();
        // A year outside 2 to 2199 is not refused, only confirmed; for example, 2250 asks the
        // question and goes on when the answer is yes.
        if ((a <= 1 || a >= 2200) && !Boites::Oui(this, QStringLiteral("Confirmer vous l'année"), Attention))
            return;
        // Text that cannot be read becomes 0, so it fails the range check like any out-of-range
        // value; the same holds for the day.
        const int m = LitEntierSaisi(mois).value_or(0);
        if (m < 1 || m > 12) {
            Boites::Erreur(this, QStringLiteral("Mois entre 1 et 12"));
            return;
        }
        const int j = LitEntierSaisi(jour).value_or(0);
        if (j < 1 || j > 31) {
            Boites::Erreur(this, QStringLiteral("Jour entre 1 et 31"));
            return;
        }
        // The separate range checks let through days a month lacks, such as day 31 of month 4 or
        // day 29 of month 2 in a common year; they are stopped here.
        if (!QDate::isValid(a, m, j)) {
            Boites::Erreur(this,
                           QStringLiteral("Le %1/%2/%3 n'existe pas : vérifiez la date d'achat")
                               .arg(DeuxChiffres(j), DeuxChiffres(m), annee));
            return;
        }
        // The fields are rewritten padded, so a typed day 3 shows as 03, just as it is stored.
        m_Jour->setText(DeuxChiffres(j));
        m_Mois->setText(DeuxChiffres(m));
        date = QStringLiteral("%1/%2/%3").arg(DeuxChiffres(j), DeuxChiffres(m), annee);
    }

    // The key of the wine type and appellation chosen.
    const QString label = QStringLiteral("CPage2::OnBenreg");
    // With nothing chosen (index -1), the key is sought with an empty text.
    const QString type = m_CbVin->currentIndex() >= 0 ? m_CbVin->currentText() : QString();
    const QString appellation = m_CbAppellation->currentIndex() >= 0 ? m_CbAppellation->currentText() : QString();
    // ORDER BY makes the row read below the smallest key when several rows share the type and
    // appellation.
    m_Requete = QStringLiteral("SELECT [Index] FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) AND PLIE(Appellation) = PLIE(?) "
                               "ORDER BY [Index]");
    if (!OuvreRequete(label, m_Requete, {type, appellation}))
        return;
    // Closes the recordset on any return from here; the Ferme() calls below close it sooner,
    // before each message box and before CAVE is opened on the same recordset.
    FermeRequeteEnSortie fermeture;
    // No row matches the pair, so nothing is recorded and the user is asked to choose again.
    if (g_pAccesBase->m_pRecordset->IsEOF()) {
        fermeture.Ferme();
        Boites::Erreur(this,
                       QStringLiteral("Le vin « %1 » d'appellation « %2 » n'est pas dans la liste des types de "
                                      "vin.\nChoisissez de nouveau le vin et son appellation.")
                           .arg(type, appellation));
        return;
    }
    const int relType = g_pAccesBase->m_pRecordset->Entier(QStringLiteral("Index"));
    fermeture.Ferme();

    if (!OuvreTable(label, QStringLiteral("CAVE")))
        return;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // Shared by both write failures: the table is closed first, then the warning is shown.
    const auto echec = [this, &fermeture] {
        fermeture.Ferme();
        Boites::Message(this, QStringLiteral("Impossible d'écrire l'enregistrement CAVE"), Erreur, QMessageBox::Ok,
                        QMessageBox::Warning);
    };
    try {
        rs.AddNew();
    } catch (const DbError&) {
        echec();
        return;
    }
    // Key of the new row, handed to the placing dialog; it stays 0 only on the failure paths,
    // which return.
    int cle = 0;
    try {
        rs.SetFieldValue(QStringLiteral("Nom vin"), TexteColonne(nom));
        rs.SetFieldValue(QStringLiteral("RelType"), relType);
        rs.SetFieldValue(QStringLiteral("Proprietaire"), TexteColonne(m_Proprietaire->text()));
        rs.SetFieldValue(QStringLiteral("Images"), TexteColonne(m_CheminImage));
        const int garde = m_CbGarde->currentIndex();
        // Index 0 or -1 of the keeping list means no keeping, and Schema::CoteSansGarde is stored
        // instead of a number.
        rs.SetFieldValue(QStringLiteral("Cote"), garde <= 0 ? Schema::CoteSansGarde : m_CbGarde->currentText().toInt());
        rs.SetFieldValue(QStringLiteral("Millesime"), m_CbMillesime->currentText().toInt());
        rs.SetFieldValue(QStringLiteral("Cru"), TexteColonne(m_CbCru->currentText()));
        rs.SetFieldValue(QStringLiteral("Contenance"), TexteColonne(m_CbContenance->currentText()));
        // The same count fills both columns: "Nbr Achat" as a double and "Stock" as an int.
        rs.SetFieldValue(QStringLiteral("Nbr Achat"), double(*nb));
        rs.SetFieldValue(QStringLiteral("Stock"), *nb);
        rs.SetFieldValue(QStringLiteral("Date Achat"), date);
        rs.SetFieldValue(QStringLiteral("Prix Achat"), *montant);
        // Read from the pending row before Update.
        cle = CleLue(rs.GetFieldValue(QStringLiteral("Index")));
        rs.Update();
    } catch (const DbError&) {
        // Any failure while filling or updating abandons the pending new row before the warning.
        rs.CancelUpdate();
        echec();
        return;
    }
    fermeture.Ferme();
    // The image went with this purchase; the next one has none unless chosen.
    m_CheminImage.clear();

    // On yes, placing opens in creation mode for the new key and the nb bottles bought.
    if (Boites::Message(this,
                        QStringLiteral("Votre enregistrement a été effectué !\nVoulez vous positionner vos bouteilles "
                                       "dans votre cave"),
                        QStringLiteral("Information"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Information)
        == QMessageBox::Yes)
        OuvreRangement(this, cle, ModeRangement::Creation, *nb);

    // The keeping goes back to its first item (no keeping) for the next purchase; the other fields
    // keep their text.
    m_CbGarde->setCurrentIndex(0);
    // The tree, and page 1's list when the purchase belongs to its branch.
    AnnonceChangement(Changement::Achats);
}
