// Stock movements of the purchase shown on page 1: bottles taken out, bottles
// added to the same purchase, deletion of the purchase.
//
// Each handler checks what was typed, then reads the shown purchase's row and
// writes it in one transaction: the stored values, not the texts shown, decide
// (another program may have changed them, or the purchase may be gone). Boxes
// about the database come once the transaction is over.
#include "cellar/cpage1.h"

#include "cellar/listesachat.h"
#include "cellar/rangement.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/montant.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/valeurlue.h"
#include "core/vuecave.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <optional>

namespace {

QString Disparu(const QString& suite) { return QStringLiteral("Ce vin n'est plus dans votre cave : ") + suite; }

// New values of the purchase's columns, in the order they are set.
using Valeurs = QList<QPair<QString, QVariant>>;

// Checks the stored row and gives the values to write, or the text of the
// refusal (nothing is written then).
using Calcul = std::function<QString(const Recordset& rs, Valeurs& valeurs)>;

// Opens the purchase's row as the current record set, left open (also when
// the purchase is gone) for the guard the caller made before. False when the
// query cannot be opened (its box has been shown) or the purchase is no
// longer stored (erreur says so).
bool OuvreAchat(Cpage1& page, const QString& label, int cle, const QString& siDisparu, QString& erreur)
{
    page.m_Requete = QStringLiteral("SELECT * FROM CAVE WHERE [Index] = ?");
    if (!OuvreRequete(label, page.m_Requete, {cle}))
        return false;
    if (g_pAccesBase->m_pRecordset->IsEOF()) {
        erreur = Disparu(siDisparu);
        return false;
    }
    return true;
}

// Reads the purchase, lets `calcule` check it and give the new values, and
// writes them, all in one transaction. False, after its box, when nothing was
// written.
bool ModifieAchat(Cpage1& page, const QString& label, int cle, const QString& siDisparu, int erreurMiseAJour,
                  const Calcul& calcule)
{
    QString erreur;
    const bool ecrit = [&] {
        std::optional<Transaction> t;
        try {
            t.emplace();
        } catch (const DbError&) {
            erreur = Chaine(32781);
            return false;
        }
        FermeRequeteEnSortie fermeture;
        if (!OuvreAchat(page, label, cle, siDisparu, erreur))
            return false;
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        Valeurs valeurs;
        erreur = calcule(rs, valeurs);
        if (!erreur.isEmpty())
            return false;
        try {
            rs.Edit();
        } catch (const DbError&) {
            erreur = Chaine(32781);
            return false;
        }
        try {
            for (const auto& [colonne, valeur] : valeurs)
                rs.SetFieldValue(colonne, valeur);
            rs.Update();
            t->Valide();
        } catch (const DbError&) {
            rs.CancelUpdate();
            erreur = Chaine(erreurMiseAJour);
            return false;
        }
        return true;
    }();
    if (!erreur.isEmpty())
        Boites::Erreur(&page, erreur);
    return ecrit;
}

// The bottle count of a movement, once a purchase is shown and the count is
// a whole number above 0; nothing, after the box of the string given, when
// it is refused. A text that is not a whole number ("deux", "2,5") counts as
// 0 bottles.
struct BoitesCompte {
    int sansAchat, sansCompte, compteNul;
};
std::optional<int> CompteMouvement(Cpage1& page, const QString& compte, const BoitesCompte& boites)
{
    const std::optional<int> n = LitEntierSaisi(compte);
    int refus = 0;
    if (page.m_Millesime.isEmpty())
        refus = boites.sansAchat;
    else if (compte.isEmpty())
        refus = boites.sansCompte;
    else if (!n || *n <= 0)
        refus = boites.compteNul;
    if (refus) {
        Boites::Erreur(&page, Chaine(refus));
        return std::nullopt;
    }
    return n;
}

// After a movement: the question of the string given; Yes opens the rack
// view on the bottles moved.
void ProposeRangement(Cpage1& page, int question, int cle, ModeRangement mode, int n)
{
    if (Boites::Message(&page, Chaine(question), Chaine(32784), QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::Information)
        == QMessageBox::Yes)
        OuvreRangement(&page, cle, mode, n);
}

} // namespace

QList<QTreeWidgetItem*> Cpage1::LignesAchat(int cle) const
{
    // By the key of the row: the list may have been refilled since the click.
    QList<QTreeWidgetItem*> lignes;
    const QString texte = QString::number(cle);
    for (int i = 0; i < m_ListeVin->topLevelItemCount(); ++i)
        if (m_ListeVin->topLevelItem(i)->text(ColIndex) == texte)
            lignes << m_ListeVin->topLevelItem(i);
    return lignes;
}

void Cpage1::OnBsortie()
{
    UpdateData(true);
    const std::optional<int> nb = CompteMouvement(*this, m_NbSortie, {32789, 32805, 32792});
    if (!nb)
        return;
    const int n = *nb;

    int reste = 0;
    const bool ecrit = ModifieAchat(*this, QStringLiteral("Cpage1::OnBsortie"), CleAchatMontre(),
                                    QStringLiteral("la sortie n'est pas enregistrée."), 32782,
                                    [&](const Recordset& rs, Valeurs& valeurs) {
                                        const int stock = rs.Entier(QStringLiteral("Stock"));
                                        if (n > stock)
                                            return Chaine(32791);
                                        reste = stock - n;
                                        valeurs << qMakePair(QStringLiteral("Stock"), QVariant(reste));
                                        return QString();
                                    });
    if (!ecrit)
        return;

    ProposeRangement(*this, 32783, CleAchatMontre(), ModeRangement::Sortie, n);

    for (QTreeWidgetItem* l : LignesAchat(CleAchatMontre()))
        l->setText(ColStock, QString::number(reste));
    m_Stock = QString::number(reste);
    m_ListeVin->setFocus();
    m_NbSortie.clear();
    UpdateData(false);
}

void Cpage1::OnBsortie2()
{
    UpdateData(true);
    const std::optional<int> nb = CompteMouvement(*this, m_NbEntree, {32785, 32786, 32788});
    if (!nb)
        return;
    const int n = *nb;
    // No price: the bottles come at no cost.
    const std::optional<double> prix = LitMontant(m_PrixEntree);
    if (!prix) {
        Boites::Erreur(this, MessageMontantInvalide(m_PrixEntree));
        return;
    }

    int stock = 0;
    int achetees = 0;
    double prixAchat = 0;
    const bool ecrit = ModifieAchat(
        *this, QStringLiteral("Cpage1::OnBsortie2"), CleAchatMontre(),
        QStringLiteral("l'entrée n'est pas enregistrée."), 32793, [&](const Recordset& rs, Valeurs& valeurs) {
            // In 64 bits first: the stored values may be anything.
            const qint64 s = qint64(rs.Entier(QStringLiteral("Stock"))) + n;
            const double b = std::trunc(n + rs.Reel(QStringLiteral("Nbr Achat")));
            if (s > CompteMax)
                return QStringLiteral("Cette entrée porterait votre stock de ce vin à %1 bouteilles : il ne peut "
                                      "dépasser %2 bouteilles.")
                    .arg(s)
                    .arg(CompteMax);
            if (!(b <= CompteMax))
                return QStringLiteral("Cette entrée porterait le Nbr Achat de ce vin à %1 bouteilles : il ne peut "
                                      "dépasser %2 bouteilles.")
                    .arg(b, 0, 'f', 0)
                    .arg(CompteMax);
            const double p = rs.Reel(QStringLiteral("Prix Achat")) + *prix;
            // The sum obeys the cap of a typed amount, as the exchange file
            // does, so that every purchase stays exportable. A price stored
            // above it before is left as it is by an entry at no cost.
            if (*prix > 0 && !(p <= MontantMax))
                return QStringLiteral("Cette entrée porterait le prix d'achat de ce vin à %1 : le montant ne peut "
                                      "dépasser %2.")
                    .arg(TexteMontant(p), TexteMontant(MontantMax));
            stock = int(s);
            achetees = int(b);
            prixAchat = p;
            valeurs << qMakePair(QStringLiteral("Stock"), QVariant(stock))
                    << qMakePair(QStringLiteral("Nbr Achat"), QVariant(double(achetees)))
                    << qMakePair(QStringLiteral("Prix Achat"), QVariant(prixAchat));
            return QString();
        });
    if (!ecrit)
        return;

    for (QTreeWidgetItem* l : LignesAchat(CleAchatMontre())) {
        l->setText(ColPrixUnitaire, TextePrixUnitaire(prixAchat, achetees));
        l->setText(ColStock, QString::number(stock));
        l->setText(ColNbrAchat, QString::number(achetees));
    }
    m_Stock = QString::number(stock);
    m_ListeVin->setFocus();

    ProposeRangement(*this, 32801, CleAchatMontre(), ModeRangement::Creation, n);

    m_NbEntree.clear();
    m_PrixEntree.clear();
    UpdateData(false);
}

void Cpage1::OnBsuppression()
{
    UpdateData(true);
    if (m_Millesime.isEmpty()) {
        Boites::Erreur(this, Chaine(32795));
        return;
    }
    if (Boites::Message(this, Chaine(32798), Chaine(32799), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;

    // The purchase and the places of its bottles go together, or neither.
    const int cle = CleAchatMontre();
    QString erreur;
    const bool supprime = [&] {
        try {
            Transaction t;
            FermeRequeteEnSortie fermeture;
            if (!OuvreAchat(*this, QStringLiteral("Cpage1::OnBsuppression"), cle,
                            QStringLiteral("il ne peut pas être supprimé."), erreur))
                return false;
            g_pAccesBase->m_pRecordset->Delete();
            fermeture.Ferme();
            g_pAccesBase->Execute(QStringLiteral("DELETE FROM RAYONNAGE WHERE Relation = ?"), {cle});
            t.Valide();
            return true;
        } catch (const DbError&) {
            erreur = Chaine(32796);
            return false;
        }
    }();
    if (!erreur.isEmpty())
        Boites::Erreur(this, erreur);
    if (!supprime)
        return;

    Boites::Message(this, Chaine(32797), Chaine(32784), QMessageBox::Ok, QMessageBox::Information);

    qDeleteAll(LignesAchat(cle));
    // The row after it does not take its place as the selected one: no row
    // is selected or current once no purchase is shown.
    m_ListeVin->clearSelection();
    m_ListeVin->setCurrentItem(nullptr);
    m_ListeVin->setFocus();
    OublieAchatMontre();
    // The tree may show a wine or a vintage that has no purchase left.
    AnnonceChangement(Changement::Achats);
}

void Cpage1::BaseRemplacee()
{
    VideListe();
    OublieAchatMontre();
}

void Cpage1::OublieAchatMontre()
{
    for (QString* t : {&m_NomVin, &m_Cru, &m_TypeVin, &m_Appellation, &m_Stock, &m_Millesime, &m_Garde, &m_Contenance,
                       &m_Pays, &m_IndexVin, &m_RelPlats})
        t->clear();
    MontreValeur(m_EtatGarde, QString());
    MontreValeur(m_Temperature, QString());
    m_ItemSelectionne = -1;
    UpdateData(false);
}
